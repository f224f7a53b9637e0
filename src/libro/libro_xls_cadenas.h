// The shared strings of an .xls workbook stream, read by the program itself
// where freexl cannot: freexl follows a string over one CONTINUE record only (a
// text of more than about 8,200 characters spreads over three or more: freexl
// then drops the whole workbook) and takes an empty string for a damaged file.
// Such strings are read here, and freexl is given a copy of the workbook whose
// shared strings hold, in their place, a mark of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orva {

// The strings freexl cannot read, and how the copy names them.
struct CadenasXls {
    std::string marca;                // a text no string of the workbook starts with
    std::vector<std::string> textos;  // UTF-8, for the mark followed by their number (from 0)
    std::vector<uint32_t> indices;    // their places in the shared strings
};

// Reads the SST record and its CONTINUE records (their data, in order) and
// tells which strings freexl cannot read. False when they do not read as a
// table of strings (freexl then says what is wrong).
bool LeeCadenasXls(const std::vector<std::string>& registros, CadenasXls& cadenas);

// The workbook stream `flujo` with its shared strings written again, those of
// `cadenas` as their mark followed by their number: the SST records (from
// `inicio`, `largo` bytes of the stream) replaced, and the positions of the
// sheets that the BOUNDSHEET records at `hojas` (where each record's data
// begins) give moved by the change of size. Written as a compound document with
// that one stream at `copia`. "" or why it could not be written.
std::string CopiaXlsLegible(const std::string& flujo, uint64_t inicio, uint64_t largo,
                            const std::vector<uint64_t>& hojas, const std::vector<std::string>& registros,
                            const CadenasXls& cadenas, const std::filesystem::path& copia);

} // namespace orva
