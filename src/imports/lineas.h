// Reading the text files that the imports load: one line at a time, its line
// end (CR LF, LF or a lone CR at the end) taken off, and the names of the
// temporary files they leave in the work folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orva {

struct Sesion;

class LectorLineas {
public:
    // False when the file cannot be opened.
    bool Abre(const std::filesystem::path& ruta);
    // The next line without its line end; false at the end of the file (a last
    // line without a line end still counts).
    bool Lee(std::string& linea);

private:
    std::ifstream f_;
};

// A whole number from 0 to 999999 for the name of a temporary file of the work folder.
int32_t NumeroAleatorio(Sesion& s);

// After a failure: the data file's gathered writes are let go, failing quietly.
void SueltaEscrituras(Sesion& s);

// The text of a line's characters `desde` to `hasta` (1-based, both included);
// shorter or empty when the line ends before them.
std::string TramoLinea(std::string_view linea, int desde, int hasta);

} // namespace orva
