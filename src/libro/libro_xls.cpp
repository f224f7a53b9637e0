// .xls workbooks (the 97-2003 format) read with freexl, in the child process
// of a reading (libro_xls_lector.cpp), which writes what it reads to its
// parent: the sheets' names, then the rows of the sheets asked for. freexl
// gives no number formats, so numbers show in General and dates in a format of
// their own.
#include "libro/libro_xls.h"

#include "libro/hoja_celdas.h"
#include "libro/libro_filas_binarias.h"
#include "libro/libro_formato.h"
#include "platform/proceso_aparte.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "platform/texto_cercano.h"

#include "libro/libro_xls_cadenas.h"
#include "platform/archivos.h"

#include <freexl.h>

#include <cstdlib>
#include <deque>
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

// What the child writes to its parent (libro_filas_binarias.h), a block at a time.
class SalidaXls {
public:
    explicit SalidaXls(int fd) : fd_(fd) {}
    void Nombre(std::string_view n) { filas::PonTexto(b_, 'N', n); }
    void Hoja(uint32_t i) { filas::PonHoja(b_, i); }
    void Fila(const FilaLeida& f) {
        filas::PonFila(b_, f);
        Vacia(false);
    }
    void Compartido(uint32_t id, std::string_view t) { filas::PonCompartido(b_, id, t); }
    void Cambiada(char32_t codigo) { filas::PonCambiada(b_, codigo); }
    void Fechas1904() { filas::PonFechas1904(b_); }
    void Error(std::string_view t) {
        filas::PonTexto(b_, 'E', t);
        Vacia(true);
    }
    void Fin() {
        filas::PonFin(b_);
        Vacia(true);
    }

private:
    void Vacia(bool todo) {
        if (!todo && b_.size() < (size_t{1} << 16)) return;
        EscribeEnDescriptor(fd_, b_);
        b_.clear();
    }

    int fd_;
    std::string b_;
};

// The numbers the child gives the texts of freexl's shared table, the first
// time a cell shows each (freexl gives a cell its text's address, not its
// place): an open-addressed table of addresses, 16 bytes a text, where a
// workbook of a million distinct texts would take fifty megabytes more in a map.
class NumerosDeTextos {
public:
    // The text's number, and whether it is new.
    std::pair<uint32_t, bool> Numero(const char* texto) {
        if ((cantidad_ + 1) * 2 > ranuras_.size()) Agranda();
        size_t i = Ranura(texto);
        for (; ranuras_[i].first; i = (i + 1) & (ranuras_.size() - 1))
            if (ranuras_[i].first == texto) return {ranuras_[i].second, false};
        ranuras_[i] = {texto, static_cast<uint32_t>(cantidad_)};
        return {static_cast<uint32_t>(cantidad_++), true};
    }

private:
    size_t Ranura(const char* p) const {
        return (reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull >> 20) & (ranuras_.size() - 1);
    }
    void Agranda() {
        std::vector<std::pair<const char*, uint32_t>> viejas(std::max<size_t>(ranuras_.size() * 2, 1024));
        viejas.swap(ranuras_);
        for (const auto& r : viejas) {
            if (!r.first) continue;
            size_t i = Ranura(r.first);
            while (ranuras_[i].first) i = (i + 1) & (ranuras_.size() - 1);
            ranuras_[i] = r;
        }
    }

    std::vector<std::pair<const char*, uint32_t>> ranuras_;
    size_t cantidad_ = 0;
};

// The checks the program makes before freexl reads the file (what freexl will
// hold, the strings it cannot read): "" or the refusal. `copia` receives the
// copy freexl must read instead, when one is needed.
std::string PreparaXls(const fs::path& ruta, const std::string& nombreLibro, const std::string& error,
                       CadenasXls& largas, fs::path& copia) {
    // What freexl will hold, before it holds it: the declared blocks of all the
    // sheets at once (freexl takes them all, whichever sheet is read). A file
    // that does not read as a workbook here is left to freexl, which says what
    // is wrong with it.
    FlujoLibro flujo;
    EstructuraXls estructura;
    if (!flujo.Abre(ruta) || !LeeEstructura(flujo, estructura)) return "";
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
    if (estructura.cadenas.empty() || !LeeCadenasXls(estructura.cadenas, largas) || largas.textos.empty()) return "";
    std::string todo;
    if (!flujo.Lee(0, static_cast<size_t>(flujo.Largo()), todo)) return error + ": no es un libro .xls válido";
    try {
        copia = ArchivoTemporalUnico(CarpetaTemporal(), "libro", ".xls");
    } catch (const std::exception& e) {
        return error + ": " + TextoExcepcion(e);
    }
    if (std::string e = CopiaXlsLegible(todo, estructura.inicioCadenas, estructura.largoCadenas,
                                        estructura.posicionesHojas, estructura.cadenas, largas, copia);
        !e.empty())
        return error + ": " + e;
    return "";
}

// The rows of the sheet freexl holds selected, as the child writes them.
// "" or the refusal of a text longer than a cell holds.
std::string EmiteHoja(const void* x, SalidaXls& salida, const std::string& hoja, const std::string& nombreLibro,
                      const CadenasXls& largas, NumerosDeTextos& compartidas, bool fechas1904,
                      LetrasCambiadas& cambiados) {
    unsigned int filas = 0;
    unsigned short columnas = 0;
    freexl_worksheet_dimensions(x, &filas, &columnas);
    FilaLeida fila;
    std::deque<std::string> textos;  // the row's own texts
    std::string t;
    auto desmedido = [&](int f, int columna) {
        return RehusaHoja(hoja, nombreLibro,
                          "tiene en la celda " + NombreCelda(f, columna) + " un texto de más de " +
                              std::to_string(kLargoCelda) + " caracteres, más de lo que una celda puede tener.");
    };
    for (unsigned int f = 0; f < filas && f < static_cast<unsigned>(kFilasHoja); ++f) {
        fila.numero = static_cast<int>(f) + 1;
        fila.celdas.clear();
        textos.clear();
        for (unsigned short c = 0; c < columnas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(x, f, c, &v) != FREEXL_OK) continue;
            CeldaLeida celda;
            celda.columna = c + 1;
            auto propio = [&](std::string texto) {
                textos.push_back(std::move(texto));
                celda.tipo = TipoValor::Texto;
                celda.texto = textos.back();
                return textos.back().size() <= kLargoCelda;
            };
            switch (v.type) {
            case FREEXL_CELL_INT:
            case FREEXL_CELL_DOUBLE:
                celda.tipo = TipoValor::Numero;
                celda.numero = v.type == FREEXL_CELL_INT ? v.value.int_value : v.value.double_value;
                break;
            case FREEXL_CELL_SST_TEXT: {
                if (!v.value.text_value) break;
                const auto [numero, nueva] = compartidas.Numero(v.value.text_value);
                if (nueva) {
                    std::string_view texto = v.value.text_value;
                    if (!largas.marca.empty() && texto.starts_with(largas.marca)) {
                        const size_t k = std::strtoul(v.value.text_value + largas.marca.size(), nullptr, 10);
                        if (k < largas.textos.size()) texto = largas.textos[k];
                    }
                    t = Utf8ACp1252Cercano(texto, cambiados);
                    if (t.size() > kLargoCelda) return desmedido(fila.numero, celda.columna);
                    salida.Compartido(numero, t);
                }
                celda.tipo = TipoValor::Texto;
                celda.compartido = numero;
                break;
            }
            case FREEXL_CELL_TEXT:
                if (v.value.text_value && !propio(Utf8ACp1252Cercano(v.value.text_value, cambiados)))
                    return desmedido(fila.numero, celda.columna);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // freexl gives a date as ISO text: the cell is the date again, a day shown
                // as the Spanish spreadsheet shows it.
                if (!v.value.text_value) break;
                // (freexl gives the day itself, whatever the workbook's count:
                // the number is put back in that count.)
                if (const auto fecha = FechaIsoEnCuenta(v.value.text_value, fechas1904)) {
                    celda.tipo = TipoValor::Numero;
                    celda.numero = fecha->serie;
                    celda.fechas1904 = fechas1904;
                    textos.push_back(v.type == FREEXL_CELL_DATE ? "dd/mm/yyyy" : fecha->formato);
                    celda.formato = textos.back();
                } else if (!propio(Utf8ACp1252(v.value.text_value))) {
                    return desmedido(fila.numero, celda.columna);
                }
                break;
            default: break;
            }
            if (celda.tipo != TipoValor::Vacio) fila.celdas.push_back(celda);
        }
        if (!fila.celdas.empty()) salida.Fila(fila);
    }
    return "";
}

} // namespace

void EmiteErrorXls(int fd, const std::string& mensaje) { SalidaXls(fd).Error(mensaje); }

void EmiteXls(const fs::path& ruta, size_t pedida, int fd) {
    SalidaXls salida(fd);
    const std::string nombreLibro = TextoExactoDeRuta(ruta);
    const std::string error = "No se pudo leer el libro " + nombreLibro;
    CadenasXls largas;
    fs::path copia;
    struct Borra {
        fs::path* p;
        ~Borra() {
            std::error_code ec;
            if (!p->empty()) fs::remove(*p, ec);
        }
    } borraCopia{&copia};
    if (std::string e = PreparaXls(ruta, nombreLibro, error, largas, copia); !e.empty()) return salida.Error(e);
    const void* x = nullptr;
    int r = freexl_open((copia.empty() ? ruta : copia).c_str(), &x);
    // freexl says nothing wrong of a workbook it stopped reading, but gives no handle.
    if (r != FREEXL_OK || !x) {
        if (x) freexl_close(x);
        if (r == FREEXL_INSUFFICIENT_MEMORY) return salida.Error(SinMemoriaLibro(nombreLibro));
        return salida.Error(error + (r == FREEXL_BIFF_OBFUSCATED ? ": está protegido con contraseña" : ": no es un libro .xls válido"));
    }
    unsigned int hojas = 0;
    freexl_get_info(x, FREEXL_BIFF_SHEET_COUNT, &hojas);
    unsigned int modoFechas = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(x, FREEXL_BIFF_DATEMODE, &modoFechas);
    const bool fechas1904 = modoFechas == FREEXL_BIFF_DATEMODE_1904;
    if (fechas1904) salida.Fechas1904();
    std::vector<std::string> nombres;
    for (unsigned short i = 0; i < hojas; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(x, i, &nombre) != FREEXL_OK) {
            freexl_close(x);
            return salida.Error(error + ": hoja dañada");
        }
        nombres.push_back(nombre ? Utf8ACp1252(nombre) : "");
        salida.Nombre(nombres.back());
    }
    if (hojas == 0) {
        freexl_close(x);
        return salida.Error(error + ": no tiene hojas de cálculo");
    }
    // The shared strings are written once each, when a cell first shows them.
    NumerosDeTextos compartidas;
    LetrasCambiadas cambiados;
    for (unsigned short i = 0; i < hojas && pedida != LecturaLibro::kNinguna; ++i) {
        // (freexl has no active sheet: the first is.)
        const size_t leida = pedida == LecturaLibro::kActiva ? 0 : pedida;
        if (leida != LecturaLibro::kTodas && leida != i) continue;
        if (freexl_select_active_worksheet(x, i) != FREEXL_OK) {
            freexl_close(x);
            return salida.Error(error + ": hoja dañada");
        }
        salida.Hoja(i);
        if (std::string e = EmiteHoja(x, salida, nombres[i], nombreLibro, largas, compartidas, fechas1904, cambiados); !e.empty()) {
            freexl_close(x);
            return salida.Error(e);
        }
    }
    freexl_close(x);
    for (char32_t c : cambiados.Codigos()) salida.Cambiada(c);
    salida.Fin();
}

} // namespace orva
