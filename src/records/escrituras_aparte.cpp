/*
 * Keeps a series of writes in a hidden file and later replays them into the real one. Agrega packs
 * entries into a block in memory that goes out when it reaches 1 MiB, and Entrega writes the rest
 * and gives up the file. RevisaEscrituras and AplicaEscrituras read it back through the same walk,
 * Recorre. Offsets are absolute, so applying the whole list again leaves the same bytes.
 */
#include "records/escrituras_aparte.h"

#include <stdexcept>

#include "platform/fallas.h"
#include "platform/rutas.h"

namespace orva {

namespace {

constexpr size_t kCabeza = 12;
constexpr size_t kBloque = 1 << 20;

void PonEntero(std::string& b, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Goes from the last byte to the first because the lowest is stored first: the bytes 04 01 give 1
// * 256 + 4 = 260.
uint64_t LeeEnteroBytes(const char* b, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

void Comprueba(const std::string& e) {
    if (!e.empty()) throw std::runtime_error(e);
}

// Walks the entries of the list: `cada`(offset, length, position of the bytes).
// False, with `falla` saying where, when the list is not whole.
template <class Cada>
bool Recorre(ArchivoBinario& lista, std::string& falla, Cada&& cada) {
    const uint64_t tamano = lista.Tamano();
    char cabeza[kCabeza];
    for (uint64_t pos = 0; pos < tamano;) {
        if (tamano - pos < kCabeza || lista.Lee(pos, cabeza, kCabeza) != kCabeza) {
            falla = "está cortado en el byte " + std::to_string(pos);
            return false;
        }
        const uint64_t offset = LeeEnteroBytes(cabeza, 8), largo = LeeEnteroBytes(cabeza + 8, 4);
        if (largo > tamano - pos - kCabeza) {
            falla = "está cortado en el byte " + std::to_string(pos);
            return false;
        }
        if (!cada(offset, largo, pos + kCabeza)) return false;
        // An entry of 5 bytes at position 0 takes 12 + 5, so the next one starts at 17.
        pos += kCabeza + largo;
    }
    return true;
}

} // namespace

void EscriturasAparte::Agrega(uint64_t offset, std::string_view bytes) {
    if (!abierto_) {
        Comprueba(archivo_.Abre(destino_));
        abierto_ = true;
        bloque_.reserve(kBloque + kCabeza + bytes.size());
    }
    PonEntero(bloque_, offset, 8);
    PonEntero(bloque_, bytes.size(), 4);
    bloque_ += bytes;
    ++entradas_;
    if (bloque_.size() >= kBloque) {
        Comprueba(archivo_.Escribe(bloque_));
        bloque_.clear();
    }
}

fs::path EscriturasAparte::Entrega() {
    // Without an earlier Agrega there is no hidden file and the path is empty, so a caller asks
    // Vacio first.
    if (!abierto_) return {};
    if (!bloque_.empty()) Comprueba(archivo_.Escribe(bloque_));
    bloque_.clear();
    Comprueba(archivo_.Cierra());
    abierto_ = false;
    PasoOperacion("escrituras aparte");
    return archivo_.Entrega();
}

std::string RevisaEscrituras(const fs::path& aparte, uint64_t limite) {
    ArchivoBinario lista;
    if (std::string e = lista.AbreLectura(aparte); !e.empty()) return e;
    std::string falla;
    try {
        Recorre(lista, falla, [&](uint64_t offset, uint64_t largo, uint64_t) {
            // The offset is tested first so that the subtraction cannot wrap. With a limit of 100,
            // 10 bytes at offset 90 pass and 11 do not.
            if (offset <= limite && largo <= limite - offset) return true;
            falla = "escribe fuera del archivo (" + std::to_string(largo) + " bytes en el byte " +
                    std::to_string(offset) + ")";
            return false;
        });
    } catch (const std::exception& e) {
        return TextoExcepcion(e);
    }
    return falla;
}

void AplicaEscrituras(const fs::path& aparte, ArchivoBinario& destino) {
    ArchivoBinario lista;
    Comprueba(lista.AbreLectura(aparte));
    std::string falla, bytes;
    destino.AcumulaEscrituras(true);
    const bool entera = Recorre(lista, falla, [&](uint64_t offset, uint64_t largo, uint64_t pos) {
        bytes.resize(static_cast<size_t>(largo));
        // Ends the walk with `falla` empty, which the message below reports as a failed read.
        if (lista.Lee(pos, bytes.data(), bytes.size()) != bytes.size()) return false;
        destino.Escribe(offset, bytes.data(), bytes.size());
        return true;
    });
    destino.AcumulaEscrituras(false);
    // Entries before the faulty one have already been passed to `destino`, so this throw does not
    // mean an untouched file.
    if (!entera)
        throw std::runtime_error("Las escrituras de " + TextoExactoDeRuta(destino.Ruta()) + " " +
                                 (falla.empty() ? "no se pudieron leer" : falla));
    destino.Sincroniza();
}

} // namespace orva
