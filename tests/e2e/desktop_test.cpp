// One game of the real ruvelka binary on the desktop a user has: run under
// each common window manager (and none) by tests/CMakeLists.txt, which names
// in RUVELKA_WORKAREA_BOTTOM the row below the work area that manager leaves.
// Another program's window holds the keyboard when the game starts.
#include "tests/e2e/player.h"
#include "tests/rgn/fixtures.h"
#include "tests/support/x_env.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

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

// The screen's bottom rows where the game stands: the balloon's 18 over the
// car's 11, and a margin around them, as the screen (and any compositor) shows them.
xtest::Shot BottomRows()
{
    const xtest::Rect screen = xtest::ScreenRect();
    const int top = WorkAreaBottom() - 11 - 20;
    return xtest::Grab(0, top, screen.width, std::min(screen.height, WorkAreaBottom() + 2) - top);
}

// The bottom rows as the game leaves them between turns: the cars whose left
// edges are given, each cut to its shape, and the desktop everywhere else
// (no box where a balloon stood, no band along the lane).
std::string RowDifferences(const xtest::Shot& screen, const xtest::Shot& desktop, const std::vector<int>& cars)
{
    const std::vector<std::string> shape = fixtures::Rows(fixtures::ShapeGrids.at(0));
    const int carTop = WorkAreaBottom() - 11;
    std::vector<std::string> want(static_cast<std::size_t>(desktop.height), std::string(static_cast<std::size_t>(desktop.width), '.'));
    for (int left : cars)
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 15 && left + x < desktop.width; ++x)
                if (shape[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                    want[static_cast<std::size_t>(carTop + y - desktop.y)][static_cast<std::size_t>(left + x)] = '#';
    return e2e::Differences(screen, desktop, 0, desktop.y, want, [&](char, int x, int y) {
        const int left = *std::find_if(cars.begin(), cars.end(), [&](int l) { return x >= l && x < l + 15; });
        return fixtures::CarColour(x - left, y + desktop.y - carTop);
    }, 0);
}

// Waits a little for a compositor to show what `differences` looks for; the last differences otherwise.
std::string Shows(const std::function<std::string()>& differences)
{
    std::string last;
    WaitFor([&] { return (last = differences()).empty(); }, 3s);
    return last;
}

// A compositing manager of the test's own, ended by its id.
class Compositor {
public:
    explicit Compositor(const char* program)
    {
        m_pid = fork();
        if (m_pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            closefrom(3);
            execlp(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Compositor()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

private:
    pid_t m_pid { -1 };
};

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

    // What the compositor shows is what is checked: it draws the screen before the game starts.
    if (std::getenv("RUVELKA_COMPOSITED")) {
        ASSERT_TRUE(WaitFor([] { return xtest::CompositorRuns(); }, 10s)) << "the compositing manager draws the screen";
    }
    const xtest::Shot desktop = BottomRows();

    e2e::Ruvelka game;
    ASSERT_TRUE(WaitFor([&] { return e2e::CarAt(200, carTop); })) << "the car on the work area's last rows, 200 px in";
    EXPECT_EQ(Shows([&] { return e2e::CarDifferences(BottomRows(), desktop, 200, carTop); }), "")
        << "the car cut to its shape, the desktop around it";
    EXPECT_EQ(Shows([&] { return RowDifferences(BottomRows(), desktop, { 200 }); }), "") << "nothing of the empty lane shows";
    const std::uint32_t car = xtest::TopLevel(xtest::FindWindow("Form1"));
    EXPECT_TRUE(ListedGameWindows(game.Pid()).empty()) << "no taskbar button";
    EXPECT_EQ(KeyboardTopLevel(), theirs) << "starting the game leaves the keyboard where it was";
    {
        // (0, 0) is outside the car's shape, within its window.
        e2e::WindowBelow below({ 190, carTop - 10, 40, 21 }, car);
        xtest::Xdo("mousemove 200 " + std::to_string(carTop) + " click 1");
        EXPECT_TRUE(WaitFor([&] { return !below.Presses().empty(); }, 3s)) << "a click beside the car reaches the window below";
    }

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
    EXPECT_EQ(Shows([&] { return e2e::BalloonDifferences(BottomRows(), desktop, where); }), "")
        << "the balloon cut to its shape, the desktop around it";
    EXPECT_TRUE(WaitFor([&] { return KeyboardTopLevel() == xtest::TopLevel(balloon); }, 1s)) << "the balloon takes the keyboard";
    EXPECT_TRUE(ListedGameWindows(game.Pid()).empty()) << "no taskbar button for the balloon";

    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0; }, 5s));
    EXPECT_TRUE(WaitFor([&] { return e2e::CarAt(200, carTop); }, 2s)) << "the car back at its start";
    EXPECT_TRUE(e2e::CarAt(parked, carTop)) << "the parked car drawn in the lane";
    EXPECT_EQ(Shows([&] { return RowDifferences(BottomRows(), desktop, { 200, parked }); }), "")
        << "the car and the parked car cut to their shapes, the desktop wherever the balloon stood";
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
    // A manager moves the window it frames on its own time.
    ASSERT_TRUE(WaitFor([&] { return Overlap(xtest::Geometry(theirs), { 200, carTop, 15, 11 }); }, 3s))
        << "the other window lies over the car";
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

// A user switches the compositor on or off while the game runs (xfwm4's
// setting, picom restarted): the car stays cut to its shape, whichever
// draws the screen, the server or the compositor.
TEST(Desktop, ACompositorComingAndGoingLeavesTheCarCut)
{
    const char* program = std::getenv("RUVELKA_COMPOSITOR_TO_START");
    if (!program)
        GTEST_SKIP() << "no compositor to start on this desktop";
    const int carTop = WorkAreaBottom() - 11;
    const xtest::Shot desktop = BottomRows();
    const auto carCut = [&] { return e2e::CarDifferences(BottomRows(), desktop, 200, carTop); };

    std::optional<Compositor> compositor(std::in_place, program);
    ASSERT_TRUE(WaitFor([] { return xtest::CompositorRuns(); }, 10s)) << program << " draws the screen";
    e2e::Ruvelka game;
    ASSERT_TRUE(WaitFor([&] { return e2e::CarAt(200, carTop); }));
    EXPECT_EQ(Shows(carCut), "") << "under the compositor the game started with";

    compositor.reset();
    ASSERT_TRUE(WaitFor([] { return !xtest::CompositorRuns(); }, 5s));
    EXPECT_EQ(Shows(carCut), "") << "the server draws it once the compositor has gone";

    compositor.emplace(program);
    ASSERT_TRUE(WaitFor([] { return xtest::CompositorRuns(); }, 10s));
    EXPECT_EQ(Shows(carCut), "") << "under a compositor that came after the game";

    xtest::RequestClose(xtest::FindWindow("Form1"));
    EXPECT_EQ(game.Status(5s), 0);
}
