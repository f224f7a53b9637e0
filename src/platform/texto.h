// Text helpers for Windows-1252 byte strings (one character, one byte).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// Upper and lower case of Windows-1252 text (accented letters included).
// The upper case of each character is looked up in a table: texts of megabytes
// are upper-cased a character at a time.
namespace detalle {
constexpr std::array<char, 256> kMayusculasCp1252 = [] {
    std::array<char, 256> r{};
    for (int i = 0; i < 256; ++i) {
        int u = i;
        if ((i >= 'a' && i <= 'z') || (i >= 0xE0 && i <= 0xFE && i != 0xF7)) u = i - 32;
        else if (i == 0x9A) u = 0x8A;
        else if (i == 0x9C) u = 0x8C;
        else if (i == 0x9E) u = 0x8E;
        else if (i == 0xFF) u = 0x9F;
        r[static_cast<size_t>(i)] = static_cast<char>(static_cast<unsigned char>(u));
    }
    return r;
}();
} // namespace detalle
inline char MayusculaCp1252(char c) { return detalle::kMayusculasCp1252[static_cast<unsigned char>(c)]; }
std::string Mayusculas(std::string_view texto);
std::string Minusculas(std::string_view texto);

// Blanks (only the space character) removed at either end, like Trim.
std::string Recorta(std::string_view texto);
std::string RecortaIzquierda(std::string_view texto);
std::string RecortaDerecha(std::string_view texto);
// The same as a view: a cell of a sheet, a statement of megabytes, read in place.
std::string_view RecortaVista(std::string_view texto);

// What a message quotes of a text: the text itself, or when it is longer than
// `largo` characters, its start and "...". A statement (or a list) is quoted
// so (CitaDeInstruccion): a message names one that a continuation or a brace
// block made megabytes long by its start, as much as a message box shows on
// one screen (a box of a megabyte took half a minute to lay out, and was
// hundreds of screens tall).
std::string InicioDeTexto(std::string_view texto, size_t largo);
// How many line feeds `texto` holds, read eight bytes at a time: the heads of a
// grid inside nested filters are megabytes of short lines.
size_t CuentaSaltos(std::string_view texto);
inline constexpr size_t kLargoCitaInstruccion = 1000;
inline std::string CitaDeInstruccion(std::string_view texto) { return InicioDeTexto(texto, kLargoCitaInstruccion); }

// Each run of blanks (the space character) made one blank.
std::string UnBlanco(std::string_view texto);

// A text right-aligned in `ancho` characters, `relleno` in front (a longer text stays as it is).
std::string AlineaDerecha(std::string_view texto, size_t ancho, char relleno = ' ');

// Equal without regard to case (Windows-1252).
bool IgualesSinMayusculas(std::string_view a, std::string_view b);

// Position (1-based) of `buscado` in `texto` from 1-based `desde`; 0 when absent, like InStr.
size_t EnTexto(std::string_view texto, std::string_view buscado, size_t desde = 1);

// Position (0-based) of the first occurrence of `buscado` in `texto` at or after
// `desde`, ignoring case (Windows-1252); -1 when none. An empty `buscado` is found
// at `desde` itself while that lies within the text or at its end.
long BuscaSinMayusculasDesde(std::string_view texto, std::string_view buscado, long desde);

// Splits at every occurrence of the separator (an empty text gives one empty part), like Split.
std::vector<std::string> Divide(std::string_view texto, std::string_view separador);

// Replaces every occurrence, like Replace.
std::string Reemplaza(std::string_view texto, std::string_view buscado, std::string_view nuevo);

// A name for a message, its control characters shown as "?".
std::string TextoVisible(std::string texto);

// Mid$(texto, inicio, largo) with 1-based start; out-of-range parts are cut.
std::string Medio(std::string_view texto, size_t inicio, size_t largo = std::string_view::npos);

// The text with every control character (below 32, and 127) as a blank: a
// record may not hold one, and in a file read by lines a line break would split it.
std::string SinControles(std::string texto);
// Whether a byte is one of the five that Windows-1252 leaves without a
// character (129, 141, 143, 144, 157): a program that reads the text in that
// set shows each as "?".
bool SinCaracterCp1252(unsigned char byte);
// SinControles for a text that another program reads in Windows-1252 (the
// statistics package): the bytes without a character become blanks too.
// `cambiados`, when given, counts the bytes changed.
std::string SoloCaracteresCp1252(std::string texto, size_t* cambiados = nullptr);

} // namespace orva

namespace orva {

// The Unicode code point of a Windows-1252 byte. The five bytes that
// Windows-1252 leaves undefined (129, 141, 143, 144, 157) map to the C1 controls
// of the same number, as Windows does, so every byte survives a round trip.
char16_t CodigoUnicodeCp1252(unsigned char byte);
// The Windows-1252 byte of a code point; `sustituto` when it has none.
char Cp1252DeCodigoUnicode(char32_t codigo, char sustituto = '?');

// Windows-1252 text to UTF-8 and back (files read or written by other programs,
// names of the file system). An invalid UTF-8 sequence or a character that
// Windows-1252 lacks becomes `sustituto`.
std::string Cp1252AUtf8(std::string_view cp1252);

// The UTF-8 bytes of one code point appended.
void AgregaUtf8(std::string& destino, uint32_t codigo);
std::string Utf8ACp1252(std::string_view utf8, char sustituto = '?');
// The bytes of the first `caracteres` characters of a UTF-8 text, counted as
// Utf8ACp1252 counts them (an invalid byte is one character).
size_t BytesDeCaracteresUtf8(std::string_view utf8, size_t caracteres);

} // namespace orva
