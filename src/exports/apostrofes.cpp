/*
 * Builds the doubled text in a separate string and then replaces the caller's.
 */
#include "exports/apostrofes.h"

namespace orva {

void DuplicaApostrofes(std::string& texto) {
    std::string r;
    r.reserve(texto.size() + 8);
    for (char c : texto) {
        r.push_back(c);
        if (c == '\'') r.push_back('\'');
    }
    texto = std::move(r);
}

} // namespace orva
