/*
 * Looks keys up in the option texts the session holds and turns the raw clause values into typed
 * fields. The lookup goes text by text, gathering the keys whose mask names that text, so a call
 * scans a text at most once however many keys it is given. The single-key reading and the full
 * table reading share that lookup; the latter drives it from a list of key, mask and setter.
 * Nothing is cached: a call sees the texts as they stand.
 */
#include "tables/opciones.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/numeros.h"
#include "platform/texto.h"
#include "sesion/sesion.h"
#include "syntax/clausulas.h"

namespace orva {

namespace {

// ValorOpcion of several keys, `textos[i]` naming the texts of `claves[i]`:
// each text is read once for all the keys looked up in it.
std::vector<std::string> ValoresOpcion(const Sesion& s, const std::vector<std::string_view>& claves,
                                       const std::vector<unsigned>& textos) {
    // The position here is the bit number in TextosOpcion, so both orders must change together: a
    // mask of 13 (1 + 4 + 8) reads entries 0, 2 and 3. The order also decides which text wins.
    const std::string* fuentes[] = {&s.Tablas.OpcionesGenerales, &s.Constructor.EjeX.Peje,
                                    &s.Constructor.EjeY.Peje, &s.Tablas.PropiedadesTabla};
    std::vector<std::string> valores(claves.size());
    std::vector<std::string_view> buscadas;
    // de[j] is the place in `claves` of buscadas[j], needed to carry a result back once keys have
    // been skipped.
    std::vector<size_t> de;
    std::vector<std::string> halladas;
    for (unsigned t = 0; t < 4; ++t) {
        buscadas.clear();
        de.clear();
        for (size_t i = 0; i < claves.size(); ++i) {
            if (!(textos[i] & (1u << t))) continue;
            buscadas.push_back(claves[i]);
            de.push_back(i);
        }
        if (buscadas.empty()) continue;
        BuscaClausulas(*fuentes[t], buscadas, halladas);
        // An empty result never overwrites: a value found in the general options survives a panel
        // that gives "" for the key.
        for (size_t j = 0; j < de.size(); ++j)
            if (!halladas[j].empty()) valores[de[j]] = std::move(halladas[j]);
    }
    return valores;
}

} // namespace

std::string ValorOpcion(const Sesion& s, std::string_view clave, unsigned textos) {
    return std::move(ValoresOpcion(s, {clave}, {textos})[0]);
}

double NumeroOpcion(std::string_view valor) { return Val(valor); }

namespace {

template <typename T>
T LeeEnteroSaturado(std::string_view valor) {
    // Rounding comes before the clamp: "2.5" gives 2, "3.5" gives 4, and "40000" read as 16-bit
    // gives 32767.
    double v = RedondeaPar(Val(valor));
    // Out of range values saturate rather than wrap.
    v = std::clamp(v, static_cast<double>(std::numeric_limits<T>::min()),
                   static_cast<double>(std::numeric_limits<T>::max()));
    // Converting a double outside the range of T is undefined, so the clamp must precede this
    // cast.
    return static_cast<T>(v);
}

} // namespace

int16_t EnteroOpcion(std::string_view valor) { return LeeEnteroSaturado<int16_t>(valor); }
int32_t EnteroLargoOpcion(std::string_view valor) { return LeeEnteroSaturado<int32_t>(valor); }

// Compares characters, not numbers: "12" holds '1' and '2', and an empty set holds none.
bool TieneDigito(std::string_view conjunto, char digito) {
    return conjunto.find(digito) != std::string_view::npos;
}

OpcionesTabla LeeOpcionesTabla(const Sesion& s) {
    constexpr unsigned GYP = EnGenerales | EnEjeY | EnPropiedades;
    OpcionesTabla o;
    // Each key, the texts it is looked up in, and what its value sets (a key no
    // text holds keeps the default of the struct). The texts are read once for
    // all of them: the general options may hold a clause for each of many
    // thousand statements.
    struct Lectura {
        std::string_view clave;
        unsigned textos;
        std::function<void(const std::string&)> asigna;
    };
    // The setters capture `o` by reference, so they have to run before it is returned.
    const Lectura lecturas[] = {
        {"Avh", EnTodos, [&](const std::string& v) { o.Avh = v; }},
        {"DecP", EnTodos, [&](const std::string& v) { o.DecP = EnteroOpcion(v); }},
        {"DecM", EnTodos, [&](const std::string& v) { o.DecM = EnteroOpcion(v); }},
        {"Bmd", EnTodos, [&](const std::string& v) { o.Bmd = v; }},
        {"SP", EnTodos, [&](const std::string& v) { o.Sp = EnteroOpcion(v); }},
        {"IDIOMA", EnTodos, [&](const std::string& v) { o.Idioma = EnteroOpcion(v); }},
        {"CERO", EnTodos, [&](const std::string& v) { o.Cero = Recorta(v); }},
        {"PM", GYP, [&](const std::string& v) { o.Pm = EnteroOpcion(v); }},
        {"NOTAS", GYP, [&](const std::string& v) { o.Notas = EnteroOpcion(v); }},
        {"O", GYP, [&](const std::string& v) { o.O = EnteroOpcion(v); }},
        {"LIMCAB", EnGenerales | EnEjeX | EnPropiedades, [&](const std::string& v) { o.LimCab = EnteroLargoOpcion(v); }},
        {"OX", GYP,
         [&](const std::string& v) {
             // Trimmed first so that outer blanks make no pieces; "3 5" appends 3 and then 5.
             for (const std::string& pieza : Divide(Recorta(v), " ")) o.Ox.push_back(Val(pieza));
         }},
        {"IM", GYP, [&](const std::string& v) { o.Im = static_cast<float>(Val(v)); }},
        {"I0", GYP, [&](const std::string& v) { o.I0 = Recorta(v) != "0"; }},
        {"Test", EnTodos, [&](const std::string& v) { o.Test = v; }},
        {"BaseTest", EnTodos, [&](const std::string& v) { o.BaseTest = v; }},
        {"TestC", EnEjeY, [&](const std::string& v) { o.TestC = v; }},
    };
    std::vector<std::string_view> claves;
    std::vector<unsigned> textos;
    for (const Lectura& l : lecturas) {
        claves.push_back(l.clave);
        textos.push_back(l.textos);
    }
    const std::vector<std::string> valores = ValoresOpcion(s, claves, textos);
    // Index i ties key, value and setter together. A value of "0" is not empty, so "PM" with 0
    // does replace the default 1.
    for (size_t i = 0; i < claves.size(); ++i)
        if (!valores[i].empty()) lecturas[i].asigna(valores[i]);
    return o;
}

} // namespace orva
