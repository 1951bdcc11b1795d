// Shared pieces of the library's tests: the car's colours, pixel sets of
// regions and shapes, and a fixture that proves nothing leaks.
#pragma once

#include "platform/forms.h"
#include "platform/winapi.h"
#include "tests/rgn/fixtures.h"
#include "tests/support/leak_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace rgntest {

// The suites run on a desktop of this colour, so windows and their holes show.
inline constexpr std::uint32_t DesktopColour = 0x336699;

using fixtures::CarColour;

using PixelSet = std::set<std::pair<int, int>>;

inline PixelSet Pixels(win32::HRGN r)
{
    PixelSet out;
    for (const win32::RECT& rc : win32::diag::RegionRects(r))
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                out.insert({ x, y });
    return out;
}

// The pixels of a shape's grid, moved by (dx, dy).
inline PixelSet ShapePixels(int id, int dx, int dy)
{
    PixelSet out;
    const std::string& grid = fixtures::ShapeGrids.at(id);
    int x = 0, y = 0;
    for (char c : grid) {
        if (c == '\n') {
            ++y;
            x = 0;
            continue;
        }
        if (c == '#')
            out.insert({ x + dx, y + dy });
        ++x;
    }
    return out;
}

using fixtures::BalloonFrame;
using fixtures::Rows;

inline std::vector<std::string> Mirror(std::vector<std::string> rows)
{
    for (auto& r : rows)
        std::reverse(r.begin(), r.end());
    return rows;
}

inline std::uint32_t BalloonColour(char c) { return c == 'B' ? 0x000000 : c == 'w' ? 0xFFFFFF : DesktopColour; }

using xtest::LeakCheckedTest;

} // namespace rgntest
