/*
 * Lays the groundwork of an axis and runs its pass over the cases. A generator such as GeneraEjeD
 * calls ElementoBase, then ElementoTitulo, then AgregaElemento for its own elements, compiles the
 * conditions and ends with RecorreUniverso. Neje, Feje and Meje run in parallel by element number,
 * with index 0 a filler, so a change to one must reach all three.
 */
#include "tables/eje_base.h"

#include <vector>

#include "platform/texto.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/condiciones.h"
#include "tables/filtros_eje.h"
#include "tables/pasada.h"
#include "tables/rotaciones.h"

namespace orva {

std::string TextoBase(const std::string& peje, bool vaciaEsTotal) {
    std::string r = BuscaClausula(peje, "R");
    if (r.empty() || (vaciaEsTotal && Recorta(r).empty())) r = "TOTAL (+)";
    if (r.find('(') == std::string::npos) r = r + "(" + r + ")";
    return r;
}

void CortaBase(const std::string& base, std::string& etiqueta, std::string& condicion) {
    // The added "(" guarantees a second piece, so a text without parentheses gives an empty
    // condition instead of a read past the end. "TOTAL (+)" gives "TOTAL" and "+".
    const std::vector<std::string> piezas = Divide(Reemplaza(base + "(", ")", "("), "(");
    etiqueta = Recorta(piezas[0]);
    condicion = Recorta(piezas[1]);
}

void ElementoBase(Sesion& s, DatosEje& eje, const std::string& peje, const std::string& xl) {
    std::string etiqueta, condicion;
    CortaBase(TextoBase(peje, false), etiqueta, condicion);
    if (condicion == ":") condicion = xl;
    eje.Neje.assign({"", etiqueta});
    eje.Feje.assign({"", condicion.empty() ? "+" : condicion});
    // The mask takes its length from LargoUniverso, which must be set before the axis is built.
    eje.Meje = {ConjuntoCasos(), ConjuntoCasos(static_cast<size_t>(s.Tablas.Universo.LargoUniverso))};
}

int32_t AgregaElemento(Sesion& s, DatosEje& eje, const std::string& etiqueta, const std::string& tipo) {
    eje.Neje.push_back(etiqueta);
    eje.Feje.push_back(tipo);
    eje.Meje.emplace_back(static_cast<size_t>(s.Tablas.Universo.LargoUniverso));
    return eje.Elementos();
}

void ElementoTitulo(Sesion& s, DatosEje& eje, const std::string& peje) {
    // Cutting back to the filler and the base makes the title element 2, whatever was there
    // before.
    eje.Neje.resize(2);
    eje.Feje.resize(2);
    eje.Meje.resize(2);
    AgregaElemento(s, eje, Recorta(BuscaClausula(peje, "T")), "T");
}

std::string CondicionesElementos(const DatosEje& eje) {
    std::string r;
    // The empty filler at index 0 supplies the leading line feed: "", "+", "T" become "\n+\nT".
    for (size_t k = 0; k < eje.Feje.size(); ++k) r += (k ? "\n" : "") + eje.Feje[k];
    return r;
}

void RecorreUniverso(Sesion& s, DatosEje& eje, std::function<bool(int64_t)> posicion, PosicionesEnBloque enBloque) {
    const int32_t rotaciones = NumRotaciones(s);
    // Captured by value, the pointer stays valid in a walk that runs after this call has returned.
    DatosEje* e = &eje;
    // A base of every case ("+") needs no evaluation.
    const bool todos = CondicionSiempreCierta(s.Sintaxis.FiltroCompilado, 1);
    PasoBloque bloque;
    if (enBloque && todos && rotaciones == 1) {
        bloque = [&s, e, enBloque = std::move(enBloque)](int32_t desde, int32_t hasta, const char* registros,
                                                          size_t largo) {
            // An axis filter is read as the pass runs; with one, each case is asked.
            if (!s.Tablas.Universo.CasoEnTabla.Datos.empty() || !s.MensajeError.empty())
                return ResultadoBloque::PorCasos;
            e->Meje[1].AgregaTramo(static_cast<size_t>(desde), static_cast<size_t>(hasta));
            enBloque(desde, hasta, registros, largo);
            return ResultadoBloque::Sigue;
        };
    }
    RecorreCasosEnBloques(s, [&s, e, rotaciones, todos, posicion = std::move(posicion)](int32_t c) {
        ConjuntoCasos& base = e->Meje[1];
        for (int32_t r = 1; r <= rotaciones; ++r) {
            if (!s.MensajeError.empty()) return false;
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            if (!CasoFiltrado(s, c, r) || !(todos || EvaluaFiltro(s, 1))) continue;
            const int64_t p = PosicionUniverso(s, c, r);
            // Marked before `posicion` runs, so a position it rejects still counts in the base.
            base.Agrega(static_cast<size_t>(p));
            if (posicion && !posicion(p)) return false;
        }
        return true;
    }, std::move(bloque));
}

} // namespace orva
