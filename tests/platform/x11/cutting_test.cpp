#include "platform/x11/cutting.h"

#include <gtest/gtest.h>

namespace {

using cutting::Cut;

struct ServerCase {
    const char* name;
    cutting::Server server;
    Cut cut;
    const char* refusalNames; // a word the refusal must hold; null: the game runs
    bool repaintShownOnMap { false }; // a compositor that may not repaint for a new window
};

class CuttingTest : public testing::TestWithParam<ServerCase> {};

TEST_P(CuttingTest, CutsTheWayTheServerCanShow)
{
    const cutting::CutDecision d = cutting::Decide(GetParam().server);
    if (!GetParam().refusalNames) {
        EXPECT_FALSE(d.refusal) << *d.refusal;
        EXPECT_EQ(d.cut, GetParam().cut);
        EXPECT_EQ(d.repaintShownOnMap, GetParam().repaintShownOnMap);
        return;
    }
    ASSERT_TRUE(d.refusal);
    EXPECT_EQ(d.refusal->rfind("ruvelka: ", 0), 0u) << *d.refusal;
    EXPECT_EQ(d.refusal->find('\n'), std::string::npos) << "one line";
    EXPECT_NE(d.refusal->find(GetParam().refusalNames), std::string::npos) << *d.refusal;
}

// outputs, compositor, 32-bit visual, SHAPE; through XWayland (a Wayland
// compositor, whose repaints X does not see) the windows shown repainted
// after each map, never on X11, where a compositing manager repaints for
// every window mapped.
INSTANTIATE_TEST_SUITE_P(Table, CuttingTest,
    testing::Values(
        // Every Wayland compositor blends a 32-bit window, whatever it does with shapes.
        ServerCase { "xwayland", { { "XWAYLAND0" }, true, true, true }, Cut::Alpha, nullptr, true },
        ServerCase { "xwayland_second_output", { { "XWAYLAND0", "XWAYLAND1" }, true, true, true }, Cut::Alpha, nullptr, true },
        // Its window manager not up yet: XWayland is composited all the same.
        ServerCase { "xwayland_before_its_manager", { { "XWAYLAND0" }, false, true, true }, Cut::Alpha, nullptr, true },
        ServerCase { "xwayland_without_argb", { { "XWAYLAND0" }, true, false, true }, Cut::Shape, "32-bit" },
        // An X11 compositing manager blends and keeps the bounding shape, and
        // may end while the game runs: both cuts, each holds without the other.
        ServerCase { "x11_compositing_manager", { { "HDMI-1", "eDP-1" }, true, true, true }, Cut::ShapeAndAlpha, nullptr },
        ServerCase { "x11_compositor_without_argb", { { "screen" }, true, false, true }, Cut::Shape, nullptr },
        ServerCase { "x11_compositor_without_shape", { { "screen" }, true, true, false }, Cut::Alpha, nullptr },
        ServerCase { "xwayland_without_shape", { { "XWAYLAND0" }, true, true, false }, Cut::Alpha, nullptr, true },
        ServerCase { "plain_x11", { { "screen" }, false, true, true }, Cut::Shape, nullptr },
        ServerCase { "plain_x11_no_outputs", { {}, false, false, true }, Cut::Shape, nullptr },
        ServerCase { "plain_x11_without_shape", { { "screen" }, false, true, false }, Cut::Shape, "SHAPE" },
        ServerCase { "x11_nothing_at_all", { { "screen" }, true, false, false }, Cut::Shape, "SHAPE" },
        // Only the prefix counts, as XWayland writes it.
        ServerCase { "output_merely_mentions_it", { { "MY-XWAYLAND0" }, false, true, true }, Cut::Shape, nullptr },
        ServerCase { "lowercase_output", { { "xwayland0" }, false, true, true }, Cut::Shape, nullptr }),
    [](const testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

} // namespace
