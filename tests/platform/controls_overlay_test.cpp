// What the controls put over a window's drawing, and in which order, seen
// through a painter that writes down each call; no display.
#include "platform/core/controls_overlay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using forms::backend::Point;
using forms::backend::Rect;
using forms::backend::Size;

// Points and areas are in pixels. An empty area stands for a line that no upright rectangle can
// cover.
struct LineCase {
    std::string name;
    Point from, to;
    int width;
    std::optional<Rect> area;
};

class StraightLine : public testing::TestWithParam<LineCase> {};

// With both ends included, a line from column 2 to column 9 is 9 - 2 + 1 = 8 pixels long,
// whichever end comes first. Extra width goes to one side only: width 3 at row 5 covers rows 5, 6
// and 7.
TEST_P(StraightLine, CoversWholePixelsBothEndsIncluded)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(forms::core::StraightLineArea(c.from, c.to, c.width), c.area);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StraightLine,
    testing::Values(LineCase { "across", { 2, 5 }, { 9, 5 }, 1, Rect { 2, 5, 8, 1 } },
                    LineCase { "across_from_the_right", { 9, 5 }, { 2, 5 }, 1, Rect { 2, 5, 8, 1 } },
                    LineCase { "across_wide_grows_downwards", { 2, 5 }, { 9, 5 }, 3, Rect { 2, 5, 8, 3 } },
                    LineCase { "down", { 4, 1 }, { 4, 6 }, 1, Rect { 4, 1, 1, 6 } },
                    LineCase { "up_wide_grows_rightwards", { 4, 6 }, { 4, 1 }, 2, Rect { 4, 1, 2, 6 } },
                    LineCase { "one_point_is_one_pixel", { 3, 3 }, { 3, 3 }, 1, Rect { 3, 3, 1, 1 } },
                    LineCase { "slanted_has_a_pen_instead", { 0, 0 }, { 5, 3 }, 1, std::nullopt }),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// Every call as one line of text.
struct Recorder {
    // Kept in the order of the calls, so that comparing the whole list checks the order and that
    // nothing was painted twice or left out.
    std::vector<std::string> calls;

    static std::string At(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string Of(const Rect& r) { return At({ r.x, r.y }) + " " + std::to_string(r.width) + "x" + std::to_string(r.height); }

    // The recorder has no base class: PaintOver finds these methods by name, so their names and
    // parameters must stay as the overlay calls them. The picture is an int and the label a string
    // because the test's overlay is made with those two types.
    void DrawImage(Point at, int picture) { calls.push_back("image " + std::to_string(picture) + " at " + At(at)); }
    void FillRect(const Rect& area, forms::Colour colour) { calls.push_back("fill " + Of(area) + " " + std::to_string(colour)); }
    // Only slanted lines should arrive here; a straight one comes as a FillRect of its
    // StraightLineArea.
    void DrawLine(Point from, Point to, forms::Colour colour, int width)
    {
        calls.push_back("pen " + At(from) + "-" + At(to) + " " + std::to_string(colour) + " width " + std::to_string(width));
    }
    void DrawLabel(const Rect& where, const std::string& text) { calls.push_back("label " + text + " in " + Of(where)); }
    void DrawBorder(Size client, forms::Colour colour)
    {
        calls.push_back("border " + std::to_string(client.width) + "x" + std::to_string(client.height) + " " + std::to_string(colour));
    }
};

TEST(ControlsOverlay, ImagesThenLinesThenLabelsEachInTheOrderAddedAndTheBorderOverAll)
{
    forms::core::ControlsOverlay<int, std::string> overlay;
    // Added out of their kinds' order, as a form's design may list them.
    overlay.SetBorder(true);
    overlay.AddLabel({ 1, 2, 30, 10 }, "first");
    overlay.AddLine({ 0, 4 }, { 9, 4 }, 0x0000FF, 1);
    overlay.AddImage({ 5, 6 }, 7);
    // The one slanted line, so that both ways of drawing a line appear, and in the order the lines
    // were added.
    overlay.AddLine({ 0, 0 }, { 9, 9 }, 0x00FF00, 2);
    overlay.AddLabel({ 1, 20, 30, 10 }, "second");
    overlay.AddImage({ 0, 0 }, 8);

    Recorder painter;
    overlay.PaintOver(painter, Size { 40, 30 });
    // Colours are written in decimal: 0x0000FF is 255 and 0x00FF00 is 65280. The border's 8421504
    // is 0x808080, a grey the overlay chooses itself, since SetBorder takes no colour. The
    // straight line from column 0 to column 9 becomes a rectangle 10 wide and 1 high.
    EXPECT_EQ(painter.calls, (std::vector<std::string> {
                                 "image 7 at 5,6",
                                 "image 8 at 0,0",
                                 "fill 0,4 10x1 255",
                                 "pen 0,0-9,9 65280 width 2",
                                 "label first in 1,2 30x10",
                                 "label second in 1,20 30x10",
                                 "border 40x30 8421504",
                             }));
}

} // namespace
