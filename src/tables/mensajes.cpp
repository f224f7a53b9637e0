/*
 * Copies one of two parallel word lists, picked by language code, into the session's statistic
 * texts, replacing all the earlier ones.
 */
#include "tables/mensajes.h"

#include "sesion/sesion.h"

namespace orva {

namespace {

// Position is the only key: entry 6 is "Media" here and "Mean" in Ingles, so both lists must keep
// the same order.
constexpr const char* Espanol[17] = {
    "Promedio de menciones no resaltadas",
    "Promedio de porcentajes no resaltados",
    "Test vs complemento",
    "Test entre columnas",
    "Direccional",
    "Base",
    "Media",
    "Desvio",
    "Mínimo",
    "Máximo",
    "Sumatoria",
    "Base Minima",
    "Test vs. 0",
    "Error",
    "Hasta",
    "Mas que",
    "a",
};

constexpr const char* Ingles[17] = {
    "Mentions average",
    "Percentages average",
    "Test vs sample remainder",
    "Test between columns",
    "Directional",
    "Base of calculation",
    "Mean",
    "Std. Dev.",
    "Minimun value",
    "Maximun value",
    "Total sum",
    "Minimun Base",
    "Test vs. 0",
    "Std. Error",
    "Less or equal",
    "Greater than",
    "to",
};

} // namespace

void Mensajes(Sesion& s, int16_t Idioma) {
    const auto& textos = Idioma == 1 ? Ingles : Espanol;
    // The bound must match both arrays' size; an entry left out of an initializer would be a null
    // pointer here.
    for (int i = 0; i < 17; ++i) s.Tablas.TextosEstadisticos[i] = textos[i];
}

} // namespace orva
