// The topmost band's dealings with the X server: what the band's stacking
// (core::BandStacking) is told, read from the server and its events, and
// what it decides, carried out there. Nothing is decided here.
#pragma once

#include "platform/core/band_stacking.h"
#include "platform/x11/root_stack.h"
#include "platform/x11/screen_lock.h"

#include <xcb/xcb.h>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace forms::backend::x11 {

class BandServer {
public:
    // Asks for the saver's state without waiting for it; the root's children
    // are not followed until FollowAll says so.
    void Start(xcb_connection_t* c, xcb_window_t root);
    // What the server offers besides every window's news (a manager's check
    // window is followed, to hear of it going).
    core::BandStacking::Offered Offers(xcb_connection_t* c);
    // Hears of the root's children, and keeps the stack from them, or not
    // (adding to the toolkit's own selection on the root, or leaving only it).
    void FollowAll(xcb_connection_t* c, bool all);
    // A window of the band says when something comes over it or goes.
    void WatchCovering(xcb_connection_t* c, xcb_window_t w);
    // What an event says that the band's stacking weighs.
    struct Heard {
        bool lock { false }; // a saver or locker came or went
        // A child of the root configured: as it was and is, and whether it
        // took another place in the stack.
        std::optional<core::BandStacking::Window> before, after;
        bool restacked { false };
        // A window (the band's, if it is one) was covered or uncovered.
        std::optional<std::pair<xcb_window_t, bool>> covered;
        bool managerRestacked { false }; // its list of clients in stacking order changed
        bool offersChanged { false };    // a manager came or went
    };
    // Every event the client reads, in order.
    Heard Handle(xcb_connection_t* c, const xcb_generic_event_t* event);

    // The stack as it is now, the band's and the dialogs' windows (as
    // shown, bottom to top; a dialog's frame stands for it), and the saver's
    // state. The monitor, the time and force are the caller's to add.
    core::BandStacking::Report Report(xcb_connection_t* c, std::vector<xcb_window_t> band,
                                      const std::vector<xcb_window_t>& dialogs);
    void CarryOut(xcb_connection_t* c, const core::BandStacking::Decision& decision);
    // Whether a shown window not ours lies above the band's top window `top`
    // (or the band is not on the root): a glance, far cheaper than Report.
    bool AnythingAbove(xcb_connection_t* c, xcb_window_t top, const std::vector<xcb_window_t>& ours);
    // A window of ours right under the locker's window `cover`.
    static void PutUnder(xcb_connection_t* c, xcb_window_t w, xcb_window_t cover);

    // Whether `w` is a child of the root: from the stack while it is kept
    // (no round trip), else asked.
    bool OnRoot(xcb_connection_t* c, xcb_window_t w) { return m_stack.OnRoot(c, w); }

private:
    bool IsFrame(xcb_connection_t* c, xcb_window_t w);

    xcb_window_t m_root { XCB_WINDOW_NONE };
    xcb_atom_t m_wmState { XCB_ATOM_NONE };
    xcb_atom_t m_clientStacking { XCB_ATOM_NONE };
    xcb_atom_t m_managerCheck { XCB_ATOM_NONE };
    xcb_window_t m_checkWindow { XCB_WINDOW_NONE };
    std::uint32_t m_rootMask { 0 }; // the toolkit's own selection on the root
    std::unordered_set<xcb_window_t> m_watched; // band windows that say when they are covered
    RootStack m_stack;
    ScreenLock m_lock;
    std::unordered_map<xcb_window_t, bool> m_frames; // whether an override-redirect window is a frame, once asked
};

} // namespace forms::backend::x11
