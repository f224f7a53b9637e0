// The dictionary of a .sav file read as bytes, for what the reading library
// cannot be asked: the character set the file declares, and the names that the
// library refuses (short names such as "12", "1/3", "P-1", and long names with
// a control byte, a byte 0xF8 to 0xFF, none or more than 64 bytes, as other
// programs write them), which the reading hands it under stand-in names; and
// the missing values of long texts as PSPP writes them (a length before each
// value), which the reading takes only with one length for all. Also what the
// library would read otherwise than PSPP: the cases of a header that leaves
// their number unknown (none of uncompressed data, and of compressed data that
// end damaged, what it had read, without a word), the package's special
// numbers, which PSPP never takes from the file, and the positions that data
// compressed with zlib give, which the records rewritten move.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

// `largo` bytes of the file, from a position, read as `bytes` (of any length).
struct ReemplazoSav {
    uint64_t largo = 0;
    std::string bytes;
};

struct RegistrosSav {
    bool leido = false;       // the dictionary was walked to its end
    int32_t codigo = 0;       // character code of the machine record (0: none)
    std::string juego;        // name of the encoding record ("" none)
    // What the library reads in place of the file's own bytes (by position):
    // each refused short name as a stand-in of its length, the records that
    // name variables (long names, very long strings, long string labels and
    // missing values) rewritten with the stand-ins of refused names, the
    // header's unknown case count as the data hold it, the package's own
    // numbers in the machine record (or no record when it is not laid out as
    // one), and the header and trailer of zlib data with their positions as read.
    std::map<uint64_t, ReemplazoSav> reemplazos;
    // Stand-in -> the name as the file writes it (bytes in the file's set).
    std::map<std::string, std::string> originales;
    // Stand-in of a long name -> the short name of its variable, which names it
    // when the long name is no name (a control byte, more than 64 bytes, bytes
    // that are no characters of the file's set), as PSPP names it.
    std::map<std::string, std::string> cortos;
    // The missing values of long texts are in no layout the reading takes: the
    // variables are read without them.
    bool perdidosDeTextoIlegibles = false;
    // The machine record gives other numbers than the package's for the
    // system-missing value, HIGHEST or LOWEST, or is not three numbers: PSPP
    // warns and reads the package's, as the reading is made to.
    bool especialesAjenos = false;
    // The header leaves the number of cases unknown and the data end inside a case.
    bool casoPartido = false;
};

// Walks the dictionary records of `ruta`, its data when the header leaves the
// number of cases unknown, and the header and trailer of data compressed with
// zlib (nothing when it is no .sav file).
RegistrosSav LeeRegistrosSav(const fs::path& ruta);

} // namespace orva
