// The game's forms in this process, where a test can stand between two ticks
// and see what the player reads. A case that ends the process as the game does
// is a death test that reports what it saw on stderr; a watchdog ends a case
// that hangs, so it fails instead.
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/frmMenu.h"
#include "game/frm_Version.h"
#include "rgn/mod_RGN_UserFunction.h"
#include "tests/support/car_on_screen.h"
#include "tests/support/monitors.h"
#include "tests/support/native_window.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using xtest::TwipsX;
using xtest::TwipsY;

// Ends a death-test child that is still running after half a minute: it says
// so and exits with status 3, which no case expects. A case plays at the
// timer's pace, and on a loaded machine a sanitized build takes about ten
// seconds for a whole game and its leak check.
void Watchdog(unsigned seconds = 30)
{
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::fputs("watchdog: the case hung\n", stderr);
        std::fflush(stderr);
        std::_Exit(3);
    }).detach();
}

// Presses a key from another thread once `ready` holds, since a menu's own
// loop holds this one; presses it anyway after `limit`, so a case that
// waits in vain fails on what it then sees instead of hanging.
class KeyWhen {
public:
    KeyWhen(std::string key, std::function<bool()> ready, std::chrono::seconds limit = 5s)
        : m_thread([key = std::move(key), ready = std::move(ready), limit] {
              const auto end = std::chrono::steady_clock::now() + limit;
              while (!ready() && std::chrono::steady_clock::now() < end)
                  std::this_thread::sleep_for(10ms);
              xtest::Xdo("key " + key);
          })
    {
    }
    ~KeyWhen() { m_thread.join(); }
    KeyWhen(const KeyWhen&) = delete;
    KeyWhen& operator=(const KeyWhen&) = delete;

private:
    std::thread m_thread;
};

bool NewWindowMapped(const std::vector<std::uint32_t>& before)
{
    for (std::uint32_t w : xtest::Stacking())
        if (std::find(before.begin(), before.end(), w) == before.end())
            return true;
    return false;
}

// A press in the interval between the last moving tick and the park: Speed is
// used up, the timer is still on. A click without a drag lets go at once, right
// of the start: the car snaps back to 200 pixels, and the pending tick parks it
// there, inside the room limit.
void PressInTheLastInterval()
{
    Watchdog();
    Form1& car = forms::Ref<Form1>();
    car.Show();
    car.SetLeft(TwipsX(240));
    car.Game().Speed = 0;
    // Pending, but not due within the case: the test makes that tick itself,
    // and one that came inside the press would end the game under it.
    car.Timer1.SetInterval(60000);
    car.Timer1.SetEnabled(true);
    car.MouseDown(forms::vbLeftButton, 0, 0, 0);
    const bool snapped = car.Left() == TwipsX(200) && car.Timer1.Enabled();
    const auto outcome = car.Game().TickCar();
    std::fprintf(stderr, "snapped %d, parked at %d, record end %d\n", snapped, car.Game().ParkedLeft[1],
                 outcome == game::ParkOutcome::RecordEnd);
    forms::Unload(car); // its QueryUnload ends the program
}

TEST(Form1DeathTest, APressInTheLastIntervalSnapsBackAndTheParkEndsTheGame)
{
    const std::string parked = std::to_string(TwipsX(200));
    EXPECT_EXIT(forms::RunEvent(PressInTheLastInterval), testing::ExitedWithCode(0),
                "snapped 1, parked at " + parked + ", record end 1");
}

// The roll from the release to the park, tick by tick: the game's own timer
// every 50 ms (20 ticks a second, as the rules move the car), one tick for
// each 15 twips of speed and the one that parks. Counted, not timed.
struct Roll {
    const char* name;
    int pulledBack; // pixels left of the start
    int ticks;      // a pull-back of k pixels is 15k twips of speed: k moving ticks and the park
};

void PrintTo(const Roll& roll, std::ostream* os) { *os << roll.name; }

class TheRollDeathTest : public testing::TestWithParam<Roll> {};

void RollFromTheRelease(int pulledBack)
{
    Watchdog();
    Form1& car = forms::Ref<Form1>();
    car.Show();
    int ticks = 0;
    std::set<int> intervals;
    const std::function<void()> tick = car.Timer1.OnTimer;
    car.Timer1.OnTimer = [&] {
        ++ticks;
        intervals.insert(car.Timer1.Interval());
        tick();
    };
    // The park shows the balloon from inside its tick: the count is done.
    forms::WatchPrints([&](forms::DrawingWindow& where, const std::string&) {
        if (&where != &forms::Ref<Form3>())
            return;
        std::fprintf(stderr, "ticks %d, every", ticks);
        for (int ms : intervals)
            std::fprintf(stderr, " %d", ms);
        std::fputs(" ms\n", stderr);
        std::fflush(stderr);
        std::_Exit(0);
    });
    car.SetLeft(TwipsX(200 - pulledBack));
    car.MouseDown(forms::vbLeftButton, 0, 0, 0); // the drag ends at once: let go where it is
    xtest::ProcessUntil([] { return false; }, 20000);
    std::fputs("never parked\n", stderr);
    std::_Exit(1);
}

TEST_P(TheRollDeathTest, TakesATickEvery50msForEachStepOfSpeedAndOneToPark)
{
    EXPECT_EXIT(forms::RunEvent([] { RollFromTheRelease(GetParam().pulledBack); }), testing::ExitedWithCode(0),
                "ticks " + std::to_string(GetParam().ticks) + ", every 50 ms\n");
}

INSTANTIATE_TEST_SUITE_P(PullBacks, TheRollDeathTest, testing::Values(
    Roll { "one_pixel", 1, 2 },
    Roll { "ten_pixels", 10, 11 },
    Roll { "forty_pixels", 40, 41 }),
    [](const testing::TestParamInfo<Roll>& info) { return std::string(info.param.name); });

// A right press opens the menu at any time, and rolling goes on under it.
void RightPressWhileRolling()
{
    Watchdog();
    Form1& car = forms::Ref<Form1>();
    car.Show();
    car.SetLeft(TwipsX(100));
    car.Game().LaunchCar();
    car.Timer1.SetEnabled(true);
    xtest::ProcessUntil([&] { return car.Left() > TwipsX(113); });
    const float before = car.Left();
    {
        // Closed once the menu is up and the car has moved on the screen since.
        const std::uint32_t carWindow = xtest::NativeWindow(car.hWnd());
        const std::vector<std::uint32_t> windows = xtest::Stacking();
        std::optional<int> underMenu;
        KeyWhen close("Escape", [&] {
            if (!underMenu && NewWindowMapped(windows))
                underMenu = xtest::Geometry(carWindow).x;
            return underMenu && xtest::Geometry(carWindow).x != *underMenu;
        });
        car.MouseDown(forms::vbRightButton, 0, 0, 0);
    }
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
    Watchdog();
    forms::BeforeEnd(ReportWhatIsLeft);
    Form1& car = forms::Ref<Form1>();
    car.Show();
    game::ParkingLane& rules = car.Game();
    float from = static_cast<float>(TwipsX(199)); // one pixel of pull-back: parks inside the room limit
    if (end == End::PointsOut) {
        rules.ParkedLeft[1] = TwipsX(1270); // a first car far right: the next one scores below 0
        rules.ParkedCount = 2;
        from = TwipsX(100);
    } else if (end == End::Crash) {
        rules.ParkedLeft[0] = TwipsX(300); // something just ahead of the start
        from = TwipsX(100);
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

namespace {

// What the player reads after a park, in the order it shows: the balloon's
// text, then any message box as the box itself shows it.
std::string& Read()
{
    static std::string read;
    return read;
}

void Note(const std::string& what) { Read() += (Read().empty() ? "" : "; ") + what; }

void WatchWhatThePlayerReads()
{
    forms::WatchPrints([](forms::DrawingWindow& where, const std::string& text) {
        if (&where == &forms::Ref<Form3>())
            Note("balloon 「" + text + "」");
    });
    forms::WatchMessageBoxes([](const forms::MessageBoxSeen& box) {
        Form3& balloon = forms::Ref<Form3>();
        const bool balloonUp = balloon.IsLoaded() && balloon.Visible();
        Note("box 「" + box.text + "」 titled 「" + box.title + "」, " + std::to_string(box.buttons) + " button" +
             (box.icon ? ", an icon" : "") + (balloonUp ? ", over the balloon" : ""));
    });
    forms::BeforeEnd([] { std::fprintf(stderr, "read: %s\n", Read().c_str()); });
}

// The car has just used up its speed (or is one tick from it) at `stoppedAt`,
// with `ahead` as the left edge of the car ahead: the next ticks park it.
// Positions are in forms pixels, so the points read are the same at every density.
struct Turn {
    const char* name;
    int parkedBefore; // 0, or 1: a first car stands at `ahead`
    int ahead;        // the car ahead; 0 leaves the right screen edge
    int stoppedAt;
    std::int32_t speed; // twips a second, as the rules count it
    const char* read;
};

void PrintTo(const Turn& turn, std::ostream* os) { *os << turn.name; }

class WhatThePlayerReadsDeathTest : public testing::TestWithParam<Turn> {};

void PlayTurn(const Turn& turn)
{
    Watchdog();
    WatchWhatThePlayerReads();
    Form1& car = forms::Ref<Form1>();
    car.Show();
    game::ParkingLane& rules = car.Game();
    if (turn.ahead != 0)
        rules.ParkedLeft[static_cast<std::size_t>(turn.parkedBefore)] = TwipsX(turn.ahead);
    rules.ParkedCount = turn.parkedBefore + 1;
    car.SetLeft(TwipsX(turn.stoppedAt));
    rules.Speed = turn.speed;
    car.Timer1.SetEnabled(true);
    // An end of the game ends the process in there; a turn that goes on ends here.
    xtest::ProcessUntil([] { return !Read().empty() && !forms::Ref<Form3>().IsLoaded(); });
    forms::Unload(car);
}

TEST_P(WhatThePlayerReadsDeathTest, AfterAPark)
{
    xtest::ReturnPresser answer; // the end message
    EXPECT_EXIT(forms::RunEvent([] { PlayTurn(GetParam()); }), testing::ExitedWithCode(0),
                HasSubstr(std::string("read: ") + GetParam().read + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Turns, WhatThePlayerReadsDeathTest, testing::Values(
    // 17 pixels behind a first car at 1000: 100 - 17 / 2 points.
    Turn { "keep_playing", 1, 1000, 983, 0, "balloon 「92pt」" },
    // The first car always scores 100; at 200 pixels the room is full.
    Turn { "room_full", 0, 0, 200, 0,
           "balloon 「100pt」; box 「記録は1台でした。」 titled 「Ruvelka」, 1 button" },
    // 270 pixels behind the first car: 100 - 135 points, and the game ends with two cars.
    Turn { "points_out", 1, 1270, 1000, 0,
           "balloon 「-35pt」; box 「記録は2台でした。」 titled 「Ruvelka」, 1 button" },
    // The last moving tick (the rules slow down by 15 a tick) touches the car ahead.
    Turn { "crash", 0, 213, 200, 15,
           "balloon 「あっあてちゃった・・・」; box 「おしまい」 titled 「Ruvelka」, 1 button, over the balloon" }),
    [](const testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

// The texts in the language the suite is played in: English where
// RUVELKA_TEST_TEXTS is "en", the originals where it is "original" (the
// locale C, C.UTF-8, Japanese, or a language with no catalogue). Unset, as
// every other run of the suite, these cases are left to those runs.
struct PlayersTexts {
    const char* about;
    const char* exit;
    const char* maker;
    const char* crashed;
    const char* oneCar;
    const char* twoCars;
};

std::optional<PlayersTexts> TextsOfTheRun()
{
    const char* run = std::getenv("RUVELKA_TEST_TEXTS");
    if (!run)
        return std::nullopt;
    if (std::string(run) == "en")
        return PlayersTexts { "About", "Exit", "Made by the Ruvelka developers",
                              "balloon 「Oops, I hit it...」; box 「Game over」 titled 「Ruvelka」, 1 button, over the balloon",
                              "box 「The record was 1 car.」", "box 「The record was 2 cars.」" };
    return PlayersTexts { "バージョン情報", "終了", "Made by the Ruvelka developers",
                          "balloon 「あっあてちゃった・・・」; box 「おしまい」 titled 「Ruvelka」, 1 button, over the balloon",
                          "box 「記録は1台でした。」", "box 「記録は2台でした。」" };
}

TEST(InThePlayersLanguage, TheMenuAndTheAboutBox)
{
    const std::optional<PlayersTexts> texts = TextsOfTheRun();
    if (!texts)
        GTEST_SKIP() << "played in a language of its own by the suites that set RUVELKA_TEST_TEXTS";
    frmMenu& menu = forms::Ref<frmMenu>();
    EXPECT_EQ(menu.mver.Caption(), texts->about);
    EXPECT_EQ(menu.mend.Caption(), texts->exit);
    forms::Unload(menu);

    frm_Version& about = forms::Ref<frm_Version>();
    about.Show();
    EXPECT_TRUE(xtest::ProcessUntil([&] { return xtest::FindWindow(texts->about) != 0; }))
        << "the window's own title";
    EXPECT_EQ(about.Caption(), texts->about);
    EXPECT_EQ(about.Label3().Caption(), "Ruvelka") << "the program's name stays";
    EXPECT_EQ(about.Label2(1).Caption(), "Version " RUVELKA_VERSION);
    EXPECT_EQ(about.Label1().Caption(), texts->maker);
    // Each label's text within its width, in the label's font, as the about
    // box is laid out: the name, the version, the maker's line.
    const struct { std::string text; forms::Font font; float width; } labels[] = {
        { about.Label3().Caption(), { "ＭＳ Ｐ明朝", 11.25F, true, 128 }, 2175 },
        { about.Label2(1).Caption(), { "Times New Roman", 9.75F, true, 0 }, 1515 },
        { about.Label1().Caption(), forms::Font {}, 2775 },
    };
    for (const auto& label : labels) {
        about.FontRef() = label.font;
        EXPECT_LE(about.TextWidth(label.text), label.width) << label.text;
    }
    forms::Unload(about);
}

class InThePlayersLanguageDeathTest : public testing::TestWithParam<Turn> {};

TEST_P(InThePlayersLanguageDeathTest, AfterAPark)
{
    const std::optional<PlayersTexts> texts = TextsOfTheRun();
    if (!texts)
        GTEST_SKIP() << "played in a language of its own by the suites that set RUVELKA_TEST_TEXTS";
    const std::string turn = GetParam().name;
    const char* read = turn == "crash" ? texts->crashed : turn == "room_full" ? texts->oneCar : texts->twoCars;
    xtest::ReturnPresser answer;
    EXPECT_EXIT(forms::RunEvent([] { PlayTurn(GetParam()); }), testing::ExitedWithCode(0), HasSubstr(read));
}

// The turns that end the game, each with its own text: the crash, one car and two.
INSTANTIATE_TEST_SUITE_P(Endings, InThePlayersLanguageDeathTest, testing::Values(
    Turn { "room_full", 0, 0, 200, 0, "" },
    Turn { "points_out", 1, 1270, 1000, 0, "" },
    Turn { "crash", 0, 213, 200, 15, "" }),
    [](const testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

// No window of the game has a taskbar entry: not the car, the lane or the
// balloon, not the about box, not a message box on its own or over the about
// box. Each is read once it shows.
void ListWhatATaskbarShows()
{
    Watchdog();
    std::string listed;
    const auto note = [&](const char* name, std::uint32_t window) {
        if (window == 0)
            listed += std::string(" ") + name + " (never shown)";
        else if (xtest::TaskbarLists(window))
            listed += std::string(" ") + name;
    };
    const auto shown = [](const char* title) {
        std::uint32_t w = 0;
        xtest::ProcessUntil([&] { return (w = xtest::FindWindow(title)) != 0; });
        return w;
    };
    // The box's entry read from beside its loop, then the box answered.
    const auto messageBox = [&](const char* name) {
        std::atomic<std::uint32_t> box { 0 };
        std::atomic<bool> boxListed { false };
        {
            KeyWhen answer("Return", [&] {
                const std::uint32_t w = xtest::FindWindow("Ruvelka");
                if (w != 0)
                    boxListed = xtest::TaskbarLists(w);
                box = w;
                return w != 0;
            }, 20s);
            forms::MsgBox(game::GameOverText);
        }
        if (box == 0)
            listed += std::string(" ") + name + " (never shown)";
        else if (boxListed)
            listed += std::string(" ") + name;
    };

    Form1& car = forms::Ref<Form1>();
    car.Show();
    car.Game().ParkedLeft[1] = TwipsX(1000);
    car.Game().ParkedCount = 2;
    car.RefreshParkingLane();
    mod_RGN_UserFunction::MakeRGNTalkWindow(forms::Ref<Form3>(), "92pt", TwipsX(1010), TwipsY(700), 0, forms::vbFalse);
    note("car", shown("Form1"));
    // The lane and the balloon are over the car in the band by then.
    note("lane", xtest::NativeWindow(forms::Ref<Form2>().hWnd()));
    note("balloon", xtest::NativeWindow(forms::Ref<Form3>().hWnd()));
    forms::Unload(forms::Ref<Form3>());
    messageBox("message box");
    forms::Ref<frm_Version>().Show();
    note("about box", shown("バージョン情報"));
    messageBox("message box over the about box");
    std::fprintf(stderr, "taskbar lists:%s\n", listed.empty() ? " nothing" : listed.c_str());
    forms::Unload(car); // its QueryUnload ends the program
}

TEST(Form1DeathTest, NoWindowOfTheGameHasATaskbarEntry)
{
    EXPECT_EXIT(forms::RunEvent(ListWhatATaskbarShows), testing::ExitedWithCode(0), "taskbar lists: nothing\n");
}

TEST(AboutBox, ShowsTheProgramItsVersionAndItsMaker)
{
    frm_Version& about = forms::Ref<frm_Version>();
    about.Show();
    EXPECT_TRUE(xtest::ProcessUntil([] { return xtest::FindWindow("バージョン情報") != 0; }))
        << "the window's own title";
    EXPECT_EQ(about.Caption(), "バージョン情報");
    EXPECT_EQ(about.Label3().Caption(), "Ruvelka");
    EXPECT_EQ(about.Label2(1).Caption(), "Version " RUVELKA_VERSION) << "the project's version";
    const std::string maker = about.Label1().Caption();
    EXPECT_FALSE(maker.empty());
    EXPECT_EQ(maker.find('\n'), std::string::npos) << "one line";
    forms::Unload(about);
}

// A program shrinks the resolution under a waiting car and a parked one, from
// 2304 x 800 to 1600 x 700: both stand on the new bottom edge. wine still
// gives the old work area when it tells of the change, and long after.
void ShrinkUnderTheGame()
{
    Watchdog();
    Form1& car = forms::Ref<Form1>();
    car.Show();
    game::ParkingLane& rules = car.Game();
    rules.ParkedLeft[1] = TwipsX(1500);
    rules.ParkedCount = 2;
    car.RefreshParkingLane();
    const bool before = xtest::ProcessUntil([] { return xtest::CarAt(200, 789) && xtest::CarAt(1500, 789); });
    xtest::SetResolution(1600, 700);
    const bool followed = xtest::ProcessUntil([&] { return car.Top() == static_cast<float>(TwipsY(689)); });
    xtest::Settle();
    std::fprintf(stderr, "before %d, followed %d, waiting %d, parked %d, work area bottom %d\n", before, followed,
                 xtest::CarAt(200, 689), xtest::CarAt(1500, 689),
                 win32::GetSystemMetrics(win32::SM_CYFULLSCREEN) + win32::GetSystemMetrics(win32::SM_CYCAPTION));
    forms::Unload(car); // its QueryUnload ends the program
}

TEST(ResolutionDeathTest, TheCarsStandOnTheBottomOfAShrunkScreen)
{
    if (xtest::ScreenRect().width != 2304)
        GTEST_SKIP() << "for a 2304 x 800 screen that offers 1600 x 700";
    EXPECT_EXIT(forms::RunEvent(ShrinkUnderTheGame), testing::ExitedWithCode(0),
                "before 1, followed 1, waiting 1, parked 1, work area bottom 700\n");
}

} // namespace
