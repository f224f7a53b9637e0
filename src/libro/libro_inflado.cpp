#include "libro/libro_inflado.h"

#include <isa-l/igzip_lib.h>
#include <zip.h>

#include <algorithm>
#include <memory>

namespace orva {

Inflado InflaEntrada(zip_file* comprimido, uint64_t tamano, uint32_t crc, size_t largo,
                     const std::function<bool(std::string_view)>& pieza) {
    // The compressed bytes come in reads of this much; the inflated ones in
    // pieces of `largo`, the state (tens of KB) on the heap.
    constexpr size_t kEntrada = size_t{64} << 10;
    auto estado = std::make_unique<inflate_state>();
    isal_inflate_init(estado.get());
    estado->crc_flag = ISAL_GZIP_NO_HDR;   // the sum of what comes out, as a zip entry keeps it
    std::unique_ptr<unsigned char[]> entrada(new unsigned char[kEntrada]);
    std::unique_ptr<char[]> salida(new char[largo]);
    uint64_t hechos = 0;
    bool finEntrada = false;
    while (estado->block_state != ISAL_BLOCK_FINISH) {
        // Each piece is filled as libzip fills it (the budget is charged piece by
        // piece, and says where it ran out); one byte more than the entry says
        // it holds is asked for, so that one that inflates past its size is
        // caught at once.
        const uint64_t resta = tamano - hechos;
        const size_t cabe = resta >= largo ? largo : static_cast<size_t>(resta) + 1;
        estado->next_out = reinterpret_cast<uint8_t*>(salida.get());
        estado->avail_out = static_cast<uint32_t>(cabe);
        while (estado->avail_out > 0 && estado->block_state != ISAL_BLOCK_FINISH) {
            if (estado->avail_in == 0 && !finEntrada) {
                const zip_int64_t n = zip_fread(comprimido, entrada.get(), kEntrada);
                if (n < 0) return Inflado::Danado;
                finEntrada = n == 0;
                estado->next_in = entrada.get();
                estado->avail_in = static_cast<uint32_t>(n);
            }
            const uint32_t antes = estado->avail_in, libre = estado->avail_out;
            const auto bloque = estado->block_state;
            const int r = isal_inflate(estado.get());
            if (r < 0 || r == ISAL_NEED_DICT) return Inflado::Danado;
            // Nothing more comes: the compressed bytes ran out before the stream ended.
            if (estado->avail_out == libre && estado->avail_in == antes && estado->block_state == bloque)
                return Inflado::Danado;
        }
        const size_t n = cabe - estado->avail_out;
        hechos += n;
        if (hechos > tamano) return Inflado::Excedido;
        if (n > 0 && !pieza(std::string_view(salida.get(), n))) return Inflado::Detenido;
    }
    return estado->crc == crc ? Inflado::Leido : Inflado::Danado;
}

} // namespace orva
