// Reading the text files that the imports load: one line at a time, its line
// end (CR LF, LF or CR alone) taken off, and the names of the temporary files
// they leave in the work folder.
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
    // line without a line end still counts). CR, LF and CR LF each end a line:
    // files saved on old Macintosh systems end lines with CR alone.
    bool Lee(std::string& linea);
    // The same as a view, valid until the next reading: a line inside the block
    // read (as most are) is not copied.
    bool Lee(std::string_view& linea);
    // Lines end at a CR alone (with or without a LF after it): a lone LF stays in
    // the line, as it does in a sheet saved as text, where it is part of a cell.
    bool soloRetorno = false;

private:
    bool Llena();
    std::ifstream f_;
    std::string bloque_;
    size_t pos_ = 0;
    std::string larga_;          // a line that spans blocks, gathered
    bool lfPendiente_ = false;   // a CR ended the last block: a LF that begins the next one is its
};

// The 1-based position of the first control character of a line (below 32, or
// 127), 0 when it has none: a record holding one would not read back as typed.
size_t PosicionControl(std::string_view linea);

// A whole number from 0 to 999999 for the name of a temporary file of the work folder.
int32_t NumeroAleatorio(Sesion& s);

// After a failure: the data file's gathered writes are let go, failing quietly.
void SueltaEscrituras(Sesion& s);

// The text of a line's characters `desde` to `hasta` (1-based, both included);
// shorter or empty when the line ends before them.
std::string TramoLinea(std::string_view linea, int desde, int hasta);

} // namespace orva
