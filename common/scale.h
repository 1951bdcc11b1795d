// The scale factor a backend gives the toolkit, and the twips per pixel that
// follow from it, for a screen density in dots per inch.
//
// A forms pixel is `factor` device pixels across, and twips per pixel is always
// whole, because the twips-to-pixels division rounds its divisor: only then do
// a shape and its picture meet. Where whole factors give a whole value of at
// most 15, the largest such factor is taken (120 -> 12 at 1, 192 -> 15 at 2).
// Where none does, the factor is the whole number nearest to dpi / 96 (halves
// up, at least 1) with 15 twips per pixel: every forms pixel stays a block of
// whole device pixels, so pixel art stays crisp (100 -> 1, 168 -> 2, 216 -> 2).
#pragma once

#include <cmath>

namespace scale {

struct Choice {
    int factor;
    int twipsPerPixel;
    friend bool operator==(const Choice&, const Choice&) = default;
};

inline Choice ChooseScale(double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi))
        dpi = 96;
    Choice best { 0, 0 };
    for (int factor = 1;; ++factor) {
        const double tpp = 1440.0 * factor / dpi;
        if (tpp > 15 + 1e-9)
            break;
        if (std::abs(tpp - std::round(tpp)) < 1e-9)
            best = Choice { factor, static_cast<int>(std::round(tpp)) };
    }
    if (best.factor != 0)
        return best;
    const double nearest = std::floor(dpi / 96.0 + 0.5);
    return Choice { nearest < 1 ? 1 : static_cast<int>(nearest), 15 };
}

} // namespace scale
