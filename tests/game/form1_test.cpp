// The car window's handlers in this process, where a test can stand between
// two ticks. Each case ends the process as the game does, so each is a death
// test that reports what it saw on stderr.
#include "game/Form1.h"
#include "tests/support/settle.h"
#include "tests/support/x_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// A press in the interval between the last moving tick and the park: Speed is
// used up, the timer is still on. A click without a drag lets go at once, right
// of the start: the car snaps back to 200 pixels, and the pending tick parks it
// there, inside the room limit.
void PressInTheLastInterval()
{
    Form1& car = forms::Ref<Form1>();
    car.Show();
    car.SetLeft(3600);
    car.Game().Speed = 0;
    car.Timer1.SetEnabled(true);
    car.MouseDown(forms::vbLeftButton, 0, 0, 0);
    const bool snapped = car.Left() == 3000 && car.Timer1.Enabled();
    const auto outcome = car.Game().TickCar();
    std::fprintf(stderr, "snapped %d, parked at %d, record end %d\n", snapped, car.Game().ParkedLeft[1],
                 outcome == game::ParkOutcome::RecordEnd);
    forms::Unload(car); // its QueryUnload ends the program
}

TEST(Form1DeathTest, APressInTheLastIntervalSnapsBackAndTheParkEndsTheGame)
{
    EXPECT_EXIT(forms::RunEvent(PressInTheLastInterval), testing::ExitedWithCode(0),
                "snapped 1, parked at 3000, record end 1");
}

// A right press opens the menu at any time, and rolling goes on under it.
void RightPressWhileRolling()
{
    Form1& car = forms::Ref<Form1>();
    car.Show();
    car.SetLeft(1500);
    car.Game().LaunchCar();
    car.Timer1.SetEnabled(true);
    xtest::ProcessUntil([&] { return car.Left() > 1700; });
    const float before = car.Left();
    const int keys = xtest::XdoAsync("sleep 0.6 key Escape");
    car.MouseDown(forms::vbRightButton, 0, 0, 0);
    xtest::Stop(keys);
    std::fprintf(stderr, "rolled on under the menu %d\n", car.Left() > before);
    forms::Unload(car);
}

TEST(Form1DeathTest, TheCarRollsOnWhileTheMenuIsOpen)
{
    EXPECT_EXIT(forms::RunEvent(RightPressWhileRolling), testing::ExitedWithCode(0), "rolled on under the menu 1");
}

} // namespace

namespace {

// After a whole game to each of its ends, the regions and brushes left are
// exactly those the windows own.
void ReportWhatIsLeft()
{
    std::fprintf(stderr, "regions %d owned %d brushes %d\n", win32::diag::LiveRegions(),
                 win32::diag::WindowOwnedRegions(), win32::diag::LiveBrushes());
}

enum class End { RoomFull, PointsOut, Crash };

void PlayTo(End end)
{
    forms::BeforeEnd(ReportWhatIsLeft);
    Form1& car = forms::Ref<Form1>();
    car.Show();
    game::ParkingLane& rules = car.Game();
    float from = 2985; // one pixel of pull-back: parks inside the room limit
    if (end == End::PointsOut) {
        rules.ParkedLeft[1] = 19050; // a first car far right: the next one scores below 0
        rules.ParkedCount = 2;
        from = 1500;
    } else if (end == End::Crash) {
        rules.ParkedLeft[0] = 4500; // something just ahead of the start
        from = 1500;
    }
    car.SetLeft(from);
    car.MouseDown(forms::vbLeftButton, 0, 0, 0); // the drag ends at once: let go where it is
    for (;;) {
        forms::DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(Form1DeathTest, AWholeGameLeavesOnlyWhatTheWindowsOwn)
{
    xtest::ReturnPresser answer; // the end message
    // The car's region and the lane's; the balloon is gone by then.
    const char* expected = "regions 2 owned 2 brushes 0";
    EXPECT_EXIT(forms::RunEvent([] { PlayTo(End::RoomFull); }), testing::ExitedWithCode(0), expected);
    EXPECT_EXIT(forms::RunEvent([] { PlayTo(End::PointsOut); }), testing::ExitedWithCode(0), expected);
    EXPECT_EXIT(forms::RunEvent([] { PlayTo(End::Crash); }), testing::ExitedWithCode(0), expected);
}

} // namespace
