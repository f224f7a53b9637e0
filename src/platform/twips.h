// Window sizes are kept in twips, as the settings and the layouts store them;
// every window converts with these.
#pragma once

namespace orva {

// Twips per pixel at 96 dots per inch.
constexpr double TwipsPorPixel = 15;

// A length in twips as whole pixels, rounded.
inline int Px(double twips) { return static_cast<int>(twips / TwipsPorPixel + 0.5); }

// The layout counts from the window's outer size; the window measures its client
// area (without menu bar and status bar) and adds the frame that the outer size has.
constexpr double MarcoHorizontal = 120;
constexpr double MarcoVertical = 600;

} // namespace orva
