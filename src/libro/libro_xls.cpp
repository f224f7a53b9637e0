// .xls workbooks (the 97-2003 format) read with freexl: values of every sheet.
// freexl gives no number formats, so numbers show in General and dates in a
// format of their own.
#include "libro/libro_lectura.h"

#include "libro/hoja_celdas.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "platform/texto_cercano.h"

#include "libro/libro_xls_cadenas.h"
#include "platform/archivos.h"

#include <freexl.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <unordered_map>

namespace orva {

namespace {

// freexl keeps 16 bytes for every cell of each sheet's declared block (the rows
// by the columns of its DIMENSIONS record) as soon as it opens the workbook,
// whatever the sheet holds and whichever sheet is read: one value at IV65536
// costs 270 MB. The blocks are read first from the file, and a workbook whose
// blocks together pass this bound is refused, at the sheet that passes it,
// before freexl takes the memory.
constexpr long long kCeldasXls = 65536LL * 128;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

// The workbook stream of a compound document (the container of .xls), read a
// sector at a time: only what the blocks of the sheets need, never the whole file.
class FlujoLibro {
public:
    bool Abre(const fs::path& ruta) {
        f_.open(ruta, std::ios::binary);
        unsigned char h[512];
        if (!f_.read(reinterpret_cast<char*>(h), sizeof h) || U32(h) != 0xE011CFD0u || U32(h + 4) != 0xE11AB1A1u) return false;
        const unsigned desplazamiento = U16(h + 0x1E);
        if (desplazamiento != 9 && desplazamiento != 12) return false;
        sector_ = 1u << desplazamiento;
        f_.seekg(0, std::ios::end);
        const uint64_t largoArchivo = static_cast<uint64_t>(f_.tellg());
        const uint64_t sectores = largoArchivo / sector_;
        // The sectors of the allocation table: 109 in the header, the rest in a chain of their own.
        std::vector<uint32_t> tablas;
        for (int i = 0; i < 109; ++i)
            if (const uint32_t s = U32(h + 0x4C + 4 * i); s < sectores) tablas.push_back(s);
        std::string b;
        for (uint32_t s = U32(h + 0x44), n = 0; s < sectores && n < sectores; ++n) {
            if (!LeeSector(s, b)) return false;
            const auto* u = reinterpret_cast<const unsigned char*>(b.data());
            for (size_t i = 0; i + 1 < sector_ / 4; ++i)
                if (const uint32_t t = U32(u + 4 * i); t < sectores) tablas.push_back(t);
            s = U32(u + sector_ - 4);
        }
        if (tablas.size() > sectores) return false;
        for (uint32_t s : tablas) {
            if (!LeeSector(s, b)) return false;
            for (size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(U32(reinterpret_cast<const unsigned char*>(b.data()) + 4 * i));
        }
        // The directory: the workbook stream, and the root's mini stream for a small one.
        std::vector<uint32_t> directorio;
        if (!Cadena(U32(h + 0x30), fat_, directorio)) return false;
        uint32_t inicio = 0, inicioMini = 0;
        uint64_t largoMini = 0;
        bool hallado = false;
        for (uint32_t s : directorio) {
            if (!LeeSector(s, b)) return false;
            for (size_t e = 0; e + 128 <= b.size(); e += 128) {
                const auto* d = reinterpret_cast<const unsigned char*>(b.data()) + e;
                const uint64_t largo = desplazamiento == 9 ? U32(d + 0x78) : U32(d + 0x78) | uint64_t{U32(d + 0x7C)} << 32;
                if (d[0x42] == 5) {
                    inicioMini = U32(d + 0x74);
                    largoMini = largo;
                }
                std::string nombre;
                // UTF-16 with its closing zero counted; the names looked for are ASCII.
                for (size_t i = 0; i + 2 < std::min<size_t>(U16(d + 0x40), 64); i += 2) nombre += static_cast<char>(d[i]);
                if (d[0x42] == 2 && (IgualesSinMayusculas(nombre, "Workbook") || IgualesSinMayusculas(nombre, "Book")) && !hallado) {
                    hallado = true;
                    inicio = U32(d + 0x74);
                    largo_ = largo;
                }
            }
        }
        if (!hallado || largo_ > largoArchivo) return false;
        if (largo_ >= U32(h + 0x38)) return Cadena(inicio, fat_, sectores_) && sectores_.size() * sector_ >= largo_;
        // Under the cutoff the stream lies in 64-byte pieces of the mini stream: it is read whole (a few KB).
        std::vector<uint32_t> miniTabla, cadenaMini, raiz;
        for (uint32_t s = U32(h + 0x3C), n = 0; s < sectores && n < sectores; s = s < fat_.size() ? fat_[s] : UINT32_MAX, ++n) {
            if (!LeeSector(s, b)) return false;
            for (size_t i = 0; i < sector_ / 4; ++i) miniTabla.push_back(U32(reinterpret_cast<const unsigned char*>(b.data()) + 4 * i));
        }
        if (!Cadena(inicio, miniTabla, cadenaMini) || !Cadena(inicioMini, fat_, raiz)) return false;
        for (uint32_t m : cadenaMini) {
            const uint64_t donde = uint64_t{m} * 64;
            if (donde + 64 > largoMini || donde / sector_ >= raiz.size() || !LeeSector(raiz[donde / sector_], b)) return false;
            pequeno_ += b.substr(donde % sector_, 64);
        }
        return pequeno_.size() >= largo_;
    }

    uint64_t Largo() const { return largo_; }

    // `n` bytes from `desde`; false past the end.
    bool Lee(uint64_t desde, size_t n, std::string& r) {
        r.clear();
        if (desde > largo_ || n > largo_ - desde) return false;
        if (sectores_.empty()) {
            r = pequeno_.substr(desde, n);
            return true;
        }
        std::string b;
        while (r.size() < n) {
            const uint64_t p = desde + r.size();
            if (!LeeSector(sectores_[p / sector_], b)) return false;
            r += b.substr(p % sector_, n - r.size());
        }
        return true;
    }

private:
    // The last sector read is kept: the records of a sheet follow one another in it.
    bool LeeSector(uint32_t s, std::string& b) {
        if (s != ultimo_ || ultimoBytes_.size() != sector_) {
            ultimoBytes_.resize(sector_);
            f_.clear();
            f_.seekg(static_cast<std::streamoff>((uint64_t{s} + 1) * sector_));
            ultimo_ = s;
            if (!f_.read(ultimoBytes_.data(), sector_)) {
                ultimoBytes_.clear();
                return false;
            }
        }
        b = ultimoBytes_;
        return true;
    }
    // A chain through `tabla` from `inicio` to its end mark; false when it loops or leaves the table.
    static bool Cadena(uint32_t inicio, const std::vector<uint32_t>& tabla, std::vector<uint32_t>& r) {
        r.clear();
        for (uint32_t s = inicio; s != 0xFFFFFFFEu; s = tabla[s]) {
            if (s >= tabla.size() || r.size() >= tabla.size()) return false;
            r.push_back(s);
        }
        return true;
    }

    std::ifstream f_;
    uint32_t sector_ = 512;
    std::vector<uint32_t> fat_, sectores_;
    std::string pequeno_;
    uint64_t largo_ = 0;
    uint32_t ultimo_ = UINT32_MAX;
    std::string ultimoBytes_;
};

// A worksheet's name (Windows-1252) and its declared block, as freexl will hold it.
struct BloqueHoja {
    std::string nombre;
    uint64_t filas = 0, columnas = 0;
};

// What the stream says before freexl reads it: the worksheets, the most rows
// a sheet of its version holds, the shared strings (the data of the SST
// record and of its CONTINUE records, and where they lie in the stream) and
// where each BOUNDSHEET record's data begins.
struct EstructuraXls {
    std::vector<BloqueHoja> hojas;
    uint64_t filasHoja = 65536;
    std::vector<std::string> cadenas;
    uint64_t inicioCadenas = 0, largoCadenas = 0;
    std::vector<uint64_t> posicionesHojas;
};

// The worksheets of the stream: BOUNDSHEET records give each one's name and
// where its records start, its DIMENSIONS record the block. False when the
// stream does not read as a workbook (freexl then says why).
bool LeeEstructura(FlujoLibro& flujo, EstructuraXls& e) {
    std::string cabeza, datos;
    auto registro = [&](uint64_t& p, uint16_t& tipo) {
        if (!flujo.Lee(p, 4, cabeza)) return false;
        const auto* c = reinterpret_cast<const unsigned char*>(cabeza.data());
        tipo = U16(c);
        if (!flujo.Lee(p + 4, U16(c + 2), datos)) return false;
        p += 4 + U16(c + 2);
        return true;
    };
    uint64_t p = 0;
    uint16_t tipo = 0, anterior = 0;
    bool biff8 = false;
    std::vector<std::pair<uint32_t, std::string>> inicios;
    for (uint64_t q = p; registro(p, tipo) && tipo != 0x000A; q = p) {
        const auto* d = reinterpret_cast<const unsigned char*>(datos.data());
        if (tipo == 0x0809 && datos.size() >= 2) biff8 = U16(d) == 0x0600;
        if (tipo == 0x00FC || (tipo == 0x003C && anterior == 0x00FC)) {
            if (tipo == 0x00FC) e.inicioCadenas = q;
            e.cadenas.push_back(datos);
            e.largoCadenas = p - e.inicioCadenas;
        }
        if (tipo != 0x003C) anterior = tipo;
        if (tipo != 0x0085 || datos.size() < 8) continue;
        e.posicionesHojas.push_back(q + 4);
        if (d[5] != 0) continue;  // worksheets only
        const size_t n = d[6];
        std::string nombre;
        if (!biff8) {
            nombre = datos.substr(7, n);
        } else if (d[7] & 1) {  // UTF-16, as UTF-8 and then Windows-1252
            std::string u;
            for (size_t i = 0; i < n && 8 + 2 * i + 1 < datos.size(); ++i) {
                const unsigned c = U16(d + 8 + 2 * i);
                if (c < 0x80) {
                    u += static_cast<char>(c);
                } else if (c < 0x800) {
                    u += static_cast<char>(0xC0 | c >> 6);
                    u += static_cast<char>(0x80 | (c & 0x3F));
                } else {
                    u += static_cast<char>(0xE0 | c >> 12);
                    u += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                    u += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            nombre = Utf8ACp1252(u);
        } else {
            nombre = datos.substr(8, n);
        }
        inicios.emplace_back(U32(d), nombre);
    }
    if (tipo != 0x000A) return false;
    e.filasHoja = biff8 ? 65536 : 16384;
    for (const auto& [inicio, nombre] : inicios) {
        BloqueHoja b{nombre};
        for (uint64_t q = inicio; registro(q, tipo) && tipo != 0x000A;) {
            if (tipo != 0x0200) continue;
            const auto* d = reinterpret_cast<const unsigned char*>(datos.data());
            if (datos.size() >= 14) b.filas = U32(d + 4), b.columnas = U16(d + 10);
            else if (datos.size() >= 10) b.filas = U16(d + 2), b.columnas = U16(d + 6);
            break;
        }
        e.hojas.push_back(std::move(b));
    }
    return true;
}

} // namespace

std::string LeeXls(const fs::path& ruta, Libro& libro, const LecturaLibro& lectura) {
    const std::string nombreLibro = TextoExactoDeRuta(ruta);
    const std::string error = "No se pudo leer el libro " + nombreLibro;
    // What freexl will hold, before it holds it: the declared blocks of all the
    // sheets at once (freexl takes them all, whichever sheet is read). A file
    // that does not read as a workbook here is left to freexl, which says what
    // is wrong with it.
    FlujoLibro flujo;
    EstructuraXls estructura;
    CadenasXls largas;
    fs::path copia;
    struct Borra {
        fs::path* p;
        ~Borra() {
            std::error_code ec;
            if (!p->empty()) fs::remove(*p, ec);
        }
    } borraCopia{&copia};
    if (flujo.Abre(ruta) && LeeEstructura(flujo, estructura)) {
        long long previas = 0;
        for (const BloqueHoja& b : estructura.hojas) {
            if (b.filas > estructura.filasHoja || b.columnas > 256)
                return RehusaHoja(b.nombre, nombreLibro,
                                  "declara (en su registro DIMENSIONS) " + std::to_string(b.filas) + " filas por " +
                                      std::to_string(b.columnas) + " columnas, y una hoja de un libro .xls tiene a lo "
                                      "sumo " + std::to_string(estructura.filasHoja) +
                                      " filas y 256 columnas: el archivo está dañado.");
            const RangoHoja r{static_cast<int>(b.filas), static_cast<int>(b.columnas)};
            if (std::string e = VerificaRango(b.nombre, nombreLibro, r, kCeldasXls, previas); !e.empty()) return e;
            previas += static_cast<long long>(b.filas * b.columnas);
        }
        // Strings freexl cannot read: it gets a copy with a mark in their place.
        if (!estructura.cadenas.empty() && LeeCadenasXls(estructura.cadenas, largas) && !largas.textos.empty()) {
            std::string todo;
            if (!flujo.Lee(0, static_cast<size_t>(flujo.Largo()), todo)) return error + ": no es un libro .xls válido";
            try {
                copia = ArchivoTemporalUnico(CarpetaTemporal(), "libro", ".xls");
            } catch (const std::exception& e) {
                return error + ": " + Utf8ACp1252(e.what());
            }
            if (std::string e = CopiaXlsLegible(todo, estructura.inicioCadenas, estructura.largoCadenas,
                                                estructura.posicionesHojas, estructura.cadenas, largas, copia);
                !e.empty())
                return error + ": " + e;
        }
    }
    const void* x = nullptr;
    int r = freexl_open((copia.empty() ? ruta : copia).c_str(), &x);
    // freexl says nothing wrong of a workbook it stopped reading, but gives no handle.
    if (r != FREEXL_OK || !x) {
        if (x) freexl_close(x);
        if (r == FREEXL_INSUFFICIENT_MEMORY) throw std::bad_alloc();
        return error + (r == FREEXL_BIFF_OBFUSCATED ? ": está protegido con contraseña" : ": no es un libro .xls válido");
    }
    Libro leido;
    unsigned int hojas = 0;
    freexl_get_info(x, FREEXL_BIFF_SHEET_COUNT, &hojas);
    unsigned int modoFechas = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(x, FREEXL_BIFF_DATEMODE, &modoFechas);
    // The shared strings, each kept once however many cells show it.
    auto tabla = std::make_shared<TextosCompartidos>();
    std::unordered_map<const char*, uint32_t> compartidas;
    size_t costo = 0, cargado = 0;
    for (unsigned short i = 0; i < hojas; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(x, i, &nombre) != FREEXL_OK || freexl_select_active_worksheet(x, i) != FREEXL_OK) {
            freexl_close(x);
            return error + ": hoja dañada";
        }
        Hoja& h = leido.AgregaHoja(nombre ? Utf8ACp1252(nombre) : "");
        h.fechas1904 = modoFechas == FREEXL_BIFF_DATEMODE_1904;
        h.UsaCompartidos(tabla);
        // Only the sheets asked for keep their cells (freexl has no active sheet: the first is).
        const size_t leida = lectura.hoja == LecturaLibro::kActiva ? 0 : lectura.hoja;
        if (leida != LecturaLibro::kTodas && leida != i) continue;
        unsigned int filas = 0;
        unsigned short columnas = 0;
        freexl_worksheet_dimensions(x, &filas, &columnas);
        std::string rehusada;
        auto texto = [&](int fila, int columna, std::string t) {
            if (t.size() <= kLargoCelda) return h.PonTexto(fila, columna, t);
            rehusada = RehusaHoja(h.Nombre(), nombreLibro,
                                  "tiene en la celda " + NombreCelda(fila, columna) + " un texto de más de " +
                                      std::to_string(kLargoCelda) + " caracteres, más de lo que una celda puede tener.");
        };
        for (unsigned int f = 0; f < filas && f < static_cast<unsigned>(kFilasHoja); ++f) {
            for (unsigned short c = 0; c < columnas && rehusada.empty(); ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(x, f, c, &v) != FREEXL_OK) continue;
                const int fila = static_cast<int>(f) + 1, columna = c + 1;
                switch (v.type) {
                case FREEXL_CELL_INT: h.PonNumero(fila, columna, v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: h.PonNumero(fila, columna, v.value.double_value); break;
                case FREEXL_CELL_SST_TEXT: {
                    if (!v.value.text_value) break;
                    auto [it, nueva] = compartidas.try_emplace(v.value.text_value, 0);
                    if (nueva) {
                        std::string_view t = v.value.text_value;
                        std::string propio;
                        if (!largas.marca.empty() && t.starts_with(largas.marca)) {
                            const size_t k = std::strtoul(v.value.text_value + largas.marca.size(), nullptr, 10);
                            if (k < largas.textos.size()) t = largas.textos[k];
                        }
                        propio = Utf8ACp1252Cercano(t, leido.cambiados);
                        if (propio.size() > kLargoCelda) {
                            texto(fila, columna, propio);
                            break;
                        }
                        it->second = tabla->Agrega(propio);
                    }
                    h.PonTextoCompartido(fila, columna, it->second);
                    break;
                }
                case FREEXL_CELL_TEXT:
                    if (v.value.text_value) texto(fila, columna, Utf8ACp1252Cercano(v.value.text_value, leido.cambiados));
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // freexl gives a date as ISO text: the cell is the date again, a day shown
                    // as the Spanish spreadsheet shows it.
                    if (v.value.text_value &&
                        !PonFechaIso(h, fila, columna, v.value.text_value, v.type == FREEXL_CELL_DATE ? "dd/mm/yyyy" : ""))
                        texto(fila, columna, Utf8ACp1252(v.value.text_value));
                    break;
                default: break;
                }
            }
            std::string e = rehusada;
            if (e.empty() && lectura.fila) e = lectura.fila(h, static_cast<int>(f) + 1);
            if (e.empty() && h.CostoTextos() + costo + tabla->Costo() > lectura.textosRetenidos)
                e = RehusaHoja(h.Nombre(), nombreLibro,
                               "guarda en sus celdas hasta la fila " + std::to_string(f + 1) +
                                   " textos que ocupan más de " + std::to_string(lectura.textosRetenidos >> 20) +
                                   " MB: es más de lo que el programa puede leer.");
            // The texts kept count in the budget of the whole use of the workbook.
            if (e.empty() && !lectura.presupuesto->Ajusta(cargado, h.CostoTextos() + costo + tabla->Costo(), h.Nombre()))
                e = RehusaHoja(h.Nombre(), nombreLibro,
                               "es demasiado grande para leerla (hasta la fila " + std::to_string(f + 1) +
                                   "): " + lectura.presupuesto->Motivo() + ".");
            if (!e.empty()) {
                freexl_close(x);
                return e;
            }
        }
        costo += h.CostoTextos();
    }
    freexl_close(x);
    if (leido.NumHojas() == 0) return error + ": no tiene hojas de cálculo";
    libro = std::move(leido);
    return "";
}

} // namespace orva
