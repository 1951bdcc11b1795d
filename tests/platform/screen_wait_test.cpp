// How long DoEvents waits for the screen, on a clock of the test's own: a
// window from its show until the screen shows it, and one DoEvents at
// most a quarter of a second; no display.
#include "platform/core/screen_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::backend::ScreenSight;
using forms::core::ScreenClock;
using forms::core::ScreenWatch;
using std::chrono::milliseconds;

const ScreenClock::time_point T0 {};
ScreenClock::time_point At(int ms) { return T0 + milliseconds(ms); }

// One moment of a window's life: shown then, or asked whether DoEvents
// waits for it, with what the screen would answer if looked at.
struct Moment {
    int ms;
    enum { Show, Ask } what;
    ScreenSight screen { ScreenSight::NotYet };
    bool looked { false }; // whether the screen was looked at
    bool awaits { false };
};
constexpr auto Show = Moment::Show;
constexpr auto Ask = Moment::Ask;

struct WatchCase {
    std::string name;
    std::vector<Moment> moments;
};

class ScreenWatchRule : public testing::TestWithParam<WatchCase> {};

TEST_P(ScreenWatchRule, WaitsFromTheShowUntilTheScreenShowsItAQuarterSecondAtMost)
{
    ScreenWatch watch;
    for (const Moment& m : GetParam().moments) {
        if (m.what == Show) {
            watch.Shown(At(m.ms));
            continue;
        }
        bool looked = false;
        const bool awaits = watch.Awaits(At(m.ms), [&] {
            looked = true;
            return m.screen;
        });
        EXPECT_EQ(looked, m.looked) << "at " << m.ms << " ms";
        EXPECT_EQ(awaits, m.awaits) << "at " << m.ms << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenWatchRule,
    testing::Values(
        WatchCase { "never_shown_is_not_looked_at", { { 0, Ask, ScreenSight::NotYet, false, false } } },
        WatchCase { "shown_by_the_system_at_once",
                    { { 0, Show }, { 1, Ask, ScreenSight::Shows, true, false },
                      // Done with: not looked at again until it is shown anew.
                      { 2, Ask, ScreenSight::NotYet, false, false } } },
        WatchCase { "waited_for_until_the_system_shows_it",
                    { { 0, Show }, { 1, Ask, ScreenSight::NotYet, true, true }, { 40, Ask, ScreenSight::NotYet, true, true },
                      { 41, Ask, ScreenSight::Shows, true, false } } },
        WatchCase { "seen_on_the_screen_counts_once_it_held_20_ms",
                    { { 0, Show }, { 5, Ask, ScreenSight::Seen, true, true }, { 24, Ask, ScreenSight::Seen, true, true },
                      { 25, Ask, ScreenSight::Seen, true, false }, { 26, Ask, ScreenSight::Seen, false, false } } },
        WatchCase { "seen_then_gone_again_holds_anew",
                    { { 0, Show }, { 5, Ask, ScreenSight::Seen, true, true }, { 20, Ask, ScreenSight::NotYet, true, true },
                      { 30, Ask, ScreenSight::Seen, true, true }, { 45, Ask, ScreenSight::Seen, true, true },
                      { 50, Ask, ScreenSight::Seen, true, false } } },
        WatchCase { "shown_anew_while_seen_holds_anew",
                    { { 0, Show }, { 5, Ask, ScreenSight::Seen, true, true }, { 15, Show },
                      { 25, Ask, ScreenSight::Seen, true, true }, { 44, Ask, ScreenSight::Seen, true, true },
                      { 45, Ask, ScreenSight::Seen, true, false } } },
        // Another program's window over it looks the same as not shown yet.
        WatchCase { "never_on_the_screen_given_up_a_quarter_second_after_the_show",
                    { { 0, Show }, { 250, Ask, ScreenSight::NotYet, true, true }, { 251, Ask, ScreenSight::NotYet, false, false },
                      { 300, Ask, ScreenSight::NotYet, false, false } } },
        WatchCase { "shown_anew_waited_for_anew",
                    { { 0, Show }, { 200, Show }, { 400, Ask, ScreenSight::NotYet, true, true },
                      { 451, Ask, ScreenSight::NotYet, false, false }, { 500, Show },
                      { 510, Ask, ScreenSight::Shows, true, false } } },
        WatchCase { "shown_long_before_the_first_ask_is_not_waited_for",
                    { { 0, Show }, { 1000, Ask, ScreenSight::NotYet, false, false } } }),
    [](const testing::TestParamInfo<WatchCase>& info) { return info.param.name; });

// The wait itself, on a clock that each round of events moves on.
struct WaitRun {
    int now { 0 };
    int rounds { 0 };
    bool waited { false };
};

template <class Awaits>
WaitRun Wait(int roundMs, Awaits awaits)
{
    WaitRun run;
    run.waited = forms::core::WaitForScreen([&] { return At(run.now); }, [&](ScreenClock::time_point) { return awaits(run); },
                                            [&] {
                                                ++run.rounds;
                                                run.now += roundMs;
                                            });
    return run;
}

TEST(WaitForScreen, WithNothingAwaitedItReturnsAtOnceWithoutARound)
{
    const WaitRun run = Wait(5, [](const WaitRun&) { return false; });
    EXPECT_FALSE(run.waited);
    EXPECT_EQ(run.rounds, 0);
}

TEST(WaitForScreen, HandlesEventsUntilNothingIsAwaited)
{
    const WaitRun run = Wait(5, [](const WaitRun& r) { return r.rounds < 3; });
    EXPECT_TRUE(run.waited);
    EXPECT_EQ(run.rounds, 3);
}

TEST(WaitForScreen, EndsAQuarterSecondAfterItBeganWhateverTheHandlersShow)
{
    // Windows shown anew in every round are still awaited: the wait ends anyway.
    const WaitRun run = Wait(5, [](const WaitRun&) { return true; });
    EXPECT_TRUE(run.waited);
    EXPECT_EQ(run.now, 250);
    EXPECT_EQ(run.rounds, 50);
}

} // namespace
