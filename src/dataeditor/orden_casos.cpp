/*
 * Sorts the project's cases by a list of columns typed by the user. MnuDatosOrdenar turns the
 * answer into signed column numbers, OrdenPorClaves reads the keys of the cases in one pass and
 * sorts record numbers instead of records, and AplicaOrdenCasos then puts that order into effect.
 * Refusals and errors leave before that last step, and the editor's position and buffer are reset
 * only once it has succeeded.
 */
#include "dataeditor/orden_casos.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>

#include "dataeditor/pantalla.h"
#include "dataeditor/registros_editor.h"
#include "dataeditor/teclas.h"
#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "project/datos_modificados.h"
#include "records/registros.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"
#include "tables/pasada.h"

namespace orva {

std::vector<int32_t> OrdenPorClaves(Sesion& s, const std::vector<int32_t>& claves) {
    // The count is kept as a real number, so it is rounded here; a negative count gives an empty
    // order.
    const int32_t casos = std::max(0, static_cast<int32_t>(std::lround(s.Proyecto.NumCasos)));
    std::vector<int32_t> orden(static_cast<size_t>(casos));
    std::iota(orden.begin(), orden.end(), 1);
    const size_t m = claves.size();
    // Without keys, or with fewer than two cases, the identity order 1, 2, 3... is already the
    // answer.
    if (m == 0 || casos < 2) return orden;
    // One row of keys per case; an empty value is +infinity, after every value whatever the direction.
    std::vector<double> filas(static_cast<size_t>(casos) * m);
    constexpr double kVacio = std::numeric_limits<double>::infinity();
    RecorreCasos(
        s,
        [&s, &claves, &filas, m](int32_t c) {
            // Case numbers start at 1 and rows at 0: with two keys, case 3 owns elements 4 and 5.
            double* fila = filas.data() + static_cast<size_t>(c - 1) * m;
            for (size_t i = 0; i < m; ++i) {
                const int32_t k = claves[i];
                const double v = ValorColumna(s, static_cast<int16_t>(std::abs(k)));
                // Negating the value lets one ascending comparison serve both directions: under a
                // descending key 5 and 9 become -5 and -9, so 9 comes first. The empty mark is
                // tested before the sign is applied, otherwise a descending key would bring empty
                // cases to the front.
                fila[i] = v == ValorVacio ? kVacio : (k < 0 ? -v : v);
            }
            return true;
        },
        false);
    const double* base = filas.data();
    std::stable_sort(orden.begin(), orden.end(), [base, m](int32_t a, int32_t b) {
        const double* x = base + static_cast<size_t>(a - 1) * m;
        const double* y = base + static_cast<size_t>(b - 1) * m;
        // The first key that differs decides; later keys only break ties.
        for (size_t i = 0; i < m; ++i)
            if (x[i] != y[i]) return x[i] < y[i];
        return false;
    });
    return orden;
}

void MnuDatosOrdenar(Sesion& s) {
    EstadoDatos& d = s.Datos;
    if (CambiosNoGrabados(s)) return;
    std::string respuesta;
    s.UI->PideTexto("Escriba la lista de columnas por las que quiere ordenar.\nSi quiere ordenar de mayor a menor, "
                    "escriba la columa con un menos (-) adelante.",
                    "Ordenar", TextoEntero(s.Proyecto.ColumnaIdentificador), respuesta);
    respuesta = Recorta(respuesta);
    if (respuesta.empty()) return;
    // The case number, the rotation, the weight and the random number are no values of a case's own.
    if (respuesta.find('@') != std::string::npos) {
        s.UI->Mensaje("Las variables especiales (@) no sirven para ordenar", Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    // Any text found here after LeeLista counts as a failure, so a message left from earlier would
    // stop a valid sort.
    s.MensajeError.clear();
    std::vector<double> lista;
    std::vector<std::string> escritos;
    LeeLista(s, 1, respuesta, lista, escritos);
    // The parser has told what is wrong with the list: nothing is sorted.
    if (!s.MensajeError.empty()) return;
    std::vector<int32_t> claves;
    // Element 0 of the list holds the count and the entries start at index 1.
    const size_t n = lista.empty() ? 0 : static_cast<size_t>(lista[0]);
    for (size_t i = 1; i <= n && i < lista.size(); ++i) {
        const double c = std::fabs(lista[i]);
        const std::optional<int16_t> columna = ColumnaDeLista(s, c, VariablesLista::ConTemporarias);
        if (!columna) {
            // Told as written (1E39 of the list is past every integer), without the minus of a
            // descending key; the blank mark "-" alone is told as it is.
            const std::string& escrito = escritos[i];
            const bool descendente = escrito.size() > 1 && escrito[0] == '-';
            s.MensajeError = ValorNombrado(escrito.substr(descendente ? 1 : 0), FormatoNumero(std::trunc(c), "0")) +
                             " columna fuera de rango ";
            s.UI->Mensaje(s.MensajeError);
            return;
        }
        // The lookup used the absolute value, so the minus is put back here on the column that was
        // found.
        claves.push_back(lista[i] < 0 ? -*columna : *columna);
    }
    std::vector<int32_t> orden;
    try {
        orden = OrdenPorClaves(s, claves);
    } catch (const std::exception& e) {
        s.UI->Mensaje(TextoExcepcion(e) + "\nNo se ordenó ningún cuestionario", Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    if (!AplicaOrdenCasos(s, orden, "orden de los cuestionarios",
                          "No se ordenó ningún cuestionario"))
        return;
    d.CasoEditor = 1;
    // The buffer still holds a case from before the sort; emptying it makes MuestraDatos load the
    // record that is now first.
    d.BufferEdicion.clear();
    MarcaDatosModificados(s, 0);
    MuestraDatos(s);
    if (s.Hooks.ReiniciaCasos) s.Hooks.ReiniciaCasos(s);
}

} // namespace orva
