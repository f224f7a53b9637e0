/*
 * Unpacks a colour number by shifts and masks and packs it back: 16711680 (0xFF0000) gives r 0, g
 * 0, b 255.
 */
#include "platform/colores.h"

namespace orva {

ColorRgb RgbDeColorWindows(long color) {
    unsigned long c = static_cast<unsigned long>(color);
    return {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
            static_cast<uint8_t>((c >> 16) & 0xFF)};
}

long ColorWindowsDeRgb(ColorRgb c) {
    return static_cast<long>(c.r) | (static_cast<long>(c.g) << 8) | (static_cast<long>(c.b) << 16);
}

} // namespace orva
