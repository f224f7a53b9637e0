// Writes into a file in place made whole: the bytes and where they go are first
// kept in a hidden file beside it (".<name>.~orvawin.XXXXXX", flushed), which
// the journal of a change names (records/cambio_proyecto.h); the change then
// writes them into the file, and an interruption is completed by writing them
// again.
//
// The hidden file holds one entry per write, in order: its offset (8 bytes) and
// its length (4 bytes), little-endian, then its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/archivos.h"

namespace orva {

class EscriturasAparte {
public:
    // For writes into `destino`; nothing is made until the first one.
    explicit EscriturasAparte(fs::path destino) : destino_(std::move(destino)) {}
    // Keeps `bytes` to be written at `offset`. Throws with the text of a failure
    // (which names `destino`, the file the user knows).
    void Agrega(uint64_t offset, std::string_view bytes);
    bool Vacio() const { return entradas_ == 0; }
    uint64_t Entradas() const { return entradas_; }
    // Flushes and closes the hidden file and hands it over (the caller then
    // removes it); throws on failure (then it is gone).
    fs::path Entrega();
    const fs::path& Destino() const { return destino_; }

private:
    fs::path destino_;
    ArchivoAparte archivo_;
    bool abierto_ = false;
    std::string bloque_;
    uint64_t entradas_ = 0;
};

// "" when the hidden file `aparte` is a whole list of writes, each inside the
// first `limite` bytes of the file they go to; else what is wrong with it.
std::string RevisaEscrituras(const fs::path& aparte, uint64_t limite);

// Writes the list into `destino`, in its order, and flushes it. Throws on failure.
void AplicaEscrituras(const fs::path& aparte, ArchivoBinario& destino);

} // namespace orva
