// Another program that raises its own window whenever any window on the root
// is mapped or moved, as a badly behaved "always on top" tool does: the
// partner of a raise war. self_raiser managed|override|guard|once X Y W H
// [RRGGBB]; a rectangle titled "self raiser", grey unless a colour is given,
// until SIGTERM. A guard is the opposite: an unmanaged window that lies at
// the bottom of the stack and never rises, as a compositor's guard window
// over the whole screen does. Once: an unmanaged window mapped on top that
// never rises again, as a locker's window may.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7)
        return 2;
    const bool guard = std::strcmp(argv[1], "guard") == 0;
    const bool once = std::strcmp(argv[1], "once") == 0;
    const bool overrideRedirect = guard || once || std::strcmp(argv[1], "override") == 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t colour = argc == 7 ? static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 16)) : 0x808080;
    const std::uint32_t values[] = { colour, overrideRedirect ? 1U : 0U };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<std::int16_t>(std::atoi(argv[2])),
                      static_cast<std::int16_t>(std::atoi(argv[3])), static_cast<std::uint16_t>(std::atoi(argv[4])),
                      static_cast<std::uint16_t>(std::atoi(argv[5])), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    const std::string title = "self raiser";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    const std::uint32_t mask = guard || once ? 0 : XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_map_window(c, w);
    if (guard) {
        const std::uint32_t below[] = { XCB_STACK_MODE_BELOW };
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, below);
    }
    xcb_flush(c);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CONFIGURE_NOTIFY || type == XCB_MAP_NOTIFY) {
            const std::uint32_t above[] = { XCB_STACK_MODE_ABOVE };
            xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, above);
            xcb_flush(c);
        }
        std::free(event);
    }
    return 0;
}
