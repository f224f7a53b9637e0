/*
 * Deflates each part of a ZIP package into its own temporary file, then joins the parts into one
 * archive. A part takes its data through Escribe, is closed with Termina, may then get a head
 * through Antepone, and is handed to EscribeZip, which needs the final sizes and CRC for the
 * header it puts before the data. A failed write to a temporary file is not thrown at once: the
 * part remembers it, and EscribeZip throws it before using that part.
 */
#include "libro/zip_flujo.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/archivos.h"

namespace orva {

namespace {

// Size of the buffer that carries a part from its temporary file to the package: 256 KB.
constexpr size_t kBloque = 1 << 18;

// ZIP numbers go low byte first whatever the machine's own order: 0x1234 is stored as 34 12. The
// wider writers are built on this one.
void Pon16(std::string& r, uint32_t v) {
    r += static_cast<char>(v & 0xFF);
    r += static_cast<char>((v >> 8) & 0xFF);
}
void Pon32(std::string& r, uint32_t v) {
    Pon16(r, v & 0xFFFF);
    Pon16(r, v >> 16);
}
void Pon64(std::string& r, uint64_t v) {
    Pon32(r, static_cast<uint32_t>(v));
    Pon32(r, static_cast<uint32_t>(v >> 32));
}

void Graba(std::FILE* f, const std::string& bytes) {
    // Cleared first so that a short write that sets no cause is not blamed on an older error.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        LanzaEscrituraFallida(errno, "no se pudo escribir el archivo");
}

} // namespace

// Both exceptions derive from std::runtime_error, so a caller that catches that one gets either.
void LanzaEscrituraFallida(int causa, const char* que) {
    if (causa != 0) throw std::system_error(causa, CategoriaSistema());
    throw std::runtime_error(que);
}

EntradaComprimida::EntradaComprimida(std::string nombre, const fs::path& carpeta) : nombre_(std::move(nombre)) {
    const fs::path ruta = ArchivoTemporalUnico(carpeta, ".orva-xlsx", ".tmp");
    archivo_ = std::fopen(ruta.c_str(), "w+b");
    std::error_code ec;
    // The name goes while the file is open; on POSIX the data stays reachable through archivo_
    // until it is closed, so nothing is left behind even if the program dies.
    fs::remove(ruta, ec);
    if (!archivo_) throw std::system_error(errno, CategoriaSistema(), "No se pudo crear un archivo temporal");
    // The negative window size asks for raw deflate, without zlib's header and checksum, which is
    // what a ZIP entry holds. Level 1 favours speed over size.
    if (deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        // The destructor does not run for an object whose constructor throws, so the file has to
        // be closed here.
        std::fclose(archivo_);
        throw std::runtime_error("No se pudo comprimir el libro");
    }
}

EntradaComprimida::~EntradaComprimida() {
    deflateEnd(&z_);
    if (archivo_) std::fclose(archivo_);
}

void EntradaComprimida::Escribe(std::string_view datos) { Comprime(datos, Z_NO_FLUSH); }
void EntradaComprimida::Termina() { Comprime({}, Z_FINISH); }

// Feeds `datos` to the deflate stream and drains its output into the temporary file. The CRC and
// largo_ follow the plain bytes, comprimido_ the deflated ones; the package headers are made from
// these three.
void EntradaComprimida::Comprime(std::string_view datos, int modo) {
    // (A null buffer would restart the sum.)
    if (!datos.empty())
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(datos.data()), static_cast<uInt>(datos.size()));
    largo_ += datos.size();
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
    z_.avail_in = static_cast<uInt>(datos.size());
    unsigned char salida[1 << 16];
    int r;
    do {
        z_.next_out = salida;
        z_.avail_out = sizeof salida;
        r = deflate(&z_, modo);
        const size_t n = sizeof salida - z_.avail_out;
        // After the first failed write nothing more is written, and causa_ keeps the cause of that
        // first failure.
        if (n && !fallo_) {
            errno = 0;
            fallo_ = std::fwrite(salida, 1, n, archivo_) != n;
            if (fallo_) causa_ = errno;
        }
        comprimido_ += n;
    } while (z_.avail_out == 0 || (modo == Z_FINISH && r != Z_STREAM_END && r != Z_STREAM_ERROR));
}

void EntradaComprimida::Antepone(std::string_view texto) {
    // A stream of its own ended by a sync flush (no final block, byte aligned):
    // the body's stream follows it as the same deflate data.
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("No se pudo comprimir el libro");
    // The extra 16 bytes leave room for the marker of the sync flush beyond zlib's bound for the
    // data.
    std::string salida(deflateBound(&z, static_cast<uLong>(texto.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
    z.avail_in = static_cast<uInt>(texto.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    const int r = deflate(&z, Z_SYNC_FLUSH);
    salida.resize(salida.size() - z.avail_out);
    // Space left in the output is the sign that the flush was completed; with none left, part of
    // it could still be pending inside zlib.
    const bool entero = r == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    deflateEnd(&z);
    if (!entero) throw std::runtime_error("No se pudo comprimir el libro");
    const uLong crcTexto = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(texto.data()),
                                 static_cast<uInt>(texto.size()));
    // Gives the CRC of the text followed by the body without reading the body again. It needs the
    // length of the second piece alone, so largo_ may grow only after this line.
    crc_ = crc32_combine(crcTexto, crc_, static_cast<z_off_t>(largo_));
    largo_ += texto.size();
    comprimido_ += salida.size();
    // A later head goes before an earlier one: prepending B and then A gives A, B, body, the order
    // in which the CRC was combined.
    delante_ = std::move(salida) + delante_;
}

// Writes the head and then the temporary file, together the comprimido_ bytes that EscribeZip
// counts on for its offsets. False means a failed read or write.
bool EntradaComprimida::CopiaA(std::FILE* destino) {
    if (!delante_.empty() && std::fwrite(delante_.data(), 1, delante_.size(), destino) != delante_.size())
        return false;
    // C requires a flush or a seek between writing and reading the same stream; the rewind also
    // lets the copy start from the first byte.
    if (std::fflush(archivo_) != 0 || std::fseek(archivo_, 0, SEEK_SET) != 0) return false;
    std::vector<char> b(kBloque);
    size_t n;
    while ((n = std::fread(b.data(), 1, b.size(), archivo_)) > 0)
        if (std::fwrite(b.data(), 1, n, destino) != n) return false;
    // fread gives 0 both at the end and on an error, so the two are told apart here.
    return !std::ferror(archivo_);
}

// Writes, for each part, a local header and its data, while the central directory grows in memory
// to be written last. The parts are borrowed, not owned. Offsets count from 0 at the first byte
// written here, so `zip` should stand at the start of its file.
void EscribeZip(std::FILE* zip, const std::vector<EntradaComprimida*>& entradas, uint64_t limite32) {
    // The limit itself counts as too large, because 0xFFFFFFFF in a plain field is the mark that
    // sends readers to the ZIP64 record.
    const auto grande = [limite32](uint64_t v) { return v >= limite32; };
    const auto campo32 = [&](uint64_t v) { return grande(v) ? 0xFFFFFFFFu : static_cast<uint32_t>(v); };
    std::string central;
    uint64_t posicion = 0;
    for (EntradaComprimida* e : entradas) {
        if (e->Fallo()) LanzaEscrituraFallida(e->Causa(), "no se pudo escribir un archivo temporal");
        const uint64_t largo = e->Largo(), comprimido = e->Comprimido();
        const std::string& nombre = e->Nombre();
        // Fields of both headers from the version needed to the name's length.
        auto comunes = [&](std::string& r, bool zip64) {
            // Version 4.5 of the format is needed to read ZIP64 fields, 2.0 for deflate.
            Pon16(r, zip64 ? 45 : 20);
            Pon16(r, 0);        // flags
            Pon16(r, 8);        // deflated
            Pon16(r, 0);        // 00:00
            Pon16(r, 0x21);     // 1 January 1980
            Pon32(r, e->Crc());
            Pon32(r, campo32(comprimido));
            Pon32(r, campo32(largo));
            Pon16(r, static_cast<uint32_t>(nombre.size()));
        };

        // The local header gives both sizes in its ZIP64 field when either needs it.
        const bool local64 = grande(largo) || grande(comprimido);
        std::string cabeza;
        Pon32(cabeza, 0x04034b50);
        comunes(cabeza, local64);
        if (local64) {
            // The header ends here with two 4-byte sizes and the 2-byte name length, so the 8
            // bytes starting 10 from the end are the sizes. Both are marked, even if only one is
            // large.
            cabeza.replace(cabeza.size() - 10, 8, std::string(8, '\xFF'));
            // Length of the extra field: 2 bytes of tag, 2 of length and two 8-byte sizes, 20 in
            // all.
            Pon16(cabeza, 20);
            cabeza += nombre;
            Pon16(cabeza, 0x0001);
            Pon16(cabeza, 16);
            Pon64(cabeza, largo);
            Pon64(cabeza, comprimido);
        } else {
            Pon16(cabeza, 0);
            cabeza += nombre;
        }

        // The central header's ZIP64 field holds the three values, each marked in
        // its plain field: some readers take the field's values by position.
        const bool central64 = grande(largo) || grande(comprimido) || grande(posicion);
        std::string extra;
        if (central64) {
            Pon64(extra, largo);
            Pon64(extra, comprimido);
            Pon64(extra, posicion);
        }
        Pon32(central, 0x02014b50);
        Pon16(central, central64 ? 45 : 20);   // made by
        comunes(central, central64);
        if (central64) central.replace(central.size() - 10, 8, std::string(8, '\xFF'));
        // The three 8-byte values make 24, and with the tag and length the field takes 28 bytes.
        Pon16(central, central64 ? static_cast<uint32_t>(extra.size()) + 4 : 0);
        Pon16(central, 0);   // comment
        Pon16(central, 0);   // disk
        Pon16(central, 0);   // internal attributes
        Pon32(central, 0);   // external attributes
        Pon32(central, central64 ? 0xFFFFFFFFu : static_cast<uint32_t>(posicion));
        central += nombre;
        if (central64) {
            Pon16(central, 0x0001);
            Pon16(central, static_cast<uint32_t>(extra.size()));
            central += extra;
        }

        Graba(zip, cabeza);
        errno = 0;
        if (!e->CopiaA(zip)) LanzaEscrituraFallida(errno, "no se pudo escribir el archivo");
        // Moves to where the next local header will start; after the last part it is the start of
        // the central directory.
        posicion += cabeza.size() + comprimido;
    }

    const uint64_t n = entradas.size(), tamano = central.size();
    std::string fin;
    // The plain end record counts entries in 16 bits, where 0xFFFF is again the mark, so 65,535
    // entries already need the ZIP64 records.
    const bool fin64 = n >= 0xFFFF || grande(tamano) || grande(posicion);
    if (fin64) {
        // The ZIP64 end record comes right after the central directory; the locator below gives
        // this position to readers.
        const uint64_t registro64 = posicion + tamano;
        Pon32(fin, 0x06064b50);
        // Size of the rest of this record, without its signature and this field: 2 + 2 + 4 + 4 + 4
        // * 8 = 44.
        Pon64(fin, 44);
        Pon16(fin, 45);
        Pon16(fin, 45);
        Pon32(fin, 0);
        Pon32(fin, 0);
        Pon64(fin, n);
        Pon64(fin, n);
        Pon64(fin, tamano);
        Pon64(fin, posicion);
        Pon32(fin, 0x07064b50);
        Pon32(fin, 0);
        Pon64(fin, registro64);
        Pon32(fin, 1);
    }
    Pon32(fin, 0x06054b50);
    Pon16(fin, 0);
    Pon16(fin, 0);
    Pon16(fin, n >= 0xFFFF ? 0xFFFF : static_cast<uint32_t>(n));
    Pon16(fin, n >= 0xFFFF ? 0xFFFF : static_cast<uint32_t>(n));
    Pon32(fin, campo32(tamano));
    Pon32(fin, campo32(posicion));
    Pon16(fin, 0);
    Graba(zip, central + fin);
}

} // namespace orva
