// Text read from other programs into Windows-1252: a character that
// Windows-1252 lacks becomes its closest letter instead of "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The closest Windows-1252 letter of a character that Windows-1252 lacks (Ł
// gives L, ń n, ș s), '?' when there is none.
char LetraCercanaCp1252(char32_t codigo);

// The characters that a reading put in place of their closest letter, each
// once, in the order first met. Past the first few, a character is looked up
// in a table of one bit per code point, so a text of millions of letters, or
// of tens of thousands of distinct ones, costs the same per letter.
class LetrasCambiadas {
public:
    // Records `codigo`; false when it was already recorded.
    bool Anota(char32_t codigo);
    bool Contiene(char32_t codigo) const;
    // Forgets `codigo` (a reading that tells it otherwise); false when it was not recorded.
    bool Quita(char32_t codigo);
    // Records those of `otras` not yet recorded, after these.
    void Agrega(const LetrasCambiadas& otras);
    size_t size() const { return orden_.size(); }
    bool empty() const { return orden_.empty(); }
    const std::vector<char32_t>& Codigos() const { return orden_; }
    // "U+0141 por L": the character and the letter it was read as.
    static std::string Texto(char32_t codigo);

private:
    static constexpr size_t kPocas = 32;
    std::vector<uint64_t> vistos_;   // one bit per code point, once there are more than kPocas
    std::vector<char32_t> orden_;
};

// Utf8ACp1252 for data read from other programs: a character that Windows-1252
// lacks becomes its closest letter ('?' when none), recorded in `cambiados`.
std::string Utf8ACp1252Cercano(std::string_view utf8, LetrasCambiadas& cambiados);
// The same, appended to `destino` (whose room a reader of many texts reuses).
void AgregaUtf8ACp1252Cercano(std::string_view utf8, LetrasCambiadas& cambiados, std::string& destino);

// Where the run of ASCII bytes (each itself in Windows-1252) that starts at
// `desde` ends: the first byte of 128 or more, or the text's end. Eight bytes
// are looked at a time: most texts read are all of it.
size_t FinAscii(std::string_view texto, size_t desde = 0);

} // namespace orva
