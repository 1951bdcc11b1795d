// The manager's close request for a window (ICCCM's WM_DELETE_WINDOW, a
// client message of WM_PROTOCOLS).
#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace forms::backend::x11 {

class DeleteWindowProtocol {
public:
    explicit DeleteWindowProtocol(xcb_connection_t* c);

    // The window a manager asks to close by `event`; none for any other event.
    std::optional<xcb_window_t> AskedToClose(const xcb_generic_event_t* event) const;

private:
    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
};

} // namespace forms::backend::x11
