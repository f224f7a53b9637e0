// The names of a .sav file that the reading library refuses, read under
// stand-ins it takes: the short names of the variable records, and the records
// that name variables (long names, very long strings, value labels and missing
// values of long strings) rewritten with them. The missing values of long texts
// are rewritten too when PSPP writes them, with a length before each value.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "platform/estadistica_registros_interno.h"

namespace orva {

namespace {

// A byte of a multi-byte character, as the library takes it in a name.
bool Alto(unsigned char c) { return c >= 0x80 && c <= 0xF7; }

// A short name as the reading library takes it: an upper-case letter, "@" or a
// byte of a multi-byte character first, then letters, digits, "@#$_." or such
// bytes, eight at most.
bool NombreAceptado(std::string_view n) {
    if (n.empty() || n.size() > 8) return false;
    const auto primera = static_cast<unsigned char>(n[0]);
    if (!Alto(primera) && !(primera >= 'A' && primera <= 'Z') && primera != '@') return false;
    for (size_t i = 1; i < n.size(); ++i) {
        const auto c = static_cast<unsigned char>(n[i]);
        const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           (c != 0 && std::strchr("@#$_.", c));
        if (!ascii && !Alto(c)) return false;
    }
    return true;
}

// A long name as the reading library takes it: 1 to 64 bytes, each printable
// ASCII or a byte of a multi-byte character.
bool NombreLargoAceptado(std::string_view n) {
    if (n.empty() || n.size() > 64) return false;
    return std::all_of(n.begin(), n.end(), [](char x) {
        const auto c = static_cast<unsigned char>(x);
        return (c >= 0x20 && c <= 0x7E) || Alto(c);
    });
}

std::string MayusculasAscii(std::string t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

std::string SinBlancos(std::string_view t) {
    const size_t desde = t.find_first_not_of(' ');
    if (desde == std::string_view::npos) return "";
    return std::string(t.substr(desde, t.find_last_not_of(' ') - desde + 1));
}

// A name the library takes, of `largo` characters, that no variable has.
std::string Suplente(size_t largo, std::set<std::string>& usados) {
    static constexpr char kCifras[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (uint64_t k = 0;; ++k) {
        std::string c;
        if (largo == 1) {
            if (k >= 27) return "";
            c.assign(1, "@ABCDEFGHIJKLMNOPQRSTUVWXYZ"[k]);
        } else {
            uint64_t x = k;
            c.assign(largo, '0');
            c[0] = '@';
            for (size_t i = largo - 1; i >= 1; --i, x /= 36) c[i] = kCifras[x % 36];
            if (x != 0) return "";
        }
        if (usados.insert(c).second) return c;
    }
}


// The "KEY=value" items parted by tabs of the records 13 (long names) and 14
// (very long strings), each key a short name, each value of 13 a long name,
// as `clave` and `valor` give them. An item whose key the library still
// refuses names no variable it can find: in 13 it goes, in 14 it stays.
std::string ReescribeClaves(const NombradoSav& e, const std::function<std::string(const std::string&)>& clave,
                            const std::function<std::string(const std::string&, const std::string&)>& valor) {
    const std::string& d = e.datos;
    const bool tabFinal = !d.empty() && d.back() == '\t';
    const std::string_view cuerpo(d.data(), d.size() - (tabFinal ? 1 : 0));
    std::string r;
    for (size_t i = 0;;) {
        const size_t tab = cuerpo.find('\t', i);
        std::string pieza(cuerpo.substr(i, tab == std::string_view::npos ? std::string_view::npos : tab - i));
        if (const size_t igual = pieza.find('='); igual != std::string::npos) {
            const std::string k = clave(pieza.substr(0, igual));
            const std::string resto = pieza.substr(igual + 1);
            if (e.subtipo != kNombresLargos) pieza = k + "=" + resto;
            else pieza = NombreAceptado(k) ? k + "=" + valor(resto, pieza.substr(0, igual)) : "";
        }
        if (!pieza.empty()) r += (r.empty() ? "" : "\t") + pieza;
        if (tab == std::string_view::npos) break;
        i = tab + 1;
    }
    if (tabFinal && !r.empty()) r += '\t';
    return r;
}

// The bytes of a record read in order: whole numbers of 4 bytes in the file's
// byte order and runs of bytes, each false when the record ends before it.
struct Recorrido {
    const std::string& d;
    bool directo;
    size_t i = 0;

    bool Entero(uint64_t& v) {
        if (d.size() - i < 4) return false;
        v = LeeEntero4(d, i, directo);
        i += 4;
        return true;
    }
    bool Trozo(uint64_t n, std::string* t = nullptr) {
        if (d.size() - i < n) return false;
        if (t) *t = d.substr(i, static_cast<size_t>(n));
        i += static_cast<size_t>(n);
        return true;
    }
};

// The record 21 (value labels of long strings), each variable's name (a long
// name, its length in front) as `nombre` gives it; the record as it is when it
// is not laid out as expected.
std::string ReescribeEtiquetasLargas(const NombradoSav& e, bool directo,
                                     const std::function<std::string(const std::string&)>& nombre) {
    Recorrido c{e.datos, directo};
    std::string r;
    while (c.i < c.d.size()) {
        uint64_t largo = 0;
        std::string propio;
        if (!c.Entero(largo) || !c.Trozo(largo, &propio)) return e.datos;
        const std::string n = nombre(propio);
        r += Entero4(static_cast<uint32_t>(n.size()), directo) + n;
        const size_t desde = c.i;
        uint64_t ancho = 0, etiquetas = 0;
        if (!c.Entero(ancho) || !c.Entero(etiquetas)) return e.datos;
        for (uint64_t k = 0; k < etiquetas; ++k)
            for (int parte = 0; parte < 2; ++parte) {
                uint64_t n2 = 0;
                if (!c.Entero(n2) || !c.Trozo(n2)) return e.datos;
            }
        r += c.d.substr(desde, c.i - desde);
    }
    return r;
}

// One variable of the record 22 (missing values of long strings): its name and
// its values, each as the file writes it.
struct PerdidosDeTexto {
    std::string nombre;
    std::vector<std::string> valores;
};

// The record 22 read in one of the two layouts that writers use: one length for
// all the values of a variable (`unLargo`, as the reading library takes it), or
// a length before each value (as PSPP writes it). False when it is not that.
bool LeePerdidosDeTexto(const std::string& d, bool directo, bool unLargo, std::vector<PerdidosDeTexto>& r) {
    r.clear();
    Recorrido c{d, directo};
    while (c.i < d.size()) {
        PerdidosDeTexto p;
        uint64_t largo = 0;
        if (!c.Entero(largo) || !c.Trozo(largo, &p.nombre) || c.i >= d.size()) return false;
        const auto cuenta = static_cast<unsigned char>(d[c.i++]);
        if (cuenta < 1 || cuenta > 3) return false;
        uint64_t ancho = 0;
        if (unLargo && !c.Entero(ancho)) return false;
        p.valores.resize(cuenta);
        for (std::string& v : p.valores)
            if ((!unLargo && !c.Entero(ancho)) || !c.Trozo(ancho, &v)) return false;
        r.push_back(std::move(p));
    }
    return true;
}

// The record 22 in the layout the reading library takes (one length for the
// values of each variable: the longest, the shorter ones padded with blanks, as
// text values are), each variable's name as `nombre` gives it. "" when it is in
// neither layout: the variables are then read without these missing values.
std::string ReescribePerdidosDeTexto(const NombradoSav& e, bool directo,
                                     const std::function<std::string(const std::string&)>& nombre) {
    std::vector<PerdidosDeTexto> variables;
    if (!LeePerdidosDeTexto(e.datos, directo, true, variables) && !LeePerdidosDeTexto(e.datos, directo, false, variables))
        return "";
    std::string r;
    for (const PerdidosDeTexto& p : variables) {
        const std::string n = nombre(p.nombre);
        size_t ancho = 0;
        for (const std::string& v : p.valores) ancho = std::max(ancho, v.size());
        r += Entero4(static_cast<uint32_t>(n.size()), directo) + n + static_cast<char>(p.valores.size()) +
             Entero4(static_cast<uint32_t>(ancho), directo);
        for (const std::string& v : p.valores) r += v + std::string(ancho - v.size(), ' ');
    }
    return r;
}


} // namespace

void NombraSuplentes(const std::vector<CortoSav>& cortos, std::vector<NombradoSav> nombrados, bool directo,
                     RegistrosSav& r) {
    // Every name the file gives, so that no stand-in is one of them.
    std::set<std::string> usados;
    for (const CortoSav& c : cortos) usados.insert(MayusculasAscii(c.nombre));
    for (const NombradoSav& e : nombrados) {
        if (e.subtipo != kNombresLargos) continue;
        for (size_t i = 0; i < e.datos.size();) {
            const size_t tab = std::min(e.datos.find('\t', i), e.datos.size());
            if (const size_t igual = e.datos.find('=', i); igual < tab)
                usados.insert(MayusculasAscii(e.datos.substr(igual + 1, tab - igual - 1)));
            i = tab + 1;
        }
    }

    std::map<std::string, std::string> suplentes;   // refused short name (upper case, without blanks) -> stand-in
    for (const CortoSav& c : cortos) {
        if (NombreAceptado(c.nombre)) continue;
        const std::string suplente = Suplente(std::max<size_t>(c.nombre.size(), 1), usados);
        if (suplente.empty()) continue;
        r.reemplazos[c.posicion] = ReemplazoSav{suplente.size(), suplente};
        r.originales[suplente] = c.nombre;
        suplentes.emplace(MayusculasAscii(SinBlancos(c.nombre)), suplente);
    }
    std::map<std::string, std::string> largos;   // refused long name -> stand-in
    auto clave = [&](const std::string& k) {
        const auto it = suplentes.find(MayusculasAscii(SinBlancos(k)));
        return it == suplentes.end() ? k : it->second;
    };
    auto valor = [&](const std::string& v, const std::string& corto) {
        if (NombreLargoAceptado(v)) return v;
        const std::string suplente = Suplente(8, usados);
        largos.emplace(v, suplente);
        r.originales[suplente] = v;
        r.cortos[suplente] = SinBlancos(corto);
        return suplente;
    };
    auto largo = [&](const std::string& n) {
        const auto it = largos.find(n);
        return it == largos.end() ? n : it->second;
    };
    // The long names first: the records 21 and 22 name variables by them.
    std::stable_sort(nombrados.begin(), nombrados.end(),
                     [](const NombradoSav& a, const NombradoSav& b) { return (a.subtipo == kNombresLargos) > (b.subtipo == kNombresLargos); });
    for (const NombradoSav& e : nombrados) {
        const std::string datos = e.subtipo == kNombresLargos || e.subtipo == kTextosMuyLargos
                                      ? ReescribeClaves(e, clave, valor)
                                  : e.subtipo == kEtiquetasLargas ? ReescribeEtiquetasLargas(e, directo, largo)
                                                                  : ReescribePerdidosDeTexto(e, directo, largo);
        if (datos == e.datos) continue;
        if (datos.empty() && e.subtipo == kPerdidosLargos) r.perdidosDeTextoIlegibles = true;
        // Rewritten whole, its length as it now is; without an item left it goes.
        std::string registro;
        if (!datos.empty())
            registro = Entero4(7, directo) + Entero4(static_cast<uint32_t>(e.subtipo), directo) +
                       Entero4(1, directo) + Entero4(static_cast<uint32_t>(datos.size()), directo) + datos;
        r.reemplazos[e.registro] = ReemplazoSav{e.fin - e.registro, registro};
    }
}

} // namespace orva
