// The dictionary of a .sav file read as bytes, for what the reading library
// cannot be asked: the character set the file declares, and the short names
// that the library refuses ("12", "1/3", "P-1", which other programs write),
// which the reading hands it under stand-in names of the same length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

struct RegistrosSav {
    bool leido = false;       // the dictionary was walked to its end
    int32_t codigo = 0;       // character code of the machine record (0: none)
    std::string juego;        // name of the encoding record ("" none)
    // Bytes to put in place of the file's own while the library reads it (by
    // position): each refused short name, where the variable records and the
    // records keyed by short names hold it, as a stand-in of its length.
    std::map<uint64_t, std::string> parches;
    std::map<std::string, std::string> originales;   // stand-in -> the short name as written
};

// Walks the dictionary records of `ruta` (nothing when it is no .sav file).
RegistrosSav LeeRegistrosSav(const fs::path& ruta);

} // namespace orva
