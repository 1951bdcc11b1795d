// The keyboard and the topmost band: a window of the band that takes the
// focus hands it back, when it goes, to the window that had it before. The
// band's windows have no manager to do it for them.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace forms::backend::x11 {

class KeyboardHandBack {
public:
    // Whether the keyboard's focus window is, or is inside, a window of the band.
    using BandHolds = std::function<bool(xcb_window_t focus)>;

    // A window of the band takes the keyboard itself; any other gets it
    // through the manager (or directly, with none).
    void Activate(xcb_connection_t* c, xcb_window_t target, bool inBand, bool managerActivates,
                  const BandHolds& bandHolds);
    // A window of ours going: the keyboard it took goes back. No request
    // unless it took it.
    void Going(xcb_connection_t* c, xcb_window_t id);

private:
    struct HandBack {
        xcb_window_t from;     // the window of ours that took the keyboard
        xcb_window_t to;       // the focus it had before (a window, PointerRoot or None)
        std::uint8_t revertTo;
    };

    std::optional<HandBack> m_handBack;
};

} // namespace forms::backend::x11
