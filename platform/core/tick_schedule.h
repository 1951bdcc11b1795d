// When a timer's ticks are due: every interval from when the timer was
// switched on. A handler that switches its own timer off and on again keeps
// the schedule, so the time a tick's work takes does not delay the next one;
// switched on anywhere else, the countdown starts afresh. A system that fires
// early by a fraction of its resolution is made to wait out the rest, so no
// tick comes before it is due. A timer that has fallen behind by more than an
// interval (the process was stopped, the machine stalled) drops the ticks it
// missed and goes on from now, as a Windows timer does: one tick, never a
// burst. The clock is the caller's: nothing here reads it.
#pragma once

#include <chrono>

namespace forms::core {

class TickSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Interval = std::chrono::milliseconds;

    // Switched on at `now` (or its interval changed): when the first tick is
    // due. Inside the timer's own tick, the tick's schedule goes on.
    TimePoint SwitchedOn(TimePoint now, Interval interval);
    // The system's one-shot fired at `now`: whether a tick runs now (else the
    // wait goes on until Due()). A tick runs "inside" until Handled.
    bool Fired(TimePoint now, Interval interval);
    void Handled() { m_inTick = false; }
    // Of the next tick, once SwitchedOn or Fired.
    TimePoint Due() const { return m_due; }
    // The one-shot's wait for Due(), in whole milliseconds, rounded up.
    std::chrono::milliseconds WaitFrom(TimePoint now) const;

private:
    TimePoint m_due {};
    TimePoint m_handling {}; // due time of the tick being handled
    bool m_inTick { false };
};

} // namespace forms::core
