// PSPP's CSV output read back: the rows of one of its tables, each a list of
// fields, as UTF-8 text converted to Windows-1252.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/texto.h"

namespace orva::prueba {

// One CSV line split into fields ("" quotes a field that holds commas or quotes).
inline std::vector<std::string> CamposCsv(const std::string& linea) {
    std::vector<std::string> campos(1);
    bool comillas = false;
    for (size_t i = 0; i < linea.size(); ++i) {
        const char c = linea[i];
        if (comillas) {
            if (c == '"' && i + 1 < linea.size() && linea[i + 1] == '"') campos.back() += '"', ++i;
            else if (c == '"') comillas = false;
            else campos.back() += c;
        } else if (c == '"') {
            comillas = true;
        } else if (c == ',') {
            campos.emplace_back();
        } else {
            campos.back() += c;
        }
    }
    return campos;
}

// The rows of the table titled `titulo` ("Data List", "Variables", "Value Labels"),
// its heading row first, up to the empty line that ends it.
inline std::vector<std::vector<std::string>> TablaCsv(const std::string& csv, const std::string& titulo) {
    std::vector<std::vector<std::string>> filas;
    std::istringstream lineas(Utf8ACp1252(csv));
    std::string linea;
    bool dentro = false;
    while (std::getline(lineas, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea == "Table: " + titulo) {
            dentro = true;
            continue;
        }
        if (!dentro) continue;
        if (linea.empty()) break;
        filas.push_back(CamposCsv(linea));
    }
    return filas;
}

// The rows joined by "|", for comparisons that show the whole table.
inline std::vector<std::string> Unidas(const std::vector<std::vector<std::string>>& filas) {
    std::vector<std::string> r;
    for (const auto& f : filas) {
        std::string t;
        for (size_t i = 0; i < f.size(); ++i) t += (i ? "|" : "") + f[i];
        r.push_back(t);
    }
    return r;
}

} // namespace orva::prueba
