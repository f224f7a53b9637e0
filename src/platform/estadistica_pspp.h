// Running a syntax file through the statistics package (PSPP) as a process,
// waiting for it, so that its errors reach the caller.
#pragma once

#include <filesystem>
#include <string>

namespace orva {

namespace fs = std::filesystem;

struct ResultadoPspp {
    // "" when PSPP ran the syntax without errors (its exit status 0 and no error
    // line in what it printed); otherwise the text to show the
    // user (Spanish), with the error lines PSPP printed.
    std::string error;
    // PSPP's exit status (1 after an error; -1 when it did not start or was killed).
    int codigo = -1;
    // What PSPP printed (its errors go to its standard output), as Windows-1252.
    std::string salida;
};

// Runs `pspp -o <salida> --syntax-encoding=windows-1252 <sintaxis>` (never in
// batch mode, which refuses DATA LIST fields that start at column 1), with the
// numbers of the C locale and the rest of the user's. The output's
// format follows its extension (.txt, .csv, .html ...). Relative paths inside the
// syntax are taken from `carpeta`, or from the syntax file's folder when it is empty.
ResultadoPspp EjecutaSintaxisPspp(const fs::path& sintaxis, const fs::path& salida,
                                  const fs::path& carpeta = {}, const std::string& programa = "pspp");

} // namespace orva
