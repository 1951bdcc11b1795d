// The real ruvelka beside programs that want the top of the screen too: screen
// lockers, over which nothing of the game may show, and a program that raises
// itself whenever anything moves, which the game must not fight; and its about
// box as window managers, old ones too, read it. Linux only: the band of
// windows kept on top and the dialog's hints are the Qt backend's.
#include "tests/e2e/player.h"
#include "tests/support/monitors.h"
#include "tests/support/screen.h"
#include "tests/support/wait_for.h"
#include "tests/support/x_env.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using e2e::Ruvelka;
using e2e::WaitFor;

constexpr const char* BalloonTitle = "MakeRGNTalkWindowTitle";
const xtest::Rect Screen = xtest::ScreenRect();

int WorkAreaBottom()
{
    const char* bottom = std::getenv("RUVELKA_WORKAREA_BOTTOM");
    return bottom ? std::atoi(bottom) : Screen.height;
}
const int CarTop = WorkAreaBottom() - 11;
const int GrabY = CarTop + 2;

bool CarAt(int left) { return e2e::CarAt(left, CarTop); }

// A process of the test's own, stopped (TERM, then KILL) and reaped at the end.
class Program {
public:
    explicit Program(const std::string& command)
    {
        m_pid = fork();
        if (m_pid == 0) {
            closefrom(3);
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
                _exit(127);
            execlp("sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Program() { Stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        if (!WaitFor([&] { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; }, 3s)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid { -1 };
};

std::size_t At(const std::vector<std::uint32_t>& stack, std::uint32_t w)
{
    return static_cast<std::size_t>(std::find(stack.begin(), stack.end(), xtest::TopLevel(w)) - stack.begin());
}

// The game's shown windows, found by their titles (the balloon when it shows).
std::vector<std::uint32_t> GameWindows()
{
    std::vector<std::uint32_t> found;
    for (const char* title : { "Form1", "Form2", BalloonTitle })
        if (const std::uint32_t w = xtest::FindWindow(title))
            found.push_back(w);
    return found;
}

// Whether every shown game window lies under `other` in the stack.
bool GameUnder(std::uint32_t other)
{
    const auto stack = xtest::Stacking();
    const auto windows = GameWindows();
    return !windows.empty() &&
           std::all_of(windows.begin(), windows.end(), [&](std::uint32_t w) { return At(stack, w) < At(stack, other); });
}

// Whether the game's car window is above every other program's window.
bool GameOnTop(const std::vector<std::uint32_t>& others)
{
    const auto stack = xtest::Stacking();
    const std::uint32_t car = xtest::FindWindow("Form1");
    return car != 0 &&
           std::all_of(others.begin(), others.end(), [&](std::uint32_t w) { return At(stack, car) > At(stack, w); });
}

// How often the given windows change their place in the stack (and nothing
// else), seen from a connection of its own for `span`.
int Restacks(const std::vector<std::uint32_t>& windows, std::chrono::milliseconds span)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    struct Place { int x, y, width, height; };
    std::vector<std::optional<Place>> last(windows.size());
    int restacks = 0;
    for (auto until = std::chrono::steady_clock::now() + span; std::chrono::steady_clock::now() < until;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            std::this_thread::sleep_for(5ms);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            const auto at = std::find(windows.begin(), windows.end(), e->window);
            if (at != windows.end()) {
                auto& before = last[static_cast<std::size_t>(at - windows.begin())];
                const Place now { e->x, e->y, e->width, e->height };
                if (before && before->x == now.x && before->y == now.y && before->width == now.width &&
                    before->height == now.height)
                    ++restacks;
                else if (!before)
                    ++restacks; // its first: the place is what it was
                before = now;
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return restacks;
}

// Pulled back 100 pixels: it rolls for about 5 seconds, then parks.
void StartARoll() { e2e::Drag(208, GrabY, { { 150, GrabY }, { 108, GrabY } }); }

// What shows other than `colour` where the given windows are (a locker may
// draw its own things elsewhere): empty when nothing, else the first such pixel.
std::string Besides(std::uint32_t colour, const std::vector<std::uint32_t>& windows)
{
    for (std::uint32_t w : windows) {
        const xtest::Rect r = xtest::Geometry(w);
        if (r.width <= 0 || r.height <= 0)
            continue; // gone meanwhile
        const xtest::Shot shot = xtest::Grab(r.x, r.y, r.width, r.height);
        for (int y = shot.y; y < shot.y + shot.height; ++y)
            for (int x = shot.x; x < shot.x + shot.width; ++x)
                if (const std::uint32_t p = shot.At(x, y); p != colour) {
                    char seen[64];
                    std::snprintf(seen, sizeof seen, "#%06X at %d, %d", static_cast<unsigned>(p), x, y);
                    return seen;
                }
    }
    return {};
}

// A locker that shows black, started as the user who runs the test or, for
// root (as which xscreensaver refuses to lock), as nobody with a home of its own.
struct Locker {
    const char* name;
    std::string start;  // a daemon that runs until stopped
    std::string lock;   // empty: starting it locks
    bool staysOnTop { true }; // raises its window again when another shows over it
};

class Home {
public:
    Home()
    {
        char path[] = "/tmp/ruvelka-locker-XXXXXX";
        m_path = mkdtemp(path);
        std::ofstream(m_path + "/.xscreensaver") << "mode: blank\nlock: True\nfade: False\nunfade: False\n"
                                                    "splash: False\ntimeout: 60\nlockTimeout: 0\n";
        if (getuid() == 0) {
            if (std::system(("chown -R nobody '" + m_path + "'").c_str()) != 0)
                throw std::runtime_error("cannot give the locker's home to nobody");
            m_as = "runuser -u nobody -- ";
        }
    }
    ~Home()
    {
        if (std::system(("rm -rf '" + m_path + "'").c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", m_path.c_str());
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    std::string Run(const std::string& command) const
    {
        return m_as + "env HOME='" + m_path + "' DISPLAY='" + std::getenv("DISPLAY") + "' " + command;
    }

private:
    std::string m_path;
    std::string m_as;
};

class LockerTest : public testing::TestWithParam<Locker> {
protected:
    // A locker that locks only when told is started first, ready before the
    // player's drags; one that locks as it starts is started by Lock.
    void SetUp() override
    {
        if (!GetParam().lock.empty()) {
            m_daemon.emplace(m_home.Run(GetParam().start));
            ASSERT_TRUE(WaitFor([&] { return std::system((m_home.Run("xscreensaver-command -time") + " >/dev/null 2>&1").c_str()) == 0; }, 10s))
                << "xscreensaver answers";
        }
    }

    void Lock()
    {
        if (GetParam().lock.empty())
            m_daemon.emplace(m_home.Run(GetParam().start));
        else
            ASSERT_EQ(std::system((m_home.Run(GetParam().lock) + " >/dev/null 2>&1").c_str()), 0);
        ASSERT_TRUE(WaitFor([] { return Besides(0x000000, { xtest::Root() }).empty(); }, 3s)) << "the screen locks";
    }

    // The locker goes (and may leave its status on the root).
    void Unlock() { m_daemon.reset(); }

private:
    Home m_home;
    std::optional<Program> m_daemon;
};

// A park while the screen is locked shows nothing of the game over the lock
// (nor does anything else of it); once the locker goes, the game is back.
TEST_P(LockerTest, NothingOfTheGameShowsOverTheLockedScreen)
{
    Ruvelka game;
    ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed";
    const xtest::ForeignWindow another(300, CarTop - 100);
    StartARoll();
    ASSERT_TRUE(WaitFor([] { return !CarAt(200); }, 2s)) << "it rolls";
    Lock();
    ASSERT_FALSE(HasFatalFailure());

    // The park: the balloon, the lane and the car back at the start, all under the lock.
    std::string shown;
    auto look = [&] {
        if (shown.empty())
            shown = Besides(0x000000, GameWindows());
    };
    ASSERT_TRUE(WaitFor([&] {
        look();
        return xtest::FindWindow(BalloonTitle) != 0;
    }, 10s)) << "the car parks";
    for (auto until = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < until;)
        look();
    EXPECT_EQ(shown, "") << "over the locked screen";
    EXPECT_TRUE(game.Running());

    Unlock();
    EXPECT_TRUE(WaitFor([] { return CarAt(200); }, 10s)) << "the game shows again";
    EXPECT_TRUE(WaitFor([&] { return GameOnTop({ another.Window() }); }, 10s)) << "above the other program again";
    EXPECT_TRUE(game.Running());
}

// The game ending while the screen is locked: the crash balloon and the
// message after it wait under the lock, and the message is there to answer
// once the locker goes.
TEST_P(LockerTest, AnEndWhileLockedShowsItsMessageOnlyOnceUnlocked)
{
    if (!GetParam().staysOnTop && xtest::WindowManagerRuns())
        GTEST_SKIP() << "a manager may stack the message it maps over a locker that never rises again";
    Ruvelka game;
    ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed";
    StartARoll();
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) != 0; }, 10s)) << "the first car parks";
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0 && CarAt(200); }, 6s));
    e2e::Drag(208, GrabY, { { 100, GrabY }, { 8, GrabY } }); // too fast: it runs into the parked car
    ASSERT_TRUE(WaitFor([] { return !CarAt(200); }, 2s)) << "it rolls";
    Lock();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(xtest::FindWindow(BalloonTitle), 0U) << "the crash came before the lock";

    std::string shown;
    std::uint32_t message = 0;
    auto look = [&] {
        std::vector<std::uint32_t> windows = GameWindows();
        if ((message = xtest::FindWindow("Ruvelka")) != 0)
            windows.push_back(message);
        if (shown.empty())
            shown = Besides(0x000000, windows);
    };
    ASSERT_TRUE(WaitFor([&] {
        look();
        return message != 0;
    }, 20s)) << "the game ends in a crash";
    for (auto until = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < until;)
        look();
    EXPECT_EQ(shown, "") << "over the locked screen";

    Unlock();
    EXPECT_TRUE(WaitFor([&] { return !Besides(0x000000, { message }).empty(); }, 10s)) << "the message shows";
    e2e::PointAt(message);
    // Some managers give the keyboard back to no window when the locker goes.
    xtest::Xdo("windowfocus " + std::to_string(message));
    xtest::ReturnPresser answer;
    EXPECT_EQ(game.Status(5s), 0);
}

void PrintTo(const Locker& locker, std::ostream* out) { *out << locker.name; }

INSTANTIATE_TEST_SUITE_P(Lockers, LockerTest,
                         testing::Values(Locker { "xscreensaver", "xscreensaver -no-splash", "xscreensaver-command -lock" },
                                         Locker { "i3lock", "i3lock -n -c 000000", "" },
                                         // Any locker's window that covers the monitor, larger than
                                         // it and offset from it, mapped on top once.
                                         Locker { "window_beyond_the_monitor",
                                                  std::string(SELF_RAISER) + " once -10 -20 " +
                                                      std::to_string(Screen.width + 40) + " " +
                                                      std::to_string(Screen.height + 50) + " 000000",
                                                  "", false }),
                         [](const testing::TestParamInfo<Locker>& info) { return std::string(info.param.name); });

// An unmanaged window over the whole screen that lies at the bottom (mutter's
// guard window under XWayland) locks nothing: the game stays above it, and
// the car takes the player's drag.
TEST(Guard, AWindowUnderEverythingLocksNothing)
{
    const Program guard(std::string(SELF_RAISER) + " guard 0 0 " + std::to_string(Screen.width) + " " +
                        std::to_string(Screen.height));
    std::uint32_t window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = xtest::FindWindow("self raiser")) != 0; }, 5s));
    Ruvelka game;
    ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed";
    EXPECT_TRUE(WaitFor([&] { return GameOnTop({ window }); }, 3s)) << "above the guard";
    StartARoll();
    EXPECT_TRUE(WaitFor([] { return !CarAt(200); }, 2s)) << "the car took the drag";
    EXPECT_TRUE(GameOnTop({ window })) << "still above the guard";
    EXPECT_TRUE(game.Running());
}

// Another program raises its window whenever anything on the screen moves or
// shows: the game gives way to it, calmly, rather than fight, and is back on
// top once the other program has gone.
class RaiserTest : public testing::TestWithParam<const char*> {};

TEST_P(RaiserTest, TheGameGivesWayAndComesBack)
{
    Ruvelka game;
    ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed";
    const std::vector<std::uint32_t> windows = GameWindows();
    std::optional<Program> raiser;
    raiser.emplace(std::string(SELF_RAISER) + " " + GetParam() + " 500 300 200 100");
    // A few restacks while it finds the other program keeps coming back, then
    // calm; a raise war makes thousands.
    EXPECT_LE(Restacks(windows, 3s), 12) << "restacks of the game's windows in 3 s";
    std::uint32_t window = xtest::FindWindow("self raiser");
    ASSERT_NE(window, 0U);
    // A manager may keep it under the game whatever it asks.
    const bool raisesItself = !xtest::Env().windowManager || std::string(GetParam()) == "override";
    EXPECT_TRUE(!raisesItself || GameUnder(window)) << "it gives way";

    // A park: the game puts its windows on top once more, and gives way again.
    StartARoll();
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) != 0; }, 10s)) << "the car parks";
    EXPECT_TRUE(!raisesItself || WaitFor([&] { return GameUnder(window); }, 3s)) << "it gives way";
    EXPECT_LE(Restacks(GameWindows(), 2s), 8) << "restacks of the game's windows in 2 s";
    EXPECT_TRUE(game.Running());

    raiser.reset();
    const xtest::ForeignWindow another(500, 300);
    EXPECT_TRUE(WaitFor([&] { return GameOnTop({ another.Window() }); }, 3s)) << "on top again";
}

INSTANTIATE_TEST_SUITE_P(Raisers, RaiserTest, testing::Values("managed", "override"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Beside a program that keeps moving its window about far from the game, a
// window shown over the waiting car is still seen to: the game comes back on
// top of it. Where every window is followed for want of other news (a
// compositor with no manager), the game stops following the mover and looks
// at the stack now and then instead.
TEST(Mover, AWindowShownOverTheWaitingCarIsCoveredAgain)
{
    Ruvelka game;
    ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed";
    xtest::Mover mover;
    ASSERT_TRUE(WaitFor([&] { return mover.Moves() >= 40; }, 10s)) << "the mover moving";
    const xtest::ForeignWindow another(190, CarTop - 5);
    ASSERT_NE(another.Window(), 0U);
    EXPECT_TRUE(WaitFor([&] { return GameOnTop({ another.Window() }); }, 10s)) << "above the other program";
    EXPECT_TRUE(game.Running());
}

// A property of a window as its type and bytes.
struct Property {
    std::string type;
    std::string bytes;
};
Property Read(std::uint32_t window, const char* name)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    auto atom = [&](const char* n) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(n)), n), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    };
    Property out;
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr)) {
        if (xcb_get_atom_name_reply_t* n = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, r->type), nullptr)) {
            out.type.assign(xcb_get_atom_name_name(n), static_cast<std::size_t>(xcb_get_atom_name_name_length(n)));
            std::free(n);
        }
        out.bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                         static_cast<std::size_t>(xcb_get_property_value_length(r)) * (r->format / 8));
        std::free(r);
    }
    xcb_disconnect(c);
    return out;
}

// The about box is a dialog of the car's: no minimise or maximise, no taskbar
// entry, its Japanese title readable by a manager that knows no UTF-8; and a
// manager that minimises it anyway gets it back, as the game waits on it.
TEST(AboutBox, IsADialogOfTheCarsThatComesBackWhenMinimised)
{
    Ruvelka game;
    ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed";
    const std::uint32_t about = e2e::OpenAboutBox(208, GrabY);
    ASSERT_NE(about, 0U) << "the about box from the car's menu";
    const bool managed = xtest::Env().windowManager;
    // Its kind is written once it shows, and (managed) it is framed.
    ASSERT_TRUE(WaitFor([&] {
        return xtest::Cardinals(about, "_NET_WM_WINDOW_TYPE") ==
                   std::vector<std::uint32_t> { xtest::AtomOf("_NET_WM_WINDOW_TYPE_DIALOG") } &&
               (!managed || xtest::TopLevel(about) != about);
    }, 3s)) << "the dialog kind alone";
    // Where the manager keeps a taskbar's state (the suite says so).
    if (std::getenv("RUVELKA_MANAGER_SKIPS_TASKBAR")) {
        EXPECT_TRUE(WaitFor([&] {
            const auto state = xtest::Cardinals(about, "_NET_WM_STATE");
            return std::find(state.begin(), state.end(), xtest::AtomOf("_NET_WM_STATE_SKIP_TASKBAR")) != state.end();
        }, 3s)) << "skip-taskbar";
    }

    // Its frame centred on the screen, also where a manager frames it below
    // the place asked for (twm) and says nothing of its frame.
    xtest::Rect frame {};
    EXPECT_TRUE(WaitFor([&] {
        frame = xtest::VisibleFrame(about);
        return std::abs(2 * frame.x + frame.width - Screen.width) <= 2 &&
               std::abs(2 * frame.y + frame.height - Screen.height) <= 2;
    }, 2s)) << "frame " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;

    EXPECT_EQ(xtest::Cardinals(about, "WM_TRANSIENT_FOR"), std::vector<std::uint32_t> { xtest::FindWindow("Form1") });
    const auto motif = xtest::Cardinals(about, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3U);
    constexpr std::uint32_t Functions = 1, Decorations = 2, All = 1, Minimise = 8, Maximise = 16;
    EXPECT_EQ(motif[0] & (Functions | Decorations), Functions | Decorations);
    EXPECT_EQ(motif[1] & (All | Minimise | Maximise), 0U) << "functions";
    EXPECT_EQ(motif[2] & (All | 0x20U | 0x40U), 0U) << "decorations: no minimise or maximise button";
    EXPECT_EQ(Read(about, "_NET_WM_NAME").type, "UTF8_STRING");
    EXPECT_EQ(Read(about, "_NET_WM_NAME").bytes, "バージョン情報");
    const Property name = Read(about, "WM_NAME");
    EXPECT_EQ(name.type, "COMPOUND_TEXT");
    // Compound text writes Japanese as JIS X 0208 after ESC $ ( B or ESC $ B.
    EXPECT_NE(name.bytes.find("\x1b$"), std::string::npos) << "Japanese in compound text";

    if (managed) {
        EXPECT_TRUE(xtest::Minimise(about, 2s)) << "the manager minimised it";
        EXPECT_TRUE(WaitFor([&] { return xtest::Viewable(about); }, 3s)) << "it comes back";
    }
    xtest::RequestClose(about);
    EXPECT_TRUE(WaitFor([] { return xtest::FindWindow("バージョン情報") == 0; }, 3s));
    EXPECT_TRUE(game.Running());
}

} // namespace
