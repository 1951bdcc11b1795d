// The X server's screen, monitors and panels as they are now, reported for
// the core's work-area rule (platform/core/work_area.h), and the events
// after which they may be otherwise.
#pragma once

#include "platform/core/work_area.h"

#include <xcb/xcb.h>

#include <cstdint>

namespace forms::backend::x11 {

// The root's size now, RandR's monitors (1.5; without them the screen is one),
// the manager's _NET_WORKAREA and the struts of the mapped docks, on the
// root or one level inside a manager's frame, in device pixels.
core::DesktopReport ReadDesktop(xcb_connection_t* c, int factor);

// Which events of the server may change what ReadDesktop reads.
class ScreenEvents {
public:
    // Selects what it needs on the root, adding to the connection's own
    // selection there, and the property changes of the root's children, where
    // a dock changes its strut (the program selects nothing else on another
    // client's window, so that selection replaces none).
    void Start(xcb_connection_t* c);
    // RandR's notices; a configure of the root (RandR tells a client's new
    // monitors, and another primary, only so); the manager's work area; a
    // window mapped, unmapped or gone that is not ours; a strut changed.
    // A window mapped on the root gets its property changes selected.
    bool MayChange(xcb_connection_t* c, const xcb_generic_event_t* event);

private:
    bool m_started { false };
    xcb_window_t m_root { XCB_WINDOW_NONE };
    std::uint8_t m_randrEvents { 0 };
    xcb_atom_t m_workArea { XCB_ATOM_NONE };
    xcb_atom_t m_strut { XCB_ATOM_NONE };
    xcb_atom_t m_strutPartial { XCB_ATOM_NONE };
};

} // namespace forms::backend::x11
