#include "platform/core/give_way.h"

#include <algorithm>

namespace forms::core {

void GiveWay::Pushed(Id w, Clock::time_point now)
{
    Record& r = m_records[w];
    if (r.until && now < *r.until)
        return;
    if (r.until && now - *r.until > LongestPause) {
        // Calm for long: a fresh start.
        r.yieldedBefore = false;
        r.pause = FirstPause;
    }
    std::erase_if(r.pushes, [&](Clock::time_point t) { return now - t > Window; });
    r.pushes.push_back(now);
    // One that gave way to us before and pushes again at once is not tried
    // a few times more: the pause just grows.
    if (static_cast<int>(r.pushes.size()) < (r.yieldedBefore ? 1 : Pushes))
        return;
    if (r.yieldedBefore)
        r.pause = std::min(LongestPause, r.pause * 2);
    r.until = now + r.pause;
    r.yieldedBefore = true;
    r.pushes.clear();
}

bool GiveWay::Yields(Id w, Clock::time_point now) const
{
    const auto it = m_records.find(w);
    return it != m_records.end() && it->second.until && now < *it->second.until;
}

void GiveWay::Forget(Id w) { m_records.erase(w); }

std::optional<GiveWay::Clock::time_point> GiveWay::NextTry(Clock::time_point now) const
{
    std::optional<Clock::time_point> next;
    for (const auto& [w, r] : m_records)
        if (r.until && now < *r.until && (!next || *r.until < *next))
            next = r.until;
    return next;
}

} // namespace forms::core
