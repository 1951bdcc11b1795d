// The banding every region is checked against: each row below is a way a
// region's rectangles can break it, one fault each, and the ways they hold it.
#include "platform/core/region_bands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win32::RECT;

struct Banding {
    const char* name;
    std::vector<RECT> rects;
    const char* fault; // a piece of what is said; "" where it holds
};

void PrintTo(const Banding& b, std::ostream* os) { *os << b.name; }

class RegionBandingTest : public testing::TestWithParam<Banding> {};

TEST_P(RegionBandingTest, SaysWhatBreaksIt)
{
    const std::string said = forms::core::BandingFault(GetParam().rects);
    if (*GetParam().fault == '\0')
        EXPECT_EQ(said, "");
    else
        EXPECT_NE(said.find(GetParam().fault), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Table, RegionBandingTest, testing::Values(
    Banding { "empty_region", {}, "" },
    Banding { "one_rectangle", { { 0, 0, 5, 5 } }, "" },
    // The car's first rows: two bands of different spans, edge to edge.
    Banding { "bands_edge_to_edge", { { 3, 1, 10, 2 }, { 2, 2, 10, 3 } }, "" },
    Banding { "band_of_two_with_a_gap", { { 0, 0, 2, 1 }, { 3, 0, 5, 1 }, { 0, 1, 5, 2 } }, "" },
    Banding { "bands_apart_with_same_spans", { { 0, 0, 5, 1 }, { 0, 2, 5, 3 } }, "" },
    Banding { "empty_rectangle", { { 0, 0, 0, 5 } }, "empty" },
    Banding { "inverted_rectangle", { { 0, 5, 3, 1 } }, "empty" },
    Banding { "touching_in_a_band", { { 0, 0, 2, 1 }, { 2, 0, 5, 1 } }, "touches" },
    Banding { "overlapping_in_a_band", { { 0, 0, 3, 1 }, { 2, 0, 5, 1 } }, "touches" },
    Banding { "right_to_left_in_a_band", { { 3, 0, 5, 1 }, { 0, 0, 2, 1 } }, "touches" },
    Banding { "band_of_two_bottoms", { { 0, 0, 2, 1 }, { 3, 0, 5, 2 } }, "another bottom" },
    Banding { "bands_overlapping", { { 0, 0, 5, 2 }, { 0, 1, 3, 3 } }, "overlaps the band above" },
    Banding { "bands_bottom_to_top", { { 0, 4, 5, 5 }, { 0, 0, 5, 1 } }, "overlaps the band above" },
    Banding { "same_spans_edge_to_edge", { { 0, 0, 2, 1 }, { 3, 0, 5, 1 }, { 0, 1, 2, 2 }, { 3, 1, 5, 2 } },
              "spans of the band it sits on" }),
    [](const testing::TestParamInfo<Banding>& info) { return std::string(info.param.name); });

} // namespace
