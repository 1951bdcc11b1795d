// The real ruvelka binary on an Xvfb of any size whose work area ends short of
// the bottom (the suite runs at 1280 x 800 and at 3840 x 2160), played with
// synthetic mouse and keyboard input. With RUVELKA_WINE_GAME naming
// ruvelka.exe, the same game is played under wine: its windows are X windows
// there too.
#include "tests/e2e/player.h"
#include "tests/rgn/fixtures.h"
#include "tests/support/icon_pixels.h"
#include "tests/support/wait_for.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

constexpr std::uint32_t Desktop = 0x336699;
const xtest::Rect Screen = xtest::ScreenRect();
const int WorkBottom = [] { const xtest::Rect w = xtest::WorkArea(); return w.y + w.height; }();
const int CarTop = WorkBottom - 11; // the car's top row: its bottom row is the work area's last
const int GrabY = CarTop + 2;
constexpr const char* BalloonTitle = "MakeRGNTalkWindowTitle";
constexpr const char* MessageTitle = "Ruvelka";

using e2e::NewWindows;
using e2e::PointAt;
using e2e::Ruvelka;
using e2e::WaitFor;
using e2e::WineGame;

bool Inside(int x, int y) { return fixtures::ShapeGrids.at(0)[static_cast<std::size_t>(y * 16 + x)] == '#'; }
bool CarAt(int left) { return e2e::CarAt(left, CarTop); }
void WaitForStart() { ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed"; }

// Grabs the waiting car 8 pixels in and drags it along the points, then lets go.
// Let go once the car is seen where the pointer holds it: under a window
// manager the move may start late on a loaded machine, and a player waits for it.
void Drag(std::initializer_list<std::pair<int, int>> points, int fromX = 208)
{
    const auto [x, y] = *(points.end() - 1);
    e2e::Drag(fromX, GrabY, points, [&] { return e2e::CarAt(x - (fromX - 200), y - (GrabY - CarTop)); });
}

struct Oracle : e2e::Oracle {
    Oracle() : e2e::Oracle(Screen.width, WorkBottom) {}
};

std::optional<int> MovingCarLeft(int limit) { return e2e::MovingCarLeft(CarTop, limit); }

// Whether the balloon's window shows the whole balloon, pixel for pixel: its
// frame, the desktop around it, and in its body the text: the points, where
// they are predicted, as the game's font draws them ("92pt"), else some ink
// only on the white of the body.
bool BalloonShows(std::uint32_t balloon, std::optional<int> points = std::nullopt)
{
    const xtest::Rect r = xtest::ScreenGeometry(balloon);
    const int n = r.width - 15; // the frame's ends around the text's width
    if (n < 0 || r.height != 18)
        return false;
    std::vector<std::string> text;
    if (points) {
        text = fixtures::TextInk(std::to_string(*points) + "pt");
        if (static_cast<int>(text[0].size()) != n)
            return false;
    }
    const std::vector<std::string> frame = fixtures::BalloonFrame(n);
    const xtest::Shot shot = xtest::Grab(r.x, r.y, r.width, r.height);
    int ink = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const char c = frame[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const std::uint32_t got = shot.At(r.x + x, r.y + y);
            const bool body = x >= 8 && x <= n + 7 && y >= 2 && y <= 14;
            if (c == 'w' && body && points) {
                const bool black = text[static_cast<std::size_t>(y - 2)][static_cast<std::size_t>(x - 8)] == '#';
                if (got != (black ? 0x000000 : 0xFFFFFF))
                    return false;
                continue;
            }
            if (c == 'w' && body && got == 0x000000) {
                ++ink;
                continue;
            }
            if (got != (c == 'B' ? 0x000000 : c == 'w' ? 0xFFFFFF : Desktop))
                return false;
        }
    return points || ink > 10;
}

// A game on the screen, and the rules that predict it.
class GameTest : public testing::Test {
protected:
    void SetUp() override { WaitForStart(); }
    Ruvelka game;
    Oracle oracle;
};

TEST(Game, StartsWithOnlyTheCarOnTheBaselineUnderAHandCursor)
{
    Ruvelka game;
    WaitForStart();
    const xtest::Shot screen = xtest::Grab(0, 0, Screen.width, Screen.height);
    int stray = 0;
    for (int y = 0; y < Screen.height; ++y)
        for (int x = 0; x < Screen.width; ++x) {
            const bool car = x >= 200 && x < 215 && y >= CarTop && y < WorkBottom && Inside(x - 200, y - CarTop);
            if (!car && screen.At(x, y) != Desktop)
                ++stray;
        }
    EXPECT_EQ(stray, 0) << "nothing but the car shows; the lane is invisible";

    xtest::Xdo("mousemove 208 " + std::to_string(GrabY));
    xtest::CursorImage cursor;
    ASSERT_TRUE(WaitFor([&] { cursor = xtest::Cursor(); return cursor.width == 32; }, 3s));
    EXPECT_EQ(cursor.height, 32);
    EXPECT_EQ(cursor.hotX, 16);
    EXPECT_EQ(cursor.hotY, 14);
    auto has = [&](std::uint32_t argb) { return std::find(cursor.argb.begin(), cursor.argb.end(), argb) != cursor.argb.end(); };
    EXPECT_TRUE(has(0xFFFFFFFF)) << "white glove";
    EXPECT_TRUE(has(0xFF0000FF)) << "blue cuff";
}

TEST_F(GameTest, TurnsParkWhereTheRulesSayShowThePointsAndBringTheCarBack)
{

    // Let go right of the start: back at 200 pixels, no roll.
    Drag({ { 230, GrabY }, { 238, GrabY } });
    EXPECT_TRUE(WaitFor([] { return CarAt(200); }, 2s));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(CarAt(200)) << "the car must not roll";
    EXPECT_EQ(xtest::FindWindow(BalloonTitle), 0U);

    // Pulled back 100 pixels.
    ASSERT_EQ(oracle.Launch(100), e2e::ParkOutcome::KeepPlaying);
    const int first = oracle.ParkedPx(1);
    Drag({ { 150, GrabY }, { 108, GrabY } });
    std::uint32_t balloon = 0;
    // A roll of 10 s: a loaded machine (or a window manager) makes it a little longer.
    ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::FindWindow(BalloonTitle)) != 0; }, 15s));
    EXPECT_TRUE(CarAt(first)) << "parked where the rules put it";
    // Where wine hands the balloon to the manager as it takes the keyboard
    // (unmapped, framed and mapped again, placed, at (0, 0) a moment before,
    // given the keyboard, painted anew), it is read once that is done; the
    // backend keeps it wine's own where it can.
    if (WineGame() && xtest::WindowManagerRuns()) {
        EXPECT_TRUE(WaitFor([&] {
            const std::uint32_t frame = xtest::TopLevel(balloon);
            return xtest::Viewable(balloon) && (frame == balloon || xtest::TopLevel(xtest::FocusWindow()) == frame);
        }, 3s)) << "the balloon shown, wine's own or framed by the manager with the keyboard";
    }
    xtest::Rect where;
    WaitFor([&] { where = xtest::ScreenGeometry(balloon); return where.x == first + 10 && where.y + where.height == CarTop; }, 3s);
    EXPECT_EQ(where.x, first + 10) << "the tail's tip is just above the car, in its eleventh column";
    EXPECT_EQ(where.y + where.height, CarTop);
    // Mapped first (by a window manager, maybe), painted a moment later.
    const int points = oracle.Points();
    ASSERT_TRUE(WaitFor([&] { return BalloonShows(balloon, points); }, 1s)) << "the whole balloon, " << points << "pt";
    const auto drawn = std::chrono::steady_clock::now();
    // Who has the keyboard before, during and after the balloon: desktop_test.cpp.

    // Drawn whole whenever it is seen, until it goes; its 3 seconds began
    // before it was first seen drawn, so it stands more than a second after.
    const auto up = [&] { return xtest::FindWindow(BalloonTitle) != 0 && xtest::Viewable(balloon); };
    bool whole = true;
    while (whole && up() && std::chrono::steady_clock::now() - drawn < 5s) {
        whole = BalloonShows(balloon, points) || !up();
        std::this_thread::sleep_for(10ms); // a look as often as WaitFor's
    }
    EXPECT_TRUE(whole) << "still drawn, whole, with its points, through its wait";
    EXPECT_GE(std::chrono::steady_clock::now() - drawn, 1s) << "it stands its 3 seconds";
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0; }, 4s));
    EXPECT_TRUE(WaitFor([] { return CarAt(200); }, 1s)) << "back at the start";
    EXPECT_TRUE(CarAt(first)) << "the parked copy stays in the lane";

    // Dragged up into the screen: it drops onto the baseline and rolls from
    // where it was let go. A left press on the rolling car does nothing.
    ASSERT_EQ(oracle.Launch(140), e2e::ParkOutcome::KeepPlaying);
    const int second = oracle.ParkedPx(2);
    Drag({ { 190, 500 }, { 160, 300 }, { 148, 300 } });
    std::optional<int> rolling;
    ASSERT_TRUE(WaitFor([&] { rolling = MovingCarLeft(first - 2); return rolling && *rolling > 145; }, 3s));
    xtest::Xdo("mousemove " + std::to_string(*rolling + 9) + " " + std::to_string(GrabY) +
               " mousedown 1 mousemove 100 300 sleep 0.1 mouseup 1");
    ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::FindWindow(BalloonTitle)) != 0; }, 10s));
    EXPECT_TRUE(CarAt(second)) << "the press changed nothing";
    EXPECT_TRUE(WaitFor([&] { return BalloonShows(balloon, oracle.Points()); }, 1s))
        << "the second balloon, whole, " << oracle.Points() << "pt";
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0; }, 5s));

    // A left press on a parked car does nothing; a right press opens the menu.
    xtest::Xdo("mousemove " + std::to_string(first + 8) + " " + std::to_string(GrabY) + " click 1");
    // The car comes back after the balloon goes, later on a loaded machine.
    EXPECT_TRUE(WaitFor([&] { return CarAt(200) && CarAt(first) && CarAt(second); }, 3s));
    const auto before = xtest::Stacking();
    xtest::Xdo("click 3");
    ASSERT_TRUE(e2e::MenuOpened(before)) << "the menu opens";
    xtest::Xdo("key Escape");
    EXPECT_TRUE(WaitFor([&] { return NewWindows(before).empty(); }, 3s));
    EXPECT_TRUE(game.Running());

    // A close request on the car window ends the program without asking.
    xtest::RequestClose(xtest::FindWindow("Form1"));
    EXPECT_EQ(game.Status(5s), 0);
}

TEST_F(GameTest, ContactShowsTheCrashBalloonUnderTheEndMessage)
{
    ASSERT_EQ(oracle.Launch(100), e2e::ParkOutcome::KeepPlaying);
    Drag({ { 150, GrabY }, { 108, GrabY } });
    std::uint32_t balloon = 0;
    ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::FindWindow(BalloonTitle)) != 0; }, 15s)); // a roll of 10 s
    EXPECT_TRUE(WaitFor([&] { return BalloonShows(balloon, oracle.Points()); }, 1s)) << "the points balloon, whole, " << oracle.Points() << "pt";
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0 && CarAt(200); }, 5s));

    ASSERT_EQ(oracle.Launch(0), e2e::ParkOutcome::CrashEnd);
    Drag({ { 100, GrabY }, { 8, GrabY } });
    ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::FindWindow(BalloonTitle)) != 0; }, 10s));
    EXPECT_TRUE(WaitFor([&] { return BalloonShows(balloon); }, 1s)) << "the whole crash balloon";
    EXPECT_EQ(xtest::FindWindow("Ruvelka"), 0U) << "drawn during its wait, before the message";
    std::uint32_t message = 0;
    ASSERT_TRUE(WaitFor([&] { return (message = xtest::FindWindow("Ruvelka")) != 0; }, 6s)) << "おしまい";
    EXPECT_NE(xtest::FindWindow(BalloonTitle), 0U) << "the crash balloon stays while the message is up";
    EXPECT_TRUE(game.Running());
    PointAt(message);
    xtest::ReturnPresser answer;
    EXPECT_EQ(game.Status(5s), 0);
}

// A game ended by the row (the last car parks within reach of the start) or
// by its points (running out with the car far from it); each launch a
// pull-back to that left edge, the last one ending the game.
struct RecordGame {
    const char* name;
    std::vector<int> launches;
};
const RecordGame RecordGames[] = {
    { "OneCarTheRowAtTheStart", { 199 } },
    { "TwoCarsThePointsRunOut", { 0, 100 } },
};

void PrintTo(const RecordGame& game, std::ostream* out) { *out << game.name; }

class RecordEndTest : public GameTest, public testing::WithParamInterface<RecordGame> {};

TEST_P(RecordEndTest, TakesTheBalloonAwayBeforeTheMessageThatCountsTheCars)
{
    const std::vector<int>& launches = GetParam().launches;
    for (std::size_t i = 0; i < launches.size(); ++i) {
        const int left = launches[i];
        const bool last = i + 1 == launches.size();
        SCOPED_TRACE("car " + std::to_string(i + 1) + ", let go at " + std::to_string(left));
        ASSERT_EQ(oracle.Launch(left), last ? e2e::ParkOutcome::RecordEnd : e2e::ParkOutcome::KeepPlaying);
        Drag({ { (left + 200) / 2 + 8, GrabY }, { left + 8, GrabY } });
        std::uint32_t balloon = 0;
        ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::FindWindow(BalloonTitle)) != 0; }, 15s)); // a roll of 10 s at most
        EXPECT_TRUE(WaitFor([&] { return BalloonShows(balloon, oracle.Points()); }, 1s)) << oracle.Points() << "pt";
        if (!last) {
            ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0 && CarAt(200); }, 5s));
        }
    }
    bool overlap = false;
    std::uint32_t message = 0;
    ASSERT_TRUE(WaitFor([&] {
        message = xtest::FindWindow(MessageTitle);
        overlap = overlap || (message != 0 && xtest::FindWindow(BalloonTitle) != 0);
        return message != 0;
    }, 6s));
    EXPECT_FALSE(overlap);
    EXPECT_EQ(e2e::RecordSaid(MessageTitle, launches.size()), e2e::RecordMessage(launches.size()));
    PointAt(message);
    xtest::ReturnPresser answer;
    EXPECT_EQ(game.Status(5s), 0);
}

INSTANTIATE_TEST_SUITE_P(Games, RecordEndTest, testing::ValuesIn(RecordGames),
                         [](const testing::TestParamInfo<RecordGame>& info) { return std::string(info.param.name); });

TEST(Game, ExitFromTheMenuWhileWaitingAndWhileRolling)
{
    for (bool rolling : { false, true }) {
        SCOPED_TRACE(rolling ? "rolling" : "waiting");
        Ruvelka game;
        WaitForStart();
        int x = 208;
        if (rolling) {
            Drag({ { 150, GrabY }, { 108, GrabY } });
            std::optional<int> left;
            ASSERT_TRUE(WaitFor([&] { left = MovingCarLeft(Screen.width); return left && *left > 110; }, 3s));
            x = *left + 9;
        }
        const auto before = xtest::Stacking();
        xtest::Xdo("mousemove " + std::to_string(x) + " " + std::to_string(GrabY) + " click 3");
        ASSERT_TRUE(e2e::MenuOpened(before));
        xtest::Xdo("key Down Down Return"); // past the separator: 終了
        EXPECT_EQ(game.Status(5s), 0);
    }
}

// The menu answers the keyboard alone: Escape closes it, Down and Return
// choose the about box; on the waiting car, and again once a turn has moved
// it and a balloon has held the keyboard (wine hands a window activated
// meanwhile to the window manager, which may then keep its keys).
TEST(Game, TheMenuAnswersTheKeyboard)
{
    Ruvelka game;
    WaitForStart();
    for (const bool afterATurn : { false, true }) {
        SCOPED_TRACE(afterATurn ? "after a turn" : "at the start");
        if (afterATurn) {
            Drag({ { 150, GrabY }, { 108, GrabY } });
            ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) != 0; }, 10s)) << "the car parked";
            ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0 && CarAt(200); }, 10s))
                << "the next car waits";
        }
        const auto before = xtest::Stacking();
        xtest::Xdo("mousemove 208 " + std::to_string(GrabY) + " click 3");
        ASSERT_TRUE(e2e::MenuOpened(before)) << "the menu opens";
        xtest::Xdo("key Escape");
        EXPECT_TRUE(WaitFor([&] { return NewWindows(before).empty(); }, 10s)) << "Escape closes it";

        const std::uint32_t about = e2e::OpenAboutBox(208, GrabY);
        ASSERT_NE(about, 0U) << "Down and Return choose the about box";
        xtest::RequestClose(about);
        ASSERT_TRUE(WaitFor([] { return xtest::FindWindow("バージョン情報") == 0; }, 10s)) << "closed";
        ASSERT_TRUE(game.Running());
    }
}

// The about box at r as drawn: the program icon at Image1's place, (12, 16)
// pixels, on the dialog's face; the etched rule across the whole width, white
// on row 58 with two rows of the default line colour right under it.
void ExpectIconAndRule(const xtest::Rect& r)
{
    constexpr std::uint32_t Face = 0xF0F0F0;
    constexpr std::uint32_t LineDefault = 0x808080;
    int wrong = 0;
    std::string first;
    auto matches = [&] {
        const xtest::Shot shot = xtest::Grab(r.x, r.y, r.width, r.height);
        wrong = 0;
        auto expect = [&](int x, int y, std::uint32_t colour) {
            if (shot.At(r.x + x, r.y + y) != colour && wrong++ == 0)
                first = "first at " + std::to_string(x) + "," + std::to_string(y);
        };
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                expect(12 + x, 16 + y, fixtures::IconPixel(x, y).value_or(Face));
        for (int x = 0; x < r.width; ++x) {
            expect(x, 58, 0xFFFFFF);
            expect(x, 59, LineDefault);
            expect(x, 60, LineDefault); // two pixels wide, below the white
        }
        return wrong == 0;
    };
    // The dialog is mapped before it has painted; a slow (sanitized) build shows the gap.
    WaitFor(matches, 3s);
    EXPECT_EQ(wrong, 0) << "pixels unlike the icon and the rule, " << first;
}

// The about box on the screen: its whole window and the client area inside.
// Without a window manager Qt shows the client area alone, while wine draws
// the dialog's frame (3 pixels at 96 DPI) and caption (19) itself, as Windows
// does, at the system's size: larger at a higher density, where they are
// what is left around the client area.
struct Dialog {
    xtest::Rect whole, client;
};
constexpr int AboutWidth = 263, AboutHeight = 75;
Dialog AboutBox(std::uint32_t window)
{
    const xtest::Rect r = xtest::Geometry(window);
    if (!WineGame())
        return { r, r };
    int frame = 3, caption = 19;
    if (xtest::DesktopDpi() != 96) {
        frame = (r.width - AboutWidth) / 2;
        caption = r.height - AboutHeight - 2 * frame;
    }
    return { r, { r.x + frame, r.y + frame + caption, r.width - 2 * frame, r.height - 2 * frame - caption } };
}

// Whether a process is stopped (by a signal), as /proc says.
bool Stopped(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'T';
}

// A process stopped mid-roll (a debugger, a suspend, a loaded machine) runs
// no missed ticks back to back when it goes on: the car takes up its roll
// from where it stood, a tick at a time.
TEST(Game, AStalledRollGoesOnWithoutABurst)
{
    Ruvelka game;
    WaitForStart();
    // Pulled back 100 pixels: 5 pixels a tick at first, 5 seconds of rolling.
    constexpr int FastestTickPx = 5;
    Drag({ { 150, GrabY }, { 108, GrabY } });
    std::optional<int> left;
    ASSERT_TRUE(WaitFor([&] { left = MovingCarLeft(Screen.width); return left && *left > 130; }, 3s));

    ASSERT_EQ(kill(game.Pid(), SIGSTOP), 0);
    ASSERT_TRUE(WaitFor([&] { return Stopped(game.Pid()); }, 3s)) << "the system stops the program";
    // What it sent before it stopped shows on the server's own time: the car
    // stands where it is once two looks a tick apart agree.
    std::optional<int> stopped = MovingCarLeft(Screen.width);
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(50ms);
        const std::optional<int> now = MovingCarLeft(Screen.width);
        return std::exchange(stopped, now) == now;
    }, 3s));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(MovingCarLeft(Screen.width), stopped) << "a stopped program moves nothing";

    ASSERT_EQ(kill(game.Pid(), SIGCONT), 0);
    const auto resumed = std::chrono::steady_clock::now();
    // In the first 200 ms: the tick that was due, and at most four on
    // schedule (a burst would run the 20 the stall missed).
    int last = *stopped;
    int largestStep = 0;
    for (auto now = resumed; now - resumed < 200ms; now = std::chrono::steady_clock::now()) {
        if (const std::optional<int> at = MovingCarLeft(Screen.width); at && std::chrono::steady_clock::now() - resumed < 200ms) {
            largestStep = std::max(largestStep, *at - last);
            last = *at;
        }
    }
    EXPECT_LE(largestStep, FastestTickPx + 1) << "one tick's distance at once, at most";
    EXPECT_LE(last - *stopped, 5 * FastestTickPx + 1) << "from " << *stopped << " to " << last;
    EXPECT_TRUE(WaitFor([&] { return MovingCarLeft(Screen.width) > last; }, 1s)) << "it rolls on";
    EXPECT_TRUE(game.Running()) << "ended with status " << game.Status(0s).value_or(-1);
}

// The about box once it stands where it opens, centred on the screen: a
// window manager places it after it is mapped.
bool Centred(const Dialog& box)
{
    return std::abs(box.whole.x + box.whole.width / 2 - Screen.width / 2) <= 1 &&
           std::abs(box.whole.y + box.whole.height / 2 - Screen.height / 2) <= 1;
}
Dialog Placed(std::uint32_t about)
{
    Dialog box;
    WaitFor([&] { box = AboutBox(about); return Centred(box); }, 3s);
    return box;
}

TEST(Game, AboutBoxOpensCentredAboveTheGameAndCloses)
{
    Ruvelka game;
    WaitForStart();
    auto openAbout = [&] {
        const std::uint32_t about = e2e::OpenAboutBox(208, GrabY);
        EXPECT_NE(about, 0U) << "the about box from the car's menu";
        return about;
    };

    std::uint32_t about = openAbout();
    ASSERT_NE(about, 0U);
    const Dialog box = Placed(about);
    const xtest::Rect& r = box.client;
    EXPECT_EQ(r.width, AboutWidth);
    EXPECT_EQ(r.height, AboutHeight);
    EXPECT_TRUE(Centred(box)) << "at " << box.whole.x << ", " << box.whole.y << ", " << box.whole.width << " x " << box.whole.height;
    const auto stack = xtest::Stacking();
    const auto at = [&](std::uint32_t w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
    EXPECT_GT(at(about), at(xtest::FindWindow("Form1")));
    // An empty lane is not on the server yet.
    if (const std::uint32_t lane = xtest::FindWindow("Form2")) {
        EXPECT_GT(at(about), at(lane));
    }
    ExpectIconAndRule(r);

    PointAt(about);
    xtest::Xdo("key Return"); // OK is the default button
    EXPECT_TRUE(WaitFor([] { return xtest::FindWindow("バージョン情報") == 0; }, 3s));

    about = openAbout(); // a fresh copy
    ASSERT_NE(about, 0U);
    Placed(about);
    xtest::RequestClose(about);
    EXPECT_TRUE(WaitFor([] { return xtest::FindWindow("バージョン情報") == 0; }, 3s));

    about = openAbout();
    ASSERT_NE(about, 0U);
    const xtest::Rect again = Placed(about).client;
    xtest::Xdo("mousemove " + std::to_string(again.x + 205 + 26) + " " + std::to_string(again.y + 8 + 11) + " click 1");
    EXPECT_TRUE(WaitFor([] { return xtest::FindWindow("バージョン情報") == 0; }, 3s));
    EXPECT_TRUE(game.Running());
}

// What a dialog asks of the window manager, as the manager reads it: a
// dialog of the game (transient, no taskbar entry) that can be moved and
// closed, and nothing more.
void ExpectDialogHints(std::uint32_t dialog, const std::string& title)
{
    SCOPED_TRACE(title);
    const auto has = [](const std::vector<std::uint32_t>& items, const char* atom) {
        return std::find(items.begin(), items.end(), xtest::AtomOf(atom)) != items.end();
    };
    EXPECT_TRUE(has(xtest::Cardinals(dialog, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG"));
    const auto owner = xtest::Cardinals(dialog, "WM_TRANSIENT_FOR");
    EXPECT_TRUE(!owner.empty() && owner[0] != 0) << "transient for a window of the game";
    EXPECT_TRUE(has(xtest::Cardinals(dialog, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
    // flags, functions, decorations: functions given, and only move and
    // close (not resize 2, minimise 8, maximise 16).
    constexpr std::uint32_t Functions = 1, Move = 4, Close = 32;
    const auto motif = xtest::Cardinals(dialog, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3U);
    EXPECT_TRUE(motif[0] & Functions);
    EXPECT_EQ(motif[1], Move | Close) << "functions";
    EXPECT_EQ(motif[2] & (32 | 64), 0U) << "decorations: no minimise or maximise button";
    // What the manager then offers, once it has taken the window on. Openbox
    // lets every dialog be minimised and made full-screen, whatever it asks.
    std::vector<std::uint32_t> allowed;
    ASSERT_TRUE(WaitFor([&] { return !(allowed = xtest::Cardinals(dialog, "_NET_WM_ALLOWED_ACTIONS")).empty(); }, 2s));
    EXPECT_TRUE(has(allowed, "_NET_WM_ACTION_MOVE"));
    EXPECT_TRUE(has(allowed, "_NET_WM_ACTION_CLOSE"));
    for (const char* refused : { "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT" })
        EXPECT_FALSE(has(allowed, refused)) << refused;
}

TEST(Game, DialogsAskForWhatTheirStylesSay)
{
    if (!xtest::WindowManagerRuns())
        GTEST_SKIP() << "what a dialog asks of a window manager needs one to ask";
    Ruvelka game;
    WaitForStart();
    const std::uint32_t about = e2e::OpenAboutBox(208, GrabY);
    ASSERT_NE(about, 0U) << "the about box from the car's menu";
    ExpectDialogHints(about, "the about box");
    xtest::RequestClose(about);
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow("バージョン情報") == 0; }, 3s));

    // Let go 1 pixel short of the start: a record end, and its message.
    Drag({ { 207, GrabY } });
    std::uint32_t message = 0;
    ASSERT_TRUE(WaitFor([&] { return (message = xtest::FindWindow("Ruvelka")) != 0; }, 8s));
    ExpectDialogHints(message, "the message box");
    PointAt(message);
    xtest::ReturnPresser answer;
    EXPECT_EQ(game.Status(5s), 0);
}

TEST(Game, SigtermEndsTheProgramWithoutAsking)
{
    if (WineGame())
        GTEST_SKIP() << "a Windows program has no SIGTERM; its log-off cannot be sent from the X side";
    Ruvelka game;
    WaitForStart();
    kill(game.Pid(), SIGTERM);
    EXPECT_EQ(game.Status(5s), 0);
}

// Started from its icon, a Windows program has no console to answer options
// on: whatever its command line says, the game starts.
TEST(Game, OnWindowsItsCommandLineIsIgnored)
{
    if (!WineGame())
        GTEST_SKIP() << "the Linux program answers its options (e2e_command_line)";
    Ruvelka game(true, "", { "--help", "/?", "--frobnicate" });
    WaitForStart();
}

TEST(Game, WithoutADisplayItSaysSoInOneLineAndFails)
{
    if (WineGame())
        GTEST_SKIP() << "under wine the display is wine's to miss, not the program's";
    char path[] = "/tmp/ruvelka-stderr-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    Ruvelka game(false, path);
    const std::optional<int> status = game.Status(5s);
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    std::FILE* f = std::fopen(path, "r");
    ASSERT_NE(f, nullptr);
    std::string said;
    for (int c; (c = std::fgetc(f)) != EOF;)
        said += static_cast<char>(c);
    std::fclose(f);
    std::remove(path);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no X display"), std::string::npos) << said;
}

} // namespace
