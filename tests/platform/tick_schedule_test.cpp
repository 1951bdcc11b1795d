// When a timer's ticks are due, on a clock of the test's own: the schedule
// kept through a tick's work, afresh when switched on elsewhere, no tick
// early, and one tick (not a burst) after a stall.
#include "platform/core/tick_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using forms::core::TickSchedule;
using namespace std::chrono_literals;

constexpr TickSchedule::Interval Every { 50 };

TickSchedule::TimePoint At(std::chrono::microseconds t) { return TickSchedule::TimePoint {} + 1h + t; }

// Ticks, each `late` after it was due, whose work takes `work` and which,
// as the car's does, switch their timer off at the start and on at the end.
// Returns when each tick ran, from a timer switched on at At(0).
std::vector<std::chrono::microseconds> TicksSwitchedOffAndOn(std::chrono::microseconds work,
                                                              const std::vector<std::chrono::microseconds>& late)
{
    TickSchedule s;
    s.SwitchedOn(At(0us), Every);
    std::vector<std::chrono::microseconds> ran;
    for (std::chrono::microseconds l : late) {
        const auto now = s.Due() + l;
        EXPECT_TRUE(s.Fired(now, Every));
        ran.push_back(std::chrono::duration_cast<std::chrono::microseconds>(now - At(0us)));
        s.SwitchedOn(now + work, Every);
        s.Handled();
    }
    return ran;
}

TEST(TickSchedule, ATickThatTakesTimeKeepsTheSchedule)
{
    struct Row {
        const char* name;
        std::chrono::microseconds work;
        std::vector<std::chrono::microseconds> late;
        std::vector<std::chrono::microseconds> ran;
    };
    const Row rows[] = {
        { "on_time_30_ms_of_work", 30ms, { 0us, 0us, 0us }, { 50ms, 100ms, 150ms } },
        // Late ticks shift no later one: the grid holds.
        { "late_by_less_than_an_interval", 30ms, { 0us, 20ms, 0us, 45ms, 25ms }, { 50ms, 120ms, 150ms, 245ms, 275ms } },
        // Work longer than the interval: the next tick is due at once, still on the grid.
        { "work_longer_than_the_interval", 70ms, { 0us, 20ms, 40ms }, { 50ms, 120ms, 190ms } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TicksSwitchedOffAndOn(row.work, row.late), row.ran);
    }
}

TEST(TickSchedule, SwitchedOnOutsideATickCountsAfresh)
{
    TickSchedule s;
    EXPECT_EQ(s.SwitchedOn(At(0us), Every), At(50ms));
    ASSERT_TRUE(s.Fired(At(50ms), Every));
    s.Handled();
    // After its tick, from a button say.
    EXPECT_EQ(s.SwitchedOn(At(80ms), Every), At(130ms));
}

// A system timer that fires a fraction of a millisecond early is made to wait
// out the rest, in whole milliseconds rounded up.
TEST(TickSchedule, NoTickBeforeItIsDue)
{
    TickSchedule s;
    s.SwitchedOn(At(0us), Every);
    EXPECT_EQ(s.WaitFrom(At(0us)), 50ms);
    EXPECT_FALSE(s.Fired(At(49600us), Every));
    EXPECT_EQ(s.WaitFrom(At(49600us)), 1ms);
    EXPECT_EQ(s.WaitFrom(At(60ms)), 0ms);
    EXPECT_TRUE(s.Fired(At(50ms), Every));
}

// A stall of a second: one tick when it ends, the next an interval after it.
TEST(TickSchedule, ATimerThatFellBehindDoesNotBurst)
{
    TickSchedule s;
    s.SwitchedOn(At(0us), Every);
    ASSERT_TRUE(s.Fired(At(50ms), Every));
    s.Handled();
    EXPECT_TRUE(s.Fired(At(1100ms), Every));
    s.Handled();
    EXPECT_EQ(s.Due(), At(1150ms));
    EXPECT_FALSE(s.Fired(At(1101ms), Every)) << "the missed ticks came in a burst";
    // Behind by exactly an interval is still on the grid.
    ASSERT_TRUE(s.Fired(At(1150ms), Every));
    s.Handled();
    EXPECT_TRUE(s.Fired(At(1250ms), Every));
    EXPECT_EQ(s.Due(), At(1250ms));
}

} // namespace
