/*
 * Keeps one window's state in the wait, and runs the wait over all of them until none is awaited
 * or time is up.
 */
#include "platform/core/screen_wait.h"

namespace forms::core {

bool ScreenWatch::Awaits(ScreenClock::time_point now, const std::function<backend::ScreenSight()>& look)
{
    if (!m_shownAt)
        return false;
    if (now - *m_shownAt > ScreenWaitLimit) {
        m_shownAt.reset();
        return false;
    }
    switch (look()) {
    case backend::ScreenSight::Shows:
        m_shownAt.reset();
        return false;
    case backend::ScreenSight::NotYet:
        // A lost sighting starts the hold over: seen at 0 ms, gone at 10, seen again at 15, it
        // counts from 35.
        m_seenAt.reset();
        return true;
    case backend::ScreenSight::Seen:
        if (!m_seenAt)
            m_seenAt = now;
        else if (now - *m_seenAt >= SeenHold)
            m_shownAt.reset();
        return m_shownAt.has_value();
    }
    return false;
}

bool WaitForScreen(const std::function<ScreenClock::time_point()>& clock,
                   const std::function<bool(ScreenClock::time_point)>& awaits, const std::function<void()>& step)
{
    // Fixed once: a handler that shows a window anew restarts that window's limit, not this one.
    const ScreenClock::time_point deadline = clock() + ScreenWaitLimit;
    bool waited = false;
    for (ScreenClock::time_point now = clock(); now < deadline && awaits(now); now = clock()) {
        waited = true;
        step();
    }
    return waited;
}

} // namespace forms::core
