#include "platform/core/band_stacking.h"

#include <algorithm>

namespace forms::core {

namespace {

using Id = BandStacking::Id;

bool Has(const std::vector<Id>& list, Id w) { return std::find(list.begin(), list.end(), w) != list.end(); }

// The whole monitor lies inside the window (edges may meet).
bool Covers(const backend::Rect& window, const backend::Rect& monitor)
{
    return !window.IsEmpty() && !monitor.IsEmpty() && window.x <= monitor.x && window.y <= monitor.y &&
           window.Right() >= monitor.Right() && window.Bottom() >= monitor.Bottom();
}

bool Held(const BandStacking::Hold& hold, BandStacking::TimePoint now)
{
    return hold.saver || (hold.statusUntil && now < *hold.statusUntil);
}

} // namespace

std::optional<BandStacking::TimePoint> BandStacking::CheckAt(TimePoint at)
{
    const TimePoint due = std::max(at, m_lastCheck + MinGap);
    if (m_due && *m_due <= due)
        return std::nullopt;
    m_due = due;
    return due;
}

BandStacking::Decision BandStacking::Decide(const Report& r)
{
    if (!r.force)
        m_due.reset(); // this is the check that was due
    Decision d;
    if (r.band.empty())
        return d;
    if (!r.force)
        m_lastCheck = r.now;
    m_lastLook = r.now;
    m_monitor = r.monitor;
    const std::vector<Window>& stack = r.stack;
    // Where a window lies; one just made whose news has not come back yet is on top.
    auto at = [&](Id w) {
        return static_cast<std::size_t>(
            std::find_if(stack.begin(), stack.end(), [&](const Window& x) { return x.id == w; }) - stack.begin());
    };
    std::size_t bandBottom = stack.size();
    for (Id w : r.band)
        bandBottom = std::min(bandBottom, at(w));

    bool pushesCounted = false;
    for (;;) {
        // Shown dialogs of ours, a locker's window and a window the band gives
        // way to stay above the band, even where the manager keeps a panel of
        // its own above them; the rest goes under the band.
        std::vector<bool> other(stack.size(), false);
        std::optional<std::size_t> ceiling; // the lowest of those: the band goes right under it
        const Id lastCover = m_cover;
        m_cover = 0;
        for (std::size_t i = 0; i < stack.size(); ++i) {
            const Window& w = stack[i];
            if (!w.viewable || Has(r.band, w.id))
                continue;
            bool above = Has(r.dialogs, w.id) || m_giveWay.Yields(w.id, r.now);
            // A locker maps its window over everything, the band too.
            if (!above && w.overrideRedirect && (i > bandBottom || w.id == lastCover) && Covers(w.rect, r.monitor)) {
                above = true;
                if (m_cover == 0)
                    m_cover = w.id;
            }
            if (above) {
                if (!ceiling)
                    ceiling = i;
            } else {
                other[i] = !w.overrideRedirect || w.frame;
            }
        }
        if (m_cover == 0 && Held(r.hold, r.now)) {
            // A saver holds the screen and shows no window to go under: stay put.
            if (r.hold.statusUntil && r.now < *r.hold.statusUntil)
                d.checkAt = CheckAt(*r.hold.statusUntil);
            return d;
        }
        std::optional<std::size_t> highestOther; // the band's floor: the top window it must be above
        for (std::size_t i = 0; i < ceiling.value_or(stack.size()); ++i)
            if (other[i])
                highestOther = i;

        // Who came up over the band since it was last put above them; a push
        // counts once, even where another window gave way in the same check.
        bool gaveWay = false;
        if (!pushesCounted) {
            pushesCounted = true;
            for (std::size_t i = bandBottom + 1; i < stack.size(); ++i)
                if (other[i] && Has(m_placedOver, stack[i].id)) {
                    m_giveWay.Pushed(stack[i].id, r.now);
                    gaveWay = gaveWay || m_giveWay.Yields(stack[i].id, r.now);
                }
        }
        if (gaveWay)
            continue; // worked out again with the new ceiling
        m_placedOver.clear();
        if (highestOther)
            for (std::size_t i = 0; i <= *highestOther; ++i)
                if (other[i])
                    m_placedOver.push_back(stack[i].id);
        if (const auto next = m_giveWay.NextTry(r.now))
            d.checkAt = CheckAt(*next);

        if (!r.force) {
            // Already right: each band window in the stack, above the floor
            // and the one before it, under the ceiling.
            std::optional<std::size_t> last = highestOther;
            bool right = true;
            for (Id w : r.band) {
                const std::size_t here = at(w);
                right = right && here < stack.size() && (!last || here > *last) && (!ceiling || here < *ceiling);
                last = here;
            }
            if (right)
                return d;
        }
        d.band = r.band;
        if (ceiling) {
            d.action = Decision::Action::PutBelow;
            d.below = stack[*ceiling].id;
        } else {
            d.action = Decision::Action::RaiseToTop;
        }
        return d;
    }
}

BandStacking::Follow BandStacking::FollowAll(const Offered& offered, TimePoint now) const
{
    // Without a manager a compositor leaves no other news of a window mapped
    // over the band.
    if (NoOtherNews(offered))
        return m_busyRoot.Following() ? Follow { true, std::nullopt } : Follow { false, m_busyRoot.Next() };
    // A busy band asks often: the stack kept costs no round trip at each check,
    // and a window of ours raised next is not taken for one that came over it.
    if (m_lastLook && now < *m_lastLook + Busy)
        return { true, *m_lastLook + Busy };
    return {};
}

bool BandStacking::MovedAbout(const Offered& offered, TimePoint now)
{
    return NoOtherNews(offered) && m_busyRoot.Moved(now);
}

bool BandStacking::Matters(const Window& before, const Window& after, bool restacked) const
{
    // Where a window lies on the screen counts only for a locker's.
    return restacked || before.overrideRedirect != after.overrideRedirect ||
           (after.overrideRedirect && Covers(before.rect, m_monitor) != Covers(after.rect, m_monitor));
}

void BandStacking::Unmapped(Id w)
{
    if (w == m_cover)
        m_cover = 0;
}

void BandStacking::Destroyed(Id w)
{
    Unmapped(w);
    m_giveWay.Forget(w);
    std::erase(m_placedOver, w);
}

} // namespace forms::core
