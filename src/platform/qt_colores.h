// Windows colour numbers (red in the low byte) as Qt colours and back: the one
// conversion the windows use.
#pragma once

#include <QColor>

#include "platform/colores.h"

namespace orva {

inline QColor QColorDeWindows(long color) {
    const ColorRgb c = RgbDeColorWindows(color);
    return QColor(c.r, c.g, c.b);
}

inline long ColorWindowsDeQColor(const QColor& c) {
    return ColorWindowsDeRgb({static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                              static_cast<uint8_t>(c.blue())});
}

} // namespace orva
