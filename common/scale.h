// The scale a backend shows the forms layer at, for a screen density in dots
// per inch.
//
// Twips per pixel is always 15: the layout's sizes in twips fit whole pixels
// at 15 only, so at any other value the pieces of a picture (a balloon's caps
// and body) no longer meet. A forms pixel is a square block of `factor`
// device pixels across, the whole number nearest to dpi / 96 (halves up, at
// least 1): every piece has its 96 DPI size and place, enlarged by whole
// blocks, so pixel art stays crisp (120 -> 1, 144 -> 2, 240 -> 3).
#pragma once

#include <cmath>

namespace scale {

struct Choice {
    int factor;
    int twipsPerPixel;
    friend bool operator==(const Choice&, const Choice&) = default;
};

inline constexpr int TwipsPerPixel = 15;

inline Choice ChooseScale(double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi))
        dpi = 96;
    const double nearest = std::floor(dpi / 96.0 + 0.5);
    return Choice { nearest < 1 ? 1 : static_cast<int>(nearest), TwipsPerPixel };
}

} // namespace scale
