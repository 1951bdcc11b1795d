// Shared pieces of the library's tests: the car's colours, pixel sets of
// regions and shapes, and a fixture that proves nothing leaks.
#pragma once

#include "platform/forms.h"
#include "platform/win32.h"
#include "tests/rgn/fixtures.h"
#include "tests/support/settle.h"

#include <gtest/gtest.h>

#include <set>

namespace rgntest {

// The suites run on a desktop of this colour, so windows and their holes show.
inline constexpr std::uint32_t DesktopColour = 0x336699;

inline std::uint32_t LetterColour(char letter)
{
    switch (letter) {
    case 'a': return 0xFFFFFF;
    case 'b': return 0xFF0000;
    case 'c': return 0x00FFFF;
    case 'd': return 0x800000;
    case 'e': return 0x808040;
    case 'f': return 0x808000;
    case 'g': return 0x000000;
    case 'h': return 0xC0C0C0;
    default: return 0xDEADBE;
    }
}

// Colour of the car picture at (x, y), as 0xRRGGBB.
inline std::uint32_t CarColour(int x, int y)
{
    return LetterColour(fixtures::CarPicture[static_cast<std::size_t>(y * 18 + x)]);
}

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

// Unloads every form after the test; regions and brushes must be back to
// what the windows own.
class LeakCheckedTest : public testing::Test {
protected:
    void TearDown() override
    {
        for (forms::Form* f : forms::Forms())
            forms::Unload(*f);
        xtest::Settle(1);
        EXPECT_EQ(win32::diag::LiveRegions(), regionsBefore) << "regions leaked";
        EXPECT_EQ(win32::diag::LiveBrushes(), brushesBefore) << "brushes leaked";
    }
    int regionsBefore { win32::diag::LiveRegions() };
    int brushesBefore { win32::diag::LiveBrushes() };
};

} // namespace rgntest
