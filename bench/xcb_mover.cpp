// The floor under a tick: one thread, no toolkit, one shaped 17 x 11 window
// at 200 pixels on the bottom edge of the screen's work area less 30 pixels,
// moved one pixel to the right every 50 ms, the server's events read and
// dropped. What a rolling car costs beyond this is the toolkit's and ours.
//   xcb_mover        the car's window, override-redirect, as the game's is
//   xcb_mover away   another program's ordinary 200 x 100 window near the
//                    top-left corner, far from the game's, moved to and fro
//                    over 100 pixels at the same pace (a manager frames it)
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool away = argc > 1 && std::strcmp(argv[1], "away") == 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = { screen->white_pixel, away ? 0u : 1u,
                                     XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY };
    int x = away ? 100 : 200;
    const int y = away ? 100 : screen->height_in_pixels - 30 - 11;
    const std::uint16_t width = away ? 200 : 17, height = away ? 100 : 11;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    if (!away) {
        const xcb_rectangle_t shape { 1, 1, 14, 10 };
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 1, &shape);
    }
    xcb_map_window(c, window);
    xcb_flush(c);

    using Clock = std::chrono::steady_clock;
    auto due = Clock::now() + std::chrono::milliseconds(50);
    pollfd fd { xcb_get_file_descriptor(c), POLLIN, 0 };
    int step = 1;
    for (;;) {
        // Rounded up, so that it never spins through the last millisecond.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
        if (poll(&fd, 1, wait > 0 ? static_cast<int>(wait) : 0) < 0)
            return 1;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
            std::free(event);
        if (xcb_connection_has_error(c))
            return 0;
        if (Clock::now() >= due) {
            due += std::chrono::milliseconds(50);
            if (away && (x + step < 100 || x + step > 200))
                step = -step;
            x += step;
            // A managed window is placed by its manager: ask for both.
            const std::uint32_t at[] = { static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y) };
            xcb_configure_window(c, window, away ? XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y : XCB_CONFIG_WINDOW_X, at);
            xcb_flush(c);
        }
    }
}
