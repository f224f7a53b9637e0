/*
 * Reads and writes the records of the data file and the fields of the header. A record is a 4-byte
 * weight, the columns and an extra zone, and record n starts at (n - 1) times the record length.
 * RegistroActual and CasoActual are the shared buffer and its case number, which most paths here
 * go through. Appending writes records first and the count last; a rewrite goes to a hidden file
 * and scattered changes go to a list of writes, both committed through ConfirmaCambioProyecto.
 * Counts in memory change only after the header or the change has taken them.
 */
#include "records/registros.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/archivos.h"
#include "platform/fallas.h"
#include "platform/numeros.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "records/cambio_proyecto.h"
#include "records/estructura.h"

namespace orva {

namespace {

[[noreturn]] void RegistroInvalido(int32_t n) {
    throw std::out_of_range("Número de registro incorrecto: " + TextoEntero(n));
}

// Records of 104 bytes put record 3 at 208. The casts come before the product so that large files
// do not overflow 32 bits. n must be 1 or more, which callers check, because 0 would wrap to a
// huge offset.
uint64_t Inicio(int32_t n, int32_t largo) {
    return static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(largo);
}

// Reads record n into RegistroActual, `largo` bytes; what the file lacks stays blank.
void LeeEnBuffer(Sesion& s, int32_t n, int32_t largo) {
    std::string& r = s.Proyecto.RegistroActual;
    r.resize(static_cast<size_t>(largo));
    size_t leidos = s.Proyecto.Datos.Lee(Inicio(n, largo), r.data(), r.size());
    if (leidos < r.size()) std::memset(r.data() + leidos, ' ', r.size() - leidos);
}

void EscribeBuffer(Sesion& s, int32_t n) {
    if (n < 1) RegistroInvalido(n);
    const int32_t largo = LongitudRegistro(s);
    const std::string& r = s.Proyecto.RegistroActual;
    // Always exactly one record: a buffer of another length would spill into
    // the next record or leave the tail of this one behind.
    if (r.size() == static_cast<size_t>(largo)) {
        s.Proyecto.Datos.Escribe(Inicio(n, largo), r.data(), r.size());
    } else {
        std::string ajustado = RellenaTexto(r, static_cast<size_t>(largo));
        s.Proyecto.Datos.Escribe(Inicio(n, largo), ajustado.data(), ajustado.size());
    }
}

void Bytes32(uint32_t v, char* b) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The little-endian word of four bytes: one load where the machine is little-endian.
uint32_t Entero32(const char* b) {
    // Copied rather than read through a cast pointer, since the bytes may lie at any alignment.
    uint32_t v;
    std::memcpy(&v, b, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
    return v;
}


} // namespace

// The counts are held as reals; this rounds them once and keeps the results. With 100 columns and
// no extra zone the record length is 104. The reals used are stored too, so that a comparison can
// show when the integers are out of date.
void ConvierteCuentas(const EstadoProyecto& p) {
    p.LongitudEntera = static_cast<int32_t>(std::lround(static_cast<double>(p.LongitudExtra) + p.NumColumnas + 4.0));
    p.ColumnasEnteras = static_cast<int32_t>(std::lround(p.NumColumnas));
    p.ColumnasConvertidas = p.NumColumnas;
    p.ExtraConvertida = p.LongitudExtra;
}

// Makes n the current case even past the count. Such a case gets a blank buffer without a read, so
// bytes the file may hold beyond its count are not seen through here.
void LeeRegistro(Sesion& s, int32_t n) {
    if (n < 1) RegistroInvalido(n);
    const int32_t largo = LongitudRegistro(s);
    s.Proyecto.CasoActual = n;
    if (n <= s.Proyecto.NumCasos) LeeEnBuffer(s, n, largo);
    else s.Proyecto.RegistroActual.assign(static_cast<size_t>(largo), ' ');
}

// Writes the buffer as record n whatever CasoActual says, and leaves CasoActual as it was.
void GrabaRegistro(Sesion& s, int32_t n) { EscribeBuffer(s, n); }

// Unlike LeeRegistro, this does not look at the count: a current case past it gets whatever the
// file holds there.
void LeeRegistroActual(Sesion& s) {
    const int32_t n = s.Proyecto.CasoActual;
    if (n < 1) RegistroInvalido(n);
    LeeEnBuffer(s, n, LongitudRegistro(s));
}

void GrabaRegistroActual(Sesion& s) { EscribeBuffer(s, s.Proyecto.CasoActual); }

// Rotation 1 is the plain order. Otherwise IndiceRotado gives the column's slot, 0 meaning that it
// does not rotate, and the row of the current rotation gives the column to read. If column 12 has
// slot 2 and rotation 3 holds 15 there, reading 12 reads 15.
int16_t ColumnaRotada(const Sesion& s, int16_t columna) {
    const auto& t = s.Tablas;
    if (t.RotacionActual == 1 || columna < 0 || static_cast<size_t>(columna) >= t.IndiceRotado.size())
        return columna;
    const int16_t k = t.IndiceRotado[static_cast<size_t>(columna)];
    if (k == 0) return columna;
    // A rotation or slot the table does not hold has no column, like a negative entry.
    const int r = t.RotacionActual;
    if (r < 0 || static_cast<size_t>(r) >= t.TablaRotaciones.size()) return -1;
    const auto& fila = t.TablaRotaciones[static_cast<size_t>(r)];
    if (k < 0 || static_cast<size_t>(k) >= fila.size()) return -1;
    return fila[static_cast<size_t>(k)];
}

std::string LeeCampo(Sesion& s, int16_t columna, int16_t largo) {
    if (largo <= 0) return "";
    const int16_t c = ColumnaRotada(s, columna);
    // A negative result that differs from the request means the rotation has no column here, so
    // the field reads as blanks. A negative column asked for directly goes on: -3 gives position
    // 1, the first byte of the weight.
    if (c < 0 && c != columna) return std::string(static_cast<size_t>(largo), ' ');
    const int posicion = c + 4;
    if (posicion < 1) return "";
    return Medio(RegistroEnCurso(s), static_cast<size_t>(posicion), static_cast<size_t>(largo));
}

std::string TextoColumna(Sesion& s, int16_t columna) {
    const int32_t columnas = NumColumnasEntero(s);
    int16_t c = columna;
    // Only a column in range is rotated, and the result is tested again below, so a rotation
    // without a column ends in the same message. The message shows the column asked for, not the
    // rotated one.
    if (c >= 1 && c <= columnas) c = ColumnaRotada(s, columna);
    if (c < 1 || c > columnas) {
        s.MensajeError = TextoEntero(columna) + " Columna fuera de rango";
        s.UI->Mensaje(s.MensajeError, Botones::Aceptar);
        return "";
    }
    const int16_t ancho = LongitudCampo(s, c);
    if (ancho <= 0) return "";
    return Medio(RegistroEnCurso(s), static_cast<size_t>(c) + 4, static_cast<size_t>(ancho));
}

float PesoDeRegistro(const char* registro) { return std::bit_cast<float>(Entero32(registro)); }

float LeePeso(Sesion& s, int32_t n) {
    if (n < 1) RegistroInvalido(n);
    // Starts as zeros so that a record the file does not reach has weight 0.
    char b[4] = {0, 0, 0, 0};
    // A walk over the cases has the record in place already.
    if (s.Proyecto.RegistroEnVentana && n == s.Proyecto.CasoActual) std::memcpy(b, s.Proyecto.RegistroEnVentana, 4);
    else s.Proyecto.Datos.Lee(Inicio(n, LongitudRegistro(s)), b, 4);
    return std::bit_cast<float>(Entero32(b));
}

// Changes only the four weight bytes in the file. RegistroActual is not updated, so if it holds
// this case, writing it back later puts its own weight in the file again.
void GrabaPeso(Sesion& s, int32_t n, float peso) {
    if (n < 1) RegistroInvalido(n);
    char b[4];
    Bytes32(std::bit_cast<uint32_t>(peso), b);
    s.Proyecto.Datos.Escribe(Inicio(n, LongitudRegistro(s)), b, 4);
}

fs::path EscribeRegistrosAparte(Sesion& s, int32_t casos,
                                const std::function<void(int32_t k, std::string& bloque)>& registro, uint64_t cola) {
    // `registro` is called for k = 1 to `casos` in order and must append its record to the block,
    // not replace it, because the block collects many records before it is written. `cola` is the
    // offset in the old file from which bytes are copied unchanged; with no cases, that copy is
    // all there is.
    auto& p = s.Proyecto;
    // Its failures name the data file, the one the user knows; the hidden file goes with them.
    ArchivoAparte nuevo;
    auto comprueba = [](const std::string& e) {
        if (!e.empty()) throw std::runtime_error(e);
    };
    comprueba(nuevo.Abre(p.Datos.Ruta()));
    std::string bloque;
    constexpr size_t kBloque = 1 << 20;
    bloque.reserve(kBloque + static_cast<size_t>(LongitudRegistro(s)) * 2);
    for (int32_t k = 1; k <= casos; ++k) {
        registro(k, bloque);
        // The last record forces out a block that has not filled up.
        if (bloque.size() >= kBloque || k == casos) {
            comprueba(nuevo.Escribe(bloque));
            bloque.clear();
            PasoOperacion("bloque de registros escrito");
        }
    }
    // What the file holds past the records it counts goes on after the new ones.
    const uint64_t tamano = p.Datos.Tamano();
    for (uint64_t desde = cola; desde < tamano;) {
        bloque.resize(static_cast<size_t>(std::min<uint64_t>(kBloque, tamano - desde)));
        const size_t leidos = p.Datos.Lee(desde, bloque.data(), bloque.size());
        // A read that gives nothing would otherwise repeat this loop forever.
        if (leidos == 0) break;
        comprueba(nuevo.Escribe(std::string_view(bloque).substr(0, leidos)));
        desde += leidos;
    }
    comprueba(nuevo.Cierra());
    return nuevo.Entrega();
}

// Also the offset where appended records go and where leftover bytes start: 250 cases of 104 bytes
// end at 26000. A negative count is taken as 0.
uint64_t FinDeLosCasos(const Sesion& s) {
    return static_cast<uint64_t>(std::max(std::lround(s.Proyecto.NumCasos), 0L)) *
           static_cast<uint64_t>(LongitudRegistro(s));
}

namespace {

// The cases appended as a rewrite of the data file beside itself, committed
// with the count as one change: what the file holds past the count stays after
// the new cases, byte for byte, as every rewrite keeps it.
void AgregaReescribiendo(Sesion& s, int32_t antes, int32_t n,
                         const std::function<void(int32_t k, std::string& registro)>& llena) {
    // NumCasos must keep its old value until the change is confirmed: LeeRegistro gives blanks
    // past it, and FinDeLosCasos uses it to find the leftover bytes to copy.
    EstadoProyecto& p = s.Proyecto;
    const size_t largo = static_cast<size_t>(LongitudRegistro(s));
    p.Datos.AcumulaEscrituras(false);
    CambioProyecto cambio;
    cambio.Descripcion = "agregado de casos";
    cambio.Renombres.emplace_back(EscribeRegistrosAparte(s, antes + n, [&](int32_t k, std::string& bloque) {
        if (k <= antes) {
            LeeRegistro(s, k);
        } else {
            p.RegistroActual.assign(largo, ' ');
            // `llena` counts new records from 0: with 250 cases before, k = 251 asks for number 0.
            llena(k - antes - 1, p.RegistroActual);
        }
        bloque += p.RegistroActual;
    }, FinDeLosCasos(s)), p.Datos.Ruta());
    cambio.Cabecera.emplace_back(PosNumCasos, BytesRealCabecera(static_cast<float>(antes + n)));
    ConfirmaCambioProyecto(s, cambio);
    p.NumCasos = static_cast<float>(antes + n);
    // The record in place belonged to the replaced file, and the buffer holds the last record
    // copied, so no case is left as current.
    p.RegistroEnVentana = nullptr;
    p.CasoActual = 0;
}

// The records written past the end of a data file that ends at its count, and
// flushed. The file takes its new length first, in one call: whatever stops
// the writes, it holds whole records past its count (records appended before a
// crash could count them), never a cut one. A failure cuts it back (when that
// fails too, the whole records stay) and throws.
void EscribeTrasLaCuenta(Sesion& s, int32_t antes, int32_t n,
                         const std::function<void(int32_t k, std::string& registro)>& llena) {
    EstadoProyecto& p = s.Proyecto;
    const uint64_t largo = static_cast<uint64_t>(LongitudRegistro(s));
    const uint64_t inicio = FinDeLosCasos(s);
    try {
        p.Datos.Trunca(inicio + static_cast<uint64_t>(n) * largo);
        p.Datos.AcumulaEscrituras(true);
        for (int32_t k = 0; k < n; ++k) {
            p.RegistroActual.assign(static_cast<size_t>(largo), ' ');
            llena(k, p.RegistroActual);
            // GrabaRegistroActual takes its position from CasoActual; it is set after `llena` so
            // that nothing done there can move the write. With 250 cases before, k = 0 goes to
            // record 251.
            p.CasoActual = antes + k + 1;
            GrabaRegistroActual(s);
        }
        p.Datos.AcumulaEscrituras(false);
        // The records are flushed before CuentaLosAgregados touches the header, so a count that
        // includes them does not reach the disk ahead of them.
        p.Datos.Sincroniza();
        PasoOperacion("registros agregados");
    } catch (const std::exception&) {
        // Two separate attempts, so that a failure to end the accumulated writes does not prevent
        // the cut. Both swallow their own errors, and the final throw passes on the first failure.
        try {
            p.Datos.AcumulaEscrituras(false);
        } catch (const std::exception&) {
        }
        try {
            p.Datos.Trunca(inicio);
        } catch (const std::exception&) {
        }
        throw;
    }
}

// The count that takes in the appended records, flushed. A failure writes the
// old count back and cuts the file back: the old project, and the failure is
// thrown. A count that could not be written leaves the old one. One that was
// written, when the old one cannot be written back and flushed, leaves the
// header holding either count, each over whole records: CambioPendiente says so.
void CuentaLosAgregados(Sesion& s, int32_t antes, int32_t n) {
    EstadoProyecto& p = s.Proyecto;
    // Tells a count that never got written from one written but perhaps not flushed; only the
    // second can leave the header in doubt.
    bool escrita = false;
    try {
        if (!FijaNumCasos(s, static_cast<double>(antes) + static_cast<double>(n))) {
            // FijaNumCasos reports a refusal through MensajeError; the text moves into the
            // exception so that it is not left behind there as well.
            std::string e = s.MensajeError;
            s.MensajeError.clear();
            throw std::runtime_error(e);
        }
        escrita = true;
        p.Cabecera.Sincroniza();
    } catch (const std::exception& e) {
        // Restored before anything else because FinDeLosCasos, used for the cut below, works from
        // it.
        p.NumCasos = static_cast<float>(antes);
        bool devuelta = false;
        try {
            GrabaRealCabecera(s, PosNumCasos, static_cast<float>(antes));
            p.Cabecera.Sincroniza();
            devuelta = true;
        } catch (const std::exception&) {
        }
        if (escrita && !devuelta) {
            const std::string falla = TextoExcepcion(e);
            // With the count in doubt, the files are closed and the count in memory is 0, so this
            // session does not go on with either number.
            p.Datos.Cierra();
            p.Cabecera.Cierra();
            p.NumCasos = 0;
            throw CambioPendiente(falla + "\nNo se pudo confirmar el número de casos en la cabecera, ni volver al de "
                                          "antes: el proyecto puede tener los " + TextoEntero(antes) +
                                  " casos que tenía o esos y los " + TextoEntero(n) + " agregados (" +
                                  TextoEntero(antes + n) +
                                  "). Abra el proyecto de nuevo y revise cuántos casos tiene antes de volver a agregarlos");
        }
        try {
            p.Datos.Trunca(FinDeLosCasos(s));
        } catch (const std::exception&) {
        }
        throw;
    }
}

} // namespace

void AgregaRegistros(Sesion& s, int32_t n, const std::function<void(int32_t k, std::string& registro)>& llena) {
    EstadoProyecto& p = s.Proyecto;
    const int32_t antes = static_cast<int32_t>(std::lround(p.NumCasos));
    // Nothing to append: nothing is written, the records past the count are not rewritten for it.
    if (n <= 0) return;
    // Checked before a byte is written, so a refusal leaves both files as they were.
    if (std::string r = RechazoNumCasos(static_cast<double>(antes) + n); !r.empty()) throw std::runtime_error(r);
    // Any bytes past the count rule out writing at the end of the cases, which would overwrite
    // them. With 250 cases of 104 bytes, a file of 26000 is extended and one of 26104 is
    // rewritten.
    if (p.Datos.Tamano() > FinDeLosCasos(s)) return AgregaReescribiendo(s, antes, n, llena);
    EscribeTrasLaCuenta(s, antes, n, llena);
    CuentaLosAgregados(s, antes, n);
}

RegistrosEnSitio::RegistrosEnSitio(Sesion& s) : s_(s), escrituras_(s.Proyecto.Datos.Ruta()) {}

// Only existing cases can be replaced. The data file does not change until Confirma, so reads give
// the old record meanwhile; if a case is given twice, the later one wins because the list is
// applied in order.
void RegistrosEnSitio::Graba(int32_t caso, std::string_view registro) {
    if (caso < 1 || caso > s_.Proyecto.NumCasos) RegistroInvalido(caso);
    const int32_t largo = LongitudRegistro(s_);
    if (registro.size() == static_cast<size_t>(largo)) escrituras_.Agrega(Inicio(caso, largo), registro);
    else escrituras_.Agrega(Inicio(caso, largo), RellenaTexto(registro, static_cast<size_t>(largo)));
}

void RegistrosEnSitio::Confirma(const std::string& descripcion) {
    // With nothing kept there is no hidden file to hand over, and no change is made.
    if (escrituras_.Vacio()) return;
    CambioProyecto cambio;
    cambio.Descripcion = descripcion;
    cambio.Escrituras.emplace_back(escrituras_.Entrega(), s_.Proyecto.Datos.Ruta());
    s_.Proyecto.Datos.AcumulaEscrituras(false);
    ConfirmaCambioProyecto(s_, cambio);
    s_.Proyecto.RegistroEnVentana = nullptr;
}

// Leftover bytes must be whole records, or a single piece shorter than one. For records of 104
// bytes, 208 and 50 are accepted, but 154, a whole record and a piece, is not.
bool ColaDeDatosValida(uint64_t sobra, uint64_t largo) { return largo > 0 && (sobra % largo == 0 || sobra < largo); }

namespace {

// The records past the header's count: how many whole ones, and the bytes of a last one cut off.
struct ColaDeRegistros {
    uint64_t enteros = 0, parcial = 0;
};

ColaDeRegistros MideCola(Sesion& s) {
    auto& p = s.Proyecto;
    const uint64_t largo = static_cast<uint64_t>(LongitudRegistro(s));
    const uint64_t cuenta = FinDeLosCasos(s);
    const uint64_t tamano = p.Datos.Tamano();
    // A file that ends at or before its count has no leftovers. Otherwise 26154 bytes against
    // 26000 counted, at 104 each, give one whole record and 50 bytes.
    if (tamano <= cuenta || largo == 0) return {};
    return {(tamano - cuenta) / largo, (tamano - cuenta) % largo};
}

} // namespace

std::string RechazoColaDeRegistros(Sesion& s, int32_t columnas) {
    auto& p = s.Proyecto;
    const ColaDeRegistros cola = MideCola(s);
    // Judges the leftovers as they would be after the rewrite: whole records take the new length
    // and the cut piece keeps its bytes. A lone piece of 50 bytes is accepted with records of 54
    // but refused with records of 44.
    const uint64_t largo = static_cast<uint64_t>(columnas) + static_cast<uint64_t>(std::lround(p.LongitudExtra)) + 4;
    if (ColaDeDatosValida(cola.enteros * largo + cola.parcial, largo)) return "";
    return "El archivo de datos " + TextoExactoDeRuta(p.Datos.Ruta()) + " tiene más registros de los que cuenta la cabecera (" +
           TextoEntero(std::lround(p.NumCasos)) + " casos) y el último está incompleto (" +
           TextoEntero(static_cast<long long>(cola.parcial)) + " bytes): con registros de " +
           TextoEntero(static_cast<long long>(largo)) + " bytes no se podría conservar";
}

fs::path ReescribeRegistrosAparte(Sesion& s, int32_t columnas, int32_t desplazamiento,
                                  const std::function<void(int32_t caso, std::string& registro)>& ajusta) {
    auto& p = s.Proyecto;
    if (!p.Datos.Abierto() || !p.Cabecera.Abierto())
        throw std::runtime_error("Los archivos del proyecto no están abiertos");
    if (std::string r = RechazoColaDeRegistros(s, columnas); !r.empty()) throw std::runtime_error(r);
    const int32_t viejas = NumColumnasEntero(s);
    const int32_t extra = static_cast<int32_t>(std::lround(p.LongitudExtra));
    const int32_t casos = static_cast<int32_t>(std::lround(p.NumCasos));
    const int32_t largoViejo = LongitudRegistro(s);
    // Whole records past the count are records of this layout too: they take the new one.
    const ColaDeRegistros cola = MideCola(s);
    // Added in 64 bits, because record numbers are 32-bit and the narrowing below has to fit.
    if (static_cast<uint64_t>(casos) + cola.enteros > static_cast<uint64_t>(INT32_MAX))
        throw std::length_error("El archivo de datos " + TextoExactoDeRuta(p.Datos.Ruta()) + " tiene demasiados registros");
    const int32_t registros = casos + static_cast<int32_t>(cola.enteros);
    // The old columns that land inside the new record.
    const int32_t movidas = std::clamp(std::min(viejas, columnas - desplazamiento), 0, viejas);
    // One buffer serves all the records. The three copies below cover the same bytes each time, so
    // the blanks between them stay blank and nothing passes from one record to the next.
    std::string registro(static_cast<size_t>(columnas + extra + 4), ' ');
    std::string sinContar(static_cast<size_t>(largoViejo), ' ');
    return EscribeRegistrosAparte(s, registros, [&](int32_t r, std::string& bloque) {
        const char* viejo;
        if (r <= casos) {
            LeeRegistro(s, r);
            viejo = p.RegistroActual.data();
        } else {
            // Read straight from the file, since LeeRegistro would give blanks for a record past
            // the count.
            p.Datos.Lee(Inicio(r, largoViejo), sinContar.data(), sinContar.size());
            viejo = sinContar.data();
        }
        // Weight, the old columns at their new place and the extra zone; the rest stays blank.
        std::memcpy(registro.data(), viejo, 4);
        std::memcpy(registro.data() + 4 + desplazamiento, viejo + 4, static_cast<size_t>(movidas));
        std::memcpy(registro.data() + 4 + columnas, viejo + 4 + viejas, static_cast<size_t>(extra));
        if (ajusta && r <= casos) {
            // `ajusta` works on a copy, because its edits would otherwise remain in the shared
            // buffer for later records. Records past the count are moved but not adjusted.
            std::string propio = registro;
            ajusta(r, propio);
            bloque += propio;
            return;
        }
        bloque += registro;
    }, static_cast<uint64_t>(registros) * static_cast<uint64_t>(largoViejo));
}

// Columns are added or dropped at the right end, as the displacement is 0. The new data file and
// the header fields go in one change, so the record length and the column count are not committed
// separately.
void CambiaLongitudRegistro(Sesion& s, int16_t columnas) {
    auto& p = s.Proyecto;
    if (columnas < 1 || columnas > MaximoColumnas)
        throw std::invalid_argument("El número de columnas debe estar entre 1 y " + TextoEntero(MaximoColumnas) +
                                    ": " + TextoEntero(columnas));
    CambioProyecto cambio;
    cambio.Descripcion = "cambio del número de columnas de " + TextoEntero(NumColumnasEntero(s)) + " a " +
                         TextoEntero(columnas);
    cambio.Renombres.emplace_back(ReescribeRegistrosAparte(s, columnas, 0), p.Datos.Ruta());
    cambio.Cabecera.emplace_back(PosNumColumnas, BytesRealCabecera(static_cast<float>(columnas)));
    // An identifier column that is dropped falls back to column 1, in the header within the same
    // change and in memory after it.
    const bool sinIdentificador = p.ColumnaIdentificador > columnas;
    if (sinIdentificador) cambio.Cabecera.emplace_back(PosColumnaIdentificador, BytesEnteroCabecera(1));
    ConfirmaCambioProyecto(s, cambio);
    p.NumColumnas = columnas;
    if (sinIdentificador) p.ColumnaIdentificador = 1;
}

std::string RechazoNumCasos(double casos) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
    // the second test refuses fractions such as 2.5.
    if (!(casos >= 0) || casos != std::floor(casos)) return "Número de casos incorrecto: " + TextoReal(static_cast<float>(casos));
    if (casos > MaximoCasos)
        return "No se pueden agregar casos: el proyecto tendría " + TextoEntero(static_cast<long long>(casos)) +
               " casos y no puede tener más de " + TextoEntero(MaximoCasos);
    return "";
}

// A refused count gives false with the reason in MensajeError, while a failed write comes out as
// an exception. The header goes first, so after either the count in memory is still the old one.
bool FijaNumCasos(Sesion& s, double casos) {
    if (std::string r = RechazoNumCasos(casos); !r.empty()) {
        s.MensajeError = r;
        return false;
    }
    GrabaRealCabecera(s, PosNumCasos, static_cast<float>(casos));
    s.Proyecto.NumCasos = static_cast<float>(casos);
    return true;
}

std::string BytesEnteroCabecera(int32_t v) {
    char b[4];
    Bytes32(static_cast<uint32_t>(v), b);
    return std::string(b, 4);
}

// Stores the bits of the real, not a rounded integer: 1.0 becomes 00 00 80 3F.
std::string BytesRealCabecera(float v) { return BytesEnteroCabecera(std::bit_cast<int32_t>(v)); }

void GrabaRealCabecera(Sesion& s, int32_t posicion, float valor) {
    GrabaEnteroCabecera(s, posicion, std::bit_cast<int32_t>(valor));
}

void GrabaEnteroCabecera(Sesion& s, int32_t posicion, int32_t valor) {
    char b[4];
    Bytes32(static_cast<uint32_t>(valor), b);
    GrabaTextoCabecera(s, posicion, std::string_view(b, 4));
}

// Positions count from 1. Exactly the given bytes are written, so a text shorter than its field
// leaves the end of the former one unless it is padded first.
void GrabaTextoCabecera(Sesion& s, int32_t posicion, std::string_view texto) {
    if (posicion < 1) throw std::out_of_range("Posición de cabecera incorrecta: " + TextoEntero(posicion));
    s.Proyecto.Cabecera.Escribe(static_cast<uint64_t>(posicion - 1), texto.data(), texto.size());
}

// Cuts as well as pads: "abc" gives "ab" at width 2 and "abc" with two blanks at width 5. The
// width counts bytes.
std::string RellenaTexto(std::string_view texto, size_t ancho) {
    std::string r(texto.substr(0, ancho));
    r.resize(ancho, ' ');
    return r;
}

std::string CampoVersion(std::string_view version) {
    return RellenaTexto("Versión " + std::string(version), AnchoVersion);
}

std::string CabeceraNueva(std::string_view versionPrograma) {
    std::string c(LargoCabeceraNueva, '\0');
    // Replaces as many bytes as it puts in, so the header keeps its length as long as each field
    // lies inside it.
    auto pon = [&c](int32_t posicion, std::string_view t) { c.replace(posicion - 1, t.size(), t); };
    pon(PosTitulo, RellenaTexto("Proyecto Nuevo", AnchoTitulo));
    pon(PosMarcaWin, "WIN");
    char b[4];
    auto real = [&](int32_t posicion, float v) {
        Bytes32(std::bit_cast<uint32_t>(v), b);
        pon(posicion, std::string_view(b, 4));
    };
    real(PosNumCasos, 0);
    real(PosNumColumnas, 100);
    real(PosLongitudExtra, 0);
    // The identifier column is stored as an integer, unlike the three reals before it.
    Bytes32(1, b);
    pon(PosColumnaIdentificador, std::string_view(b, 4));
    pon(PosVersion, CampoVersion(versionPrograma));
    return c;
}

// Gives "" on success and otherwise the text of the failure, whether opening returned it or a
// write threw it.
std::string GrabaCabeceraNueva(const fs::path& ruta, std::string_view versionPrograma) {
    try {
        ArchivoBinario f;
        if (std::string e = f.Abre(ruta); !e.empty()) return e;
        std::string c = CabeceraNueva(versionPrograma);
        f.Escribe(0, c.data(), c.size());
        return "";
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
}

} // namespace orva
