// One game of the real ruvelka binary on the desktop a user has: run under
// each common window manager (and none) by tests/CMakeLists.txt, which names
// in RUVELKA_WORKAREA_BOTTOM the row below the work area that manager leaves.
// Another program's window holds the keyboard when the game starts.
#include "tests/e2e/player.h"
#include "tests/support/x_env.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using e2e::WaitFor;

constexpr const char* BalloonTitle = "MakeRGNTalkWindowTitle";

int WorkAreaBottom()
{
    const char* bottom = std::getenv("RUVELKA_WORKAREA_BOTTOM");
    return bottom ? std::atoi(bottom) : xtest::ScreenRect().height;
}

bool Contains(const std::vector<std::uint32_t>& v, std::uint32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The game's windows that a taskbar or pager would show: listed by the
// manager without skip-taskbar.
std::vector<std::uint32_t> ListedGameWindows(pid_t game)
{
    std::vector<std::uint32_t> listed;
    for (std::uint32_t w : xtest::Cardinals(xtest::Root(), "_NET_CLIENT_LIST")) {
        const auto pid = xtest::Cardinals(w, "_NET_WM_PID");
        if (pid.empty() || pid[0] != static_cast<std::uint32_t>(game))
            continue;
        if (!Contains(xtest::Cardinals(w, "_NET_WM_STATE"), xtest::AtomOf("_NET_WM_STATE_SKIP_TASKBAR")))
            listed.push_back(w);
    }
    return listed;
}

bool Overlap(const xtest::Rect& a, const xtest::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether a's top-level window is stacked above b's.
bool Above(std::uint32_t a, std::uint32_t b)
{
    const auto stack = xtest::Stacking();
    const auto at = [&](std::uint32_t w) { return std::find(stack.begin(), stack.end(), xtest::TopLevel(w)) - stack.begin(); };
    return at(a) > at(b);
}

std::uint32_t KeyboardTopLevel() { return xtest::TopLevel(xtest::FocusWindow()); }

TEST(Desktop, OneGameAsAUserPlaysIt)
{
    const int carTop = WorkAreaBottom() - 11;
    const int grabY = carTop + 2;
    const bool managed = xtest::Env().windowManager;

    const xtest::ForeignWindow another(400, 300);
    ASSERT_NE(another.Window(), 0U) << "the other program's window showed";
    const std::uint32_t theirs = xtest::TopLevel(another.Window());
    xtest::Xdo(std::string(managed ? "windowactivate --sync " : "windowfocus --sync ") + std::to_string(another.Window()));
    ASSERT_TRUE(WaitFor([&] { return KeyboardTopLevel() == theirs; }, 3s)) << "the other program has the keyboard";

    e2e::Ruvelka game;
    ASSERT_TRUE(WaitFor([&] { return e2e::CarAt(200, carTop); })) << "the car on the work area's last rows, 200 px in";
    const std::uint32_t car = xtest::TopLevel(xtest::FindWindow("Form1"));
    EXPECT_TRUE(ListedGameWindows(game.Pid()).empty()) << "no taskbar button";
    EXPECT_EQ(KeyboardTopLevel(), theirs) << "starting the game leaves the keyboard where it was";

    const auto desktops = xtest::Cardinals(xtest::Root(), "_NET_NUMBER_OF_DESKTOPS");
    if (!desktops.empty() && desktops[0] > 1) {
        xtest::Xdo("set_desktop 1");
        EXPECT_TRUE(WaitFor([] { auto d = xtest::Cardinals(xtest::Root(), "_NET_CURRENT_DESKTOP"); return !d.empty() && d[0] == 1; }, 3s));
        EXPECT_TRUE(WaitFor([&] { return e2e::CarAt(200, carTop); }, 2s)) << "on every workspace";
        xtest::Xdo("set_desktop 0");
        EXPECT_TRUE(WaitFor([] { auto d = xtest::Cardinals(xtest::Root(), "_NET_CURRENT_DESKTOP"); return !d.empty() && d[0] == 0; }, 3s));
        xtest::Xdo(std::string(managed ? "windowactivate --sync " : "windowfocus --sync ") + std::to_string(another.Window()));
        ASSERT_TRUE(WaitFor([&] { return KeyboardTopLevel() == theirs; }, 3s));
    }

    // One turn: pulled back 100 pixels, it parks where the rules say.
    e2e::Oracle oracle(xtest::ScreenRect().width, WorkAreaBottom());
    ASSERT_EQ(oracle.Launch(100), e2e::ParkOutcome::KeepPlaying);
    const int parked = oracle.ParkedPx(1);
    e2e::Drag(208, grabY, { { 150, grabY }, { 108, grabY } });
    std::uint32_t balloon = 0;
    ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::FindWindow(BalloonTitle)) != 0; }, 10s));
    const xtest::Rect where = xtest::Geometry(xtest::TopLevel(balloon));
    EXPECT_EQ(where.x, parked + 10) << "the tail's tip just above the parked car";
    EXPECT_EQ(where.y + where.height, carTop);
    EXPECT_TRUE(WaitFor([&] { return xtest::Grab(parked + 10, carTop - 1, 1, 1).pixels[0] == 0x000000; }, 1s))
        << "the tail's tip drawn, cut to the balloon's shape";
    EXPECT_TRUE(WaitFor([&] { return KeyboardTopLevel() == xtest::TopLevel(balloon); }, 1s)) << "the balloon takes the keyboard";
    EXPECT_TRUE(ListedGameWindows(game.Pid()).empty()) << "no taskbar button for the balloon";

    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0; }, 5s));
    EXPECT_TRUE(WaitFor([&] { return e2e::CarAt(200, carTop); }, 2s)) << "the car back at its start";
    EXPECT_TRUE(e2e::CarAt(parked, carTop)) << "the parked car drawn in the lane";
    EXPECT_TRUE(WaitFor([&] { return KeyboardTopLevel() == theirs; }, 2s)) << "the keyboard back with the other program";

    // A right click on the car opens the menu.
    const auto before = xtest::Stacking();
    xtest::Xdo("mousemove 208 " + std::to_string(grabY) + " click 3");
    EXPECT_TRUE(WaitFor([&] { return !e2e::NewWindows(before).empty(); }, 3s)) << "the menu opens";
    xtest::Xdo("key Escape");
    EXPECT_TRUE(WaitFor([&] { return e2e::NewWindows(before).empty(); }, 3s));

    // The other program's window raised over the car: the car stays on top.
    xtest::Xdo("windowmove " + std::to_string(another.Window()) + " 150 " + std::to_string(carTop - 30));
    xtest::Xdo(std::string(managed ? "windowactivate --sync " : "windowraise ") + std::to_string(another.Window()));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(Overlap(xtest::Geometry(theirs), { 200, carTop, 15, 11 })) << "the other window lies over the car";
    EXPECT_TRUE(WaitFor([&] { return Above(car, theirs) && e2e::CarAt(200, carTop) && e2e::CarAt(parked, carTop); }, 2s)) << "the car and the lane above the raised window";

    xtest::RequestClose(xtest::FindWindow("Form1"));
    EXPECT_EQ(game.Status(5s), 0);
}

} // namespace

// A close request on the car (as a session's end sends) ends the program
// whatever modal loop runs at that moment.
TEST(Desktop, ACloseRequestEndsTheGameInEveryModalLoop)
{
    const int carTop = WorkAreaBottom() - 11;
    const std::string grab = "mousemove 208 " + std::to_string(carTop + 2);
    const std::vector<std::pair<const char*, std::function<void()>>> loops {
        { "message box", [&] {
              // Let go 1 pixel short of the start: a record end after the balloon.
              e2e::Drag(208, carTop + 2, { { 207, carTop + 2 } });
              ASSERT_TRUE(WaitFor([] { return xtest::FindWindow("Ruvelka") != 0; }, 8s));
          } },
        { "about box", [&] {
              const std::uint32_t about = e2e::OpenAboutBox(208, carTop + 2);
              ASSERT_NE(about, 0U) << "the about box from the car's menu";
              // Its frame as the manager says it draws it (the window itself
              // without a manager) centred on the screen.
              const xtest::Rect screen = xtest::ScreenRect();
              xtest::Rect frame {};
              EXPECT_TRUE(WaitFor([&] {
                  frame = xtest::VisibleFrame(about);
                  return std::abs(2 * frame.x + frame.width - screen.width) <= 2 &&
                         std::abs(2 * frame.y + frame.height - screen.height) <= 2;
              }, 1s)) << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
          } },
        { "popup menu", [&] {
              const auto before = xtest::Stacking();
              xtest::Xdo(grab + " click 3");
              ASSERT_TRUE(WaitFor([&] { return !e2e::NewWindows(before).empty(); }, 3s));
          } },
        { "drag", [&] { xtest::Xdo(grab + " mousedown 1 sleep 0.1 mousemove 150 400 sleep 0.2"); } },
    };
    for (const auto& [name, open] : loops) {
        SCOPED_TRACE(name);
        // A compositor may show the last game's car a while after it went.
        ASSERT_TRUE(WaitFor([] { return xtest::FindWindow("Form1") == 0; }, 3s));
        e2e::Ruvelka game;
        ASSERT_TRUE(WaitFor([&] { return xtest::FindWindow("Form1") != 0 && e2e::CarAt(200, carTop); }));
        open();
        xtest::RequestClose(xtest::FindWindow("Form1"));
        EXPECT_EQ(game.Status(5s), 0);
        xtest::Xdo("mouseup 1");
    }
}
