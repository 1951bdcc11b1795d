/*
 * Opens a short-lived connection to learn whether the display answers and which font resolution
 * its resources give, closing it on every path.
 */
#include "platform/x11/display_probe.h"
#include "platform/x11/xcb_util.h"

#include <cstdlib>
#include <string>

namespace forms::backend::x11 {

DisplayProbe ProbeDisplay()
{
    DisplayProbe probe;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // A failed xcb_connect still returns an object, which must be disconnected too.
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return probe;
    }
    probe.reachable = true;
    std::optional<double>& dpi = probe.dpi;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20), nullptr));
    if (reply) {
        const std::string resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                    static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        std::size_t at = resources.find("Xft.dpi:");
        // Taken only at the start of a line, not inside a longer name.
        if (at != std::string::npos && (at == 0 || resources[at - 1] == '\n')) {
            // Skips the 8 characters of the key; strtod passes over blanks and yields 0 for no
            // number, leaving dpi empty.
            const double value = std::strtod(resources.c_str() + at + 8, nullptr);
            if (value > 0)
                dpi = value;
        }
    }
    xcb_disconnect(c);
    return probe;
}

} // namespace forms::backend::x11
