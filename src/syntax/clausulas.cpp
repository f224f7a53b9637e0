#include "syntax/clausulas.h"

#include <algorithm>

#include "platform/texto.h"

namespace orva {

void BuscaClausula(std::string_view texto, std::string_view clave, std::string& valor) {
    valor.clear();
    // Blanks after a comma are not part of the clause.
    std::string t;
    t.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        t += texto[i];
        if (texto[i] == ',')
            while (i + 1 < texto.size() && texto[i + 1] == ' ') ++i;
    }
    const std::string mayusculas = Mayusculas(t);
    const std::string buscado = "," + Mayusculas(clave);
    for (size_t p = mayusculas.find(buscado); p != std::string::npos; p = mayusculas.find(buscado, p + 1)) {
        const size_t fin = p + buscado.size();
        if (fin < t.size() && t[fin] != ' ' && t[fin] != ',') continue;
        const size_t coma = t.find(',', fin);
        valor = Recorta(std::string_view(t).substr(fin, coma == std::string::npos ? std::string::npos : coma - fin)) + " ";
        return;
    }
}

std::string OcultaClaves(std::string_view texto) {
    std::string r(texto);
    const std::string mayusculas = Mayusculas(r);
    // From the end, so that the positions found stay valid while values are replaced.
    for (size_t p = mayusculas.rfind(','); p != std::string::npos; p = p == 0 ? std::string::npos : mayusculas.rfind(',', p - 1)) {
        size_t k = p + 1;
        while (k < r.size() && r[k] == ' ') ++k;
        if (mayusculas.compare(k, 4, "PASS") != 0 || k + 4 >= r.size() || r[k + 4] != ' ') continue;
        const size_t desde = k + 5;
        // The value runs to the next comma or line end, or to the " : " that
        // puts the reason after a quoted statement.
        size_t hasta = std::min(r.find_first_of(",\r\n", desde), r.find(" : ", desde));
        if (hasta == std::string::npos) hasta = r.size();
        if (Recorta(std::string_view(r).substr(desde, hasta - desde)).empty()) continue;
        r.replace(desde, hasta - desde, "****");
    }
    return r;
}

bool EnValorDeClave(std::string_view texto, size_t posicion) {
    if (posicion >= texto.size()) return false;
    // The clause that holds the position begins at the last comma before it, in its statement.
    const size_t inicio = texto.find_last_of(";\r\n", posicion);
    const size_t coma = texto.rfind(',', posicion);
    if (coma == std::string_view::npos || (inicio != std::string_view::npos && inicio > coma)) return false;
    size_t k = coma + 1;
    while (k < texto.size() && texto[k] == ' ') ++k;
    return k + 4 < texto.size() && IgualesSinMayusculas(texto.substr(k, 4), "PASS") && texto[k + 4] == ' ' &&
           posicion > k + 4;
}

} // namespace orva
