#include "platform/rtf.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/texto.h"

namespace orva {

namespace {

// Destinations whose text is not part of the document's text.
constexpr std::array<std::string_view, 40> kDestinosOmitidos{
    "fonttbl",   "colortbl",    "stylesheet",    "info",      "pict",        "objdata",   "header",
    "headerl",   "headerr",     "headerf",       "footer",    "footerl",     "footerr",   "footerf",
    "footnote",  "listtable",   "listoverridetable", "revtbl", "rsidtbl",    "generator", "xmlnstbl",
    "themedata", "colorschememapping", "datastore", "latentstyles", "fldinst", "filetbl", "pntxta",
    "pntxtb",    "nonshppict",  "shpinst",       "bkmkstart", "bkmkend",     "annotation", "atnid",
    "atnauthor", "mmathPr",     "pgdsctbl",      "template",  "userprops"};

// Control words that stand for one character.
struct Caracter {
    std::string_view palabra;
    const char* texto;
};
constexpr std::array<Caracter, 18> kCaracteres{{
    {"par", "\r\n"},      {"line", "\r\n"},    {"row", "\r\n"},     {"sect", "\r\n"},
    {"page", "\r\n"},     {"tab", "\t"},       {"cell", "\t"},      {"emdash", "\x97"},
    {"endash", "\x96"},   {"lquote", "\x91"},  {"rquote", "\x92"},  {"ldblquote", "\x93"},
    {"rdblquote", "\x94"}, {"bullet", "\x95"}, {"emspace", " "},    {"enspace", " "},
    {"qmspace", " "},     {"nestcell", "\t"},
}};

struct Grupo {
    bool omitido = false;
    int saltoUnicode = 1;   // \ucN: characters that stand in for each \u
};

// Serves for one reading: Lee advances the position to the end and moves the result out. It holds
// a view, so the bytes must outlive it.
class Lector {
public:
    explicit Lector(std::string_view rtf) : t_(rtf) {}

    // The first state pushed stands for the level outside all braces and is never popped, so
    // pila_.back() is valid throughout, even for input without braces.
    std::string Lee() {
        pila_.push_back(Grupo{});
        while (i_ < t_.size()) {
            const char c = t_[i_];
            if (c == '{') {
                ++i_;
                pila_.push_back(pila_.back());
            } else if (c == '}') {
                ++i_;
                // A closing brace too many is ignored, since popping the base state would leave
                // pila_.back() without an element.
                if (pila_.size() > 1) pila_.pop_back();
                pendientes_ = 0;
            } else if (c == '\\') {
                ++i_;
                Control();
            } else {
                ++i_;
                if (c == '\r' || c == '\n') continue;   // line ends of the file are not text
                Emite(std::string_view(&c, 1));
            }
        }
        return std::move(r_);
    }

private:
    bool Omitido() const { return pila_.back().omitido; }

    // Writes text unless the group is left out or it stands in for a \u character.
    // Line ends come only from the words that end lines, always as CR LF.
    void Emite(std::string_view texto) {
        if (pendientes_ > 0) {
            --pendientes_;
            return;
        }
        if (texto == "\r" || texto == "\n") return;
        if (!Omitido()) r_ += texto;
    }

    static bool EsLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool EsDigito(char c) { return c >= '0' && c <= '9'; }

    static int ValorHex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void Control() {
        // A backslash as the last byte of the text has nothing to name and is dropped.
        if (i_ >= t_.size()) return;
        const char c = t_[i_];
        if (!EsLetra(c)) {
            ++i_;
            Simbolo(c);
            return;
        }
        const size_t inicio = i_;
        while (i_ < t_.size() && EsLetra(t_[i_])) ++i_;
        const std::string_view palabra = t_.substr(inicio, i_ - inicio);
        bool conParametro = false;
        int64_t parametro = 0;
        bool negativo = false;
        // The hyphen is a sign only with a digit behind it; otherwise it stays unread and comes
        // out as text, as in "\emdash-x".
        if (i_ < t_.size() && t_[i_] == '-' && i_ + 1 < t_.size() && EsDigito(t_[i_ + 1])) {
            negativo = true;
            ++i_;
        }
        while (i_ < t_.size() && EsDigito(t_[i_])) {
            conParametro = true;
            if (parametro < 100000000) parametro = parametro * 10 + (t_[i_] - '0');
            ++i_;
        }
        if (negativo) parametro = -parametro;
        if (i_ < t_.size() && t_[i_] == ' ') ++i_;   // the blank that ends a control word
        Palabra(palabra, conParametro, parametro);
    }

    void Simbolo(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}': Emite(std::string_view(&c, 1)); break;
        case '~': Emite("\xA0"); break;
        case '_': Emite("-"); break;
        case '\r':
        // With backslash, CR, LF the break is written at the CR; the LF is then skipped by Lee as
        // a line end of the file, so one break results.
        case '\n': Emite("\r\n"); break;
        case '*': pila_.back().omitido = true; break;   // a destination a reader may ignore
        case '\'': {
            const int alto = i_ < t_.size() ? ValorHex(t_[i_]) : -1;
            const int bajo = i_ + 1 < t_.size() ? ValorHex(t_[i_ + 1]) : -1;
            // Without two hex digits nothing more is consumed, and what follows is read as
            // ordinary input.
            if (alto < 0 || bajo < 0) break;
            i_ += 2;
            const char b = static_cast<char>(alto * 16 + bajo);
            Emite(std::string_view(&b, 1));
            break;
        }
        default: break;   // \- optional hyphen, \: index entry, \| formula: nothing to show
        }
    }

    void Palabra(std::string_view palabra, bool conParametro, int64_t parametro) {
        if (palabra == "bin") {
            // Binary data: skipped whole, whatever the group.
            const size_t n = conParametro && parametro > 0 ? static_cast<size_t>(parametro) : 0;
            // Control has already passed the blank after the number, so the data starts at i_. The
            // length is cut to what is left, which keeps i_ within the text when the number is too
            // large.
            i_ += std::min(n, t_.size() - i_);
            return;
        }
        if (palabra == "uc") {
            if (conParametro && parametro >= 0) pila_.back().saltoUnicode = static_cast<int>(parametro);
            return;
        }
        if (palabra == "u" && conParametro) {
            // RTF writes the number as signed 16 bits, so codes above 32767 come negative: -3913
            // becomes 61623.
            int64_t cp = parametro < 0 ? parametro + 65536 : parametro;
            const char b = Cp1252DeCodigoUnicode(static_cast<char32_t>(cp), '?');
            pendientes_ = 0;
            Emite(std::string_view(&b, 1));
            pendientes_ = pila_.back().saltoUnicode;
            return;
        }
        for (std::string_view d : kDestinosOmitidos)
            if (palabra == d) {
                // Marks the current group from here to its closing brace; the state outside is
                // untouched because the group has its own copy.
                pila_.back().omitido = true;
                return;
            }
        for (const Caracter& k : kCaracteres)
            if (palabra == k.palabra) {
                Emite(k.texto);
                return;
            }
        // Any other control word (formatting) only counts as a stand-in of a \u character.
        if (pendientes_ > 0) --pendientes_;
    }

    std::string_view t_;
    size_t i_ = 0;
    std::vector<Grupo> pila_;
    std::string r_;
    int pendientes_ = 0;   // stand-ins of the last \u still to skip
};

} // namespace

// Tests a prefix, so "{\rtf1" passes. For empty or all-blank input i equals the size, where substr
// gives an empty view and the answer is false.
bool EsRtf(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t')) ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

std::string TextoDeRtf(std::string_view rtf) { return Lector(rtf).Lee(); }

} // namespace orva
