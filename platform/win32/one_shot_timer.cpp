// One-shot timers (one_shot_timer.h).
#include "platform/win32/one_shot_timer.h"

#include "platform/win32/helper_windows.h"
#include "platform/win32/units.h"

#include <algorithm>
#include <map>

namespace forms::backend {

namespace {
std::map<::UINT_PTR, OneShotTimer*>& Live()
{
    static auto* timers = new std::map<::UINT_PTR, OneShotTimer*>;
    return *timers;
}
} // namespace

OneShotTimer::OneShotTimer(std::function<void()> fire) : m_fire(std::move(fire))
{
    static ::UINT_PTR nextId = 1;
    m_id = nextId++;
    Live()[m_id] = this;
}

OneShotTimer::~OneShotTimer()
{
    Stop();
    Live().erase(m_id);
}

void OneShotTimer::Start(std::chrono::milliseconds wait)
{
    const long long ms = std::clamp<long long>(wait.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    if (!::SetTimer(HelperWindows::MessageWindow(), m_id, static_cast<::UINT>(ms), nullptr))
        ReportFailure("SetTimer");
}

// False when it was not set: nothing to cancel then.
void OneShotTimer::Stop() { ::KillTimer(HelperWindows::MessageWindow(), m_id); }

void OneShotTimer::Fired(::UINT_PTR id)
{
    ::KillTimer(HelperWindows::MessageWindow(), id); // one shot: fire may set it again
    auto it = Live().find(id);
    if (it == Live().end())
        return;
    // A copy: the callback may destroy this timer.
    const std::function<void()> fire = it->second->m_fire;
    if (fire)
        fire();
}

std::unique_ptr<backend::OneShot> CreateOneShot(std::function<void()> fire)
{
    return std::make_unique<OneShotTimer>(std::move(fire));
}

} // namespace forms::backend
