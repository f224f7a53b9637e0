#include "tables/eje.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "platform/archivos.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/eje_pasos.h"
#include "tables/filtros_eje.h"
#include "tables/rotaciones.h"

namespace orva {

namespace {

// The default clauses of the variable an axis lists first: its "&P." parameter,
// else the PPD text of its mother column.
std::string ClausulasDeVariable(Sesion& s, const std::string& xl) {
    std::vector<double> lista;
    LeeLista(s, 1, Medio(xl, 2), lista);
    // A first value that is no variable has no default clauses.
    const int16_t c = lista[0] >= 1 ? ColumnaDeLista(s, lista[1], VariablesLista::ConEspeciales).value_or(0) : 0;
    int16_t m = c;
    BuscaColumnaMadre(s, c, m);

    const std::string& p = s.Tablas.ParametrosP;
    const std::string clave = "\x01" + std::to_string(m) + " ";
    if (const size_t i = p.find(clave); i != std::string::npos) {
        const size_t desde = i + clave.size();
        const size_t hasta = p.find('\x01', desde);
        return p.substr(desde, hasta == std::string::npos ? std::string::npos : hasta - desde);
    }
    const auto& ppd = s.Proyecto.Estructura.PpdColumna;
    if (m >= 1 && m <= NumColumnasEntero(s) && static_cast<size_t>(m) < ppd.size()) return ppd[static_cast<size_t>(m)];
    return "";
}

void LeeEscala(Sesion& s, const std::string& peje) {
    s.Tablas.FactorEF = 1;
    s.Tablas.DesplazamientoEF = 0;
    const std::string ef = BuscaClausula(peje, "EF");
    if (ef.empty()) return;
    std::vector<double> v;
    LeeLista(s, 2, ef, v);
    if (v[0] >= 1) s.Tablas.FactorEF = static_cast<float>(v[1]);
    if (v[0] >= 2) s.Tablas.DesplazamientoEF = static_cast<float>(v[2]);
}

void Compila(Sesion& s, const std::string& comando, DatosEje& eje, std::span<const TipoEje> tipos) {
    if (const size_t inicio = comando.find_first_not_of(' '); inicio != std::string::npos) {
        const char letra = MayusculaCp1252(comando[inicio]);
        if (letra != 'X' && letra != 'Y') {
            s.UI->Mensaje("Esto no es una variable", Botones::Aceptar, Icono::Informacion);
            return;
        }
    }
    std::string peje = RecortaDerecha(Medio(comando, 2));

    bool rotacionCambiada = false;
    if (!CompilaRotaciones(s, peje, rotacionCambiada)) return;
    if (!CalculaFiltroEje(s, peje, rotacionCambiada)) return;

    std::string xl = Recorta(peje.substr(0, peje.find(',')));
    const char tipo = peje.empty() ? '\0' : peje[0];
    // Clauses written on the line come first, so they override these defaults.
    if (!peje.empty() && MayusculaCp1252(tipo) != 'M' && tipo != ' ')
        peje += "," + RecortaIzquierda(ClausulasDeVariable(s, xl));
    LeeEscala(s, peje);

    eje.Peje = peje;
    eje.Neje.assign(2, "");
    eje.Feje.assign(2, "");
    eje.Meje.assign(2, ConjuntoCasos());
    eje.Weje.Redimensiona(0, 0);
    eje.Aeje.Redimensiona(1, 1);

    if (Recorta(Medio(xl + "  ", 3)).empty()) {
        // The empty axis: one total over the cases, unfiltered.
        eje.Neje[1] = "TOTAL";
        eje.Feje[1] = "+";
        eje.Meje[1].Asigna(static_cast<size_t>(s.Proyecto.NumCasos), true);
        return;
    }

    const TipoEje& t = BuscaTipoEje(tipos, tipo);
    if (!t.Generador) {
        s.MensajeError = std::string("El eje de tipo ") + t.Nombre + " todavía no está disponible";
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        return;
    }
    t.Generador(s, xl, eje);

    const std::string& titulo = s.Tablas.Universo.TituloFiltroEje;
    if (!titulo.empty()) {
        std::string& base = eje.Neje[1];
        base = Mayusculas(Recorta(base)) == "TOTAL" ? titulo : titulo + "\n" + base;
    }
    if (!FilaNumericaEje(s, eje)) return;
    TerminaEtiquetas(s, eje);
}

} // namespace

void GeneraEje(Sesion& s, const std::string& comando, DatosEje& eje, std::span<const TipoEje> tipos) {
    s.MensajeError.clear();
    try {
        Compila(s, comando, eje, tipos);
    } catch (const std::exception& e) {
        s.Tablas.RotacionActual = 1;
        s.MensajeError = TextoExcepcion(e);
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
    }
}

void GeneraEje(Sesion& s, const std::string& comando, DatosEje& eje) { GeneraEje(s, comando, eje, TiposEje()); }

} // namespace orva
