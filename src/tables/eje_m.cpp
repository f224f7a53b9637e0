// The metric axis: a tree of named levels over scored items. Items score
// their codes through the E pairs; a level scores the mean of its direct
// members, unless the axis carries a formula for the table output.
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/escape_estructura.h"
#include "records/valores.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "tables/eje_base.h"
#include "tables/eje_tipos.h"

namespace orva {

namespace {

// Per element from 3 on: its depth and its column (0 for a level).
struct Arbol {
    std::vector<int32_t> Profundidad{0, 0, 0};
    std::vector<double> Columna{0, 0, 0};
};

// The label of an item (its column written as `escrito`): its column title, or
// the concatenation of the CAT cuts of it. False after a refusal (shown).
bool EtiquetaItem(Sesion& s, double columna, const std::string& escrito, const std::vector<double>& cortes,
                  std::string& etiqueta) {
    // A column refused is told once, by the test itself.
    if (!ColumnaPosible(s, columna, escrito)) return false;
    etiqueta = TituloEje(s, columna, escrito);
    if (!s.MensajeError.empty()) {
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        return false;
    }
    if (cortes.empty()) return true;
    std::string cortada;
    for (size_t i = 0; i + 1 < cortes.size(); i += 2) {
        const double desde = cortes[i], hasta = cortes[i + 1];
        if (hasta < desde) {
            s.UI->Mensaje("Error en comando CAT\n" + TextoDoble(hasta) + " es menor que " + TextoDoble(desde),
                          Botones::Aceptar);
            return false;
        }
        cortada += CorteMostrado(etiqueta, desde, hasta);
    }
    etiqueta = cortada;
    return true;
}

// Reads the level text into elements 3 onward. False after a refusal (shown).
bool LeeNivelesArbol(Sesion& s, DatosEje& eje, const std::string& niveles, const std::vector<double>& cortes,
                Arbol& arbol) {
    const std::string texto = niveles + ")";
    int32_t profundidad = 1;
    size_t desde = 0;   // just after the previous parenthesis
    while (desde < texto.size()) {
        const size_t p = texto.find_first_of("()", desde);
        if (p == std::string::npos) break;
        const std::string pieza = Recorta(texto.substr(desde, p - desde));
        if (texto[p] == '(') {
            if (pieza.empty()) {
                s.UI->Mensaje("Falta nombre de nivel\n" + niveles.substr(std::min(desde, niveles.size())),
                              Botones::Aceptar);
                return false;
            }
            AgregaElemento(s, eje, pieza, "");
            arbol.Profundidad.push_back(profundidad++);
            arbol.Columna.push_back(0);
        } else {
            std::vector<std::string> escritos;
            const std::vector<double> columnas =
                pieza.empty() ? std::vector<double>() : ValoresLista(s, 1, pieza, escritos);
            if (!s.MensajeError.empty()) return false;
            for (size_t i = 0; i < columnas.size(); ++i) {
                const double c = columnas[i];
                std::string etiqueta;
                if (!EtiquetaItem(s, c, escritos[i], cortes, etiqueta)) return false;
                AgregaElemento(s, eje, ProtegeReferenciasEje(etiqueta), "");
                arbol.Profundidad.push_back(profundidad);
                arbol.Columna.push_back(c);
            }
            --profundidad;
        }
        if (profundidad < 1 && p + 1 < texto.size()) {
            s.UI->Mensaje("Paréntesis cerrado sin haber sido abierto\n" + texto.substr(0, p + 1), Botones::Aceptar);
            return false;
        }
        desde = p + 1;
    }
    return true;
}

// The direct members of level a: the elements one deeper that follow it, up to
// the next element as shallow as a once a member has been met.
std::vector<int32_t> Miembros(const Arbol& arbol, int32_t a) {
    std::vector<int32_t> m;
    const auto n = static_cast<int32_t>(arbol.Profundidad.size()) - 1;
    for (int32_t e = a + 1; e <= n; ++e) {
        const int32_t d = arbol.Profundidad[static_cast<size_t>(e)];
        const int32_t da = arbol.Profundidad[static_cast<size_t>(a)];
        if (d <= da && !m.empty()) break;
        if (d == da + 1) m.push_back(e);
    }
    return m;
}

// The formula that asks the table output for the mean of each level's members.
std::string Formula(const DatosEje& eje, const Arbol& arbol) {
    std::string f = "formu ";
    for (int32_t i = 3; i <= eje.Elementos(); ++i) {
        if (arbol.Columna[static_cast<size_t>(i)] != 0) continue;
        f += "promedio ";
        for (int32_t j : Miembros(arbol, i)) f += " " + std::to_string(j - i);
        f += " (nomy=" + eje.Neje[static_cast<size_t>(i)] + ") ";
    }
    return f;
}

} // namespace

void GeneraEjeM(Sesion& s, std::string& xl, DatosEje& eje) {
    std::string& peje = eje.Peje;
    if (Mayusculas(peje).find(",W") != std::string::npos) {
        s.UI->Mensaje("El subcomando W no puede estar en un eje M", Botones::Aceptar);
        return;
    }
    ElementoBase(s, eje, peje, xl);
    ElementoTitulo(s, eje, peje);
    const std::string e = BuscaClausula(peje, "E");
    if (e.empty()) {
        s.UI->Mensaje("En un eje M es obligatorio especificar el subcomando E", Botones::Aceptar);
        return;
    }
    Recodificacion pares;
    if (!LeeRecodificacion(s, e, pares)) return;
    const std::string cat = BuscaClausula(peje, "CAT");
    const std::vector<double> cortes = Recorta(cat).empty() ? std::vector<double>() : ValoresLista(s, 2, cat);

    Arbol arbol;
    const std::string niveles = Recorta(Medio(Recorta(peje.substr(0, peje.find(','))), 2));
    if (!LeeNivelesArbol(s, eje, niveles, cortes, arbol)) return;
    const int32_t n = eje.Elementos();
    eje.Weje.Redimensiona(n - 2, s.Tablas.Universo.LargoUniverso);
    for (int32_t r = 1; r <= n - 2; ++r) eje.Weje(r, 0) = static_cast<float>(r + 2);

    const std::string formu = BuscaClausula(peje, "FORMU");
    if (formu == " ") {
        const size_t coma = peje.find(',');
        peje = peje.substr(0, coma) + "," + Formula(eje, arbol) + peje.substr(coma);
    }
    // Levels from the last to the first: a level's members always follow it,
    // so they are final when it is computed.
    std::vector<std::vector<int32_t>> miembros(static_cast<size_t>(n) + 1);
    for (int32_t a = 3; a <= n; ++a)
        if (arbol.Columna[static_cast<size_t>(a)] == 0) miembros[static_cast<size_t>(a)] = Miembros(arbol, a);

    const auto vacio = static_cast<float>(ValorVacio);
    CompilaFiltros(s, "\n" + eje.Feje[1]);
    RecorreUniverso(s, eje, [&s, e = &eje, n, arbol, pares, formu, miembros, vacio](int64_t p) {
        DatosEje& eje = *e;
        const auto q = static_cast<size_t>(p);
        const auto pos = static_cast<int32_t>(p);
        for (int32_t v = 3; v <= n; ++v) {
            eje.Meje[static_cast<size_t>(v)].Agrega(q);
            const double c = arbol.Columna[static_cast<size_t>(v)];
            eje.Weje(v - 2, pos) = c == 0 ? vacio
                                          : Escala(s, pares.Aplica(static_cast<float>(
                                                          ValorColumna(s, static_cast<int16_t>(c)))));
        }
        if (!formu.empty()) return true;
        for (int32_t a = n; a >= 3; --a) {
            if (arbol.Columna[static_cast<size_t>(a)] != 0) continue;
            float suma = 0;
            int cuenta = 0;
            for (int32_t m : miembros[static_cast<size_t>(a)]) {
                const float x = eje.Weje(m - 2, pos);
                if (x == vacio) continue;
                suma += x;
                ++cuenta;
            }
            eje.Weje(a - 2, pos) = cuenta ? suma / static_cast<float>(cuenta) : vacio;
        }
        return true;
    });
}

} // namespace orva
