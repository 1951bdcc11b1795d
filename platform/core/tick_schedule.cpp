/*
 * Carries a timer's due time on from the last due time, or from now after falling behind.
 */
#include "platform/core/tick_schedule.h"

#include <algorithm>

namespace forms::core {

TickSchedule::TimePoint TickSchedule::SwitchedOn(TimePoint now, Interval interval)
{
    // Interval 100, tick due at 1000, switched on again at 1030: next due 1100, not 1130.
    m_due = (m_inTick ? m_handling : now) + interval;
    return m_due;
}

bool TickSchedule::Fired(TimePoint now, Interval interval)
{
    if (now < m_due)
        return false;
    if (now - m_due > interval)
        m_due = now;
    m_handling = m_due;
    m_inTick = true;
    m_due += interval;
    return true;
}

std::chrono::milliseconds TickSchedule::WaitFrom(TimePoint now) const
{
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(m_due - now), std::chrono::milliseconds(0));
}

} // namespace forms::core
