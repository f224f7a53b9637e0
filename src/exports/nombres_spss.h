// The names of the variables handed to the statistics package, made by one rule
// for every export that writes its syntax (SALIDA SPS, SALIDA SPSS and the project
// export), so that the package defines every variable the export describes.
#pragma once

#include <string>
#include <vector>

namespace orva {

// The names given in one syntax.
class NombresSpss {
public:
    // `deseado` as a name the package takes: letters (Windows-1252's accented ones
    // too), digits and _ . @ # $, beginning with a letter, at most 64 bytes, no
    // reserved word, and unlike every name given before (case aside). Any other
    // character becomes "_" and what stands before the first letter is dropped
    // ("¿Le" gives Le, a-b gives a_b, c-9998 gives c_9998); a final point is
    // dropped; a reserved word, or a name left without letters, takes "v" in
    // front; a name given before takes "_2", "_3" ... A valid name stays as it is.
    std::string Da(const std::string& deseado);

private:
    std::vector<std::string> dados_;   // upper case
};

} // namespace orva
