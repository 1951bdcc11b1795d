// Whether a screen saver or locker says it holds the screen, so that the
// topmost band stays under it: the server's own saver (MIT-SCREEN-SAVER), or
// a locker that says so on the root (_SCREENSAVER_STATUS,
// _XSCREENSAVER_STATUS). A locker's window (i3lock, xsecurelock, and every
// locker while its window is up) is told from the stack, in the core.
#pragma once

#include "platform/core/band_stacking.h"

#include <xcb/xcb.h>

#include <chrono>
#include <optional>

namespace forms::backend::x11 {

class ScreenLock {
public:
    using Clock = std::chrono::steady_clock;

    // Asks for what it needs without waiting for the answers.
    void Start(xcb_connection_t* c, xcb_window_t root);
    // Collects the answers of Start and asks for the saver's events; cheap
    // once done. Called before the first restack.
    void Settle(xcb_connection_t* c);
    // From the event filter: whether the event changed the state.
    bool Handle(xcb_connection_t* c, const xcb_generic_event_t* event);

    // A saver or locker said it runs, and no window of it may be seen yet.
    // A locker that was killed leaves its status behind on the root, so the
    // status counts alone only for a moment after it was set.
    core::BandStacking::Hold Hold() const;

private:
    bool ReadStatus(xcb_connection_t* c, xcb_get_property_cookie_t cookie);

    static constexpr std::chrono::seconds StatusAlone { 5 };
    xcb_window_t m_root { XCB_NONE };
    bool m_settled { false };
    std::uint8_t m_firstEvent { 0 };
    bool m_saverOn { false };
    xcb_intern_atom_cookie_t m_statusCookies[2] {};
    xcb_atom_t m_status[2] { XCB_NONE, XCB_NONE };
    bool m_statusOn[2] { false, false };
    std::optional<Clock::time_point> m_statusSince;
};

} // namespace forms::backend::x11
