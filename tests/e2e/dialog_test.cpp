// The game's dialogs under a window manager, on either build (with
// RUVELKA_WINE_GAME naming ruvelka.exe, played under wine): the about box and
// the end message, which hold the game while they are up, come straight back
// when a manager minimises them; and the end message that comes up while the
// about box is open goes above it, with the keyboard.
#include "tests/e2e/player.h"
#include "tests/support/screen.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using e2e::Ruvelka;
using e2e::WaitFor;

// Each wait ends as soon as what it reads holds; the limit is for a loaded
// machine, where a manager may take seconds to map a window again.

const xtest::Rect Screen = xtest::ScreenRect();
const int WorkBottom = [] { const xtest::Rect w = xtest::WorkArea(); return w.y + w.height; }();
const int CarTop = WorkBottom - 11;
const int GrabY = CarTop + 2;
constexpr const char* AboutTitle = "バージョン情報";
constexpr const char* MessageTitle = "Ruvelka";

bool CarAt(int left) { return e2e::CarAt(left, CarTop); }

std::optional<int> MovingCarLeft(int limit) { return e2e::MovingCarLeft(CarTop, limit); }

// Lets the car go at `left`, grabbed 8 pixels in, once it is seen there.
void LetGoAt(int left)
{
    e2e::Drag(208, GrabY, { { left + 8, GrabY } }, [&] { return CarAt(left); });
}

// Whether the keyboard is in the window: its own X window, or one inside
// the frame a manager put around it.
bool HasKeyboard(std::uint32_t window)
{
    const std::uint32_t focus = xtest::FocusWindow();
    return focus != 0 && xtest::TopLevel(focus) == xtest::TopLevel(window);
}

std::size_t At(const std::vector<std::uint32_t>& stack, std::uint32_t window)
{
    return static_cast<std::size_t>(std::find(stack.begin(), stack.end(), xtest::TopLevel(window)) - stack.begin());
}

class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitFor([] { return CarAt(200); })) << "the car never showed";
    }

    // The manager minimises the window as it would for its minimise key; it
    // is back on the screen at once, where it was, and takes the keyboard again.
    void ExpectComesBack(std::uint32_t window)
    {
        const xtest::Rect was = xtest::ScreenGeometry(window);
        ASSERT_TRUE(xtest::Minimise(window, 10s)) << "the manager minimised it";
        EXPECT_TRUE(WaitFor([&] { return xtest::Viewable(window); }, 10s)) << "it comes back";
        // Where it was, not placed anew; a manager may round its frame's
        // place a pixel either way as it maps it again.
        xtest::Rect now {};
        EXPECT_TRUE(WaitFor([&] {
            now = xtest::ScreenGeometry(window);
            return std::abs(now.x - was.x) <= 1 && std::abs(now.y - was.y) <= 1 && now.width == was.width &&
                   now.height == was.height;
        }, 10s)) << "where it was: " << now.x << "," << now.y << " rather than " << was.x << "," << was.y;
        EXPECT_TRUE(WaitFor([&] { return HasKeyboard(window); }, 10s))
            << "with the keyboard, which is in " << xtest::FocusWindow() << ", not in " << window;
    }

    Ruvelka game;
};

TEST_F(DialogTest, AMinimisedAboutBoxComesBackAtOnce)
{
    if (!xtest::WindowManagerRuns())
        GTEST_SKIP() << "only a window manager minimises a window";
    const std::uint32_t about = e2e::OpenAboutBox(208, GrabY);
    ASSERT_NE(about, 0U) << "the about box from the car's menu";
    ASSERT_TRUE(WaitFor([&] { return HasKeyboard(about); }, 10s)) << "the about box has the keyboard";
    // Where it is put: the Linux build centres its frame once the manager
    // has framed it (wine leaves the frame to the manager).
    ASSERT_TRUE(e2e::WineGame() || WaitFor([&] {
        const xtest::Rect frame = xtest::VisibleFrame(about);
        return std::abs(2 * frame.x + frame.width - Screen.width) <= 2 && std::abs(2 * frame.y + frame.height - Screen.height) <= 2;
    }, 10s)) << "centred";
    ExpectComesBack(about);
    // Still the game's modal box, answered by its default button.
    xtest::Xdo("key Return");
    EXPECT_TRUE(WaitFor([] { return xtest::FindWindow(AboutTitle) == 0; }, 10s)) << "OK closed it";
    // The game takes the player's turn again.
    LetGoAt(150);
    EXPECT_TRUE(WaitFor([] { return !CarAt(150) && !CarAt(200); }, 10s)) << "the car took the drag";
    EXPECT_TRUE(game.Running());
}

TEST_F(DialogTest, AMinimisedEndMessageComesBackAtOnce)
{
    if (!xtest::WindowManagerRuns())
        GTEST_SKIP() << "only a window manager minimises a window";
    // Let go 1 pixel short of the start: a record end, and its message.
    LetGoAt(199);
    std::uint32_t message = 0;
    ASSERT_TRUE(WaitFor([&] { return (message = xtest::FindWindow(MessageTitle)) != 0; }, 10s)) << "the record message";
    ASSERT_TRUE(WaitFor([&] { return HasKeyboard(message); }, 10s)) << "the message has the keyboard";
    // Where the manager keeps a taskbar's state (the suite says so): none for the message.
    if (std::getenv("RUVELKA_MANAGER_SKIPS_TASKBAR")) {
        EXPECT_TRUE(WaitFor([&] { return !xtest::TaskbarLists(message); }, 10s)) << "skip-taskbar";
    }
    ExpectComesBack(message);
    EXPECT_EQ(e2e::RecordSaid(MessageTitle, 1), e2e::RecordMessage(1)) << "back with its text";
    EXPECT_TRUE(game.Running()) << "the message waits to be answered";
    xtest::Xdo("key Return");
    EXPECT_EQ(game.Status(5s), 0) << "answered, the game ends";
}

// A car that rolls for a while and then ends the game (the row reaches the
// start): let go at the leftmost place that does, from the rules.
int LongestRecordEndLaunch()
{
    for (int left = 100; left < 200; ++left) {
        e2e::Oracle oracle(Screen.width, WorkBottom);
        if (oracle.Launch(left) == e2e::ParkOutcome::RecordEnd)
            return left;
    }
    return 199;
}

TEST_F(DialogTest, TheEndMessageComesAboveTheAboutBoxWithTheKeyboard)
{
    const int left = LongestRecordEndLaunch();
    ASSERT_LT(left, 180) << "a roll long enough to open the about box meanwhile";
    LetGoAt(left);
    std::optional<int> rolling;
    ASSERT_TRUE(WaitFor([&] { rolling = MovingCarLeft(Screen.width); return rolling && *rolling > left; }, 10s)) << "it rolls";
    const std::uint32_t about = e2e::OpenAboutBox(*rolling + 9, GrabY);
    ASSERT_NE(about, 0U) << "the about box from the rolling car's menu";
    ASSERT_EQ(xtest::FindWindow(MessageTitle), 0U) << "the about box came up before the car parked";

    // The car parks, its balloon goes, and the record message comes up.
    std::uint32_t message = 0;
    ASSERT_TRUE(WaitFor([&] { return (message = xtest::FindWindow(MessageTitle)) != 0; }, 15s)) << "the record message";
    EXPECT_TRUE(WaitFor([&] {
        const auto stack = xtest::Stacking();
        return At(stack, message) < stack.size() && At(stack, message) > At(stack, about);
    }, 10s)) << "the message above the about box";
    EXPECT_TRUE(WaitFor([&] { return HasKeyboard(message); }, 10s)) << "the message has the keyboard";

    // Enter answers the message, which ends the game; the about box stays up
    // while the message is: it goes only with the game, after the message.
    xtest::Xdo("key Return");
    bool aboutStayed = true;
    WaitFor([&] {
        const bool aboutGone = xtest::FindWindow(AboutTitle) == 0;
        aboutStayed = aboutStayed && !(aboutGone && xtest::FindWindow(MessageTitle) != 0);
        return game.Exited();
    }, 5s);
    EXPECT_EQ(game.Status(0s), 0) << "Return answered the message";
    EXPECT_TRUE(aboutStayed) << "Return went to the message, not the about box";
}

// A window of another program, as wide as the manager needs for any title,
// with the keyboard: xmessage, ended by its id.
class Titled {
public:
    explicit Titled(const std::string& title)
    {
        m_pid = fork();
        if (m_pid == 0) {
            closefrom(3);
            execlp("xmessage", "xmessage", "-title", title.c_str(), "-geometry", "+40+40",
                   "a window as wide as the title bar of any title needs", static_cast<char*>(nullptr));
            _exit(127);
        }
        WaitFor([&] { return (m_window = xtest::FindWindow(title)) != 0; }, 10s);
    }
    ~Titled()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Titled(const Titled&) = delete;
    Titled& operator=(const Titled&) = delete;
    std::uint32_t Window() const { return m_window; }

private:
    pid_t m_pid { -1 };
    std::uint32_t m_window { 0 };
};

// The title bar of a window's frame, as its manager draws it.
xtest::Shot TitleBar(std::uint32_t client)
{
    const xtest::Rect frame = xtest::VisibleFrame(client);
    const xtest::Rect inside = xtest::ScreenGeometry(client);
    return xtest::Grab(frame.x, frame.y, frame.width, std::max(1, inside.y - frame.y));
}

// A title bar of a window with the keyboard, as the manager draws it: with
// no window given, of another program's window of that title.
xtest::Shot TitleBarWithKeyboard(const std::string& title)
{
    const Titled window(title);
    EXPECT_NE(window.Window(), 0U) << "a window titled '" << title << "'";
    EXPECT_TRUE(WaitFor([&] { return HasKeyboard(window.Window()); }, 10s)) << "'" << title << "' has the keyboard";
    // Drawn (not one colour, as the desktop under a frame not painted yet),
    // and drawn as it stays: the same on two readings.
    xtest::Shot bar {}, before {};
    EXPECT_TRUE(WaitFor([&] {
        before = std::move(bar);
        bar = TitleBar(window.Window());
        const bool drawn = std::any_of(bar.pixels.begin(), bar.pixels.end(), [&](std::uint32_t c) { return c != bar.pixels[0]; });
        return drawn && before.width == bar.width && before.pixels == bar.pixels;
    }, 10s)) << "the title bar of '" << title << "' drawn";
    return bar;
}

// What the manager draws of a title: the pixels where the bar of a window of
// that title differs from one titled with a space, each with its colour,
// from the bar's top and the first such column.
struct TitleInk {
    int width { 0 };
    std::vector<std::pair<std::pair<int, int>, std::uint32_t>> pixels; // (x, y), colour
};

TitleInk InkOf(const xtest::Shot& titled, const xtest::Shot& blank)
{
    TitleInk ink;
    if (titled.width != blank.width || titled.height != blank.height)
        return ink;
    int left = titled.width, right = -1;
    for (int y = 0; y < titled.height; ++y)
        for (int x = 0; x < titled.width; ++x)
            if (titled.pixels[static_cast<std::size_t>(y * titled.width + x)] != blank.pixels[static_cast<std::size_t>(y * titled.width + x)]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    for (int y = 0; y < titled.height; ++y)
        for (int x = left; x <= right; ++x)
            ink.pixels.push_back({ { x - left, y }, titled.pixels[static_cast<std::size_t>(y * titled.width + x)] });
    ink.width = right - left + 1;
    return ink;
}

// Whether a title bar shows the whole ink somewhere along it.
bool ShowsWhole(const xtest::Shot& bar, const TitleInk& ink)
{
    for (int dx = 0; dx + ink.width <= bar.width; ++dx)
        if (std::all_of(ink.pixels.begin(), ink.pixels.end(), [&](const auto& p) {
                const auto [x, y] = p.first;
                return y < bar.height && bar.pixels[static_cast<std::size_t>(y * bar.width + dx + x)] == p.second;
            }))
            return true;
    return false;
}

// The record message's title shows whole in its manager's title bar, as the
// manager draws it on a window of another program wide enough for it; not
// cut short ("Ruvelk", "R…") on a box as narrow as its text.
TEST_F(DialogTest, TheEndMessageShowsItsWholeTitle)
{
    if (!xtest::WindowManagerRuns())
        GTEST_SKIP() << "only a window manager draws a title";
    const xtest::Shot blank = TitleBarWithKeyboard(" ");
    const TitleInk ink = InkOf(TitleBarWithKeyboard(MessageTitle), blank);
    ASSERT_GT(ink.width, 10) << "the manager draws the title on a wide window";
    LetGoAt(199); // 1 pixel short of the start: a record end, and its message
    std::uint32_t message = 0;
    ASSERT_TRUE(WaitFor([&] { return (message = xtest::FindWindow(MessageTitle)) != 0; }, 10s)) << "the record message";
    ASSERT_TRUE(WaitFor([&] { return HasKeyboard(message); }, 10s)) << "the message has the keyboard";
    xtest::Shot bar {};
    EXPECT_TRUE(WaitFor([&] { return ShowsWhole(bar = TitleBar(message), ink); }, 10s))
        << "the title, " << ink.width << " pixels wide, whole in a bar " << bar.width << " wide";
    xtest::Xdo("key Return");
    EXPECT_EQ(game.Status(5s), 0);
}

} // namespace
