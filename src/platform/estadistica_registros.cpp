// The dictionary of a .sav file walked record by record: the header, the
// variable records (2), value labels (3 and 4), documents (6) and extension
// records (7), up to the end of the dictionary (999); then the data, when the
// header does not count their cases.
#include "platform/estadistica_registros.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string_view>

namespace orva {

namespace {

constexpr size_t kCabecera = 176;
constexpr uint64_t kMaximoExtension = uint64_t{1} << 26;   // the records read whole (names, sets)
// The extension records that name variables: long names (13), very long strings
// (14), value labels (21) and missing values (22) of long strings.
constexpr int32_t kNombresLargos = 13, kTextosMuyLargos = 14, kEtiquetasLargas = 21, kPerdidosLargos = 22;
// The machine record of the package's special numbers: the system-missing
// value, HIGHEST and LOWEST, as their bits.
constexpr int32_t kEspeciales = 4;
constexpr uint64_t kSistema = 0xFFEFFFFFFFFFFFFF, kMayor = 0x7FEFFFFFFFFFFFFF, kMenor = 0xFFEFFFFFFFFFFFFE;
// Where the header holds the layout of the data (0 none, 1 compressed, 2 with
// zlib) and the number of cases (negative when unknown).
constexpr size_t kCompresion = 72, kCasos = 80;

class Lector {
public:
    explicit Lector(const fs::path& ruta) : f_(ruta, std::ios::binary) {}

    bool Bytes(char* b, size_t n) {
        f_.read(b, static_cast<std::streamsize>(n));
        pos_ += n;
        return static_cast<size_t>(f_.gcount()) == n;
    }
    bool Entero(int32_t& v) {
        unsigned char b[4];
        if (!Bytes(reinterpret_cast<char*>(b), 4)) return false;
        uint32_t x = 0;
        for (int k = 0; k < 4; ++k) x |= static_cast<uint32_t>(b[directo ? k : 3 - k]) << (8 * k);
        v = static_cast<int32_t>(x);
        return true;
    }
    // Up to `n` bytes; fewer only at the end of the file.
    size_t Lee(char* b, size_t n) {
        f_.read(b, static_cast<std::streamsize>(n));
        const auto leidos = static_cast<size_t>(f_.gcount());
        pos_ += leidos;
        return leidos;
    }
    bool Salta(uint64_t n) {
        f_.seekg(static_cast<std::streamoff>(n), std::ios::cur);
        pos_ += n;
        return static_cast<bool>(f_);
    }
    uint64_t Posicion() const { return pos_; }

    bool directo = true;   // little-endian

private:
    std::ifstream f_;
    uint64_t pos_ = 0;
};

// A whole number of 4 bytes in the file's byte order.
std::string Entero4(uint32_t v, bool directo) {
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) b[static_cast<size_t>(directo ? k : 3 - k)] = static_cast<char>(v >> (8 * k) & 0xFF);
    return b;
}

uint32_t LeeEntero4(std::string_view b, size_t i, bool directo) {
    uint32_t x = 0;
    for (int k = 0; k < 4; ++k)
        x |= static_cast<uint32_t>(static_cast<unsigned char>(b[i + static_cast<size_t>(directo ? k : 3 - k)])) << (8 * k);
    return x;
}

// The same of 8 bytes (the bits of a number).
std::string Entero8(uint64_t v, bool directo) {
    const std::string bajo = Entero4(static_cast<uint32_t>(v), directo), alto = Entero4(static_cast<uint32_t>(v >> 32), directo);
    return directo ? bajo + alto : alto + bajo;
}

uint64_t LeeEntero8(std::string_view b, size_t i, bool directo) {
    const uint64_t primero = LeeEntero4(b, i, directo), segundo = LeeEntero4(b, i + 4, directo);
    return directo ? primero | segundo << 32 : segundo | primero << 32;
}

// The cases of compressed data, from where `l` stands to the end of the file:
// blocks of eight codes, each a value (`segmentos` of them a case) but 0, which
// fills, and 252, the end; the eight bytes of each value of code 253 follow its
// block. False when the data end inside a block, a value or a case.
bool CuentaComprimidos(Lector& l, uint64_t segmentos, uint64_t& casos) {
    uint64_t valores = 0, aparte = 0;   // the values of code 253 still to pass
    std::string trozo(size_t{1} << 16, '\0');
    for (;;) {
        const size_t n = l.Lee(trozo.data(), trozo.size());
        for (size_t i = 0; i + 8 <= n; i += 8) {
            if (aparte > 0) {
                --aparte;
                continue;
            }
            for (size_t k = i; k < i + 8; ++k) {
                const auto codigo = static_cast<unsigned char>(trozo[k]);
                if (codigo == 252) {
                    casos = valores / segmentos;
                    return valores % segmentos == 0;
                }
                if (codigo == 253) ++aparte;
                if (codigo != 0) ++valores;
            }
        }
        if (n < trozo.size()) {
            casos = valores / segmentos;
            return n % 8 == 0 && aparte == 0 && valores % segmentos == 0;
        }
    }
}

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

struct Corto {
    uint64_t posicion;
    std::string nombre;   // without the blanks that pad it
};

struct Extension {
    int32_t subtipo;
    uint64_t registro;   // position of the record (its type)
    uint64_t fin;        // position after its data
    std::string datos;
};

// The "KEY=value" items parted by tabs of the records 13 (long names) and 14
// (very long strings), each key a short name, each value of 13 a long name,
// as `clave` and `valor` give them. An item whose key the library still
// refuses names no variable it can find: in 13 it goes, in 14 it stays.
std::string ReescribeClaves(const Extension& e, const std::function<std::string(const std::string&)>& clave,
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
std::string ReescribeEtiquetasLargas(const Extension& e, bool directo,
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
std::string ReescribePerdidosDeTexto(const Extension& e, bool directo,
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

RegistrosSav LeeRegistrosSav(const fs::path& ruta) {
    RegistrosSav r;
    std::error_code ec;
    const uintmax_t tamanoArchivo = fs::file_size(ruta, ec);
    if (ec) return r;
    Lector l(ruta);
    char cabecera[kCabecera];
    if (!l.Bytes(cabecera, kCabecera) || (std::memcmp(cabecera, "$FL2", 4) != 0 && std::memcmp(cabecera, "$FL3", 4) != 0))
        return r;
    // The layout code (2 or 3) says the byte order.
    l.directo = cabecera[64] == 2 || cabecera[64] == 3;
    std::vector<Corto> cortos;
    std::vector<Extension> nombrados;
    uint64_t segmentos = 0;   // 8-byte items of a case: one per variable record
    uint64_t datos = 0;       // where the data start
    for (;;) {
        const uint64_t registro = l.Posicion();
        int32_t tipo = 0;
        if (!l.Entero(tipo)) return r;
        if (tipo == 2) {
            int32_t ancho, etiqueta, perdidos, imprime, escribe;
            char nombre[8];
            if (!l.Entero(ancho) || !l.Entero(etiqueta) || !l.Entero(perdidos) || !l.Entero(imprime) ||
                !l.Entero(escribe))
                return r;
            ++segmentos;
            const uint64_t posicion = l.Posicion();
            if (!l.Bytes(nombre, 8)) return r;
            if (ancho >= 0) {
                std::string n(nombre, 8);
                n.erase(n.find_last_not_of(' ') + 1);
                cortos.push_back({posicion, n});
            }
            if (etiqueta != 0) {
                int32_t largo = 0;
                if (!l.Entero(largo) || largo < 0 || !l.Salta((static_cast<uint64_t>(largo) + 3) / 4 * 4)) return r;
            }
            if (perdidos != 0 && !l.Salta(static_cast<uint64_t>(perdidos < 0 ? -static_cast<int64_t>(perdidos) : perdidos) * 8))
                return r;
        } else if (tipo == 3) {
            int32_t n = 0;
            if (!l.Entero(n) || n < 0) return r;
            for (int32_t k = 0; k < n; ++k) {
                char valor[9];
                if (!l.Bytes(valor, 9)) return r;
                const auto largo = static_cast<unsigned char>(valor[8]);
                if (!l.Salta((static_cast<uint64_t>(largo) + 8) / 8 * 8 - 1)) return r;
            }
            int32_t cuatro = 0, variables = 0;
            if (!l.Entero(cuatro) || cuatro != 4 || !l.Entero(variables) || variables < 0 ||
                !l.Salta(static_cast<uint64_t>(variables) * 4))
                return r;
        } else if (tipo == 6) {
            int32_t lineas = 0;
            if (!l.Entero(lineas) || lineas < 0 || !l.Salta(static_cast<uint64_t>(lineas) * 80)) return r;
        } else if (tipo == 7) {
            int32_t subtipo, tamano, cuenta;
            if (!l.Entero(subtipo) || !l.Entero(tamano) || !l.Entero(cuenta) || tamano < 0 || cuenta < 0) return r;
            const uint64_t largo = static_cast<uint64_t>(tamano) * static_cast<uint64_t>(cuenta);
            const bool nombra = subtipo == kNombresLargos || subtipo == kTextosMuyLargos ||
                                subtipo == kEtiquetasLargas || subtipo == kPerdidosLargos;
            const bool leida = subtipo == 3 || subtipo == 20 || nombra;
            // A record longer than what is left of the file is no record: nothing is taken from it.
            if (largo > tamanoArchivo - std::min<uint64_t>(l.Posicion(), tamanoArchivo)) return r;
            if (subtipo == kEspeciales) {
                // PSPP reads the package's numbers whatever the record says (SPSS 21
                // and later give LOWEST as the system-missing value, which it takes
                // without a word), and skips a record of another layout.
                if (tamano != 8 || cuenta != 3) {
                    r.reemplazos[registro] = ReemplazoSav{l.Posicion() + largo - registro, ""};
                    r.especialesAjenos = true;
                    if (!l.Salta(largo)) return r;
                    continue;
                }
                std::string numeros(24, '\0');
                if (!l.Bytes(numeros.data(), numeros.size())) return r;
                const uint64_t sistema = LeeEntero8(numeros, 0, l.directo), mayor = LeeEntero8(numeros, 8, l.directo),
                               menor = LeeEntero8(numeros, 16, l.directo);
                if (sistema != kSistema || mayor != kMayor || menor != kMenor)
                    r.reemplazos[registro + 16] = ReemplazoSav{
                        24, Entero8(kSistema, l.directo) + Entero8(kMayor, l.directo) + Entero8(kMenor, l.directo)};
                if (sistema != kSistema || mayor != kMayor || (menor != kMenor && menor != kSistema))
                    r.especialesAjenos = true;
                continue;
            }
            if (!leida || largo > kMaximoExtension) {
                if (!l.Salta(largo)) return r;
                continue;
            }
            Extension e{subtipo, registro, l.Posicion() + largo, std::string(largo, '\0')};
            if (!l.Bytes(e.datos.data(), e.datos.size())) return r;
            if (subtipo == 3 && tamano == 4 && cuenta == 8) {
                // The character code is the eighth item, in the file's byte order.
                r.codigo = static_cast<int32_t>(LeeEntero4(e.datos, 28, l.directo));
            } else if (subtipo == 20) {
                r.juego = e.datos;
                r.juego.erase(r.juego.find_last_not_of(std::string(" \0", 2)) + 1);
            } else if (nombra && tamano == 1) {
                nombrados.push_back(std::move(e));
            }
        } else if (tipo == 999) {
            int32_t relleno = 0;
            if (l.Entero(relleno)) datos = l.Posicion();
            break;
        } else {
            return r;
        }
    }
    r.leido = true;

    // Cases the header leaves uncounted: the library is given the number the
    // data hold, so that it reads them all (of uncompressed data it would read
    // none) and refuses a damaged end as when the header counts them. Data
    // compressed with zlib it reads to the end of their blocks.
    const std::string_view cabeza(cabecera, kCabecera);
    const uint32_t compresion = LeeEntero4(cabeza, kCompresion, l.directo);
    if (static_cast<int32_t>(LeeEntero4(cabeza, kCasos, l.directo)) < 0 && datos > 0 && segmentos > 0 &&
        compresion <= 1) {
        uint64_t casos = 0;
        bool entero = false;
        if (compresion == 0) {
            const uint64_t bytes = tamanoArchivo - std::min<uint64_t>(datos, tamanoArchivo), caso = segmentos * 8;
            casos = bytes / caso;
            entero = bytes % caso == 0;
        } else {
            entero = CuentaComprimidos(l, segmentos, casos);
        }
        if (!entero) r.casoPartido = true;
        else if (casos <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            r.reemplazos[kCasos] = ReemplazoSav{4, Entero4(static_cast<uint32_t>(casos), l.directo)};
    }

    // Every name the file gives, so that no stand-in is one of them.
    std::set<std::string> usados;
    for (const Corto& c : cortos) usados.insert(MayusculasAscii(c.nombre));
    for (const Extension& e : nombrados) {
        if (e.subtipo != kNombresLargos) continue;
        for (size_t i = 0; i < e.datos.size();) {
            const size_t tab = std::min(e.datos.find('\t', i), e.datos.size());
            if (const size_t igual = e.datos.find('=', i); igual < tab)
                usados.insert(MayusculasAscii(e.datos.substr(igual + 1, tab - igual - 1)));
            i = tab + 1;
        }
    }

    std::map<std::string, std::string> suplentes;   // refused short name (upper case, without blanks) -> stand-in
    for (const Corto& c : cortos) {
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
                     [](const Extension& a, const Extension& b) { return (a.subtipo == kNombresLargos) > (b.subtipo == kNombresLargos); });
    for (const Extension& e : nombrados) {
        const std::string datos = e.subtipo == kNombresLargos || e.subtipo == kTextosMuyLargos
                                      ? ReescribeClaves(e, clave, valor)
                                  : e.subtipo == kEtiquetasLargas ? ReescribeEtiquetasLargas(e, l.directo, largo)
                                                                  : ReescribePerdidosDeTexto(e, l.directo, largo);
        if (datos == e.datos) continue;
        if (datos.empty() && e.subtipo == kPerdidosLargos) r.perdidosDeTextoIlegibles = true;
        // Rewritten whole, its length as it now is; without an item left it goes.
        std::string registro;
        if (!datos.empty())
            registro = Entero4(7, l.directo) + Entero4(static_cast<uint32_t>(e.subtipo), l.directo) +
                       Entero4(1, l.directo) + Entero4(static_cast<uint32_t>(datos.size()), l.directo) + datos;
        r.reemplazos[e.registro] = ReemplazoSav{e.fin - e.registro, registro};
    }
    return r;
}

} // namespace orva
