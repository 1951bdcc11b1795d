// When following every window of the screen stops beside a program that keeps
// moving its window, how the screen is looked at meanwhile, and when it is
// followed again.
#include "platform/core/busy_root.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using forms::core::BusyRoot;
using std::chrono::milliseconds;
using Step = BusyRoot::Step;

BusyRoot::TimePoint At(int ms) { return BusyRoot::TimePoint {} + std::chrono::hours(1) + milliseconds(ms); }

// Moves `n` times, `gap` ms apart from `from`; whether one of them stopped
// the following.
bool Moves(BusyRoot& r, int from, int n, int gap)
{
    bool stopped = false;
    for (int i = 0; i < n; ++i)
        stopped = r.Moved(At(from + i * gap)) || stopped;
    return stopped;
}

TEST(BusyRoot, StopsOnlyForABurstOfMoves)
{
    struct Row {
        const char* name;
        int moves;
        int gap; // ms
        bool stops;
    };
    const Row rows[] = {
        { "a_drag_of_seven_moves", BusyRoot::Burst - 1, 10, false },
        { "eight_within_a_second", BusyRoot::Burst, 50, true },
        { "a_mover_at_twenty_a_second", 40, 50, true },
        { "one_every_two_seconds", 40, 2000, false },
        { "eight_spread_over_more_than_a_second", BusyRoot::Burst, 200, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BusyRoot r;
        EXPECT_EQ(Moves(r, 0, row.moves, row.gap), row.stops);
        EXPECT_EQ(r.Following(), !row.stops);
        EXPECT_EQ(r.Next().has_value(), row.stops);
    }
}

// Looks fall on the clock's multiples of three seconds (At(0) is one), so
// that two watchers resting at once wake once for both.
TEST(BusyRoot, LooksEveryThreeSecondsThenFollowsAgain)
{
    BusyRoot r;
    ASSERT_TRUE(Moves(r, 0, BusyRoot::Burst, 10));
    const int stopped = 70;
    EXPECT_EQ(r.Next(), At(3000));
    EXPECT_EQ(r.Due(At(2999)), Step::None);
    EXPECT_EQ(r.Due(At(3000)), Step::Look);
    EXPECT_EQ(r.Next(), At(6000));
    // A late timer looks once, and the next look is the next on the clock.
    EXPECT_EQ(r.Due(At(9500)), Step::Look);
    EXPECT_EQ(r.Next(), At(12000));
    EXPECT_FALSE(r.Moved(At(9600))) << "no move is heard while resting";
    EXPECT_EQ(r.Next(), At(12000));
    EXPECT_EQ(r.Due(At(stopped + 29999)), Step::Look);
    EXPECT_EQ(r.Next(), At(stopped + 30000)) << "the rest's end comes before the next look";
    EXPECT_EQ(r.Due(At(stopped + 30000)), Step::Follow);
    EXPECT_TRUE(r.Following());
    EXPECT_EQ(r.Next(), std::nullopt);
    EXPECT_EQ(r.Due(At(stopped + 33000)), Step::None);
}

// The rest doubles while the mover goes on straight after it, up to eight
// minutes, and starts again from thirty seconds after a calm.
TEST(BusyRoot, RestGrowsWhileTheMovingGoesOn)
{
    BusyRoot r;
    int t = 0;
    const auto restAfterBurst = [&r, &t] {
        EXPECT_TRUE(Moves(r, t, BusyRoot::Burst, 50));
        const int stopped = t + (BusyRoot::Burst - 1) * 50;
        int end = stopped;
        while (r.Due(At(end)) != Step::Follow)
            end += 1000;
        t = end;
        return (end - stopped) / 1000;
    };
    EXPECT_EQ(restAfterBurst(), 30);
    EXPECT_EQ(restAfterBurst(), 60);
    EXPECT_EQ(restAfterBurst(), 120);
    EXPECT_EQ(restAfterBurst(), 240);
    EXPECT_EQ(restAfterBurst(), 480);
    EXPECT_EQ(restAfterBurst(), 480);
    t += 10000; // calm
    EXPECT_EQ(restAfterBurst(), 30);
}

} // namespace
