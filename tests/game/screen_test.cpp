// The game on a desktop of several monitors, and the desktop changing under a
// running game: the screen is the primary monitor (RandR's primary, else the
// first), the work area that monitor less its panels, and car, lane, balloon
// and about box follow them, pixel for pixel on the X screen. One Xvfb of
// 3200 x 1880; each case sets the monitors, the resolution and the panels
// itself. A game ends its process, so each runs as a death test that says on
// stderr what it saw.
#include "game/Form1.h"
#include "game/Form3.h"
#include "game/frm_Version.h"
#include "rgn/mod_RGN_UserFunction.h"
#include "tests/support/car_on_screen.h"
#include "tests/support/monitors.h"
#include "tests/support/native_window.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/x_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using xtest::Monitor;
using xtest::Rect;
using xtest::TwipsX;
using xtest::TwipsY;

constexpr std::uint32_t Desktop = 0x336699;
constexpr int CarHeight = 11;
constexpr int StartPx = 200;
constexpr int AnchorPx = 10; // the balloon points 10 pixels into the car

// Ends a child that hangs: it says so and exits with a status no case expects.
void Watchdog()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        std::fputs("watchdog: the case hung\n", stderr);
        std::_Exit(3);
    }).detach();
}

// What a child saw that it should not have, told on stderr at the end.
std::string& Faults()
{
    static std::string faults;
    return faults;
}

void Fault(const std::string& what) { Faults() += (Faults().empty() ? "" : "; ") + what; }

void Expect(bool holds, const std::string& what)
{
    if (!holds)
        Fault(what);
}

void ReportAndEnd()
{
    forms::BeforeEnd([] { std::fprintf(stderr, "faults: %s\n", Faults().empty() ? "none" : Faults().c_str()); });
    forms::Unload(forms::Ref<Form1>()); // its QueryUnload ends the program
}

// Where the game plays, on the X screen: the primary monitor and the bottom
// edge of its work area.
struct Place {
    Rect monitor;
    int bottom;
    int CarTop() const { return bottom - CarHeight; }
};

std::string Text(const Rect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

using xtest::CarAt;

// Nothing of the game in this rectangle of the X screen: only the desktop (or
// a panel), or the rectangle is no longer on the screen at all.
bool Bare(const Rect& r)
{
    const Rect screen = xtest::Geometry(xtest::Root()); // as large as it is now
    if (r.x + r.width > screen.width || r.y + r.height > screen.height)
        return true;
    const xtest::Shot shot = xtest::Grab(r.x, r.y, r.width, r.height);
    for (std::uint32_t p : shot.pixels)
        if (p != Desktop && p != 0x202020)
            return false;
    return true;
}

void ExpectCar(int left, int top, const std::string& what)
{
    Expect(CarAt(left, top), what + " at " + std::to_string(left) + "," + std::to_string(top));
}

// The game as the player starts it, once the car shows where it must.
Form1& StartGame(const Place& at)
{
    Form1& car = forms::Ref<Form1>();
    car.Show();
    const bool shown = xtest::ProcessUntil([&] { return CarAt(at.monitor.x + StartPx, at.CarTop()); });
    Expect(shown, "the waiting car at " + std::to_string(at.monitor.x + StartPx) + "," + std::to_string(at.CarTop()) +
                      " (its window at " + Text(xtest::ScreenGeometry(xtest::NativeWindow(car.hWnd()))) + ")");
    return car;
}

// The balloon a park shows, over the car where it stands, without the wait.
std::uint32_t ShowBalloon(Form1& car)
{
    Form3& balloon = forms::Ref<Form3>();
    mod_RGN_UserFunction::MakeRGNTalkWindow(balloon, "92pt", static_cast<double>(car.Left()) + TwipsX(AnchorPx),
                                            car.Top(), 0, forms::vbFalse);
    mod_RGN_UserFunction::SetTopMost(balloon, forms::vbFalse);
    xtest::Settle();
    return xtest::NativeWindow(balloon.hWnd());
}

// --- The layouts a game starts on ------------------------------------------------

struct Layout {
    const char* name;
    std::vector<Monitor> monitors; // none: the output's own monitor only
    std::optional<Rect> published;  // _NET_WORKAREA
    std::optional<Rect> dock;       // a panel reserving a bottom strut
    Place expected;
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

void Arrange(const std::vector<Monitor>& monitors, const std::optional<Rect>& published, int width = 3200,
             int height = 1880)
{
    xtest::SetResolution(width, height);
    xtest::SetMonitors(monitors);
    xtest::SetPublishedWorkArea(published);
}

const Monitor Left800 { "left", { 0, 0, 1280, 800 } };
const Monitor Right1080 { "right", { 1280, 0, 1920, 1080 } };

Monitor Primary(Monitor m)
{
    m.primary = true;
    return m;
}

// Car, a parked row, the balloon and the about box, all on the primary monitor.
void PlayOn(const Layout& layout)
{
    Watchdog();
    const Place& at = layout.expected;
    const int ox = at.monitor.x;
    Form1& car = StartGame(at);
    Expect(forms::Screen::Width() == static_cast<float>(TwipsX(at.monitor.width)),
           "Screen.Width " + std::to_string(forms::Screen::Width()));

    game::ParkingLane& rules = car.Game();
    rules.ParkedLeft[1] = TwipsX(at.monitor.width - 40);
    rules.ParkedLeft[2] = TwipsX(at.monitor.width - 57);
    rules.ParkedCount = 3;
    car.RefreshParkingLane();
    xtest::Settle();
    ExpectCar(ox + at.monitor.width - 40, at.CarTop(), "the first parked car");
    ExpectCar(ox + at.monitor.width - 57, at.CarTop(), "the second parked car");

    const Rect balloon = xtest::ScreenGeometry(ShowBalloon(car));
    // Its tail at its lower left corner, on the car's top edge.
    Expect(balloon.x == ox + StartPx + AnchorPx && balloon.y + balloon.height == at.CarTop(),
           "the balloon at " + Text(balloon));
    const xtest::Shot shot = xtest::Grab(balloon.x, balloon.y, balloon.width, balloon.height);
    Expect(shot.At(balloon.x + 10, balloon.y + 8) == 0xFFFFFF, "the balloon's white body");
    forms::Unload(forms::Ref<Form3>());

    // Centred on the monitor (integer halves: within a pixel).
    frm_Version& about = forms::Ref<frm_Version>();
    about.Show();
    xtest::Settle();
    const Rect box = xtest::ScreenGeometry(xtest::TopLevel(xtest::NativeWindow(about.hWnd())));
    const int dx = (2 * box.x + box.width) - (2 * at.monitor.x + at.monitor.width);
    const int dy = (2 * box.y + box.height) - (2 * at.monitor.y + at.monitor.height);
    Expect(std::abs(dx) <= 2 && std::abs(dy) <= 2, "the about box at " + Text(box));
    forms::Unload(about);
    ReportAndEnd();
}

class LayoutDeathTest : public testing::TestWithParam<Layout> {};

TEST_P(LayoutDeathTest, TheGamePlaysOnThePrimaryMonitorAboveItsPanels)
{
    const Layout& layout = GetParam();
    Arrange(layout.monitors, layout.published);
    std::optional<xtest::Dock> dock;
    if (layout.dock)
        dock.emplace(*layout.dock);
    EXPECT_EXIT(forms::RunEvent([] { PlayOn(GetParam()); }), testing::ExitedWithCode(0), "faults: none\n");
}

INSTANTIATE_TEST_SUITE_P(Monitors, LayoutDeathTest, testing::Values(
    // The car stands on the short monitor's bottom, not the X screen's.
    Layout { "side_by_side", { Primary(Left800), Right1080 }, std::nullopt, std::nullopt,
             { { 0, 0, 1280, 800 }, 800 } },
    // A manager's one work area for both monitors, cut to the primary.
    Layout { "side_by_side_published", { Primary(Left800), Right1080 }, Rect { 0, 0, 3200, 773 }, std::nullopt,
             { { 0, 0, 1280, 800 }, 773 } },
    // A panel at the bottom of the lower monitor, which is the primary.
    Layout { "stacked_dock", { { "top", { 0, 0, 1920, 1080 } }, Primary({ "bottom", { 0, 1080, 1280, 800 } }) },
             std::nullopt, Rect { 0, 1850, 1280, 30 }, { { 0, 1080, 1280, 800 }, 1850 } },
    // The primary right of the origin; a panel on the other monitor leaves it whole.
    Layout { "offset_primary_dock_elsewhere", { Left800, Primary(Right1080) }, std::nullopt, Rect { 0, 770, 1280, 30 },
             { { 1280, 0, 1920, 1080 }, 1080 } },
    Layout { "offset_primary_published", { Left800, Primary(Right1080) }, Rect { 0, 0, 3200, 1050 }, std::nullopt,
             { { 1280, 0, 1920, 1080 }, 1050 } },
    // A manager's work area that leaves out a dock it does not know of (Window
    // Maker beside tint2): the dock's strut still holds its rows.
    Layout { "published_misses_dock", { Primary(Left800), Right1080 }, Rect { 0, 0, 3200, 1880 }, Rect { 0, 770, 1280, 30 },
             { { 0, 0, 1280, 800 }, 770 } },
    // No primary: the first monitor, wherever it is.
    Layout { "first_monitor", { { "mid", { 1920, 1080, 1280, 800 } }, { "other", { 0, 0, 1920, 1080 } } },
             std::nullopt, std::nullopt, { { 1920, 1080, 1280, 800 }, 1880 } }),
    [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// --- The desktop changing under a running game ------------------------------------

enum class Moment { Waiting, Rolling, Parked };

struct Resolution {
    int width, height;
};

struct Change {
    const char* name;
    std::vector<Monitor> monitors;
    Resolution resolution; // before
    std::optional<Rect> dockBefore;
    Place before;
    // In the running game: what the player's desktop does.
    void (*apply)(std::unique_ptr<xtest::Dock>& dock);
    Place after;
    // Another program's window keeps moving about meanwhile, far from the game.
    bool besideMover { false };
};

struct Case {
    Change change;
    Moment moment;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.change.name << (c.moment == Moment::Waiting ? "_waiting" : c.moment == Moment::Rolling ? "_rolling" : "_parked");
}

// The parked row: a first car far right, off a narrower screen's edge, and two behind it.
constexpr int RowPx[] = { 1700, 1200, 1183 };

void ExpectRow(const Place& at, const std::string& when)
{
    for (int px : RowPx)
        if (px + 15 <= at.monitor.width)
            ExpectCar(at.monitor.x + px, at.CarTop(), "the parked car " + std::to_string(px) + " " + when);
}

// The slots no car took yet hold the right edge of the screen the game
// started on: on a wider screen nothing may show there.
void ExpectNothingAtTheStartEdge(const Place& before, const Place& after)
{
    Expect(Bare({ after.monitor.x + before.monitor.width, after.CarTop(), 17, CarHeight }),
           "no car at the first screen's right edge, where none parked");
}

void PlayThrough(const Case& c)
{
    Watchdog();
    std::unique_ptr<xtest::Dock> dock;
    if (c.change.dockBefore) {
        dock = std::make_unique<xtest::Dock>(*c.change.dockBefore);
        Expect(xtest::ProcessUntil([&] { return forms::Screen::Width() > 0 &&
                                                  win32::GetSystemMetrics(win32::SM_CYFULLSCREEN) +
                                                  win32::GetSystemMetrics(win32::SM_CYCAPTION) ==
                                                  c.change.before.bottom - c.change.before.monitor.y; }),
               "the panel's work area before the game");
    }
    const Place& before = c.change.before;
    const Place& after = c.change.after;
    Form1& car = StartGame(before);
    std::optional<xtest::Mover> mover;
    if (c.change.besideMover) {
        mover.emplace();
        // Long enough for the game to have heard it move about.
        Expect(xtest::ProcessUntil([&] { return mover->Moves() >= 40; }, 10000), "the mover moving");
    }
    game::ParkingLane& rules = car.Game();

    std::optional<xtest::Shot> balloonShot;
    Rect balloon {};
    if (c.moment == Moment::Parked) {
        for (std::size_t i = 0; i < std::size(RowPx); ++i)
            rules.ParkedLeft[i + 1] = TwipsX(RowPx[i]);
        rules.ParkedCount = static_cast<std::int32_t>(std::size(RowPx)) + 1;
        car.RefreshParkingLane();
        car.SetLeft(static_cast<float>(rules.ParkedLeft[std::size(RowPx)])); // where the newest parked
        balloon = xtest::ScreenGeometry(ShowBalloon(car));
        balloonShot = xtest::Grab(balloon.x, balloon.y, balloon.width, balloon.height);
        ExpectRow(before, "before");
    } else if (c.moment == Moment::Rolling) {
        car.SetLeft(static_cast<float>(TwipsX(300)));
        // Beside a mover the game looks at the screen only every 3 s: the
        // roll must outlast a look.
        rules.Speed = c.change.besideMover ? 2400 : 600; // 160 ticks and 644 pixels, or 40 and 41
        car.Timer1.SetEnabled(true);
        xtest::ProcessUntil([&] { return car.Left() > static_cast<float>(TwipsX(302)); });
    }

    c.change.apply(dock);
    const float baseline = static_cast<float>(TwipsY(after.bottom - after.monitor.y - CarHeight));
    Expect(xtest::ProcessUntil([&] { return car.Top() == baseline; }, 10000),
           "the car's Top " + std::to_string(car.Top()) + ", not " + std::to_string(baseline));
    xtest::Settle();
    const int carLeft = static_cast<int>(car.Left()) / TwipsX(1);

    switch (c.moment) {
    case Moment::Waiting:
        ExpectCar(after.monitor.x + StartPx, after.CarTop(), "the waiting car");
        Expect(Bare({ before.monitor.x + StartPx, before.CarTop(), 15, 11 }), "nothing left where the car waited");
        break;
    case Moment::Rolling: {
        Expect(rules.Speed > 0, "still rolling after the change");
        ExpectCar(after.monitor.x + carLeft, after.CarTop(), "the rolling car");
        Expect(xtest::ProcessUntil([&] { return car.Left() > static_cast<float>(TwipsX(carLeft)); }),
               "the car rolls on");
        // Parks, shows its points for the balloon's while and goes back to the start.
        Expect(xtest::ProcessUntil([&] { return rules.ParkedCount == 2 && !forms::Ref<Form3>().IsLoaded() &&
                                                 car.Left() == static_cast<float>(TwipsX(StartPx)); },
                                   20000),
               "the park");
        xtest::Settle();
        const int parked = rules.ParkedLeft[1] / TwipsX(1);
        ExpectCar(after.monitor.x + parked, after.CarTop(), "the car parked on the new baseline");
        ExpectCar(after.monitor.x + StartPx, after.CarTop(), "the next car");
        ExpectNothingAtTheStartEdge(before, after);
        break;
    }
    case Moment::Parked: {
        ExpectRow(after, "after");
        ExpectCar(after.monitor.x + RowPx[2], after.CarTop(), "the car under its balloon");
        ExpectNothingAtTheStartEdge(before, after);
        const Rect moved = xtest::ScreenGeometry(xtest::NativeWindow(forms::Ref<Form3>().hWnd()));
        const Rect expected { balloon.x + after.monitor.x - before.monitor.x,
                              balloon.y + after.CarTop() - before.CarTop(), balloon.width, balloon.height };
        Expect(moved == expected, "the balloon at " + Text(moved) + ", not " + Text(expected));
        const xtest::Shot now = xtest::Grab(expected.x, expected.y, expected.width, expected.height);
        Expect(now.pixels == balloonShot->pixels, "the balloon's picture by its car");
        break;
    }
    }
    ReportAndEnd();
}

class ChangeDeathTest : public testing::TestWithParam<Case> {};

TEST_P(ChangeDeathTest, TheGameFollowsTheScreen)
{
    const Change& change = GetParam().change;
    Arrange(change.monitors, std::nullopt, change.resolution.width, change.resolution.height);
    EXPECT_EXIT(forms::RunEvent([] { PlayThrough(GetParam()); }), testing::ExitedWithCode(0), "faults: none\n");
}

const Change Shrink { "shrink", {}, { 1920, 1080 }, std::nullopt, { { 0, 0, 1920, 1080 }, 1080 },
                      [](std::unique_ptr<xtest::Dock>&) { xtest::SetResolution(1280, 800); },
                      { { 0, 0, 1280, 800 }, 800 } };
const Change Grow { "grow", {}, { 1280, 800 }, std::nullopt, { { 0, 0, 1280, 800 }, 800 },
                    [](std::unique_ptr<xtest::Dock>&) { xtest::SetResolution(1920, 1080); },
                    { { 0, 0, 1920, 1080 }, 1080 } };
const Change DockComes { "dock_comes", {}, { 1920, 1080 }, std::nullopt, { { 0, 0, 1920, 1080 }, 1080 },
                         [](std::unique_ptr<xtest::Dock>& dock) {
                             dock = std::make_unique<xtest::Dock>(Rect { 0, 1040, 1920, 40 });
                         },
                         { { 0, 0, 1920, 1080 }, 1040 } };
const Change DockGoes { "dock_goes", {}, { 1920, 1080 }, Rect { 0, 1040, 1920, 40 }, { { 0, 0, 1920, 1080 }, 1040 },
                        [](std::unique_ptr<xtest::Dock>& dock) { dock.reset(); },
                        { { 0, 0, 1920, 1080 }, 1080 } };
// With no manager only the root's structure tells of a dock mapped; beside a
// window that keeps moving, the game stops following that and looks now and then.
const Change DockComesBesideAMover { "dock_comes_beside_a_mover", {}, { 1920, 1080 }, std::nullopt,
                                     { { 0, 0, 1920, 1080 }, 1080 },
                                     [](std::unique_ptr<xtest::Dock>& dock) {
                                         dock = std::make_unique<xtest::Dock>(Rect { 0, 1040, 1920, 40 });
                                     },
                                     { { 0, 0, 1920, 1080 }, 1040 }, true };
const Change DockGoesBesideAMover { "dock_goes_beside_a_mover", {}, { 1920, 1080 }, Rect { 0, 1040, 1920, 40 },
                                    { { 0, 0, 1920, 1080 }, 1040 },
                                    [](std::unique_ptr<xtest::Dock>& dock) { dock.reset(); },
                                    { { 0, 0, 1920, 1080 }, 1080 }, true };
// A panel that grows while it stays mapped: only its strut property tells.
const Change DockGrows { "dock_grows", {}, { 1920, 1080 }, Rect { 0, 1040, 1920, 40 }, { { 0, 0, 1920, 1080 }, 1040 },
                         [](std::unique_ptr<xtest::Dock>& dock) { dock->Reserve(Rect { 0, 1000, 1920, 80 }); },
                         { { 0, 0, 1920, 1080 }, 1000 } };
// The other monitor becomes the primary: the game goes over to it. With no
// manager, RandR tells a client's new monitors only by a configure of the root.
const Change PrimaryMoves { "primary_moves", { Primary(Left800), Right1080 }, { 3200, 1880 }, std::nullopt,
                            { { 0, 0, 1280, 800 }, 800 },
                            [](std::unique_ptr<xtest::Dock>&) { xtest::SetMonitors({ Left800, Primary(Right1080) }); },
                            { { 1280, 0, 1920, 1080 }, 1080 } };

std::vector<Case> Cases()
{
    std::vector<Case> out;
    for (const Change& change :
         { Shrink, Grow, DockComes, DockGoes, DockGrows, PrimaryMoves, DockComesBesideAMover, DockGoesBesideAMover })
        for (Moment m : { Moment::Waiting, Moment::Rolling, Moment::Parked })
            out.push_back({ change, m });
    return out;
}

INSTANTIATE_TEST_SUITE_P(WhileItRuns, ChangeDeathTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// --- What the forms layer tells the forms ------------------------------------------

// Forms pixels are blocks of k x k screen pixels at every density; the
// monitors are the X screen's, in screen pixels, from their own corners.
TEST(ScreenChanged, FormsHearOfEachChangeOnceAndKeepTheirPlaceOnTheMonitor)
{
    const int k = std::max(1, (xtest::Env().dpi + 48) / 96); // the whole factor, halves up
    auto bottom = [] { return win32::GetSystemMetrics(win32::SM_CYFULLSCREEN) + win32::GetSystemMetrics(win32::SM_CYCAPTION); };
    // A panel that ends inside a block: the work area ends on the block above it.
    Arrange({ Primary(Left800), Right1080 }, Rect { 0, 0, 3200, 771 });
    auto& f = forms::Ref<xtest::TestForm<1>>();
    f.Move(static_cast<float>(TwipsX(100)), static_cast<float>(TwipsY(50)));
    f.Show();
    xtest::Settle();
    const std::uint32_t native = xtest::NativeWindow(f.hWnd());
    EXPECT_EQ(xtest::ScreenGeometry(native).x, 100 * k);
    EXPECT_EQ(forms::Screen::Width(), static_cast<float>(TwipsX(1280 / k)));
    EXPECT_EQ(bottom(), 771 / k);
    f.screenChanges = 0;

    // The same work area again, and another program's window: nothing changed.
    xtest::SetWorkArea({ 0, 0, 3200, 771 });
    {
        const xtest::ForeignWindow another(2000, 300);
        xtest::Settle();
    }
    xtest::Settle();
    EXPECT_EQ(f.screenChanges, 0);

    // Another primary: the form goes with the corner, its place on the monitor kept.
    xtest::SetMonitors({ Left800, Primary(Right1080) });
    EXPECT_TRUE(xtest::ProcessUntil([&] { return f.screenChanges > 0; }));
    xtest::Settle(5);
    EXPECT_EQ(f.screenChanges, 1);
    EXPECT_EQ(xtest::ScreenGeometry(native).x, 1280 + 100 * k);
    EXPECT_EQ(xtest::ScreenGeometry(native).y, 50 * k);
    EXPECT_EQ(f.Left(), static_cast<float>(TwipsX(100)));
    EXPECT_EQ(forms::Screen::Width(), static_cast<float>(TwipsX(1920 / k)));
    EXPECT_EQ(bottom(), 771 / k);

    // A form moved now is placed on the new primary.
    f.SetLeft(static_cast<float>(TwipsX(10)));
    EXPECT_TRUE(xtest::ProcessUntil([&] { return xtest::ScreenGeometry(native).x == 1280 + 10 * k; }));
    forms::Unload(f);
    Arrange({}, std::nullopt);
}

} // namespace
