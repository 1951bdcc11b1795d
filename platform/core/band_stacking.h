// How the topmost band lives beside other programs' windows, decided once for
// every backend whose system leaves the stacking to the program (X11). The
// backend reports what it sees and carries out what comes back; nothing here
// asks the system anything.
//
// The band is the game's borderless windows (lane, car, balloon), kept on top
// of every other program's window in the order the calls left them, just
// under our shown dialogs. It goes under:
// - a locker: a window no manager handles (override-redirect) that lies above
//   the band and covers the whole primary monitor (larger than it, or offset
//   but still holding it, counts). One that covers it from under the band is
//   a compositor's guard window or a desktop: going under that would take
//   every click;
// - a saver or locker that said it holds the screen but shows no window yet:
//   the band then stays where it is;
// - a program that keeps raising itself over the band (GiveWay), until its
//   pause is over.
// It asks for no more than a few checks a second: a burst of news is one
// check, and a check comes no sooner than MinGap after the last.
//
// A waiting band hears of no window but those that come over it: following
// every window of the screen (the root's structure, on X11) would wake the
// game at every move of another program's window. It follows them only while
// it is busy, and where nothing else would tell it of a window put over it;
// there, beside a program that keeps moving its window, it looks at the stack
// now and then instead (busy_root.h).
#pragma once

#include "platform/backend.h"
#include "platform/core/busy_root.h"
#include "platform/core/give_way.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace forms::core {

class BandStacking {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Id = GiveWay::Id; // the system's id of a top-level window; 0 is none

    static constexpr std::chrono::milliseconds MinGap { 250 };
    // How long after a check the band counts as busy.
    static constexpr std::chrono::seconds Busy { 1 };

    // A top-level window as the system stacks it.
    struct Window {
        Id id { 0 };
        bool viewable { false };
        bool overrideRedirect { false };
        // Override-redirect only: a manager's frame around a client (some
        // managers make their frames so), not a popup or a locker.
        bool frame { false };
        backend::Rect rect; // device pixels; 0 x 0 while not known
    };

    // A saver or locker that said it holds the screen.
    struct Hold {
        bool saver { false };                 // the server's own saver runs
        std::optional<TimePoint> statusUntil; // a locker's status on the root: a killed one leaves it behind
    };

    struct Report {
        // The band's shown windows, in the order the calls left them, bottom
        // to top. One just made may not be in the stack yet.
        std::vector<Id> band;
        // Our shown dialogs kept above the band, as stacked (their frames
        // where a manager frames them).
        std::vector<Id> dialogs;
        std::vector<Window> stack; // every top-level window, bottom to top
        Hold hold;
        backend::Rect monitor; // the primary monitor the game plays on, device pixels
        TimePoint now {};
        bool force { false }; // the caller asked for the order: applied even where it already lies right
    };

    struct Decision {
        enum class Action { Leave, RaiseToTop, PutBelow };
        Action action { Action::Leave };
        // RaiseToTop: each of `band` raised to the top in turn. PutBelow: the
        // band's top window right under `below`, each next one under it.
        std::vector<Id> band;
        Id below { 0 };
        // Check again then, even with no news (a pause or a status over); the
        // backend's timer is started for it. None: no need, or one is due sooner.
        std::optional<TimePoint> checkAt;
    };

    // What the system offers to hear of a window put over the band, besides
    // following every window.
    struct Offered {
        // A window manager runs: it says when it maps or raises a window.
        bool manager { false };
        // A compositor draws the screen: windows are redirected, and the
        // band's are never told that something came over them.
        bool compositor { false };
    };

    // Whether every window of the screen is followed now (the stack kept from
    // their news rather than asked for at each check), and when to ask again.
    struct Follow {
        bool all { false };
        std::optional<TimePoint> until; // the backend's quiet timer, for it
    };
    Follow FollowAll(const Offered& offered, TimePoint now) const;
    // Where every window is followed for want of other news, another
    // program's window moved about, telling nothing: whether to stop
    // following now (core/busy_root.h), looking at the stack at Follow's
    // `until` instead.
    bool MovedAbout(const Offered& offered, TimePoint now);
    // Follow's `until` came while resting from following: whether the stack
    // is to be looked at now, or followed again; None where no rest runs.
    BusyRoot::Step RestDue(TimePoint now) { return m_busyRoot.Due(now); }
    bool Resting(const Offered& offered) const { return NoOtherNews(offered) && !m_busyRoot.Following(); }

    // A window of the band was told it is covered, or is no longer: whether
    // that may change what the band does (something came over it, or a
    // locker it lay under went).
    bool VisibilityMatters(bool covered) const { return covered || m_cover != 0; }

    // What to do now. An unforced check is the one that was due.
    Decision Decide(const Report& report);

    // Another program's window moved or changed size: whether that may
    // change what the band does (it took another place in the stack, or
    // began or ceased to cover the monitor), so that a window moving
    // about beside the band costs no check.
    bool Matters(const Window& before, const Window& after, bool restacked) const;

    // Something happened that may have come over the band: when to check
    // (the backend's timer, started again); none when one is due no later.
    std::optional<TimePoint> News(TimePoint now) { return CheckAt(now); }
    // Whether a check is due: one asked for before it is known what the
    // server did since.
    bool CheckDue() const { return m_due.has_value(); }

    // The lowest locker's window as last seen, 0 when none: a band window or
    // a dialog of ours with no manager to stack it is shown under it.
    Id Cover() const { return m_cover; }
    void Unmapped(Id w);
    void Destroyed(Id w);

private:
    // No sooner than MinGap after the last check, and once for a burst.
    std::optional<TimePoint> CheckAt(TimePoint at);

    static bool NoOtherNews(const Offered& offered) { return offered.compositor && !offered.manager; }

    GiveWay m_giveWay;
    BusyRoot m_busyRoot;
    std::vector<Id> m_placedOver; // other programs' windows the band was last put above
    Id m_cover { 0 };
    backend::Rect m_monitor; // as last reported
    TimePoint m_lastCheck {};
    std::optional<TimePoint> m_lastLook; // the last check, forced or not, with a band shown
    std::optional<TimePoint> m_due; // of the check asked for
};

} // namespace forms::core
