// Whether the car picture shows on the screen, pixel for pixel inside the
// car's shape, with its top-left corner at (left, top), at 96 DPI.
#pragma once

#include "tests/rgn/fixtures.h"
#include "tests/support/screen.h"

namespace xtest {

inline bool CarAt(int left, int top)
{
    constexpr int width = 15, height = 11;
    const Shot shot = Grab(left, top, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (fixtures::ShapeGrids.at(0)[static_cast<std::size_t>(y * 16 + x)] == '#' &&
                shot.At(left + x, top + y) != fixtures::CarColour(x, y))
                return false;
    return true;
}

} // namespace xtest
