/*
 * Converts between file-system paths in UTF-8 and the program's Windows-1252 text, and lists and
 * checks file names. The exact form rests on a round trip: plain text is used when it reads back
 * as the same bytes, and otherwise a leading "?" announces percent escapes that the reverse
 * function decodes. Folder listing converts names to text first, then filters them with the
 * pattern matcher and sorts them by their upper-case form.
 */
#include "platform/rutas.h"

#include <algorithm>
#include <system_error>

#include "platform/texto.h"

namespace orva {

std::string TextoDeRuta(const fs::path& ruta) { return Utf8ACp1252(ruta.native()); }

fs::path RutaDeTexto(std::string_view texto) { return fs::path(Cp1252AUtf8(texto)); }

namespace {

// The bytes of the character that starts at i of a UTF-8 text (one byte for a
// byte that starts no sequence; what follows is checked by the round trip).
size_t LargoCaracterUtf8(std::string_view utf8, size_t i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. The cut on the
    // next line keeps a sequence broken off at the end within the text.
    const size_t largo = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    return std::min(largo, utf8.size() - i);
}

bool EsControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string TextoExactoDeRuta(const fs::path& ruta) {
    const std::string& nativo = ruta.native();
    std::string texto = TextoDeRuta(ruta);
    // A control character (a line feed in a name) would break the message's
    // line and end the path where the window looks for it: it is escaped too.
    const bool conControl = std::any_of(nativo.begin(), nativo.end(), EsControl);
    // A plain text must not begin with "?", since RutaDeTextoExacto would take that as the mark of
    // the escaped form. A name with a Greek alpha fails the round trip, because its "?" reads back
    // as a real question mark.
    if (!conControl && (texto.empty() || texto[0] != '?') && RutaDeTexto(texto).native() == nativo) return texto;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string r = "?";
    for (size_t i = 0; i < nativo.size();) {
        const std::string_view caracter = std::string_view(nativo).substr(i, LargoCaracterUtf8(nativo, i));
        // The substitute NUL counts as a control character, so a character without a Windows-1252
        // form fails the next test and is escaped.
        const std::string letra = Utf8ACp1252(caracter, '\0');
        // Kept as a letter only if it encodes back to the very same bytes. A "%" becomes "%25", so
        // that it can't be read as the start of an escape; a stray byte that is not valid UTF-8 is
        // escaped by itself.
        if (letra.size() == 1 && letra[0] != '%' && !EsControl(letra[0]) && Cp1252AUtf8(letra) == caracter) {
            r += letra;
        } else {
            for (char c : caracter) {
                const auto b = static_cast<unsigned char>(c);
                r += {'%', kHex[b >> 4], kHex[b & 15]};
            }
        }
        i += caracter.size();
    }
    return r;
}

fs::path RutaDeTextoExacto(std::string_view texto) {
    if (texto.empty() || texto[0] != '?') return RutaDeTexto(texto);
    std::string nativo;
    for (size_t i = 1; i < texto.size(); ++i) {
        // A "%" without two hex digits behind it stands for itself. Decoded bytes go in raw, while
        // other characters are encoded to UTF-8, so "%CE%B1" gives two bytes of one character.
        if (texto[i] == '%' && i + 2 < texto.size() && ValorHex(texto[i + 1]) >= 0 && ValorHex(texto[i + 2]) >= 0) {
            nativo.push_back(static_cast<char>(ValorHex(texto[i + 1]) * 16 + ValorHex(texto[i + 2])));
            i += 2;
        } else {
            nativo += Cp1252AUtf8(texto.substr(i, 1));
        }
    }
    return fs::path(nativo);
}

// Reading and writing again drops escapes that are not needed: "?/datos/a.txt" becomes
// "/datos/a.txt".
std::string TextoVisibleDeRuta(std::string_view texto) { return TextoExactoDeRuta(RutaDeTextoExacto(texto)); }

bool CoincidePatron(std::string_view nombre, std::string_view patron) {
    // Iterative match with one back-tracking point for the last '*'.
    size_t n = 0, p = 0, estrella = std::string_view::npos, marca = 0;
    while (n < nombre.size()) {
        if (p < patron.size() &&
            (patron[p] == '?' || MayusculaCp1252(patron[p]) == MayusculaCp1252(nombre[n]))) {
            ++n;
            ++p;
        } else if (p < patron.size() && patron[p] == '*') {
            estrella = p++;
            marca = n;
        } else if (estrella != std::string_view::npos) {
            // The last star takes one more character and the match restarts behind it. With "ABAC"
            // and "*AC", the try at the first A fails on B, and the later try at the second A
            // succeeds.
            p = estrella + 1;
            n = ++marca;
        } else {
            return false;
        }
    }
    while (p < patron.size() && patron[p] == '*') ++p;
    return p == patron.size();
}

std::vector<fs::path> ListaCarpeta(const fs::path& carpeta, std::string_view patron, TipoEntrada tipo) {
    std::vector<std::pair<std::string, fs::path>> hallados;
    std::error_code ec;
    fs::directory_iterator it(carpeta, ec);
    if (ec) return {};
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        std::string nombre = TextoDeRuta(p.filename());
        if (nombre.empty() || nombre[0] == '.') continue;
        std::error_code e2;
        // Both queries follow symbolic links, so a link counts as what it points to. An entry
        // whose state can't be read is neither kind and is left out.
        bool esCarpeta = it->is_directory(e2);
        bool esArchivo = !esCarpeta && it->is_regular_file(e2);
        if (tipo == TipoEntrada::Carpetas ? !esCarpeta : !esArchivo) continue;
        if (!patron.empty() && patron != "*" && !CoincidePatron(nombre, patron)) continue;
        hallados.emplace_back(Mayusculas(nombre), p);
    }
    std::sort(hallados.begin(), hallados.end(), [](const auto& a, const auto& b) {
        // Names that differ only in case tie on the first key; the native name decides, so the
        // order doesn't depend on how the folder is read.
        if (a.first != b.first) return a.first < b.first;
        return a.second.filename().native() < b.second.filename().native();
    });
    std::vector<fs::path> r;
    r.reserve(hallados.size());
    for (auto& h : hallados) r.push_back(std::move(h.second));
    return r;
}

// Bytes above 127 pass, so accented names are valid.
bool EsNombreArchivoValido(std::string_view nombre) {
    if (nombre.empty() || nombre == "." || nombre == "..") return false;
    for (char c : nombre) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) return false;
        switch (c) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return false;
        default: break;
        }
    }
    return true;
}

} // namespace orva
