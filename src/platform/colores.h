// Colours as the settings and syntaxes give them: Windows colour numbers, red
// in the low byte, then green, then blue (255 is red, 16711680 blue).
#pragma once

#include <cstdint>

namespace orva {

struct ColorRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const ColorRgb&) const = default;
};

// Only the low three bytes count; anything above them is ignored.
ColorRgb RgbDeColorWindows(long color);
long ColorWindowsDeRgb(ColorRgb c);

} // namespace orva
