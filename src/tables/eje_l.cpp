// The element-list axis: elements written one by one as a label and a
// condition, nested with square brackets inside the cases of the element
// before the bracket.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "syntax/condiciones.h"
#include "tables/eje_base.h"
#include "tables/eje_tipos.h"
#include "tables/rotaciones.h"

namespace orva {

namespace {

// Widens the level dimension of the nesting table, keeping its contents.
void AmpliaNiveles(Matriz<int16_t>& a, int32_t niveles) {
    if (niveles <= a.Ancho) return;
    Matriz<int16_t> b;
    b.Redimensiona(a.Alto, niveles);
    for (int32_t e = 0; e <= a.Alto; ++e)
        for (int32_t l = 0; l <= a.Ancho; ++l) b(e, l) = a(e, l);
    a = std::move(b);
}

// The text of one term of a generated label: its columns (only the first when
// the others repeat its title and code labels) with its codes; nullopt after a
// column no 16-bit column number holds (refused and shown, as written).
std::optional<std::string> TextoTermino(Sesion& s, const std::string& termino) {
    const size_t igual = termino.find('=');
    std::vector<std::string> escritos;
    const std::vector<double> columnas = ValoresLista(s, 1, termino.substr(0, igual), escritos);
    for (size_t i = 0; i < columnas.size(); ++i)
        if (!ColumnaPosible(s, columnas[i], escritos[i])) return std::nullopt;
    std::vector<double> codigos;
    if (igual != std::string::npos) codigos = ValoresLista(s, 3, termino.substr(igual + 1));
    size_t usadas = columnas.size();
    if (usadas > 1) {
        std::vector<std::string> primera;
        EtiquetasColumna(s, 1, static_cast<long>(columnas[0]), primera);
        bool iguales = true;
        for (size_t i = 1; i < columnas.size() && iguales; ++i) {
            std::vector<std::string> otra;
            EtiquetasColumna(s, 1, static_cast<long>(columnas[i]), otra);
            const bool conCodigos = std::any_of(otra.begin() + std::min<size_t>(1, otra.size()), otra.end(),
                                                [](const std::string& t) { return !t.empty(); });
            if (conCodigos && otra != primera) iguales = false;
        }
        if (iguales) usadas = 1;
    }
    std::string t;
    for (size_t i = 0; i < usadas; ++i) {
        const std::string columna = "@t" + TextoDoble(columnas[i]);
        if (codigos.empty()) t += (t.empty() ? "" : " / ") + columna;
        for (double c : codigos) t += (t.empty() ? "" : " / ") + columna + "-" + TextoDoble(c);
    }
    return t;
}

// The label that "@F" stands for, written from the element's condition; nullopt
// after a refusal (shown).
std::optional<std::string> EtiquetaGenerada(Sesion& s, const std::string& condicion) {
    std::vector<std::string> terminos;
    size_t desde = 0;
    for (size_t i = 0; i < condicion.size(); ++i)
        if (condicion[i] == '+' || condicion[i] == '*') {
            terminos.push_back(condicion.substr(desde, i + 1 - desde));
            desde = i + 1;
        }
    if (desde < condicion.size()) terminos.push_back(condicion.substr(desde));
    std::string etiqueta;
    for (size_t i = 0; i < terminos.size(); ++i) {
        std::string t = Recorta(terminos[i]);
        const bool negado = !t.empty() && t[0] == '~';
        if (negado) t.erase(0, 1);
        std::string sufijo;
        if (!t.empty() && (t.back() == '+' || t.back() == '*')) {
            sufijo = t.back() == '+' ? " + " : " * ";
            t.pop_back();
        }
        const std::optional<std::string> termino = TextoTermino(s, t);
        if (!termino) return std::nullopt;
        std::string texto = *termino;
        if (negado) texto = "No { " + texto + " }";
        etiqueta += (i ? " " : "") + texto + sufijo;
    }
    return etiqueta;
}

// Brackets of element g's label: "]" closes, the first "[" opens a level for
// g and every element after it. False after a refusal (shown).
bool Anida(Sesion& s, DatosEje& eje, int32_t g, std::string& etiqueta) {
    const int32_t f = eje.Elementos();
    Matriz<int16_t>& a = eje.Aeje;
    for (size_t c = etiqueta.find(']'); c != std::string::npos; c = etiqueta.find(']', c)) {
        etiqueta[c] = ' ';
        // Every element from g on has the same depth at this point.
        if (a(g, 0) < 1) {
            s.UI->Mensaje("ANIDACION INCORRECTA DE FILTROS", Botones::Aceptar);
            return false;
        }
        for (int32_t v = g; v <= f; ++v) --a(v, 0);
    }
    const size_t abre = etiqueta.find('[');
    if (abre == std::string::npos) return true;
    const bool flotante = NumRotaciones(s) > 1 && s.Tablas.Universo.LargoUniverso == s.Proyecto.NumCasos;
    if (flotante && g > 2) {
        s.UI->Mensaje(etiqueta + "\nNO SE PUEDE PONER UN [ EN UN UNA FLOTACION", Botones::Aceptar);
        return false;
    }
    if (g == 1) {
        s.UI->Mensaje("NO SE PUEDE PONER UN [ EN EL PRIMER ELEMENTO", Botones::Aceptar);
        return false;
    }
    etiqueta[abre] = ' ';
    AmpliaNiveles(a, a(g, 0) + 1);
    for (int32_t v = g; v <= f; ++v) a(v, ++a(v, 0)) = static_cast<int16_t>(g - 1);
    return true;
}

} // namespace

void GeneraEjeL(Sesion& s, std::string& xl, DatosEje& eje) {
    s.UI->PanelEstado(3, "Calculando eje...");
    s.UI->PanelEstado(4, "0");
    xl = TextoBase(eje.Peje, true) + "[" + xl;
    const auto f = static_cast<int32_t>(std::count(xl.begin(), xl.end(), ')'));
    const size_t largo = static_cast<size_t>(s.Tablas.Universo.LargoUniverso);
    eje.Neje.assign(static_cast<size_t>(f) + 1, "");
    eje.Feje.assign(static_cast<size_t>(f) + 1, "");
    eje.Meje.assign(static_cast<size_t>(f) + 1, ConjuntoCasos());
    eje.Aeje.Redimensiona(f, 0);

    size_t desde = 0;
    for (int32_t g = 1; g <= f; ++g) {
        const size_t cierre = xl.find(')', desde);
        const std::string pieza = Recorta(xl.substr(desde, cierre + 1 - desde));
        desde = cierre + 1;
        const size_t abre = pieza.find('(');
        eje.Neje[g] = Recorta(pieza.substr(0, abre));
        if (abre != std::string::npos) eje.Feje[g] = Recorta(pieza.substr(abre + 1, pieza.find(')', abre) - abre - 1));
    }
    for (int32_t g = 1; g <= f; ++g) {
        std::string& etiqueta = eje.Neje[g];
        if (!Anida(s, eje, g, etiqueta)) return;
        eje.Meje[g].Asigna(largo, false);
        etiqueta = Recorta(etiqueta);
        if (Mayusculas(etiqueta) == "@F") {
            const std::optional<std::string> generada = EtiquetaGenerada(s, eje.Feje[g]);
            if (!generada) return;
            etiqueta = *generada;
        }
    }

    // An element is counted only where every element opening one of its levels holds.
    std::vector<bool> titulo(static_cast<size_t>(f) + 1);
    for (int32_t g = 1; g <= f; ++g) titulo[g] = Mayusculas(eje.Feje[g]) == "T";
    CompilaFiltros(s, CondicionesContables(eje));
    RecorreUniverso(s, eje, [&s, e = &eje, f, titulo](int64_t p) {
        const auto q = static_cast<size_t>(p);
        for (int32_t j = 2; j <= f; ++j) {
            if (titulo[j]) continue;
            bool dentro = true;
            for (int32_t l = 1; l <= e->Aeje(j, 0) && dentro; ++l) dentro = e->Meje[e->Aeje(j, l)].Contiene(q);
            if (dentro && EvaluaFiltro(s, j)) e->Meje[j].Agrega(q);
        }
        return true;
    });
    s.UI->PanelEstado(3, "Preparado");
    s.UI->PanelEstado(4, "");
}

} // namespace orva
