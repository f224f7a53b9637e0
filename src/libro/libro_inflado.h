// A deflated entry of a package inflated as it is read, by a faster inflater
// than libzip's (ISA-L's: a large sheet spends a third of the time there):
// libzip finds the entry and hands over its compressed bytes; the sum and the
// size the package gives are checked here as libzip checks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

struct zip_file;

namespace orva {

enum class Inflado { Leido, Detenido, Excedido, Danado };

// Inflates the compressed bytes read from `comprimido` (opened with
// ZIP_FL_COMPRESSED) into pieces of at most `largo` bytes, handed to `pieza`
// (false stops: Detenido). Never more than `tamano` + 1 bytes are inflated: a
// stream that would give more is Excedido; one that does not end, that is not
// deflate data or whose sum is not `crc` is Danado (one that gives less and
// sums right is read, as libzip reads it).
Inflado InflaEntrada(zip_file* comprimido, uint64_t tamano, uint32_t crc, size_t largo,
                     const std::function<bool(std::string_view)>& pieza);

} // namespace orva
