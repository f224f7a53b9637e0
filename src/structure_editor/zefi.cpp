/*
 * Converts ZEFI questionnaire scripts into structure text. ConvierteZefi maps the letters, cuts
 * the script at each "{" and has LeeBloque reduce every block to a map of keywords, which Bloque
 * then reads as checked codes and numbers. From these it works out the width and number of items
 * of the question, assigns columns and writes one definition per item after a fixed heading.
 * Repeated names give a notice and are skipped, while a value that cannot be converted ends the
 * run with an error and no text. CaminoZefi is a separate filter that keeps the question lines of
 * a path script.
 */
#include "structure_editor/zefi.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/texto.h"

namespace orva {

namespace {

// Highest column a question may reach. Bloque also uses it as the ceiling for numbers and to bound
// the length of a code list.
constexpr int64_t kColumnaMaxima = 32767;

// Letters of code page 850 that the scripts carry, as Windows-1252 text.
std::string MapeaPagina850(std::string_view script) {
    static const std::map<unsigned char, char> kLetras = {
        {160, '\xE1'}, {130, '\xE9'}, {161, '\xED'}, {162, '\xF3'}, {163, '\xFA'},
        {168, '\xBF'}, {164, '\xF1'}, {165, '\xD1'}, {174, '"'},    {175, '"'},
    };
    std::string t(script);
    for (char& c : t)
        if (auto i = kLetras.find(static_cast<unsigned char>(c)); i != kLetras.end()) c = i->second;
    return t;
}

// Adjacent separators give empty parts, and a text without separators gives itself as the only
// part, so the result has at least one element. Etiquetas relies on that when it erases the first.
std::vector<std::string> Parte(std::string_view texto, char separador) {
    std::vector<std::string> partes;
    size_t desde = 0;
    for (;;) {
        const size_t hasta = texto.find(separador, desde);
        partes.emplace_back(texto.substr(desde, hasta == std::string_view::npos ? hasta : hasta - desde));
        if (hasta == std::string_view::npos) return partes;
        desde = hasta + 1;
    }
}

// Lines at LF, each without its CR (scripts made on Linux end lines with LF alone).
std::vector<std::string> Lineas(std::string_view texto) {
    std::vector<std::string> lineas = Parte(texto, '\n');
    for (std::string& l : lineas)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return lineas;
}

// Runs of blanks shrink to one, which FichasDeValor needs: it splits at every blank, and a double
// one would produce an empty token and shift the positions that Numero reads.
std::string LimpiaLinea(const std::string& linea) {
    std::string t;
    for (char c : linea) {
        if (c == '!' || c == '\xA1') c = '-';
        if (c == '\xA8') continue;
        if (c == ' ' && !t.empty() && t.back() == ' ') continue;
        t += c;
    }
    return Recorta(t);
}

std::vector<std::string> FichasDeValor(const std::string& valor) {
    const std::string t = Recorta(valor);
    // Without this, an empty value would count as one empty token.
    if (t.empty()) return {};
    return Parte(t, ' ');
}

// Drops whatever stands before the first "/": "/Si/No" gives "Si" and "No". An empty value gives
// no labels.
std::vector<std::string> Etiquetas(const std::string& valor) {
    std::vector<std::string> partes = Parte(Recorta(valor), '/');
    partes.erase(partes.begin());
    return partes;
}

// The whole token must be a number: "12a", an empty token or a value too large for 64 bits gives
// nullopt. from_chars does not take a leading "+", so it is skipped by hand.
std::optional<int64_t> LeeEnteroExacto(const std::string& t) {
    int64_t v = 0;
    const char* fin = t.data() + t.size();
    const char* p = t.data();
    if (p != fin && *p == '+') ++p;
    auto [resto, ec] = std::from_chars(p, fin, v);
    if (ec != std::errc() || resto != fin || p == fin) return std::nullopt;
    return v;
}

bool EsNumero(const std::string& t) {
    double v = 0;
    auto [resto, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    return ec == std::errc() && resto == t.data() + t.size() && !t.empty();
}

// The keywords of one question block: the last line of each wins.
std::map<std::string, std::string> LeeBloque(const std::string& bloque) {
    std::vector<std::string> lineas = Lineas(bloque);
    std::vector<bool> continua(lineas.size(), false);
    // Lines that start with "+" continue the one above. Going from the last line up folds a chain
    // completely: the third line joins the second, which then joins the first with both texts. The
    // continuation is trimmed and added without a blank between.
    for (size_t i = lineas.size(); i-- > 1;) {
        const std::string izquierda = RecortaIzquierda(lineas[i]);
        if (izquierda.empty() || izquierda[0] != '+') continue;
        lineas[i - 1] += Recorta(std::string_view(izquierda).substr(1));
        continua[i] = true;
    }
    static const std::array<std::string, 12> kClaves = {"TI1", "NOM", "LOG", "COD", "LI1", "NUM",
                                                        "TXT", "TAB", "D11", "D21", "POS", "DIM"};
    std::map<std::string, std::string> claves;
    for (size_t i = 0; i < lineas.size(); ++i) {
        // Skips lines already folded into another, and a first line with "+", which has nothing
        // above it to join.
        if (continua[i] || (!lineas[i].empty() && RecortaIzquierda(lineas[i]).starts_with("+"))) continue;
        const std::string l = LimpiaLinea(lineas[i]);
        // A keyword with nothing after it is treated as absent, so Tiene is false for it.
        if (l.size() <= 3) continue;
        const std::string clave = Mayusculas(l.substr(0, 3));
        // Words outside kClaves are ignored. The value starts right after the three letters and so
        // usually keeps its leading blank.
        for (const std::string& k : kClaves)
            if (k == clave) claves[clave] = l.substr(3);
    }
    return claves;
}

// Texts padded with blanks to a width (never cut).
std::string Ancho(std::string t, size_t ancho) {
    if (t.size() < ancho) t.append(ancho - t.size(), ' ');
    return t;
}

// Writes the fixed fields that precede the questions. The last one starts at 75 and is 6 wide, so
// it ends at 80; ConvierteZefi starts handing out columns at 81, and the two must change together.
std::string Cabecera() {
    struct Campo {
        int columna;
        const char* titulo;
        const char* nombre;
        int ancho;
        const char* rango;
    };
    static const Campo kCampos[] = {
        {1, "NOMBRE ESTUDIO", "ZEFI.ESTUDIO", 8, ""},
        {9, "NRO PUESTO=ENCUESTADOR", "ZEFI.NUMENQ", 6, ""},
        {15, "NRO ENCUESTA", "ZEFI.NUMINT", 6, "1/99999"},
        {21, "NRO TELEFONO", "ZEFI.NUMTEL", 13, ""},
        {34, "NRO APLAZAMIENTO", "ZEFI.NBAPP", 2, ""},
        {36, "NRO GRUPO", "ZEFI.NUMGR", 2, ""},
        {38, "NRO SUBGRUPO", "ZEFI.NUMSGR", 3, ""},
        {41, "INDICE CONTROL (PUNTERO A CTL)", "ZEFI.IDCTL", 6, ""},
        {47, "FECHA (AAMMDD)", "ZEFI.DATE", 6, "110101/131231"},
        {53, "HORA INICIO", "ZEFI.HDEB", 6, ""},
        {59, "HORA FIN", "ZEFI.HFIN", 6, ""},
        {65, "HORA FIN ANTERIOR", "ZEFI.HLSFIN", 6, ""},
        {74, "ANULACION", "ZEFI.ANNUL", 1, ""},
        {75, "QUÉ ES ESTO ?", "ZEFI.QUE", 6, ""},
    };
    std::string t;
    for (const Campo& c : kCampos) {
        // Pads each part so that the nom and lon entries line up: 4 places for the column, 39 up
        // to nom, 18 for the name.
        std::string l = Ancho("-" + std::to_string(c.columna), 4) + c.titulo + ";";
        if (*c.rango) l += std::string(" num ") + c.rango + ";";
        l = Ancho(l, 39) + Ancho(std::string("nom ") + c.nombre + ";", 18) +
            Ancho("lon " + std::to_string(c.ancho), 6);
        t += l + "\r\n";
    }
    return t + "\r\n";
}

// One question block written at its columns; false with `error` when a value
// cannot be converted.
class Bloque {
public:
    Bloque(std::map<std::string, std::string> claves, int numero) : c_(std::move(claves)), numero_(numero) {}

    bool Tiene(const char* k) const { return c_.count(k) != 0; }
    std::string Valor(const char* k) const { return Tiene(k) ? c_.at(k) : ""; }
    // Blocks without NOM all share the name "-", so the second of them counts as repeated.
    std::string Nombre() const { return Tiene("NOM") ? c_.at("NOM") : "-"; }

    std::string Error(const std::string& que) const {
        return "Bloque " + std::to_string(numero_) + " (" + Recorta(Nombre()) + "): " + que;
    }

    // The codes of COD, a run "a A b" filled in.
    bool Codigos(std::vector<std::string>& codigos, std::string& error) const {
        const std::vector<std::string> f = FichasDeValor(Valor("COD"));
        for (size_t i = 0; i < f.size(); ++i) {
            if (f[i] == "A" || f[i] == "a") {
                // The ends of a run are ordinary tokens and are added by the code below, so only
                // the numbers strictly between them are filled in: "1 A 5" gives 1, then 2, 3 and
                // 4, then 5. A run whose second number is not larger adds nothing.
                std::optional<int64_t> a = i > 0 ? LeeEnteroExacto(f[i - 1]) : std::nullopt;
                std::optional<int64_t> b = i + 1 < f.size() ? LeeEnteroExacto(f[i + 1]) : std::nullopt;
                if (!a || !b) {
                    error = Error("COD tiene una A sin un número a cada lado");
                    return false;
                }
                for (int64_t v = *a + 1; v < *b; ++v) {
                    // Stops a run with a huge end before the list exhausts memory.
                    if (codigos.size() > static_cast<size_t>(kColumnaMaxima)) {
                        error = Error("COD tiene demasiados códigos");
                        return false;
                    }
                    codigos.push_back(std::to_string(v));
                }
                continue;
            }
            if (!LeeEnteroExacto(f[i])) {
                error = Error("el código " + f[i] + " de COD no es un número entero");
                return false;
            }
            codigos.push_back(f[i]);
        }
        return true;
    }

    // A whole number among a keyword's tokens.
    bool Numero(const char* k, size_t indice, int64_t& v, std::string& error) const {
        const std::vector<std::string> f = FichasDeValor(Valor(k));
        std::optional<int64_t> n = indice < f.size() ? LeeEnteroExacto(f[indice]) : std::nullopt;
        // Accepts 0 to 32767, which also keeps the later products of widths and counts small.
        // `indice` counts from 0, the message from 1.
        if (!n || *n < 0 || *n > kColumnaMaxima) {
            error = Error(std::string(k) + " no tiene un número válido en la posición " + std::to_string(indice + 1));
            return false;
        }
        v = *n;
        return true;
    }

private:
    std::map<std::string, std::string> c_;
    int numero_;
};

} // namespace

ResultadoZefi ConvierteZefi(std::string_view script) {
    ResultadoZefi r;
    std::string texto = MapeaPagina850(script);
    for (char& c : texto)
        if (c == ';' || c == '}') c = ' ';
    // Element 0 is the text before the first "{" and is skipped, so `nb` is the block number that
    // errors show.
    std::vector<std::string> bloques = Parte(texto, '{');
    r.texto = Cabecera();
    int64_t libre = 81;
    std::string usados;
    // Ends the conversion: the text written so far is dropped, but the notices already gathered
    // are returned with the error.
    auto falla = [&r](std::string error) {
        r.error = std::move(error);
        r.texto.clear();
        return r;
    };
    for (size_t nb = 1; nb < bloques.size(); ++nb) {
        const Bloque b(LeeBloque(bloques[nb]), static_cast<int>(nb));
        const std::string nom = b.Nombre();
        // The blanks on both sides keep P1 from matching P10. A repeated block is left before it
        // takes any columns.
        if (usados.find(" " + nom + " ") != std::string::npos) {
            r.avisos.push_back(nom + " : nombre repetido");
            continue;
        }
        usados += " " + nom + " ";

        std::string error;
        std::vector<std::string> codigos;
        if (b.Tiene("COD") && !b.Codigos(codigos, error)) return falla(error);
        const std::vector<std::string> num = FichasDeValor(b.Valor("NUM"));
        const std::vector<std::string> log = FichasDeValor(b.Valor("LOG"));

        // Field width.
        int64_t c = 0;
        if (b.Tiene("NUM")) {
            if (num.size() < 3 || !EsNumero(num[0]) || !EsNumero(num[1]))
                return falla(b.Error("NUM debe tener un mínimo, un máximo y una máscara"));
            // The mask alone gives the width: "##.#" takes 4 columns, the point included. NUM goes
            // before LOG when a block has both.
            for (char ch : num[2]) c += (ch == '#' || ch == '.');
        } else if (b.Tiene("LOG")) {
            if (b.Tiene("COD")) {
                c = 1;
                // Width of the longest code once read as a number, so "007" counts as 1 and codes
                // 1 to 10 need 2. Codigos has already checked each one, which makes the
                // dereference valid.
                for (const std::string& k : codigos)
                    c = std::max<int64_t>(c, static_cast<int64_t>(std::to_string(*LeeEnteroExacto(k)).size()));
            } else {
                c = log.empty() ? 0 : static_cast<int64_t>(log[0].size());
            }
        } else if (b.Tiene("TXT")) {
            int64_t a = 0, x = 0;
            if (!b.Numero("TXT", 0, a, error) || !b.Numero("TXT", 1, x, error)) return falla(error);
            c = a * x;
        } else if (b.Tiene("TAB")) {
            if (!b.Numero("TAB", 0, c, error)) return falla(error);
        }

        // Columns per item.
        int64_t porItem = c;
        int64_t menciones = 1;
        if (b.Tiene("LOG")) {
            // The third token is the number of mentions, each with its own field: width 2 and 3
            // mentions make 6 columns per item. The message adds no blank before `nom`, which
            // usually brings its own.
            if (log.size() != 3) return falla("Error en comando LOG de" + nom);
            if (!b.Numero("LOG", 2, menciones, error)) return falla(error);
            porItem = c * menciones;
        } else if (b.Tiene("TAB")) {
            int64_t n = 0;
            if (FichasDeValor(b.Valor("TAB")).size() < 3 || !b.Numero("TAB", 2, n, error))
                return falla(b.Error("TAB debe tener un ancho, un valor y un número de respuestas"));
            porItem = c * n;
        }

        const std::vector<std::string> d11 = b.Tiene("D11") ? Etiquetas(b.Valor("D11")) : std::vector<std::string>{};
        const std::vector<std::string> d21 = b.Tiene("D21") ? Etiquetas(b.Valor("D21")) : std::vector<std::string>{};
        // A missing dimension counts as one, but one that is present without labels counts as zero
        // and leaves the block without columns. Three D11 labels, two D21 labels and 2 columns per
        // item make 12 columns.
        const int64_t n1 = b.Tiene("D11") ? static_cast<int64_t>(d11.size()) : 1;
        const int64_t n2 = b.Tiene("D21") ? static_cast<int64_t>(d21.size()) : 1;
        const int64_t columnas = n1 * porItem * n2;

        int64_t inicio = libre;
        // A block with POS goes where it says and does not move `libre`; the others follow one
        // another. From 81, 12 columns fill 81 to 92 and leave `libre` at 93.
        if (b.Tiene("POS")) {
            if (!b.Numero("POS", 0, inicio, error)) return falla(error);
        } else {
            libre += columnas;
        }
        // Compares the last column used, while `libre` is the next free one and may therefore
        // stand one past the maximum.
        if (inicio + columnas - 1 > kColumnaMaxima || libre > kColumnaMaxima + 1)
            return falla(b.Error("las columnas pasan de la " + std::to_string(kColumnaMaxima)));
        // Blocks with no width, such as those without NUM, LOG, TXT or TAB, write nothing.
        if (columnas == 0) continue;

        const std::vector<std::string> etiquetas = b.Tiene("LI1") ? Etiquetas(b.Valor("LI1")) : std::vector<std::string>{};
        // The label loop below reads one code per label, so fewer codes would index past the end
        // of the list. Extra codes are allowed.
        if (b.Tiene("LI1") && b.Tiene("COD") && codigos.size() < etiquetas.size())
            return falla(b.Error("COD tiene menos códigos que etiquetas LI1"));

        // The pair of "-toma" lines encloses the items only when the first D11 label has text.
        const bool grupo = !d11.empty() && !Recorta(d11[0]).empty();
        if (grupo) r.texto += "-toma " + std::to_string(inicio) + "\r\n\r\n";
        int64_t k = 0;
        for (int64_t i = 1; i <= n1; ++i) {
            // D21 varies fastest, and `k` counts items across both loops. Starting at 81 with 2
            // columns per item and two D21 labels, the item for i = 2, v = 1 has k = 2 and stands
            // at column 85.
            for (int64_t v = 1; v <= n2; ++v, ++k) {
                const int64_t col = inicio + k * porItem;
                std::string dims;
                if (b.Tiene("D11")) dims += Recorta(d11[static_cast<size_t>(i - 1)]);
                if (b.Tiene("D21")) dims += Recorta(d21[static_cast<size_t>(v - 1)]);
                const bool conDims = b.Tiene("D11") || b.Tiene("D21");
                std::string t = "-" + std::to_string(col) + (conDims ? " " + dims + " " : " ") +
                                Recorta(b.Valor("TI1")) + "\r\n\r\n";
                t += " nom " + Recorta(nom);
                if (b.Tiene("D11")) t += "." + std::to_string(i);
                if (b.Tiene("D21")) t += "." + std::to_string(v);
                t += "\r\n";
                if (b.Tiene("NUM")) t += " num " + num[0] + "/" + num[1] + "\r\n";
                if (b.Tiene("LOG") && menciones > 1) {
                    t += " lis ";
                    // Start column of each mention: from 81 with width 2, three mentions give 81,
                    // 83 and 85.
                    for (int64_t m = 1; m <= menciones; ++m) t += std::to_string(col + (m - 1) * c) + " ";
                    t += "\r\n";
                }
                // The width and the labels are written with the first item only. Labels without
                // COD are numbered from 1.
                if (k == 0) {
                    t += " lon " + std::to_string(c) + "\r\n";
                    if (b.Tiene("LI1")) {
                        t += "\r\n";
                        for (size_t m = 0; m < etiquetas.size(); ++m)
                            t += " " + (b.Tiene("COD") ? codigos[m] : std::to_string(m + 1)) + " " + etiquetas[m] + "\r\n";
                    }
                }
                r.texto += t + "\r\n";
            }
        }
        if (grupo) r.texto += "-toma\r\n\r\n";
    }
    return r;
}

std::string CaminoZefi(std::string_view script) {
    std::string t;
    for (const std::string& linea : Lineas(script)) {
        std::string l = Recorta(linea);
        // Keeps the lines that hold a "?" and no "@".
        if (l.find('?') == std::string::npos || l.find('@') != std::string::npos) continue;
        // The pair "!?" goes first; if "?" were removed before it, the "!" would stay behind.
        // "P1!?" becomes "P1".
        l = Reemplaza(Reemplaza(l, "!?", ""), "?", "");
        t += l + "\r\n";
    }
    return t;
}

} // namespace orva
