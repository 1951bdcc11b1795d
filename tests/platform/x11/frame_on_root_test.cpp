// Where a manager's frame is, read only once the manager has shown it around
// the window: this test takes the manager's part, one step of a frame's
// making at a time, on a server with no manager of its own.
#include "platform/x11/manager_hints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace forms::backend {
void PrintTo(const Rect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.width << "x" << r.height; }
} // namespace forms::backend

namespace {

using forms::backend::Rect;
using forms::backend::x11::FrameOnRoot;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

struct Step {
    const char* name;
    bool framed;
    Rect frame;              // on the root
    std::int16_t left, top;  // the window's corner in it
    std::uint16_t border;    // the frame's own
    bool frameMapped;
    std::vector<std::uint32_t> extents; // none: not set
    std::optional<Rect> expected;
};

void PrintTo(const Step& step, std::ostream* os) { *os << step.name; }

// The window 263 x 75.
const std::vector<Step> Steps {
    { "not_framed", false, {}, 0, 0, 0, false, {}, std::nullopt },
    // fluxbox moves and sizes the frame and sets its extents before it maps it.
    { "frame_built_unmapped", true, { 500, 300, 265, 96 }, 1, 20, 0, false, { 1, 1, 20, 1 }, std::nullopt },
    // kwin maps its frame first, a pixel in the corner, and places it after.
    { "frame_a_pixel_in_the_corner", true, { 0, 0, 1, 1 }, 1, 20, 0, true, {}, std::nullopt },
    // A frame window may hold a shadow too: the extents say what is seen.
    { "frame_shown_and_told", true, { 480, 280, 305, 136 }, 21, 40, 0, true, { 1, 1, 20, 1 }, Rect { 500, 300, 265, 96 } },
    // twm tells no extents: its frame window, border and all.
    { "frame_shown_untold", true, { 500, 300, 265, 96 }, 1, 20, 1, true, {}, Rect { 500, 300, 267, 98 } },
};

class FrameOnRootTest : public testing::TestWithParam<Step> {};

TEST_P(FrameOnRootTest, IsReadOnceTheManagerShowsItAroundTheWindow)
{
    const Step& step = GetParam();
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    xcb_connection_t* c = connection.get();
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto make = [&](xcb_window_t parent, const Rect& r, std::uint16_t border) {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
                          static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(r.height), border,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        return w;
    };
    const xcb_window_t window = make(root, { 100, 100, 263, 75 }, 0);
    if (step.framed) {
        const xcb_window_t frame = make(root, step.frame, step.border);
        xcb_reparent_window(c, window, frame, step.left, step.top);
        if (step.frameMapped)
            xcb_map_window(c, frame);
    }
    xcb_map_window(c, window);
    if (!step.extents.empty()) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_FRAME_EXTENTS"), nullptr), &std::free);
        ASSERT_NE(atom, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32,
                            static_cast<std::uint32_t>(step.extents.size()), step.extents.data());
    }
    EXPECT_EQ(FrameOnRoot(c, window), step.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, FrameOnRootTest, testing::ValuesIn(Steps),
                         [](const testing::TestParamInfo<Step>& info) { return std::string(info.param.name); });

} // namespace
