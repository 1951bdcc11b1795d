// Timers: ticks on a schedule (core/tick_schedule.h), over the system's
// one-shot timer.
#include "platform/core/live_window.h"
#include "platform/core/state.h"
#include "platform/core/tick_schedule.h"

#include <chrono>

namespace forms {

// Lives from Create to Destroy; outside that the timer has only its settings, and Apply does
// nothing.
struct Timer::Schedule {
    using Clock = core::TickSchedule::Clock;
    std::unique_ptr<backend::OneShot> oneShot;
    core::TickSchedule ticks;
    bool active { false };

    void Wait()
    {
        oneShot->Start(ticks.WaitFrom(Clock::now()));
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
        const bool tick = s->ticks.Fired(Schedule::Clock::now(), std::chrono::milliseconds(m_state.interval));
        // The next wait starts before the handler runs, so that a handler which stops the timer or
        // changes its interval has the last word. After an early firing this same call waits out
        // the rest.
        s->Wait();
        if (!tick)
            return;
        if (OnTimer)
            RunEvent(OnTimer);
        // The tick may have unloaded the timer's form, and this schedule with it.
        if (m_schedule.get() == s)
            s->ticks.Handled();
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
    // Setting Enabled to true on a running timer must not restart its countdown, so only a real
    // switch or an idle one-shot gets past here.
    if (switchedOn || !s->active) {
        s->ticks.SwitchedOn(Schedule::Clock::now(), std::chrono::milliseconds(m_state.interval));
        s->Wait();
    }
}

bool Timer::Enabled() { Touch(); return m_state.enabled; }
int Timer::Interval() { Touch(); return m_state.interval; }

void Timer::SetEnabled(bool on)
{
    Touch();
    const bool switchedOn = on && !m_state.enabled;
    m_state.enabled = on;
    // Switching off passes false, and Apply stops the one-shot because enabled is already cleared.
    Apply(switchedOn);
}

void Timer::SetInterval(int ms)
{
    Touch();
    m_state.interval = ms;
    // True restarts the countdown even on a running timer; an interval of 0 or less stops it
    // instead.
    Apply(true);
}

} // namespace forms
