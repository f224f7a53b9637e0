// The dictionary of a .sav file walked record by record: the header, the
// variable records (2), value labels (3 and 4), documents (6) and extension
// records (7), up to the end of the dictionary (999); then the data, when the
// header does not count their cases, and the header and trailer of data
// compressed with zlib.
#include "platform/estadistica_registros.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>

#include "platform/estadistica_registros_interno.h"

namespace orva {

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

std::string Entero8(uint64_t v, bool directo) {
    const std::string bajo = Entero4(static_cast<uint32_t>(v), directo), alto = Entero4(static_cast<uint32_t>(v >> 32), directo);
    return directo ? bajo + alto : alto + bajo;
}

uint64_t LeeEntero8(std::string_view b, size_t i, bool directo) {
    const uint64_t primero = LeeEntero4(b, i, directo), segundo = LeeEntero4(b, i + 4, directo);
    return directo ? primero | segundo << 32 : segundo | primero << 32;
}

namespace {

constexpr size_t kCabecera = 176;
constexpr uint64_t kMaximoExtension = uint64_t{1} << 26;   // the records read whole (names, sets, the zlib trailer)
// The machine record of the package's special numbers: the system-missing
// value, HIGHEST and LOWEST, as their bits.
constexpr int32_t kEspeciales = 4;
constexpr uint64_t kSistema = 0xFFEFFFFFFFFFFFFF, kMayor = 0x7FEFFFFFFFFFFFFF, kMenor = 0xFFEFFFFFFFFFFFFE;
// Where the header holds the layout of the data (0 none, 1 compressed, 2 with
// zlib) and the number of cases (negative when unknown).
constexpr size_t kCompresion = 72, kCasos = 80;
// The header of data compressed with zlib, and its trailer's fixed part and
// each block's entry in it.
constexpr uint64_t kCabezaZlib = 24, kColaZlib = 24, kBloqueZlib = 24;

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
    // To a position of the file.
    bool Va(uint64_t p) {
        f_.clear();
        f_.seekg(static_cast<std::streamoff>(p), std::ios::beg);
        pos_ = p;
        return static_cast<bool>(f_);
    }
    uint64_t Posicion() const { return pos_; }

    bool directo = true;   // little-endian

private:
    std::ifstream f_;
    uint64_t pos_ = 0;
};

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

// What the walk of the dictionary gathers on the way.
struct PasoDiccionario {
    Lector& l;
    RegistrosSav& r;
    uint64_t tamanoArchivo;
    std::vector<CortoSav> cortos;
    std::vector<NombradoSav> nombrados;
    uint64_t segmentos = 0;   // 8-byte items of a case: one per variable record
    uint64_t datos = 0;       // where the data start
};

// A variable record (2), after its type.
bool PasaVariable(PasoDiccionario& p) {
    Lector& l = p.l;
    int32_t ancho, etiqueta, perdidos, imprime, escribe;
    char nombre[8];
    if (!l.Entero(ancho) || !l.Entero(etiqueta) || !l.Entero(perdidos) || !l.Entero(imprime) || !l.Entero(escribe))
        return false;
    ++p.segmentos;
    const uint64_t posicion = l.Posicion();
    if (!l.Bytes(nombre, 8)) return false;
    if (ancho >= 0) {
        std::string n(nombre, 8);
        n.erase(n.find_last_not_of(' ') + 1);
        p.cortos.push_back({posicion, n});
    }
    if (etiqueta != 0) {
        int32_t largo = 0;
        if (!l.Entero(largo) || largo < 0 || !l.Salta((static_cast<uint64_t>(largo) + 3) / 4 * 4)) return false;
    }
    return perdidos == 0 || l.Salta(static_cast<uint64_t>(perdidos < 0 ? -static_cast<int64_t>(perdidos) : perdidos) * 8);
}

// A record of value labels (3) and the record of its variables (4) that follows it.
bool PasaEtiquetas(Lector& l) {
    int32_t n = 0;
    if (!l.Entero(n) || n < 0) return false;
    for (int32_t k = 0; k < n; ++k) {
        char valor[9];
        if (!l.Bytes(valor, 9)) return false;
        const auto largo = static_cast<unsigned char>(valor[8]);
        if (!l.Salta((static_cast<uint64_t>(largo) + 8) / 8 * 8 - 1)) return false;
    }
    int32_t cuatro = 0, variables = 0;
    return l.Entero(cuatro) && cuatro == 4 && l.Entero(variables) && variables >= 0 &&
           l.Salta(static_cast<uint64_t>(variables) * 4);
}

// The machine record of special numbers (7/4), from its data on. PSPP reads the
// package's numbers whatever the record says (SPSS 21 and later give LOWEST as
// the system-missing value, which it takes without a word), and skips a record
// of another layout.
bool PasaEspeciales(PasoDiccionario& p, uint64_t registro, int32_t tamano, int32_t cuenta, uint64_t largo) {
    Lector& l = p.l;
    RegistrosSav& r = p.r;
    if (tamano != 8 || cuenta != 3) {
        r.reemplazos[registro] = ReemplazoSav{l.Posicion() + largo - registro, ""};
        r.especialesAjenos = true;
        return l.Salta(largo);
    }
    std::string numeros(24, '\0');
    if (!l.Bytes(numeros.data(), numeros.size())) return false;
    const uint64_t sistema = LeeEntero8(numeros, 0, l.directo), mayor = LeeEntero8(numeros, 8, l.directo),
                   menor = LeeEntero8(numeros, 16, l.directo);
    if (sistema != kSistema || mayor != kMayor || menor != kMenor)
        r.reemplazos[registro + 16] =
            ReemplazoSav{24, Entero8(kSistema, l.directo) + Entero8(kMayor, l.directo) + Entero8(kMenor, l.directo)};
    if (sistema != kSistema || mayor != kMayor || (menor != kMenor && menor != kSistema)) r.especialesAjenos = true;
    return true;
}

// An extension record (7), after its type at `registro`.
bool PasaExtension(PasoDiccionario& p, uint64_t registro) {
    Lector& l = p.l;
    int32_t subtipo, tamano, cuenta;
    if (!l.Entero(subtipo) || !l.Entero(tamano) || !l.Entero(cuenta) || tamano < 0 || cuenta < 0) return false;
    const uint64_t largo = static_cast<uint64_t>(tamano) * static_cast<uint64_t>(cuenta);
    const bool nombra = subtipo == kNombresLargos || subtipo == kTextosMuyLargos || subtipo == kEtiquetasLargas ||
                        subtipo == kPerdidosLargos;
    // A record longer than what is left of the file is no record: nothing is taken from it.
    if (largo > p.tamanoArchivo - std::min<uint64_t>(l.Posicion(), p.tamanoArchivo)) return false;
    if (subtipo == kEspeciales) return PasaEspeciales(p, registro, tamano, cuenta, largo);
    if (!(subtipo == 3 || subtipo == 20 || nombra) || largo > kMaximoExtension) return l.Salta(largo);
    NombradoSav e{subtipo, registro, l.Posicion() + largo, std::string(largo, '\0')};
    if (!l.Bytes(e.datos.data(), e.datos.size())) return false;
    if (subtipo == 3 && tamano == 4 && cuenta == 8) {
        // The character code is the eighth item, in the file's byte order.
        p.r.codigo = static_cast<int32_t>(LeeEntero4(e.datos, 28, l.directo));
    } else if (subtipo == 20) {
        p.r.juego = e.datos;
        p.r.juego.erase(p.r.juego.find_last_not_of(std::string(" \0", 2)) + 1);
    } else if (nombra && tamano == 1) {
        p.nombrados.push_back(std::move(e));
    }
    return true;
}

// The records from the header to the end of the dictionary: false when the
// file ends or holds what is no record before it.
bool RecorreDiccionario(PasoDiccionario& p) {
    Lector& l = p.l;
    for (;;) {
        const uint64_t registro = l.Posicion();
        int32_t tipo = 0;
        if (!l.Entero(tipo)) return false;
        bool bien = false;
        if (tipo == 2) bien = PasaVariable(p);
        else if (tipo == 3) bien = PasaEtiquetas(l);
        else if (tipo == 6) {
            int32_t lineas = 0;
            bien = l.Entero(lineas) && lineas >= 0 && l.Salta(static_cast<uint64_t>(lineas) * 80);
        } else if (tipo == 7) bien = PasaExtension(p, registro);
        else if (tipo == 999) {
            int32_t relleno = 0;
            if (l.Entero(relleno)) p.datos = l.Posicion();
            return true;
        }
        if (!bien) return false;
    }
}

// Cases the header leaves uncounted: the library is given the number the data
// hold, so that it reads them all (of uncompressed data it would read none) and
// refuses a damaged end as when the header counts them. Data compressed with
// zlib it reads to the end of their blocks.
void CasosDeLosDatos(PasoDiccionario& p, std::string_view cabeza) {
    Lector& l = p.l;
    const uint32_t compresion = LeeEntero4(cabeza, kCompresion, l.directo);
    if (static_cast<int32_t>(LeeEntero4(cabeza, kCasos, l.directo)) >= 0 || p.datos == 0 || p.segmentos == 0 ||
        compresion > 1)
        return;
    uint64_t casos = 0;
    bool entero = false;
    if (compresion == 0) {
        const uint64_t bytes = p.tamanoArchivo - std::min<uint64_t>(p.datos, p.tamanoArchivo), caso = p.segmentos * 8;
        casos = bytes / caso;
        entero = bytes % caso == 0;
    } else {
        entero = CuentaComprimidos(l, p.segmentos, casos);
    }
    if (!entero) p.r.casoPartido = true;
    else if (casos <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        p.r.reemplazos[kCasos] = ReemplazoSav{4, Entero4(static_cast<uint32_t>(casos), l.directo)};
}

// Data compressed with zlib give where their header, their trailer and each
// block stand in the file: records rewritten to another length move them all,
// so the library is given those positions as it reads the file. A block that
// holds nothing goes: PSPP ends the data of no case with one, which the library
// cannot take. Data not laid out so are left for the library to refuse.
void AjustaZlib(PasoDiccionario& p) {
    Lector& l = p.l;
    const uint64_t datos = p.datos;
    std::string cabeza(kCabezaZlib, '\0');
    if (datos == 0 || !l.Va(datos) || !l.Bytes(cabeza.data(), cabeza.size())) return;
    const uint64_t propia = LeeEntero8(cabeza, 0, l.directo), cola = LeeEntero8(cabeza, 8, l.directo),
                   largo = LeeEntero8(cabeza, 16, l.directo);
    if (propia != datos || cola < datos + kCabezaZlib || cola > p.tamanoArchivo || largo > p.tamanoArchivo - cola ||
        largo < kColaZlib || (largo - kColaZlib) % kBloqueZlib != 0 || largo > kMaximoExtension)
        return;
    std::string trailer(largo, '\0');
    if (!l.Va(cola) || !l.Bytes(trailer.data(), trailer.size())) return;
    const uint64_t bloques = (largo - kColaZlib) / kBloqueZlib;
    if (LeeEntero4(trailer, 20, l.directo) != bloques) return;
    // What the records rewritten before the data add to their length (or take from it).
    uint64_t corrimiento = 0;
    for (const auto& [posicion, reemplazo] : p.r.reemplazos)
        if (posicion < datos) corrimiento += reemplazo.bytes.size() - reemplazo.largo;
    const auto corrida = [&](uint64_t posicion) { return Entero8(posicion + corrimiento, l.directo); };
    std::string entradas;
    for (uint64_t k = 0; k < bloques; ++k) {
        const size_t i = kColaZlib + k * kBloqueZlib;
        if (LeeEntero4(trailer, i + 16, l.directo) == 0) continue;   // nothing inflated from it
        entradas += corrida(LeeEntero8(trailer, i, l.directo)) + corrida(LeeEntero8(trailer, i + 8, l.directo)) +
                    trailer.substr(i + 16, 8);
    }
    if (corrimiento == 0 && entradas.size() == largo - kColaZlib) return;
    p.r.reemplazos[datos] = ReemplazoSav{
        kCabezaZlib, corrida(propia) + corrida(cola) + Entero8(kColaZlib + entradas.size(), l.directo)};
    const auto quedan = static_cast<uint32_t>(entradas.size() / kBloqueZlib);
    p.r.reemplazos[cola] = ReemplazoSav{largo, trailer.substr(0, 20) + Entero4(quedan, l.directo) + entradas};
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
    PasoDiccionario p{l, r, tamanoArchivo, {}, {}};
    if (!RecorreDiccionario(p)) return r;
    r.leido = true;
    const std::string_view cabeza(cabecera, kCabecera);
    CasosDeLosDatos(p, cabeza);
    NombraSuplentes(p.cortos, std::move(p.nombrados), l.directo, r);
    // After every other rewrite: they move the data of zlib.
    if (LeeEntero4(cabeza, kCompresion, l.directo) == 2) AjustaZlib(p);
    return r;
}

} // namespace orva
