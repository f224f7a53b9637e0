/*
 * Compiles the rotation clause of an axis into a table with one row per rotation and one column
 * per slot, plus an inverse index from a column of rotation 1 to its slot. The clause is chosen
 * first, then parsed and checked as a whole, and the size of the universe is derived last from the
 * rotations obtained. Rotations and slots count from 1. A refusal leaves its text in MensajeError,
 * shows it and comes back as false.
 */
#include "tables/rotaciones.h"

#include <cmath>
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "project/etiquetas.h"
#include "records/registros.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// Returns false in every case, so a caller can report and leave in one statement.
bool Rechaza(Sesion& s, std::string mensaje) {
    s.MensajeError = std::move(mensaje);
    s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
    return false;
}

} // namespace

// Without `cr` all rotations must have as many columns as the first; with it later ones may be
// shorter, but none longer. `estilo` changes only the wording of the two length messages.
bool ConstruyeRotaciones(Sesion& s, const std::string& texto, bool cr, MensajesRotacion estilo) {
    EstadoTablas& t = s.Tablas;
    const bool oracion = estilo == MensajesRotacion::Oracion;
    // With both parentheses made the same separator, "A(1 2)B(3 4)C" splits into A, "1 2", B, "3
    // 4", C: lists at odd positions, labels at even ones.
    const std::vector<std::string> piezas = Divide(Reemplaza(texto, ")", "("), "(");
    const size_t variables = static_cast<size_t>(NumColumnasEntero(s) + s.Sintaxis.Temp.NumTemporarias);
    // The state of no rotation is set before parsing, so an empty text succeeds with it and an
    // early refusal leaves it behind.
    t.IndiceRotado.assign(variables + 1, 0);
    t.TablaRotaciones.assign(2, std::vector<int16_t>(2, 0));
    t.EtiquetasRotacion.assign(2, "");
    if (texto.empty()) return true;

    // Labels and column lists alternate, so a closed text has an odd number of pieces.
    if (piezas.size() % 2 == 0) return Rechaza(s, "FALTA CERRAR UN PARÉNTESIS EN LA ROTACION\n" + texto);
    // A text with no parentheses is a single piece, an odd number, so it passes the test above and
    // is caught here.
    if (piezas.size() < 3) return Rechaza(s, "FALTA UNA LISTA DE COLUMNAS ENTRE PARÉNTESIS EN LA ROTACION\n" + texto);
    // Integer division drops the closing piece: 5 pieces make 2 rotations.
    const auto rotaciones = static_cast<int32_t>(piezas.size() / 2);
    std::vector<std::vector<double>> listas(static_cast<size_t>(rotaciones) + 1);
    std::vector<std::vector<std::string>> escritos(listas.size());
    int32_t largo = 0, primera = 1;
    for (int32_t k = 1; k <= rotaciones; ++k) {
        const std::string& lista = piezas[static_cast<size_t>(2 * k - 1)];
        auto& columnas = listas[static_cast<size_t>(k)];
        LeeLista(s, 1, lista, columnas, escritos[static_cast<size_t>(k)]);
        if (!s.MensajeError.empty()) return false;
        // Element 0 of a list is its count; the columns follow from 1.
        const auto cuenta = static_cast<int32_t>(columnas[0]);
        if (k == 1) largo = cuenta;
        if (cr) {
            // Strictly greater, so the earliest of the longest lists is kept: counts 2, 3, 3 give
            // `largo` 3 and `primera` 2, refused below, while 3, 2, 3 pass.
            if (cuenta > largo) largo = cuenta, primera = k;
        } else if (cuenta != largo) {
            return Rechaza(s, oracion ? "La rotación" + TextoConSigno(k) + " (" + lista + ")" + " tiene" +
                                            TextoConSigno(cuenta) + " columnas\nLa rotación 1 tiene" +
                                            TextoConSigno(largo) + " columnas"
                                      : "LA ROTACION" + TextoConSigno(k) + " (" + lista + ")" + " TIENE" +
                                            TextoConSigno(cuenta) + " COLUMNAS\nLA ROTACION 1 TIENE" +
                                            TextoConSigno(largo) + " COLUMNAS");
        }
    }
    if (cr && primera > 1)
        return Rechaza(s, oracion ? "La rotación" + TextoConSigno(primera) + " debe ser la primera,\ntiene" +
                                        TextoConSigno(largo) + " columnas"
                                  : "LA ROTACIÓN" + TextoConSigno(primera) + " DEBE SER LA PRIMERA,\nTIENE" +
                                        TextoConSigno(largo) + " COLUMNAS");

    // Sized only now, when the longest list is known and the lengths have been accepted.
    t.TablaRotaciones.assign(static_cast<size_t>(rotaciones) + 1, std::vector<int16_t>(static_cast<size_t>(largo) + 1, 0));
    t.EtiquetasRotacion.assign(static_cast<size_t>(rotaciones) + 1, "");
    for (int32_t k = 1; k <= rotaciones; ++k) {
        t.EtiquetasRotacion[static_cast<size_t>(k)] = Recorta(piezas[static_cast<size_t>(2 * k - 2)]);
        const auto& columnas = listas[static_cast<size_t>(k)];
        const auto cuenta = static_cast<int32_t>(columnas[0]);
        auto& fila = t.TablaRotaciones[static_cast<size_t>(k)];
        for (int32_t j = 1; j <= cuenta; ++j) {
            const double c = columnas[static_cast<size_t>(j)];
            const std::optional<int16_t> columna = ColumnaDeLista(s, c, VariablesLista::ConTemporarias);
            if (!columna) {
                // IndiceRotado is still all zeros here, so resetting these two restores the state
                // of no rotation.
                t.TablaRotaciones.assign(2, std::vector<int16_t>(2, 0));
                t.EtiquetasRotacion.assign(2, "");
                return Rechaza(s, ValorNombradoConSigno(escritos[static_cast<size_t>(k)][static_cast<size_t>(j)], c) +
                                      " columa fuera de rango en " + piezas[static_cast<size_t>(2 * k - 1)]);
            }
            fila[static_cast<size_t>(j)] = *columna;
        }
        // A shorter rotation has no column for its last slots: they read as empty.
        for (int32_t j = cuenta + 1; j <= largo; ++j) fila[static_cast<size_t>(j)] = static_cast<int16_t>(-j);
    }
    // The text after the last parenthesis belongs to no rotation and takes the unused place 0.
    t.EtiquetasRotacion[0] = piezas.back();
    // Rotation 1 has `largo` columns, so no filler is used as an index. If it lists columns 7 and
    // 9, their entries become 1 and 2; columns outside it stay 0. A repeated column keeps its last
    // slot.
    for (int32_t k = 1; k <= largo; ++k)
        t.IndiceRotado[static_cast<size_t>(t.TablaRotaciones[1][static_cast<size_t>(k)])] = static_cast<int16_t>(k);
    for (auto& etiqueta : t.EtiquetasRotacion) {
        ResuelveReferencias(s, etiqueta);
        if (!s.MensajeError.empty()) return false;
    }
    return true;
}

bool CompilaRotaciones(Sesion& s, std::string_view peje, bool& cambio) {
    EstadoTablas& t = s.Tablas;
    cambio = false;
    // ROTAR takes precedence: FLOTAR is looked at only when ROTAR gives nothing.
    std::string texto = Recorta(BuscaClausula(peje, "ROTAR"));
    bool flota = false;
    if (texto.empty()) {
        texto = Recorta(BuscaClausula(peje, "FLOTAR"));
        flota = !texto.empty();
    }
    const bool cr = !BuscaClausula(peje, "CR").empty();
    // A refusal leaves the universe sizes and the remembered text as they were, with `cambio`
    // false.
    if (!ConstruyeRotaciones(s, texto, cr)) return false;

    const auto casos = static_cast<int32_t>(s.Proyecto.NumCasos);
    const int32_t rotaciones = NumRotaciones(s);
    // With 200 cases and 3 rotations, ROTAR gives a length of 600 and a step of 200, a stretch per
    // rotation; FLOTAR gives 200 and 0, so the rotations share the same positions.
    t.Universo.LargoUniverso = flota ? casos : rotaciones * casos;
    t.Universo.SaltoRotacion = flota ? 0 : casos;
    // Compared with the last text accepted, so compiling the same text again reports no change.
    if (texto != t.RotacionEjeCompilada) {
        t.RotacionEjeCompilada = texto;
        cambio = true;
    }
    return true;
}

} // namespace orva
