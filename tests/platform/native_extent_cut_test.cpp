// How much of a shaped window the system holds (the native-extent cut),
// from the window's size and the box of what its shape shows; no display.
#include "platform/core/native_extent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using forms::backend::Rect;
using forms::backend::Size;

// One row of the table: a window's size, the box of what its shape shows as x, y, width and height
// inside that window, and the expected answer. The lane's box { 1226, 0, 54, 11 } ends at 1226 +
// 54 = 1280, the window's right edge.
struct ExtentCase {
    std::string name;
    Size size;
    Rect shown;
    // Empty where the window is to be held whole, which keeps "no cut" apart from a cut as large
    // as the window.
    std::optional<Rect> cut;
};

class NativeExtentCut : public testing::TestWithParam<ExtentCase> {};

TEST_P(NativeExtentCut, HoldsTheShownBoxOnlyWhereThatSavesMoreThanHalf)
{
    const ExtentCase& c = GetParam();
    EXPECT_EQ(forms::core::NativeExtent(c.size, c.shown), c.cut);
}

// Measured by area, 100 by 10 is 1000 pixels: a box of 50 by 10 = 500 is not under half and gives
// no cut, while 49 by 10 = 490 does. An empty box in a window with a size still gives one pixel.
// 60000 by 60000 is 3,600,000,000, beyond a signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Windows, NativeExtentCut,
    testing::Values(
        ExtentCase { "a_lane_of_two_cars", { 1280, 11 }, { 1226, 0, 54, 11 }, Rect { 1226, 0, 54, 11 } },
        ExtentCase { "the_car_its_shape_mostly_fills", { 17, 11 }, { 0, 0, 17, 11 }, std::nullopt },
        ExtentCase { "a_balloon_with_its_tail_inside", { 120, 30 }, { 2, 0, 110, 30 }, std::nullopt },
        ExtentCase { "exactly_half_is_kept_whole", { 100, 10 }, { 0, 0, 50, 10 }, std::nullopt },
        ExtentCase { "a_pixel_under_half_is_cut", { 100, 10 }, { 10, 0, 49, 10 }, Rect { 10, 0, 49, 10 } },
        ExtentCase { "nothing_shown_keeps_one_pixel", { 1280, 11 }, {}, Rect { 0, 0, 1, 1 } },
        ExtentCase { "a_window_of_no_size_is_left_alone", { 0, 0 }, {}, std::nullopt },
        // A screen-wide window's area overflows 32 bits at a large enough size.
        ExtentCase { "a_huge_window_does_not_overflow", { 60000, 60000 }, { 0, 0, 100, 100 }, Rect { 0, 0, 100, 100 } }),
    [](const testing::TestParamInfo<ExtentCase>& info) { return info.param.name; });

struct WhichCase {
    std::string name;
    bool topLevel, framed, childWindows;
    bool mayCut;
};

class NativeExtentWhich : public testing::TestWithParam<WhichCase> {};

TEST_P(NativeExtentWhich, OnlyABorderlessTopLevelWindowWithoutChildWindowsIsCut)
{
    const WhichCase& c = GetParam();
    EXPECT_EQ(forms::core::MayCutToShape(c.topLevel, c.framed, c.childWindows), c.mayCut);
}

// Each refused row differs from the first in one flag, so each flag is shown to rule out the cut
// by itself.
INSTANTIATE_TEST_SUITE_P(Windows, NativeExtentWhich,
                         testing::Values(WhichCase { "a_borderless_form", true, false, false, true },
                                         WhichCase { "a_picture_box", false, false, false, false },
                                         WhichCase { "a_dialog_with_its_frame", true, true, false, false },
                                         WhichCase { "a_form_with_a_button_or_picture_box", true, false, true, false }),
                         [](const testing::TestParamInfo<WhichCase>& info) { return info.param.name; });

} // namespace
