#include "mainwindow/turf.h"

#include <bit>
#include <cstdint>
#include <exception>

#include "platform/numeros.h"
#include "sesion/sesion.h"
#include "syntax/listas.h"

namespace orva {

namespace {

// The name of the list constant of the j-th members of the combinations of size i.
std::string Nombre(int j, int i) { return "&" + std::to_string(j) + std::to_string(i); }

} // namespace

std::string TextoTurf(const std::vector<std::string>& columnas) {
    const int n = static_cast<int>(columnas.size());
    // Combination a holds column k + 1 when bit k of a is set; 64 bits hold every a.
    const uint64_t combinaciones = n > 0 ? (uint64_t{1} << n) : 1;
    std::string t;
    for (int i = 1; i <= n; ++i) {
        std::vector<std::string> miembros(static_cast<size_t>(i) + 1);
        for (uint64_t a = 1; a < combinaciones; ++a) {
            if (std::popcount(a) != i) continue;
            size_t j = 0;
            for (int k = 0; k < n; ++k)
                if (a >> k & 1) miembros[++j] += " " + columnas[static_cast<size_t>(k)];
        }
        for (int j = 1; j <= i; ++j) t += " " + Nombre(j, i) + " =" + miembros[static_cast<size_t>(j)] + "\r\n";
        t += "\r\n";
    }
    t += " &tit=TURF\r\n &cat=0-1-99\r\n &cod=\r\n\r\n";
    for (int i = 1; i <= n; ++i) {
        t += " y &tit - " + std::to_string(i) + (i == 1 ? " Variedad (t) _" : " Variedades (t) _") + "\r\n";
        t += "   ";
        for (int j = 1; j <= i; ++j) t += (j > 1 ? " / " : "") + std::string("@t'") + Nombre(j, i) + "'-&cat";
        t += " (";
        for (int j = 1; j <= i; ++j) t += "'" + Nombre(j, i) + "' ";
        t += "= &cod)\r\n   ,o 1;\r\n\r\n";
    }
    return t;
}

void MnuSintaxisTurf(Sesion& s) {
    try {
        std::string lista;
        if (!s.UI->PideTexto("Lista de columnas", "ORVAwin", "", lista)) return;
        // The list parser shows its own refusals; the count it returns is used as it is.
        std::vector<double> valores;
        LeeLista(s, 1, lista, valores);
        const double n = valores.empty() ? 0 : valores[0];
        if (n > MaximoColumnasTurf) {
            s.UI->Mensaje("La sintaxis para TURF admite hasta " + std::to_string(MaximoColumnasTurf) +
                          " columnas; la lista tiene " + TextoReal(static_cast<float>(n)) + ".");
            return;
        }
        std::vector<std::string> columnas;
        for (int k = 1; k <= static_cast<int>(n); ++k) columnas.push_back(TextoReal(static_cast<float>(valores[static_cast<size_t>(k)])));
        s.UI->MuestraTexto("TURF", TextoTurf(columnas));
    } catch (const std::exception&) {
        s.UI->Mensaje("Error desconocido");
    }
}

} // namespace orva
