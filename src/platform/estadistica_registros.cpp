// The dictionary of a .sav file walked record by record: the header, the
// variable records (2), value labels (3 and 4), documents (6) and extension
// records (7), up to the end of the dictionary (999).
#include "platform/estadistica_registros.h"

#include <cstring>
#include <fstream>
#include <algorithm>
#include <set>
#include <string_view>

namespace orva {

namespace {

constexpr size_t kCabecera = 176;
constexpr uint64_t kMaximoExtension = uint64_t{1} << 26;   // the records read whole (names, sets)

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

// A short name as the reading library takes it: an upper-case letter, "@" or a
// byte of a multi-byte character first, then letters, digits, "@#$_." or such
// bytes, eight at most.
bool NombreAceptado(std::string_view n) {
    if (n.empty() || n.size() > 8) return false;
    auto alto = [](unsigned char c) { return c >= 0x80 && c <= 0xF7; };
    const auto primera = static_cast<unsigned char>(n[0]);
    if (!alto(primera) && !(primera >= 'A' && primera <= 'Z') && primera != '@') return false;
    for (size_t i = 1; i < n.size(); ++i) {
        const auto c = static_cast<unsigned char>(n[i]);
        const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           (c != 0 && std::strchr("@#$_.", c));
        if (!ascii && !alto(c)) return false;
    }
    return true;
}

std::string Mayusculas(std::string t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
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
    uint64_t posicion;   // of its data
    std::string datos;
};

// The records keyed by short names ("KEY=value" items parted by tabs, 13 long
// names and 14 very long strings): the keys that are refused get their stand-ins.
void ParchaClaves(const Extension& e, const std::map<std::string, std::string>& suplentes,
                  std::map<uint64_t, std::string>& parches) {
    for (size_t i = 0; i < e.datos.size();) {
        const size_t igual = e.datos.find('=', i);
        if (igual == std::string::npos) break;
        if (auto it = suplentes.find(Mayusculas(e.datos.substr(i, igual - i))); it != suplentes.end())
            parches[e.posicion + i] = it->second;
        const size_t tab = e.datos.find('\t', igual);
        if (tab == std::string::npos) break;
        i = tab + 1;
    }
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
    std::vector<Extension> claves;
    for (;;) {
        int32_t tipo = 0;
        if (!l.Entero(tipo)) return r;
        if (tipo == 2) {
            int32_t ancho, etiqueta, perdidos, imprime, escribe;
            char nombre[8];
            if (!l.Entero(ancho) || !l.Entero(etiqueta) || !l.Entero(perdidos) || !l.Entero(imprime) ||
                !l.Entero(escribe))
                return r;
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
            const bool leida = subtipo == 3 || subtipo == 13 || subtipo == 14 || subtipo == 20;
            // A record longer than what is left of the file is no record: nothing is taken from it.
            if (largo > tamanoArchivo - std::min<uint64_t>(l.Posicion(), tamanoArchivo)) return r;
            if (!leida || largo > kMaximoExtension) {
                if (!l.Salta(largo)) return r;
                continue;
            }
            Extension e{subtipo, l.Posicion(), std::string(largo, '\0')};
            if (!l.Bytes(e.datos.data(), e.datos.size())) return r;
            if (subtipo == 3 && tamano == 4 && cuenta == 8) {
                // The character code is the eighth item, in the file's byte order.
                const auto* b = reinterpret_cast<const unsigned char*>(e.datos.data() + 28);
                uint32_t x = 0;
                for (int k = 0; k < 4; ++k) x |= static_cast<uint32_t>(b[l.directo ? k : 3 - k]) << (8 * k);
                r.codigo = static_cast<int32_t>(x);
            } else if (subtipo == 20) {
                r.juego = e.datos;
                r.juego.erase(r.juego.find_last_not_of(std::string(" \0", 2)) + 1);
            } else if (subtipo == 13 || subtipo == 14) {
                claves.push_back(std::move(e));
            }
        } else if (tipo == 999) {
            break;
        } else {
            return r;
        }
    }
    r.leido = true;
    std::set<std::string> usados;
    for (const Corto& c : cortos) usados.insert(Mayusculas(c.nombre));
    std::map<std::string, std::string> suplentes;   // refused name (upper case) -> stand-in
    for (const Corto& c : cortos) {
        if (NombreAceptado(c.nombre)) continue;
        const std::string suplente = Suplente(std::max<size_t>(c.nombre.size(), 1), usados);
        if (suplente.empty()) continue;
        r.parches[c.posicion] = suplente;
        r.originales[suplente] = c.nombre;
        suplentes.emplace(Mayusculas(c.nombre), suplente);
    }
    for (const Extension& e : claves) ParchaClaves(e, suplentes, r.parches);
    return r;
}

} // namespace orva
