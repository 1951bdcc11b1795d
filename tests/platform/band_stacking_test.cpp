// The topmost band's stacking, one row for each desktop the suites play on:
// a row is the stacks a backend reports, check after check, and what the band
// must do at each, written out by hand from how the band is to behave (on
// top in its order, under our dialogs and lockers, giving way to a program
// that keeps raising itself, and asking rarely).
#include "platform/core/band_stacking.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using forms::core::BandStacking;
using forms::core::BusyRoot;
using Action = BandStacking::Decision::Action;
using Id = BandStacking::Id;
using Window = BandStacking::Window;
using forms::backend::Rect;
using std::chrono::milliseconds;

// The band, bottom to top as the calls left it: the balloon was put on top last.
constexpr Id Lane = 11, Car = 12, Balloon = 13;
constexpr Rect Monitor { 0, 0, 1024, 768 };

Window BandWindow(Id id) { return { id, true, true, false, { 100, 700, 200, 60 } }; }
// A managed client's frame, or a plain window where no manager runs.
Window Client(Id id) { return { id, true, false, false, { 300, 200, 400, 300 } }; }
// A manager's frame that the manager made override-redirect (i3).
Window OverrideFrame(Id id) { return { id, true, true, true, { 300, 200, 400, 300 } }; }
// A menu or a tooltip: override-redirect, no client inside.
Window Popup(Id id) { return { id, true, true, false, { 320, 220, 100, 150 } }; }
Window Unmanaged(Id id, Rect rect) { return { id, true, true, false, rect }; }
Window Hidden(Id id) { return { id, false, false, false, { 300, 200, 400, 300 } }; }

const std::vector<Window> Band { BandWindow(Lane), BandWindow(Car), BandWindow(Balloon) };

std::vector<Window> operator+(std::vector<Window> a, const std::vector<Window>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Window> operator+(std::vector<Window> a, const Window& w) { return a + std::vector<Window> { w }; }
std::vector<Window> operator+(const Window& w, const std::vector<Window>& b) { return std::vector<Window> { w } + b; }
std::vector<Window> operator+(const Window& a, const Window& b) { return std::vector<Window> { a, b }; }

struct Expect {
    Action action { Action::Leave };
    Id below { 0 };
    std::optional<int> checkAtMs; // from the row's start
};
const Expect Leave { Action::Leave };
const Expect Raise { Action::RaiseToTop };
Expect Below(Id w) { return { Action::PutBelow, w }; }
Expect Again(Expect e, int ms)
{
    e.checkAtMs = ms;
    return e;
}

struct Step {
    int ms { 0 }; // from the row's start
    std::vector<Window> stack;
    Expect expect;
    bool force { false };
    BandStacking::Hold hold;
    std::vector<Id> band { Lane, Car, Balloon };
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Id> dialogs;
    Rect monitor { Monitor };
};

const auto Start = BandStacking::TimePoint {} + std::chrono::hours(1);
BandStacking::TimePoint At(int ms) { return Start + milliseconds(ms); }

// A program that raises itself over the band (`self`) at each step after
// the band was put back over it: the stack each check sees.
std::vector<Window> Pushed(const Window& self) { return Band + self; }

std::vector<Case> Cases()
{
    const Window xterm = Client(1);
    const Window raiser = Client(2);
    const Window panel = Client(3);
    const Window dialog = Client(20);
    return {
        { "no_manager_band_on_top_left_alone", { { 0, xterm + Band, Leave } } },
        { "no_manager_window_mapped_over_band", { { 0, Band + xterm, Raise } } },
        { "band_out_of_order_put_back_in_order",
          { { 0, std::vector<Window> { BandWindow(Car), BandWindow(Lane), BandWindow(Balloon) } + xterm, Raise },
            { 1, { BandWindow(Car), BandWindow(Lane), BandWindow(Balloon) }, Raise } } },
        { "already_right_forced_applied_anyway", { { 0, xterm + Band, Raise, true } } },
        { "band_window_just_made_not_in_stack_yet",
          { { 0, xterm + std::vector<Window> { BandWindow(Lane), BandWindow(Car) }, Raise } } },
        { "hidden_window_over_band_is_nothing", { { 0, Band + Hidden(1), Leave } } },
        // Managers whose frames are ordinary windows over the band.
        { "openbox_frame_raised_over_band", { { 0, Client(1) + Band, Leave }, { 400, Band + Client(1), Raise } } },
        { "fluxbox_frame_raised_over_band", { { 0, Band + xterm + Client(4), Raise } } },
        { "icewm_taskbar_kept_above_by_manager", { { 0, Band + panel, Raise } } },
        { "metacity_frame_raised_over_band", { { 0, xterm + Band + Client(5), Raise } } },
        { "xfwm4_frame_raised_over_band", { { 0, Hidden(6) + Band + xterm, Raise } } },
        // i3 makes its frames override-redirect: still a client's, so fought.
        { "i3_override_frame_over_band", { { 0, Band + OverrideFrame(7), Raise } } },
        { "i3_override_frame_under_band", { { 0, OverrideFrame(7) + Band, Leave } } },
        { "override_popup_over_band_left_over", { { 0, Band + Popup(8), Leave } } },
        // mutter's guard window covers the screen from the bottom of the stack.
        { "mutter_guard_window_under_band",
          { { 0, Unmanaged(9, Monitor) + xterm + Band, Leave },
            { 400, Unmanaged(9, Monitor) + Band + xterm, Raise } } },
        { "locker_exactly_the_monitor_over_band", { { 0, xterm + Band + Unmanaged(30, Monitor), Leave } } },
        { "locker_mapped_under_band_window_raised_over_it",
          { { 0, xterm + std::vector<Window> { BandWindow(Lane), Unmanaged(30, Monitor), BandWindow(Car),
                                              BandWindow(Balloon) },
              Below(30) } } },
        { "locker_larger_than_monitor", { { 0, Band + xterm + Unmanaged(30, { -10, -10, 1100, 800 }) + Client(4), Below(30) } } },
        // Two monitors side by side, the game's on the right: the locker spans both.
        { "locker_offset_from_monitor_still_covers",
          { { 0, Band + Unmanaged(30, { 0, 0, 2304, 1024 }) + xterm, Leave } },
          {},
          { 1024, 0, 1280, 1024 } },
        { "locker_on_the_other_monitor_only_is_no_locker",
          { { 0, Band + xterm + Unmanaged(30, { 0, 0, 1024, 768 }), Raise } },
          {},
          { 1024, 0, 1280, 1024 } },
        { "window_short_of_monitor_is_no_locker", { { 0, Band + xterm + Unmanaged(30, { 0, 0, 1024, 767 }), Raise } } },
        // Once seen above the band, a locker stays above it even where our
        // window was raised over it meanwhile (a toolkit raises what it shows).
        { "locker_seen_then_band_raised_over_it",
          { { 0, xterm + Band + Unmanaged(30, Monitor), Leave },
            { 300, xterm + Unmanaged(30, Monitor) + Band, Below(30) } } },
        { "locker_forced_order_stays_under_it", { { 0, xterm + Band + Unmanaged(30, Monitor), Below(30), true } } },
        { "saver_held_with_no_window_stays_put",
          { { 0, Band + xterm, Leave, false, { true, std::nullopt } },
            { 300, std::vector<Window> { BandWindow(Car), BandWindow(Lane) } + xterm, Leave, true, { true, std::nullopt } },
            { 600, Band + xterm, Raise, false, {} } } },
        { "locker_status_alone_then_its_moment_over",
          { { 0, Band + xterm, Again(Leave, 5000), false, { false, At(5000) } },
            { 5000, Band + xterm, Raise, false, { false, At(5000) } } } },
        { "saver_held_and_its_window_up_band_under_it",
          { { 0, xterm + Band + Unmanaged(30, Monitor), Leave, false, { true, std::nullopt } },
            { 300, xterm + Unmanaged(30, Monitor) + Band, Below(30), false, { true, std::nullopt } } } },
        { "our_dialog_above_band_left_alone", { { 0, xterm + Band + dialog, Leave } }, { 20 } },
        { "band_goes_back_under_our_dialog", { { 0, Band + xterm + dialog, Below(20) } }, { 20 } },
        { "balloon_over_our_dialog_goes_under_it",
          { { 0, xterm + std::vector<Window> { BandWindow(Lane), BandWindow(Car), dialog, BandWindow(Balloon) }, Below(20) } },
          { 20 } },
        { "our_dialog_under_a_locker_band_under_the_dialog",
          { { 0, xterm + dialog + Unmanaged(30, Monitor) + Band, Below(20) } },
          { 20 } },
        // Raised over the band each time it is put back: 3 pushes in 3 s and
        // it wins for 5 s; back for one push each time after, the pause
        // doubling up to a minute; after a long calm it starts afresh.
        { "self_raiser_managed_gives_way_pause_doubling_capped",
          { { 0, Pushed(raiser), Raise },
            { 300, Pushed(raiser), Raise },
            { 600, Pushed(raiser), Raise },
            { 900, Pushed(raiser), Again(Leave, 5900) },
            { 1200, Pushed(raiser), Again(Leave, 5900) },
            { 5900, Pushed(raiser), Raise },
            { 6200, Pushed(raiser), Again(Leave, 16200) },
            { 16200, Pushed(raiser), Raise },
            { 16500, Pushed(raiser), Again(Leave, 36500) },
            { 36500, Pushed(raiser), Raise },
            { 36800, Pushed(raiser), Again(Leave, 76800) },
            { 76800, Pushed(raiser), Raise },
            { 77100, Pushed(raiser), Again(Leave, 137100) },
            { 137100, Pushed(raiser), Raise },
            { 137400, Pushed(raiser), Again(Leave, 197400) } } },
        { "self_raiser_calm_for_long_starts_afresh",
          { { 0, Pushed(raiser), Raise },
            { 300, Pushed(raiser), Raise },
            { 600, Pushed(raiser), Raise },
            { 900, Pushed(raiser), Again(Leave, 5900) },
            { 5900, Pushed(raiser), Raise },
            { 6000, raiser + Band, Leave },
            // A minute and more after its pause ended: three pushes again,
            // and the first pause.
            { 70000, Pushed(raiser), Raise },
            { 70300, Pushed(raiser), Raise },
            { 70600, Pushed(raiser), Again(Leave, 75600) } } },
        { "self_raiser_pushes_spread_out_are_no_war",
          { { 0, Pushed(raiser), Raise },
            { 2000, Pushed(raiser), Raise },
            { 4000, Pushed(raiser), Raise },
            { 6000, Pushed(raiser), Raise },
            { 8000, Pushed(raiser), Raise } } },
        { "self_raiser_override_redirect_never_fought",
          { { 0, Band + Popup(2), Leave },
            { 300, Band + Popup(2), Raise, true },
            { 600, Band + Popup(2), Leave },
            { 900, Band + Popup(2), Leave },
            { 1200, Band + Popup(2), Leave } } },
        // Given way to, then a locker comes: still under both.
        { "self_raiser_given_way_then_locker",
          { { 0, Pushed(raiser), Raise },
            { 300, Pushed(raiser), Raise },
            { 600, Pushed(raiser), Raise },
            { 900, Pushed(raiser), Again(Leave, 5900) },
            { 1200, Band + raiser + Unmanaged(30, Monitor), Again(Leave, 5900) },
            { 5900, Band + raiser + Unmanaged(30, Monitor), Below(30) } } },
    };
}

class BandStackingTest : public testing::TestWithParam<Case> {};

TEST_P(BandStackingTest, DecidesAsTheDesktopNeeds)
{
    BandStacking stacking;
    const Case& c = GetParam();
    for (const Step& step : c.steps) {
        SCOPED_TRACE("at " + std::to_string(step.ms) + " ms");
        BandStacking::Report r;
        r.band = step.band;
        r.dialogs = c.dialogs;
        r.stack = step.stack;
        r.hold = step.hold;
        r.monitor = c.monitor;
        r.now = At(step.ms);
        r.force = step.force;
        const BandStacking::Decision d = stacking.Decide(r);
        EXPECT_EQ(d.action, step.expect.action);
        if (d.action != Action::Leave) {
            EXPECT_EQ(d.band, step.band) << "the band in its order";
        }
        if (step.expect.action == Action::PutBelow) {
            EXPECT_EQ(d.below, step.expect.below);
        }
        EXPECT_EQ(d.checkAt, step.expect.checkAtMs ? std::optional(At(*step.expect.checkAtMs)) : std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, BandStackingTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// What a cover is told to the backend: a window of ours shown while a
// locker is up goes under it, until the locker goes.
TEST(BandStackingCover, KnownFromTheLastCheckUntilItGoes)
{
    BandStacking stacking;
    BandStacking::Report r { { Lane, Car, Balloon }, {}, Band + Unmanaged(30, Monitor) + Unmanaged(31, Monitor), {}, Monitor, At(0) };
    stacking.Decide(r);
    EXPECT_EQ(stacking.Cover(), 30U) << "the lowest locker's window";
    stacking.Unmapped(31);
    EXPECT_EQ(stacking.Cover(), 30U);
    stacking.Unmapped(30);
    EXPECT_EQ(stacking.Cover(), 0U);
    stacking.Decide(r);
    stacking.Destroyed(30);
    EXPECT_EQ(stacking.Cover(), 0U);
}

// A program that gave way to us and then went is a stranger when its id comes back.
TEST(BandStackingGiveWay, ForgottenWhenDestroyed)
{
    BandStacking stacking;
    const Window raiser = Client(2);
    auto check = [&](int ms) {
        return stacking.Decide({ { Lane, Car, Balloon }, {}, Pushed(raiser), {}, Monitor, At(ms) }).action;
    };
    for (int ms : { 0, 300, 600 })
        ASSERT_EQ(check(ms), Action::RaiseToTop);
    ASSERT_EQ(check(900), Action::Leave) << "gave way";
    stacking.Destroyed(2);
    EXPECT_EQ(check(1200), Action::RaiseToTop) << "a new window with the old id";
}

// The band asks for a check a few times a second at most: a burst of news
// is one check, no sooner than 250 ms after the last; a forced order is no check.
TEST(BandStackingSchedule, OneCheckForABurstAndAGapAfterEach)
{
    BandStacking stacking;
    EXPECT_EQ(stacking.News(At(0)), At(0)) << "the first: at once";
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, Monitor, At(1000) });
    EXPECT_FALSE(stacking.CheckDue());
    EXPECT_EQ(stacking.News(At(1010)), At(1250)) << "250 ms after the last check";
    EXPECT_TRUE(stacking.CheckDue());
    EXPECT_EQ(stacking.News(At(1020)), std::nullopt) << "one check for a burst";
    EXPECT_EQ(stacking.News(At(1240)), std::nullopt);
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, Monitor, At(1250) });
    EXPECT_EQ(stacking.News(At(5000)), At(5000)) << "long after: at once";
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, Monitor, At(5000) });
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, Monitor, At(5100), true });
    EXPECT_EQ(stacking.News(At(5110)), At(5250)) << "a forced order leaves the gap as it was";
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, Monitor, At(5100), true });
    EXPECT_TRUE(stacking.CheckDue()) << "a forced order is not the check that was due";
}

TEST(BandStackingSchedule, NoBandShownNothingToDo)
{
    BandStacking stacking;
    const BandStacking::Decision d = stacking.Decide({ {}, {}, Band + Client(1), {}, Monitor, At(0) });
    EXPECT_EQ(d.action, Action::Leave);
    EXPECT_EQ(stacking.News(At(10)), At(10)) << "no check was made: at once";
}

} // namespace

namespace {

// A window moving about beside the band costs no check; one that comes over
// it, or becomes a locker, does.
TEST(BandStackingConfigure, OnlyWhatMayChangeTheBandIsNews)
{
    using forms::core::BandStacking;
    struct Row {
        const char* name;
        Window before, after;
        bool restacked;
        bool matters;
    };
    const Rect whole { 0, 0, 1024, 768 };
    const Row rows[] = {
        { "client_moved_beside_band", Client(1), { 1, true, false, false, { 500, 100, 400, 300 } }, false, false },
        { "client_resized_beside_band", Client(1), { 1, true, false, false, { 300, 200, 10, 10 } }, false, false },
        { "client_raised", Client(1), Client(1), true, true },
        { "client_moved_and_raised", Client(1), { 1, true, false, false, { 0, 0, 10, 10 } }, true, true },
        { "popup_moved", Popup(8), { 8, true, true, false, { 0, 0, 100, 100 } }, false, false },
        { "override_window_grew_to_cover_monitor", Popup(8), Unmanaged(8, { -5, 0, 1100, 768 }), false, true },
        { "locker_shrank_off_the_monitor", Unmanaged(30, whole), Unmanaged(30, { 0, 0, 1024, 700 }), false, true },
        { "locker_moved_still_covering", Unmanaged(30, { 0, 0, 2048, 768 }), Unmanaged(30, { -1024, 0, 2048, 768 }), false, false },
        { "client_covering_monitor_is_no_locker", Client(1), { 1, true, false, false, whole }, false, false },
        { "became_override_redirect", Client(1), { 1, true, true, false, { 300, 200, 400, 300 } }, false, true },
    };
    BandStacking stacking;
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, whole, At(0) });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(stacking.Matters(row.before, row.after, row.restacked), row.matters);
    }
}

} // namespace

namespace {

// Every window of the screen is followed only while the band is busy (a
// second after a check), or where no other news of a window put over the
// band can come: a compositor with no manager.
TEST(BandStackingFollow, EveryWindowOnlyWhileBusyOrWithNoOtherNews)
{
    using Offered = BandStacking::Offered;
    struct Row {
        const char* name;
        Offered offered;
        std::optional<int> checkedAt; // ms; none: no check yet
        int now;
        bool all;
        std::optional<int> until;
    };
    const Row rows[] = {
        { "bare_server_waiting", { false, false }, std::nullopt, 5000, false, std::nullopt },
        { "manager_waiting", { true, false }, 0, 5000, false, std::nullopt },
        { "manager_and_compositor_waiting", { true, true }, 0, 5000, false, std::nullopt },
        { "compositor_alone_waiting", { false, true }, 0, 5000, true, std::nullopt },
        { "compositor_alone_before_any_check", { false, true }, std::nullopt, 0, true, std::nullopt },
        { "just_checked", { true, false }, 1000, 1200, true, 2000 },
        { "bare_server_just_checked", { false, false }, 1000, 1999, true, 2000 },
        { "a_second_after", { true, false }, 1000, 2000, false, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BandStacking stacking;
        if (row.checkedAt)
            stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, Monitor, At(*row.checkedAt) });
        const BandStacking::Follow f = stacking.FollowAll(row.offered, At(row.now));
        EXPECT_EQ(f.all, row.all);
        EXPECT_EQ(f.until, row.until ? std::optional(At(*row.until)) : std::nullopt);
    }
}

TEST(BandStackingFollow, ACheckWithNoBandShownIsNoBusiness)
{
    BandStacking stacking;
    stacking.Decide({ {}, {}, Band + Client(1), {}, Monitor, At(0) });
    EXPECT_FALSE(stacking.FollowAll({ true, false }, At(10)).all);
}

// Being covered is news; being uncovered only where a locker was over the band.
TEST(BandStackingFollow, UncoveredMattersOnlyUnderALocker)
{
    BandStacking stacking;
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band, {}, Monitor, At(0) });
    EXPECT_TRUE(stacking.VisibilityMatters(true));
    EXPECT_FALSE(stacking.VisibilityMatters(false));
    stacking.Decide({ { Lane, Car, Balloon }, {}, Band + Unmanaged(30, Monitor), {}, Monitor, At(300) });
    EXPECT_TRUE(stacking.VisibilityMatters(false)) << "the locker may have gone";
}

} // namespace

namespace {

// With a compositor and no manager every window is followed for want of
// other news, until another program's window keeps moving about: then the
// stack is looked at now and then. With a manager, moves never stop anything.
TEST(BandStackingFollow, RestsFromAMoverOnlyWhereEveryWindowIsFollowedForWantOfNews)
{
    struct Row {
        const char* name;
        BandStacking::Offered offered;
        bool rests;
    };
    const Row rows[] = {
        { "compositor_alone", { false, true }, true },
        { "manager", { true, false }, false },
        { "manager_and_compositor", { true, true }, false },
        { "bare_server", { false, false }, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BandStacking stacking;
        bool stopped = false;
        for (int i = 0; i < 20; ++i)
            stopped = stacking.MovedAbout(row.offered, At(5000 + 50 * i)) || stopped;
        EXPECT_EQ(stopped, row.rests);
        const BandStacking::Follow f = stacking.FollowAll(row.offered, At(6000));
        if (!row.rests)
            continue;
        EXPECT_FALSE(f.all);
        ASSERT_TRUE(f.until.has_value());
        EXPECT_EQ(stacking.RestDue(*f.until - std::chrono::milliseconds(1)), BusyRoot::Step::None);
        EXPECT_EQ(stacking.RestDue(*f.until), BusyRoot::Step::Look);
    }
}

} // namespace
