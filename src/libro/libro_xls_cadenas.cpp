#include "libro/libro_xls_cadenas.h"

#include "platform/archivos.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_set>

namespace orva {

namespace {

uint16_t U16(const std::string& s, size_t i) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[i]) | static_cast<unsigned char>(s[i + 1]) << 8);
}
uint32_t U32(const std::string& s, size_t i) { return U16(s, i) | static_cast<uint32_t>(U16(s, i + 2)) << 16; }
void Pon16(std::string& r, uint32_t v) {
    r += static_cast<char>(v & 0xFF);
    r += static_cast<char>(v >> 8 & 0xFF);
}
void Pon32(std::string& r, uint32_t v) {
    Pon16(r, v & 0xFFFF);
    Pon16(r, v >> 16);
}

// The largest record data of BIFF8, and the most character bytes of a string
// written whole into a record of its own.
constexpr size_t kRegistro = 8224;
constexpr size_t kCaracteres = 8000;

// One string of the table: its UTF-16 units, whether any of them was written
// in two bytes (else each in one), and over how many records they spread.
struct Cadena {
    std::u16string unidades;
    bool alta = false;
    size_t registros = 1;
    size_t Bytes() const { return unidades.size() * (alta ? 2 : 1); }
};

// Walks the strings of the SST data spread over `registros`: a string's
// characters continue in the next record after a byte of flags of their own
// (which may write them another way from there), its formatting runs and
// phonetic data continue without one.
bool Recorre(const std::vector<std::string>& registros, const std::function<void(uint32_t, const Cadena&)>& cadena) {
    if (registros.empty() || registros[0].size() < 8) return false;
    size_t k = 0, o = 8;
    const uint32_t total = U32(registros[0], 4);
    auto quedan = [&] { return registros[k].size() - o; };
    auto siguiente = [&] {
        if (k + 1 >= registros.size()) return false;
        ++k;
        o = 0;
        return true;
    };
    Cadena c;
    for (uint32_t i = 0; i < total; ++i) {
        // A string's head is never split: at the end of a record it begins in the next.
        if (quedan() == 0 && !siguiente()) return false;
        if (quedan() < 3) return false;
        const uint16_t cch = U16(registros[k], o);
        const uint8_t banderas = static_cast<uint8_t>(registros[k][o + 2]);
        o += 3;
        uint32_t corridas = 0, extra = 0;
        if (banderas & 0x08) {
            if (quedan() < 2) return false;
            corridas = U16(registros[k], o);
            o += 2;
        }
        if (banderas & 0x04) {
            if (quedan() < 4) return false;
            extra = U32(registros[k], o);
            o += 4;
        }
        bool alta = banderas & 0x01;
        c.unidades.clear();
        c.alta = alta;
        c.registros = 1;
        for (size_t faltan = cch; faltan > 0;) {
            if (quedan() == 0) {
                if (!siguiente() || quedan() == 0) return false;
                alta = registros[k][o++] & 0x01;
                c.alta = c.alta || alta;
                ++c.registros;
            }
            const size_t ancho = alta ? 2 : 1;
            const size_t n = std::min(faltan, quedan() / ancho);
            if (n == 0) return false;
            for (size_t j = 0; j < n; ++j)
                c.unidades += alta ? static_cast<char16_t>(U16(registros[k], o + 2 * j))
                                   : static_cast<char16_t>(static_cast<unsigned char>(registros[k][o + j]));
            o += n * ancho;
            faltan -= n;
        }
        // Formatting runs and phonetic data: skipped, across records if need be.
        for (uint64_t saltar = uint64_t{corridas} * 4 + extra; saltar > 0;) {
            if (quedan() == 0 && !siguiente()) return false;
            const uint64_t n = std::min<uint64_t>(saltar, quedan());
            o += static_cast<size_t>(n);
            saltar -= n;
        }
        cadena(i, c);
    }
    return true;
}

std::string Utf8(const Cadena& c) {
    std::string r;
    const std::u16string& u = c.unidades;
    for (size_t i = 0; i < u.size(); ++i) {
        uint32_t cp = u[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[++i] - 0xDC00);
        AgregaUtf8(r, cp);
    }
    return r;
}

// What freexl cannot read: characters over more than two records, or none.
bool Ilegible(const Cadena& c) { return c.registros > 2 || c.unidades.empty(); }

// A mark that no string of the table begins with, found in one walk: after
// "\x01\x02ORVA", one character at a time, the one that the fewest strings
// still beginning with the mark have next, which leaves at most one in 117 of
// them: a few characters do for any table. ASCII but digits (the number
// follows the mark) and NUL (freexl gives C strings), so that the mark reads
// back from freexl byte for byte.
std::string MarcaLibre(const std::vector<std::string>& registros) {
    const std::u16string base = u"\x01\x02ORVA";
    constexpr size_t kTramo = 16;
    std::vector<std::u16string> siguen;  // what follows the base in the strings that begin with it
    Recorre(registros, [&](uint32_t, const Cadena& c) {
        if (c.unidades.starts_with(base)) siguen.push_back(c.unidades.substr(base.size(), kTramo));
    });
    std::string marca(base.begin(), base.end());
    for (size_t p = 0; !siguen.empty() && p < kTramo; ++p) {
        size_t cuentas[128] = {};
        for (const std::u16string& t : siguen)
            if (p < t.size() && t[p] < 128) ++cuentas[t[p]];
        size_t elegido = 1;
        for (size_t x = 2; x < 128; ++x)
            if ((x < '0' || x > '9') && cuentas[x] < cuentas[elegido]) elegido = x;
        marca += static_cast<char>(elegido);
        std::erase_if(siguen, [&](const std::u16string& t) { return p >= t.size() || t[p] != elegido; });
    }
    return marca;
}

} // namespace

bool LeeCadenasXls(const std::vector<std::string>& registros, CadenasXls& cadenas) {
    cadenas = CadenasXls();
    bool ilegibles = false;
    if (!Recorre(registros, [&](uint32_t, const Cadena& c) { ilegibles = ilegibles || Ilegible(c); })) return false;
    if (!ilegibles) return true;
    // The copy writes every string whole in one record: those too long for
    // one are marked as well.
    Recorre(registros, [&](uint32_t i, const Cadena& c) {
        if (Ilegible(c) || c.Bytes() > kCaracteres) {
            cadenas.textos.push_back(Utf8(c));
            cadenas.indices.push_back(i);
        }
    });
    cadenas.marca = MarcaLibre(registros);
    return true;
}

namespace {

// A compound document (4096-byte sectors) holding the one stream "Workbook".
std::string Compuesto(std::string flujo) {
    constexpr size_t kSector = 4096, kPorSector = kSector / 4;
    // A stream under 4096 bytes would go to the mini stream: it is padded with
    // zeros, which end a BIFF stream as its end record does.
    if (flujo.size() < kSector) flujo.resize(kSector, '\0');
    const size_t datos = (flujo.size() + kSector - 1) / kSector;
    size_t tablas = 1;
    while (tablas * kPorSector < datos + 1 + tablas) ++tablas;
    if (tablas > 109) return "";
    const uint32_t directorio = static_cast<uint32_t>(datos);
    std::string r;
    // The header, padded to a sector.
    r += "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    r.append(16, '\0');
    Pon16(r, 0x3E);
    Pon16(r, 4);
    Pon16(r, 0xFFFE);
    Pon16(r, 12);
    Pon16(r, 6);
    r.append(6, '\0');
    Pon32(r, 0);                                   // directory sectors (none counted in version 3 style)
    Pon32(r, static_cast<uint32_t>(tablas));
    Pon32(r, directorio);
    Pon32(r, 0);
    Pon32(r, 4096);                                // mini stream cutoff
    Pon32(r, 0xFFFFFFFE);                          // no mini allocation table
    Pon32(r, 0);
    Pon32(r, 0xFFFFFFFE);                          // no further allocation table sectors
    Pon32(r, 0);
    for (size_t i = 0; i < 109; ++i) Pon32(r, i < tablas ? static_cast<uint32_t>(datos + 1 + i) : 0xFFFFFFFF);
    r.resize(kSector, '\0');
    // The stream, the directory, the allocation table.
    flujo.resize(datos * kSector, '\0');
    r += flujo;
    std::string dir;
    auto entrada = [&](std::u16string_view nombre, uint8_t tipo, uint32_t hijo, uint32_t inicio, uint64_t largo) {
        std::string e(128, '\0');
        for (size_t i = 0; i < nombre.size(); ++i) {
            e[2 * i] = static_cast<char>(nombre[i] & 0xFF);
            e[2 * i + 1] = static_cast<char>(nombre[i] >> 8);
        }
        const auto n = static_cast<uint16_t>((nombre.size() + 1) * 2);
        e[0x40] = static_cast<char>(n & 0xFF);
        e[0x41] = static_cast<char>(n >> 8);
        e[0x42] = static_cast<char>(tipo);
        e[0x43] = 1;  // black
        std::string v;
        Pon32(v, 0xFFFFFFFF);
        Pon32(v, 0xFFFFFFFF);
        Pon32(v, hijo);
        e.replace(0x44, 12, v);
        v.clear();
        Pon32(v, inicio);
        Pon32(v, static_cast<uint32_t>(largo));
        Pon32(v, static_cast<uint32_t>(largo >> 32));
        e.replace(0x74, 12, v);
        dir += e;
    };
    entrada(u"Root Entry", 5, 1, 0xFFFFFFFE, 0);
    entrada(u"Workbook", 2, 0xFFFFFFFF, 0, flujo.size());
    dir.resize(kSector, '\0');
    for (size_t i = 2; i < kSector / 128; ++i) {
        // Unused entries point nowhere.
        std::string v;
        Pon32(v, 0xFFFFFFFF);
        Pon32(v, 0xFFFFFFFF);
        Pon32(v, 0xFFFFFFFF);
        dir.replace(i * 128 + 0x44, 12, v);
    }
    r += dir;
    std::string fat;
    for (size_t s = 0; s < datos; ++s) Pon32(fat, s + 1 < datos ? static_cast<uint32_t>(s + 1) : 0xFFFFFFFE);
    Pon32(fat, 0xFFFFFFFE);                        // the directory
    for (size_t i = 0; i < tablas; ++i) Pon32(fat, 0xFFFFFFFD);
    fat.resize(tablas * kSector, '\xFF');
    r += fat;
    return r;
}

} // namespace

std::string CopiaXlsLegible(const std::string& flujo, uint64_t inicio, uint64_t largo,
                            const std::vector<uint64_t>& hojas, const std::vector<std::string>& registros,
                            const CadenasXls& cadenas, const fs::path& copia) {
    if (inicio + largo > flujo.size() || registros.empty()) return "la tabla de textos está dañada";
    // The SST again, each string whole in one record; those freexl cannot read
    // as their mark and number, written one byte a character.
    std::vector<std::string> nuevos(1);
    nuevos[0] = registros[0].substr(0, 8);
    size_t marcada = 0;
    const bool ok = Recorre(registros, [&](uint32_t i, const Cadena& c) {
        std::string s;
        if (marcada < cadenas.indices.size() && cadenas.indices[marcada] == i) {
            const std::string marca = cadenas.marca + std::to_string(marcada++);
            Pon16(s, static_cast<uint32_t>(marca.size()));
            s += '\0';
            s += marca;
        } else {
            Pon16(s, static_cast<uint32_t>(c.unidades.size()));
            s += static_cast<char>(c.alta ? 1 : 0);
            for (char16_t u : c.unidades) {
                if (c.alta) Pon16(s, u);
                else s += static_cast<char>(u);
            }
        }
        if (nuevos.back().size() + s.size() > kRegistro) nuevos.emplace_back();
        nuevos.back() += s;
    });
    if (!ok) return "la tabla de textos está dañada";
    std::string sst;
    for (size_t i = 0; i < nuevos.size(); ++i) {
        Pon16(sst, i == 0 ? 0x00FC : 0x003C);
        Pon16(sst, static_cast<uint32_t>(nuevos[i].size()));
        sst += nuevos[i];
    }
    std::string nuevo = flujo.substr(0, inicio) + sst + flujo.substr(inicio + largo);
    // The sheets lie after the table: their positions move with its size.
    const int64_t cambio = static_cast<int64_t>(sst.size()) - static_cast<int64_t>(largo);
    for (uint64_t h : hojas) {
        if (h + 4 > nuevo.size()) return "la tabla de textos está dañada";
        const uint32_t p = U32(nuevo, h);
        if (p < inicio) continue;
        std::string v;
        Pon32(v, static_cast<uint32_t>(static_cast<int64_t>(p) + cambio));
        nuevo.replace(h, 4, v);
    }
    const std::string documento = Compuesto(std::move(nuevo));
    if (documento.empty()) return "el libro es demasiado grande para leer sus textos largos";
    std::FILE* f = std::fopen(copia.c_str(), "wb");
    if (!f) return "no se pudo escribir un archivo temporal";
    const bool escrito = std::fwrite(documento.data(), 1, documento.size(), f) == documento.size();
    if (std::fclose(f) != 0 || !escrito) return "no se pudo escribir un archivo temporal";
    return "";
}

} // namespace orva
