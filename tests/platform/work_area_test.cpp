// The game's screen and work area from what a backend reads of the desktop:
// one row per desktop met, in device pixels in, forms pixels out.
#include "platform/core/work_area.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using forms::backend::Rect;
using forms::backend::Size;
using forms::core::DesktopReport;
using forms::core::GameScreen;
using forms::core::Monitor;
using forms::core::Reservation;
using Edge = forms::core::Reservation::Edge;

struct Row {
    const char* name;
    DesktopReport report;
    GameScreen expected;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class WorkAreaTest : public testing::TestWithParam<Row> {};

std::string Text(const Rect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

TEST_P(WorkAreaTest, ThePrimaryMonitorLessItsPanelsInWholeFormsPixels)
{
    const GameScreen got = forms::core::GameScreenOf(GetParam().report);
    const GameScreen& want = GetParam().expected;
    EXPECT_EQ(got.monitor, want.monitor) << Text(got.monitor);
    EXPECT_EQ(got.size, want.size) << got.size.width << "x" << got.size.height;
    EXPECT_EQ(got.work, want.work) << Text(got.work);
    // Whatever the desktop says, the work area lies on the screen.
    EXPECT_GE(got.work.x, 0);
    EXPECT_GE(got.work.y, 0);
    EXPECT_LE(got.work.Right(), got.size.width);
    EXPECT_LE(got.work.Bottom(), got.size.height);
}

const Monitor Left { { 0, 0, 1280, 800 } };
const Monitor Right { { 1280, 0, 1920, 1080 } };

Monitor Primary(Monitor m)
{
    m.primary = true;
    return m;
}

// A dock's bottom strut as EWMH counts it: from the screen's bottom edge up
// to the panel's top, over its columns.
Reservation Bottom(int screenHeight, int top, int x, int width)
{
    return { Edge::Bottom, { x, top, width, screenHeight - top } };
}

// report: screen, monitors, published, reserved, factor
// expected: monitor (device), size (forms), work (forms, from the monitor)
INSTANTIATE_TEST_SUITE_P(Desktops, WorkAreaTest, testing::Values(
    Row { "one_monitor_no_panel", { { 1280, 800 }, {}, {}, {}, 1 },
          { { 0, 0, 1280, 800 }, { 1280, 800 }, { 0, 0, 1280, 800 } } },
    Row { "managers_work_area", { { 1280, 800 }, { Primary(Left) }, Rect { 0, 0, 1280, 770 }, {}, 1 },
          { { 0, 0, 1280, 800 }, { 1280, 800 }, { 0, 0, 1280, 770 } } },
    // Window Maker publishes the whole screen while tint2 holds 30 rows.
    Row { "managers_work_area_misses_a_dock",
          { { 1280, 800 }, {}, Rect { 0, 0, 1280, 800 }, { Bottom(800, 770, 0, 1280) }, 1 },
          { { 0, 0, 1280, 800 }, { 1280, 800 }, { 0, 0, 1280, 770 } } },
    // i3, bspwm: no work area published, a bar's strut at the top.
    Row { "struts_without_manager",
          { { 1920, 1080 }, {}, {}, { { Edge::Top, { 0, 0, 1920, 24 } }, Bottom(1080, 1050, 0, 1920) }, 1 },
          { { 0, 0, 1920, 1080 }, { 1920, 1080 }, { 0, 24, 1920, 1026 } } },
    Row { "strut_on_another_monitor",
          { { 3200, 1080 }, { Left, Primary(Right) }, {}, { Bottom(1080, 770, 0, 1280) }, 1 },
          { { 1280, 0, 1920, 1080 }, { 1920, 1080 }, { 0, 0, 1920, 1080 } } },
    // The manager's one work area for both, cut to the primary, right of the origin.
    Row { "two_monitors_primary_second",
          { { 3200, 1080 }, { Left, Primary(Right) }, Rect { 0, 0, 3200, 1050 }, {}, 1 },
          { { 1280, 0, 1920, 1080 }, { 1920, 1080 }, { 0, 0, 1920, 1050 } } },
    Row { "no_primary_marked",
          { { 3200, 1880 }, { { { 1920, 1080, 1280, 800 } }, { { 0, 0, 1920, 1080 } } }, {}, {}, 1 },
          { { 1920, 1080, 1280, 800 }, { 1280, 800 }, { 0, 0, 1280, 800 } } },
    // A monitor a client set up outlasts a resolution that shrank under it.
    Row { "monitor_outlasting_a_smaller_resolution",
          { { 1600, 700 }, { Primary({ { 0, 0, 2304, 800 } }) }, {}, {}, 1 },
          { { 0, 0, 1600, 700 }, { 1600, 700 }, { 0, 0, 1600, 700 } } },
    // wine after a shrink: the old work area, reaching off the screen.
    Row { "work_area_reaching_outside_the_screen",
          { { 1600, 700 }, { Primary({ { 0, 0, 1600, 700 } }) }, Rect { 0, 0, 2304, 800 }, {}, 1 },
          { { 0, 0, 1600, 700 }, { 1600, 700 }, { 0, 0, 1600, 700 } } },
    // A published work area that misses the monitor says nothing about it.
    Row { "work_area_missing_the_monitor",
          { { 3200, 1080 }, { Primary(Left), Right }, Rect { 1280, 0, 1920, 1050 }, {}, 1 },
          { { 0, 0, 1280, 800 }, { 1280, 800 }, { 0, 0, 1280, 800 } } },
    // Panels that end inside a forms pixel: the work area ends on whole ones inside them.
    Row { "panel_inside_a_forms_pixel_at_factor_2",
          { { 1280, 800 }, {}, Rect { 0, 25, 1280, 750 }, {}, 2 },
          { { 0, 0, 1280, 800 }, { 640, 400 }, { 0, 13, 640, 374 } } },
    Row { "panel_inside_a_forms_pixel_at_factor_3",
          { { 1280, 800 }, {}, {}, { Bottom(800, 772, 0, 1280), { Edge::Left, { 0, 0, 31, 800 } } }, 3 },
          { { 0, 0, 1280, 800 }, { 426, 266 }, { 11, 0, 415, 257 } } },
    // The monitor's corner off the factor's grid: whole forms pixels from that corner.
    Row { "monitor_corner_between_forms_pixels_at_factor_2",
          { { 3201, 1080 }, { Left, Primary({ { 1281, 0, 1920, 1080 } }) }, Rect { 0, 0, 3201, 1051 }, {}, 2 },
          { { 1281, 0, 1920, 1080 }, { 960, 540 }, { 0, 0, 960, 525 } } },
    // The last device pixels that make no whole forms pixel are left out.
    Row { "screen_1366_at_factor_3", { { 1366, 768 }, {}, {}, {}, 3 },
          { { 0, 0, 1366, 768 }, { 455, 256 }, { 0, 0, 455, 256 } } },
    Row { "screen_1367_at_factor_3", { { 1367, 768 }, {}, {}, {}, 3 },
          { { 0, 0, 1367, 768 }, { 455, 256 }, { 0, 0, 455, 256 } } },
    // Panels that leave nothing: an empty work area at the corner, not a negative one.
    Row { "panels_covering_the_monitor",
          { { 1280, 800 }, {}, {}, { { Edge::Top, { 0, 0, 1280, 500 } }, Bottom(800, 400, 0, 1280) }, 1 },
          { { 0, 0, 1280, 800 }, { 1280, 800 }, { 0, 0, 0, 0 } } }),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
