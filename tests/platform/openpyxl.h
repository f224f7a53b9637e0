// Runs a Python script with Debian's own python3 (which has openpyxl) and
// reads back its "key=value" lines, so a workbook is checked by an outside reader.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "comun/prueba.h"
#include "platform/programas.h"
#include "platform/texto.h"

namespace orva::prueba {

// The lines of the script's output as key -> value (Windows-1252); the test fails when the script fails.
inline std::map<std::string, std::string> CorrePython(const std::string& script, const std::vector<std::string>& argumentos) {
    const fs::path archivo = fs::temp_directory_path() / ("prueba_" + std::to_string(::getpid()) + ".py");
    EscribeArchivo(archivo, Cp1252AUtf8(script));  // the script's literals are Windows-1252 here
    std::vector<std::string> args{archivo.native()};
    args.insert(args.end(), argumentos.begin(), argumentos.end());
    const ResultadoPrograma r = EjecutaPrograma({"/usr/bin/python3", args, {}, {}}, true);
    fs::remove(archivo);
    std::map<std::string, std::string> m;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.codigo, 0) << r.salida;
    for (const auto& linea : Divide(Utf8ACp1252(r.salida), "\n")) {
        const size_t igual = linea.find('=');
        if (igual != std::string::npos) m[linea.substr(0, igual)] = linea.substr(igual + 1);
    }
    return m;
}

} // namespace orva::prueba
