// A dock's strut as the rectangles it reserves on a 1280 x 800 X screen.
#include "platform/x11/struts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using forms::backend::Rect;
using forms::core::Reservation;
using Edge = forms::core::Reservation::Edge;

// Each row of the table hands a strut list to StrutReservations with a 1280 x 800 screen, and the
// result must equal the row's reservations, order included. The list runs left, right, top,
// bottom, then a start and end for each edge in that order. So 40 at the left over rows 24 to 799
// gives a rectangle 40 wide and 799 - 24 + 1 = 776 high.
struct StrutCase {
    const char* name;
    std::vector<std::uint32_t> strut;
    std::vector<Reservation> reserved;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StrutCase's namespace for
// rows to print as their names.
void PrintTo(const StrutCase& c, std::ostream* os) { *os << c.name; }

class StrutTest : public testing::TestWithParam<StrutCase> {};

TEST_P(StrutTest, ReservesWhatTheDockHolds)
{
    EXPECT_EQ(forms::backend::x11::StrutReservations(GetParam().strut, { 1280, 800 }), GetParam().reserved);
}

INSTANTIATE_TEST_SUITE_P(Struts, StrutTest, testing::Values(
    // _NET_WM_STRUT: the whole edge.
    StrutCase { "short_form_spans_the_edge", { 0, 0, 0, 30 }, { { Edge::Bottom, Rect { 0, 770, 1280, 30 } } } },
    // Both ends along the edge included: columns 100 to 399.
    StrutCase { "partial_over_its_columns", { 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 100, 399 },
                { { Edge::Bottom, Rect { 100, 770, 300, 30 } } } },
    StrutCase { "partial_left_and_top", { 40, 0, 24, 0, 24, 799, 0, 0, 0, 1279, 0, 0 },
                { { Edge::Left, Rect { 0, 24, 40, 776 } }, { Edge::Top, Rect { 0, 0, 1280, 24 } } } },
    StrutCase { "right_edge", { 0, 50, 0, 0 }, { { Edge::Right, Rect { 1230, 0, 50, 800 } } } },
    StrutCase { "too_short_reserves_nothing", { 0, 0, 30 }, {} }),
    [](const testing::TestParamInfo<StrutCase>& info) { return std::string(info.param.name); });

} // namespace
