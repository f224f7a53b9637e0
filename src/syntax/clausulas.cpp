#include "syntax/clausulas.h"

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

} // namespace orva
