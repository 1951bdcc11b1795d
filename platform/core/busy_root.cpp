/*
 * Counts moves until a burst stops the following, then times the rest: Moved starts it, Next gives
 * the time to wake, and Due, called then, asks for a look or ends the rest.
 */
#include "platform/core/busy_root.h"

#include <algorithm>

namespace forms::core {

namespace {

// The first multiple of LookEvery of the clock after `t`.
BusyRoot::TimePoint LookAfter(BusyRoot::TimePoint t)
{
    // The division drops the remainder, so the result lies strictly after t: 7 s gives 9 s, 9 s
    // gives 12 s.
    const auto every = std::chrono::duration_cast<BusyRoot::Clock::duration>(BusyRoot::LookEvery);
    return BusyRoot::TimePoint((t.time_since_epoch() / every + 1) * every);
}

} // namespace

bool BusyRoot::Moved(TimePoint now)
{
    if (!Following())
        return false;
    if (m_moves == 0 || now - m_burstStart > Within) {
        m_moves = 0;
        m_burstStart = now;
    }
    if (++m_moves < Burst)
        return false;
    // Busy again straight after a rest: the mover goes on, rest longer.
    const bool goesOn = m_followedAgain && now - *m_followedAgain <= Within + LookEvery;
    // Rests that follow closely on each other last 30, 60, 120, 240 and then 480 seconds, the cap.
    m_rest = goesOn ? std::min<Clock::duration>(m_rest * 2, LongestRest) : Clock::duration(FirstRest);
    m_moves = 0;
    m_restUntil = now + m_rest;
    m_nextLook = LookAfter(now);
    return true;
}

std::optional<BusyRoot::TimePoint> BusyRoot::Next() const
{
    if (!m_restUntil)
        return std::nullopt;
    return std::min(m_nextLook, *m_restUntil);
}

BusyRoot::Step BusyRoot::Due(TimePoint now)
{
    if (!m_restUntil)
        return Step::None;
    if (now >= *m_restUntil) {
        m_restUntil.reset();
        m_followedAgain = now;
        return Step::Follow;
    }
    if (now < m_nextLook)
        return Step::None;
    m_nextLook = LookAfter(now);
    return Step::Look;
}

} // namespace forms::core
