// The X server's screen, monitors and panels as they are now, reported for
// the core's work-area rule (platform/core/work_area.h), and the events
// after which they may be otherwise.
#pragma once

#include "platform/core/work_area.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace forms::backend::x11 {

// The root's size now, RandR's monitors (1.5; without them the screen is one),
// the manager's _NET_WORKAREA and the struts of the mapped docks, on the
// root or one level inside a manager's frame, in device pixels.
core::DesktopReport ReadDesktop(xcb_connection_t* c, int factor);

// Which events of the server may change what ReadDesktop reads, as they
// reach a connection of the watch's own: the toolkit drops a configure of
// the root from its queue when a configure of any window on the root follows
// (a rolling car's), and RandR tells of a client's new monitors, and of
// another primary, only by that configure.
class ScreenEvents {
public:
    // Selects on `watch` what it needs on the root (adding to that
    // connection's own selection there) and the property changes of the
    // windows that may be docks, where a dock changes its strut. `ours` is
    // the connection that makes the program's windows, which are never
    // panels. Every window of the root is followed only where no manager
    // runs: a manager lists each window it maps (_NET_CLIENT_LIST) and
    // publishes the work area, where nothing but the root's structure tells
    // of a dock mapped without one (and, beside a window that keeps moving,
    // a look now and then: FollowEvery, Look).
    void Start(xcb_connection_t* watch, xcb_connection_t* ours);
    // RandR's notices; a configure of the root; the manager's work area, its
    // list of clients, its coming or going; a window mapped, unmapped or gone
    // that is not ours, where no manager runs; a strut changed. A window
    // mapped or listed gets its property changes selected.
    bool MayChange(const xcb_generic_event_t* event);

    // Where every window is followed: a window of another program that only
    // moved or changed size, which tells nothing of the desktop.
    bool MovedAbout(const xcb_generic_event_t* event) const;
    // Stops or starts following every window (core/busy_root.h says when);
    // stopping takes the mapped windows as they are, for Look.
    void FollowEvery(bool all);
    // While not following: whether a window was mapped, unmapped or made
    // since the last look, the new ones' property changes selected.
    bool Look();

private:
    // The root's selection and the windows followed, as a manager runs or not.
    void Select();
    void FollowProperties(xcb_window_t w);
    // The root's children that are mapped, not ours, by id.
    std::vector<xcb_window_t> Mapped();
    bool FollowsEvery() const { return m_managerCheck == XCB_WINDOW_NONE && m_followEvery; }

    xcb_connection_t* m_watch { nullptr };
    xcb_connection_t* m_ours { nullptr };
    xcb_window_t m_root { XCB_WINDOW_NONE };
    std::uint32_t m_rootMask { 0 }; // the watch connection's own selection on the root
    xcb_window_t m_managerCheck { XCB_WINDOW_NONE };
    bool m_followEvery { true };
    std::vector<xcb_window_t> m_mapped; // at the last look
    std::uint8_t m_randrEvents { 0 };
    xcb_atom_t m_workArea { XCB_ATOM_NONE };
    xcb_atom_t m_strut { XCB_ATOM_NONE };
    xcb_atom_t m_strutPartial { XCB_ATOM_NONE };
    xcb_atom_t m_clientList { XCB_ATOM_NONE };
    xcb_atom_t m_checkName { XCB_ATOM_NONE };
};

} // namespace forms::backend::x11
