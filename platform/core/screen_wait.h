// DoEvents' wait for the screen: when DoEvents returns, every window shown
// a moment ago with something to show is on the screen, unless that takes
// more than a quarter of a second. A window manager may map a window well
// after it was shown (wine's does, and maps a window anew when it is raised
// or activated), and what was painted before shows only once it has.
//
// The rule is written here once; a backend only says when a window was
// shown (WindowEvents::Shown), what the screen shows of it
// (Window::OnScreen), and handles the events that come meanwhile
// (AwaitEvents). A window is waited for from its latest show until the
// screen shows it, a quarter of a second at most: a screen that still
// does not show it by then may have another program's window over it. A
// sighting of the screen's own pixels (ScreenSight::Seen) counts once it
// has held for 20 ms: the screen is read on a connection of its own, which
// may be answered before what the window asked of the system just before
// has been done. One DoEvents waits a quarter of a second at most, however
// often its handlers show windows anew.
#pragma once

#include "platform/backend.h"

#include <chrono>
#include <functional>
#include <optional>

namespace forms::core {

using ScreenClock = std::chrono::steady_clock;

inline constexpr std::chrono::milliseconds ScreenWaitLimit { 250 };
inline constexpr std::chrono::milliseconds SeenHold { 20 };

// One window's part in the wait.
class ScreenWatch {
public:
    // Shown, raised or activated: the screen may not show it for a moment.
    void Shown(ScreenClock::time_point now)
    {
        m_shownAt = now;
        m_seenAt.reset();
    }
    // Whether DoEvents still waits for the window. `look` tells what the
    // screen shows of it now; it is asked only while the window may be waited
    // for (a look may read the screen).
    bool Awaits(ScreenClock::time_point now, const std::function<backend::ScreenSight()>& look);

private:
    std::optional<ScreenClock::time_point> m_shownAt; // until the screen shows it, or the wait gives up
    std::optional<ScreenClock::time_point> m_seenAt;  // since when the screen's pixels have shown it
};

// Runs `step` (a moment's wait for events, and the events) while `awaits`
// says some window is still waited for, a quarter of a second from the
// start at most. True when it ran `step` at all.
bool WaitForScreen(const std::function<ScreenClock::time_point()>& clock,
                   const std::function<bool(ScreenClock::time_point)>& awaits, const std::function<void()>& step);

} // namespace forms::core
