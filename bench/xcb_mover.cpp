// The floor under a tick: one thread, no toolkit, one shaped 17 x 11 window
// at 200 pixels on the bottom edge of the screen's work area less 30 pixels,
// moved one pixel to the right every 50 ms, the server's events read and
// dropped. What a rolling car costs beyond this is the toolkit's and ours.
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = { screen->white_pixel, 1, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY };
    int x = 200;
    const int y = screen->height_in_pixels - 30 - 11;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      17, 11, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    const xcb_rectangle_t shape { 1, 1, 14, 10 };
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 1, &shape);
    xcb_map_window(c, window);
    xcb_flush(c);

    using Clock = std::chrono::steady_clock;
    auto due = Clock::now() + std::chrono::milliseconds(50);
    pollfd fd { xcb_get_file_descriptor(c), POLLIN, 0 };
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
            const std::uint32_t at[] = { static_cast<std::uint32_t>(++x) };
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X, at);
            xcb_flush(c);
        }
    }
}
