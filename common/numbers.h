// Twips, pixels and the rounding rules shared by every layer.
//
// A real becomes a 32-bit integer by rounding to the nearest, ties to even
// (2.5 -> 2, 7.5 -> 8). The "\" division rounds both operands that way and
// truncates the quotient toward zero (-20 \ 15 = -1). Every function takes the
// twips-per-pixel value it needs, so these stay pure; wrappers that read the
// screen sit on top of them.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

namespace numbers {

// Nearest, ties to even. Out-of-range values saturate instead of invoking
// undefined behaviour; real positions never get near the limits.
constexpr std::int32_t CInt(double v) noexcept
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (!(v == v))
        return 0;
    if (v <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (v >= hi)
        return std::numeric_limits<std::int32_t>::max();
    // Not std::nearbyint: that depends on the run-time rounding mode and is not constexpr.
    double floor = static_cast<double>(static_cast<std::int64_t>(v));
    if (floor > v)
        floor -= 1.0;
    const double frac = v - floor;
    auto whole = static_cast<std::int64_t>(floor);
    if (frac > 0.5 || (frac == 0.5 && (whole % 2 != 0)))
        ++whole;
    return static_cast<std::int32_t>(whole);
}

// a \ b: both operands rounded by CInt, quotient truncated toward zero.
// A divisor that rounds to 0 never comes from a real screen; it gives 0.
constexpr std::int32_t IntDiv(double a, double b) noexcept
{
    const std::int64_t n = CInt(a);
    const std::int64_t d = CInt(b);
    assert(d != 0 && "twips per pixel rounded to 0");
    if (d == 0)
        return 0;
    return static_cast<std::int32_t>(n / d);
}

// v twips as whole pixels: v \ twipsPerPixel.
constexpr std::int32_t TwipToPixel(double v, float twipsPerPixel) noexcept
{
    return IntDiv(v, twipsPerPixel);
}

// v pixels as twips: the product is taken in single precision, then rounded.
constexpr std::int32_t PixelToTwip(double v, float twipsPerPixel) noexcept
{
    return CInt(static_cast<float>(v) * twipsPerPixel);
}

// A twips value snapped to a whole pixel.
constexpr std::int32_t SnapToPixel(double v, float twipsPerPixel) noexcept
{
    return PixelToTwip(TwipToPixel(v, twipsPerPixel), twipsPerPixel);
}

// Height of the work area in twips from the two metrics in pixels; the sum is
// scaled in double precision.
constexpr std::int32_t WorkAreaTwips(std::int32_t fullScreenPx, std::int32_t captionPx,
                                     float twipsPerPixelY) noexcept
{
    const std::int32_t sum = fullScreenPx + captionPx;
    return CInt(static_cast<double>(sum) * static_cast<double>(twipsPerPixelY));
}

} // namespace numbers
