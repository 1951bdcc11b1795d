/*
 * Checks when Refusal turns an X server down, judging by its output names and the name its window
 * manager gives. It returns a message for the user when the game should not run and an empty
 * optional when it may, and the cases check both that choice and the form of the message.
 */
#include "platform/qt/xwayland.h"

#include <gtest/gtest.h>

namespace {

struct ServerCase {
    const char* name;
    xwayland::Server server;
    bool refused;
};

class RefusalTest : public testing::TestWithParam<ServerCase> {};

TEST_P(RefusalTest, RefusesOnlyACompositorThatDropsShapes)
{
    const std::optional<std::string> refusal = xwayland::Refusal(GetParam().server);
    ASSERT_EQ(refusal.has_value(), GetParam().refused);
    if (refusal) {
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(refusal->rfind("ruvelka: weston ", 0), 0u) << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos) << "one line";
        EXPECT_NE(refusal->find("X11 session"), std::string::npos) << *refusal;
    }
}

// A refusal needs both signs at once: an output whose name starts with XWAYLAND and the manager
// name "Weston WM". Each is also tried without the other, and an empty output list counts as no
// XWayland.
INSTANTIATE_TEST_SUITE_P(Table, RefusalTest,
    testing::Values(
        ServerCase { "weston", { { "XWAYLAND0" }, "Weston WM" }, true },
        ServerCase { "weston_second_output", { { "XWAYLAND0", "XWAYLAND1" }, "Weston WM" }, true },
        ServerCase { "mutter", { { "XWAYLAND0" }, "Mutter" }, false },
        ServerCase { "gnome_shell", { { "XWAYLAND0" }, "GNOME Shell" }, false },
        // Not told which compositor: it may well work, so the game runs.
        ServerCase { "xwayland_no_manager", { { "XWAYLAND0" }, "" }, false },
        ServerCase { "xwayland_unknown_manager", { { "XWAYLAND0" }, "Sway" }, false },
        // A real X server, whatever manager names itself: always runs.
        ServerCase { "x11_openbox", { { "HDMI-1", "eDP-1" }, "Openbox" }, false },
        ServerCase { "x11_same_name_as_weston", { { "screen" }, "Weston WM" }, false },
        ServerCase { "x11_no_outputs", { {}, "Weston WM" }, false },
        // Only the prefix counts, as XWayland writes it.
        ServerCase { "output_merely_mentions_it", { { "MY-XWAYLAND0" }, "Weston WM" }, false },
        ServerCase { "lowercase_output", { { "xwayland0" }, "Weston WM" }, false }),
    [](const testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

} // namespace
