// One game of the real ruvelka binary through XWayland, seen on the Wayland
// compositor's own screen: tests/e2e/wayland_test.sh starts the compositor,
// with the desktop in rgntest's colour, and names in RUVELKA_SCREENSHOT the
// command that writes what the compositor shows to the PNG file it is given.
// What X holds of a window says nothing here: a compositor may draw an X
// window whole, whatever its shape.
#include "tests/e2e/player.h"
#include "tests/rgn/fixtures.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using e2e::WaitFor;

constexpr std::uint32_t DesktopColour = 0x336699;
constexpr const char* BalloonTitle = "MakeRGNTalkWindowTitle";

// The output's pixels as XWayland's: at scale N each of these is a block of
// N x N, its own colour where the picture does not change around it, blended
// with its neighbours (the compositor's filtering) where it does: there the
// block and the ring of output pixels around it are not all one colour.
xtest::Shot InXPixels(const xtest::Shot& output)
{
    const char* scaleText = std::getenv("RUVELKA_OUTPUT_SCALE");
    const int n = scaleText ? std::max(1, std::atoi(scaleText)) : 1;
    if (n == 1)
        return output;
    xtest::Shot shot { 0, 0, output.width / n, output.height / n, {} };
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t first = output.At(x * n, y * n);
            bool one = true;
            for (int oy = std::max(0, y * n - 1); oy < std::min(output.height, y * n + n + 1); ++oy)
                for (int ox = std::max(0, x * n - 1); ox < std::min(output.width, x * n + n + 1); ++ox)
                    one = one && output.At(ox, oy) == first;
            shot.pixels.push_back(one ? first : e2e::Blended);
        }
    return shot;
}

// What the compositor shows now, through the command it was given.
xtest::Shot Screenshot()
{
    const char* command = std::getenv("RUVELKA_SCREENSHOT");
    if (!command)
        throw std::runtime_error("RUVELKA_SCREENSHOT names no screenshot command");
    char dir[] = "/tmp/ruvelka-shot-XXXXXX";
    if (!mkdtemp(dir))
        throw std::runtime_error("no folder for the screenshot");
    const std::string png = std::string(dir) + "/shot.png";
    xtest::Shot screen;
    if (std::system((std::string(command) + " " + png).c_str()) == 0) {
        std::unique_ptr<FILE, int (*)(FILE*)> ppm(popen(("convert " + png + " -depth 8 ppm:-").c_str(), "r"), pclose);
        int maxval = 0;
        if (ppm && std::fscanf(ppm.get(), "P6 %d %d %d", &screen.width, &screen.height, &maxval) == 3 && maxval == 255) {
            std::fgetc(ppm.get());
            std::vector<unsigned char> rgb(static_cast<std::size_t>(screen.width) * screen.height * 3);
            if (std::fread(rgb.data(), 1, rgb.size(), ppm.get()) == rgb.size())
                for (std::size_t i = 0; i < rgb.size(); i += 3)
                    screen.pixels.push_back(std::uint32_t { rgb[i] } << 16 | std::uint32_t { rgb[i + 1] } << 8 | rgb[i + 2]);
        }
    }
    std::remove(png.c_str());
    rmdir(dir);
    if (screen.pixels.empty())
        throw std::runtime_error(std::string("no screenshot from: ") + command);
    return InXPixels(screen);
}

// The compositor's desktop, all in the suites' colour, as large as `screen`.
xtest::Shot Desktop(const xtest::Shot& screen)
{
    return { 0, 0, screen.width, screen.height,
             std::vector<std::uint32_t>(static_cast<std::size_t>(screen.width) * screen.height, DesktopColour) };
}

std::string CarDifferences(const xtest::Shot& screen, int left, int top)
{
    return e2e::CarDifferences(screen, Desktop(screen), left, top);
}

// Asks until the screen shows what `differences` looks for; the last differences otherwise.
// `wake`: before each look, the command RUVELKA_WAKE names, if any.
std::string Shows(const std::function<std::string(const xtest::Shot&)>& differences, std::chrono::milliseconds timeout = 5s,
                  bool wake = false)
{
    const char* command = wake ? std::getenv("RUVELKA_WAKE") : nullptr;
    std::string last;
    WaitFor([&] {
        if (command && std::system(command) != 0)
            throw std::runtime_error(std::string("cannot wake the compositor with: ") + command);
        return (last = differences(Screenshot())).empty();
    }, timeout);
    return last;
}

TEST(Wayland, OneGameOnTheCompositorsOwnScreen)
{
    const xtest::Rect work = xtest::WorkArea();
    const int carTop = work.y + work.height - 11;
    const int grabY = carTop + 2;
    e2e::Ruvelka game;
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow("Form1") != 0; })) << "the car shows";
    const std::uint32_t car = xtest::FindWindow("Form1");
    // A compositor may show nothing mapped on a still output before something
    // makes it repaint, and the game has nothing on the screen yet to make it
    // with: weston 10 repaints for no frame of a window it has not placed yet,
    // and says nothing of it on the X side (RUVELKA_WAKE moves the pointer
    // over its window); every window after this one shows by the game alone.
    EXPECT_EQ(Shows([&](const xtest::Shot& s) { return CarDifferences(s, 200, carTop); }, 5s, true), "")
        << "the car 200 px in on the bottom rows, cut to its shape";

    {
        // (0, 0) is outside the car's shape, (8, 2) inside it.
        e2e::WindowBelow below({ 190, carTop - 10, 40, 21 }, xtest::TopLevel(car));
        xtest::Xdo("mousemove 200 " + std::to_string(carTop) + " click 1");
        EXPECT_TRUE(WaitFor([&] { return !below.Presses().empty(); }, 3s)) << "a click outside the car's shape reaches the window below";
        if (!below.Presses().empty()) {
            EXPECT_EQ(below.Presses()[0], std::make_pair(10, 10));
        }
        const auto before = xtest::Stacking();
        xtest::Xdo("mousemove 208 " + std::to_string(grabY) + " click 3");
        EXPECT_TRUE(WaitFor([&] { return !e2e::NewWindows(before).empty(); }, 3s)) << "a click on the car is the car's: its menu";
        EXPECT_EQ(below.Presses().size(), 1U) << "and not the window's below";
        xtest::Xdo("key Escape");
        EXPECT_TRUE(WaitFor([&] { return e2e::NewWindows(before).empty(); }, 3s));
    }

    // Two turns, let go at 100 and at 110 pixels: the balloon of each, then
    // the two parked cars with the desktop between them.
    e2e::Oracle oracle(xtest::ScreenRect().width, work.y + work.height);
    const int releases[] = { 100, 110 };
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        const int left = releases[turn - 1];
        ASSERT_EQ(oracle.Launch(left), e2e::ParkOutcome::KeepPlaying);
        e2e::Drag(208, grabY, { { 150, grabY }, { left + 8, grabY } });
        std::uint32_t balloon = 0;
        ASSERT_TRUE(WaitFor([&] { return (balloon = xtest::FindWindow(BalloonTitle)) != 0; }, 15s)) << "the balloon";
        const xtest::Rect where = xtest::Geometry(xtest::TopLevel(balloon));
        EXPECT_EQ(where.x, oracle.ParkedPx(turn) + 10) << "the tail's tip just above the parked car";
        EXPECT_EQ(where.y + where.height, carTop);
        EXPECT_EQ(Shows([&](const xtest::Shot& s) { return e2e::BalloonDifferences(s, Desktop(s), where); }, 2s), "") << "the balloon cut to its shape";
        ASSERT_TRUE(WaitFor([] { return xtest::FindWindow(BalloonTitle) == 0; }, 5s));
        EXPECT_EQ(Shows([&](const xtest::Shot& s) { return CarDifferences(s, 200, carTop); }), "") << "the car back at its start";
        for (int k = 1; k <= turn; ++k)
            EXPECT_EQ(Shows([&](const xtest::Shot& s) { return CarDifferences(s, oracle.ParkedPx(k), carTop); }), "")
                << "parked car " << k;
    }
    const int gapLeft = oracle.ParkedPx(2) + 15, gapRight = oracle.ParkedPx(1);
    ASSERT_LT(gapLeft, gapRight);
    const xtest::Shot screen = Screenshot();
    for (int x = gapLeft; x < gapRight; ++x)
        for (int y = carTop; y < carTop + 11; ++y)
            ASSERT_TRUE(screen.At(x, y) == DesktopColour || screen.At(x, y) == e2e::Blended)
                << "between the parked cars at " << x << "," << y;

    xtest::RequestClose(car);
    EXPECT_EQ(game.Status(5s), 0);
}

} // namespace
