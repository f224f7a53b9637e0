// The numeric row of the N clause (a value per position for every element) and
// the weight row of the W clause, with the value recoding both allow.
#include <cmath>
#include <optional>
#include <vector>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "records/codificacion.h"
#include "records/registros.h"
#include "records/valores.h"
#include "syntax/clausulas.h"
#include "syntax/listas.h"
#include "tables/eje_pasos.h"
#include "tables/pasada.h"
#include "tables/rotaciones.h"

namespace orva {

namespace {

// The constant false lets a caller show the message and fail in one return.
bool Refusa(Sesion& s, const std::string& mensaje) {
    s.UI->Mensaje(mensaje, Botones::Aceptar);
    return false;
}

} // namespace

// Returns true with Weje untouched when there is neither N nor W, and false after a refusal has
// been shown.
bool FilaNumericaEje(Sesion& s, DatosEje& eje) {
    const std::string n = BuscaClausula(eje.Peje, "N");
    const std::string e = BuscaClausula(eje.Peje, "E");
    const std::string w = BuscaClausula(eje.Peje, "W");
    if (!n.empty() && !e.empty()) return Refusa(s, "LOS COMANDOS N Y E SON MUTUAMENTE INCOMPATIBLES");
    if (!n.empty() && !w.empty()) return Refusa(s, "LOS COMANDOS N Y W SON MUTUAMENTE INCOMPATIBLES");
    if (!e.empty() && !w.empty()) return Refusa(s, "LOS COMANDOS E Y W SON MUTUAMENTE INCOMPATIBLES");
    // The checks above leave at most one of N, E and W, so this picks the clause present; E alone
    // ends at the next line.
    const std::string& t = w.empty() ? n : w;
    if (t.empty()) return true;

    const size_t abre = t.find('(');
    const std::string textoColumna = t.substr(0, abre);
    std::string textoValores;
    if (abre != std::string::npos) {
        const size_t cierra = t.find(')', abre + 1);
        // Without a closing parenthesis the values run to the end of the clause.
        textoValores = t.substr(abre + 1, cierra == std::string::npos ? std::string::npos : cierra - abre - 1);
    }

    std::vector<double> lista;
    LeeLista(s, 1, textoColumna, lista);
    // Slot 0 of the list holds the count and the values start at 1, so only the first column
    // listed is used.
    const std::optional<int16_t> columna =
        lista[0] >= 1 ? ColumnaDeLista(s, lista[1], VariablesLista::ConTemporarias) : std::nullopt;
    if (!columna) return Refusa(s, textoColumna + " COLUMNA NO VALIDA");

    std::vector<double> valores;
    LeeLista(s, 2, textoValores, valores);
    const auto cuenta = static_cast<size_t>(valores[0]);
    if (cuenta % 2 != 0) return Refusa(s, textoValores + " DEBE TENER UN NUMERO PAR DE VALORES");
    // Pairs (from, to); the first pair from "*" gives the value of every other one.
    std::vector<std::pair<float, float>> pares;
    std::optional<float> otro;
    for (size_t i = 1; i < cuenta; i += 2) {
        const auto de = static_cast<float>(valores[i]), a = static_cast<float>(valores[i + 1]);
        pares.emplace_back(de, a);
        // Only the first "*" pair sets the default; later ones do not replace it.
        if (de == static_cast<float>(ValorCualquiera) && !otro) otro = a;
    }

    const int32_t largo = s.Tablas.Universo.LargoUniverso;
    eje.Weje.Redimensiona(1, largo);
    const int32_t rotaciones = NumRotaciones(s);
    const int16_t c16 = *columna;
    // No axis filter or base condition is asked here, so the row gets values for positions outside
    // the base too.
    RecorreCasos(s, [&s, e = &eje, largo, rotaciones, c16, pares, otro](int32_t c) {
        for (int32_t r = 1; r <= rotaciones; ++r) {
            // Set before the column is read, so that the value is asked for under this rotation.
            s.Tablas.RotacionActual = static_cast<int16_t>(r);
            auto v = static_cast<float>(ValorColumna(s, c16));
            bool cambiado = false;
            // The first matching pair wins and its result is not recoded again: with 1 to 2 and 2
            // to 3, a value of 1 ends as 2.
            for (const auto& [de, a] : pares) {
                if (de == v) {
                    v = a;
                    cambiado = true;
                    break;
                }
            }
            // Without a "*" pair, an unmatched value is kept as read.
            if (!cambiado && otro) v = *otro;
            const int64_t p = PosicionUniverso(s, c, r);
            // Positions past the end of the row are skipped, which keeps the write inside Weje.
            if (p <= largo) e->Weje(1, static_cast<int32_t>(p)) = v;
        }
        return true;
    }, false);
    // Column 0 tells the two kinds of row apart: 0 for N, -1 for W. GeneraEjeD puts element
    // numbers from 3 up in the same place.
    eje.Weje(1, 0) = w.empty() ? 0.0f : -1.0f;
    return true;
}

} // namespace orva
