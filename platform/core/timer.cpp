// Timers: ticks on a schedule, over the system's one-shot timer.
//
// A tick is due every Interval ms from when the timer was switched on. A
// handler that switches its own timer off and on again keeps the schedule,
// so the time a tick's work takes does not delay the next one; switched on
// anywhere else, the countdown starts afresh. Each wait is a one-shot set for
// what is left until the next tick is due, rounded up to whole milliseconds;
// a system that fires early by a fraction of its resolution is made to wait
// out the rest, so no tick comes before it is due. A timer that has fallen
// behind by more than an interval (the process was stopped, the machine
// stalled) drops the ticks it missed and goes on from now, as a Windows
// timer does: one tick, never a burst.
#include "platform/core/live_window.h"
#include "platform/core/state.h"

#include <chrono>

namespace forms {

struct Timer::Schedule {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<backend::OneShot> oneShot;
    bool active { false };
    Clock::time_point due;      // of the next tick
    Clock::time_point handling; // due time of the tick being handled
    bool inHandler { false };

    void StartFor(Clock::time_point next)
    {
        due = next;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
        oneShot->Start(std::max(wait, std::chrono::milliseconds(0)));
        active = true;
    }
    void Stop()
    {
        oneShot->Stop();
        active = false;
    }
};

Timer::Timer(Form* parent, std::string name, Design design)
    : Control(parent, std::move(name), -1), m_design(design), m_state(design) {}

Timer::~Timer() = default;

void Timer::Create(detail::LiveWindow&)
{
    m_state = m_design;
    m_schedule = std::make_unique<Schedule>();
    m_schedule->oneShot = backend::CreateOneShot([this] {
        Schedule* s = m_schedule.get();
        if (!s)
            return;
        const auto now = Schedule::Clock::now();
        if (now < s->due) {
            s->StartFor(s->due);
            return;
        }
        if (now - s->due > std::chrono::milliseconds(m_state.interval))
            s->due = now;
        s->handling = s->due;
        s->inHandler = true;
        s->StartFor(s->due + std::chrono::milliseconds(m_state.interval));
        if (OnTimer)
            RunEvent(OnTimer);
        // The tick may have unloaded the timer's form, and this schedule with it.
        if (m_schedule.get() == s)
            s->inHandler = false;
    });
    Apply(false);
}

void Timer::Destroy()
{
    if (m_schedule)
        m_schedule->Stop();
    m_schedule.reset();
    m_state = m_design;
}

void Timer::Apply(bool switchedOn)
{
    Schedule* s = m_schedule.get();
    if (!s)
        return;
    if (!m_state.enabled || m_state.interval <= 0) {
        s->Stop();
        return;
    }
    const auto interval = std::chrono::milliseconds(m_state.interval);
    if (switchedOn && s->inHandler)
        s->StartFor(s->handling + interval);
    else if (switchedOn || !s->active)
        s->StartFor(Schedule::Clock::now() + interval);
}

bool Timer::Enabled() { Touch(); return m_state.enabled; }
int Timer::Interval() { Touch(); return m_state.interval; }

void Timer::SetEnabled(bool on)
{
    Touch();
    const bool switchedOn = on && !m_state.enabled;
    m_state.enabled = on;
    Apply(switchedOn);
}

void Timer::SetInterval(int ms)
{
    Touch();
    m_state.interval = ms;
    Apply(true);
}

} // namespace forms
