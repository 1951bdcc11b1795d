#include "tests/e2e/player.h"

#include "tests/rgn/fixtures.h"
#include "tests/support/x_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

const char* WineGame() { return std::getenv("RUVELKA_WINE_GAME"); }

namespace {
bool Inside(int x, int y) { return fixtures::ShapeGrids.at(0)[static_cast<std::size_t>(y * 16 + x)] == '#'; }
} // namespace

bool CarAt(int left, int top)
{
    const xtest::Shot shot = xtest::Grab(left, top, 15, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x)
            if (Inside(x, y) && shot.At(left + x, top + y) != fixtures::CarColour(x, y))
                return false;
    return true;
}

Ruvelka::Ruvelka(bool withDisplay, const std::string& stderrFile)
{
    m_pid = fork();
    if (m_pid == 0) {
        closefrom(3);
        if (!stderrFile.empty())
            freopen(stderrFile.c_str(), "w", stderr);
        if (!withDisplay)
            unsetenv("DISPLAY");
        if (const char* exe = WineGame())
            execlp("wine", "wine", exe, static_cast<char*>(nullptr));
        else
            execl(RUVELKA_BINARY, "ruvelka", static_cast<char*>(nullptr));
        _exit(127);
    }
}

Ruvelka::~Ruvelka()
{
    if (!m_status) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool Ruvelka::Exited()
{
    int s = 0;
    if (!m_status && waitpid(m_pid, &s, WNOHANG) == m_pid)
        m_status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    return m_status.has_value();
}

std::optional<int> Ruvelka::Status(std::chrono::milliseconds timeout)
{
    WaitFor([&] { return Exited(); }, timeout);
    return m_status;
}

void Drag(int fromX, int y, std::initializer_list<std::pair<int, int>> points)
{
    std::string args = "mousemove " + std::to_string(fromX) + " " + std::to_string(y) + " mousedown 1";
    for (auto [px, py] : points)
        args += " sleep 0.05 mousemove " + std::to_string(px) + " " + std::to_string(py);
    args += " sleep 0.1 mouseup 1";
    xtest::Xdo(args);
}

Oracle::Oracle(int screenWidth, int workAreaBottom)
{
    desktop.screenWidth = static_cast<float>(screenWidth * 15);
    desktop.workAreaHeight = workAreaBottom * 15;
    rules.StartGame();
}

game::ParkOutcome Oracle::Launch(int leftPx)
{
    car.SetLeft(static_cast<float>(leftPx) * 15.0F);
    EXPECT_TRUE(rules.LaunchCar());
    std::optional<game::ParkOutcome> outcome;
    while (!(outcome = rules.TickCar()))
        ;
    return *outcome;
}

std::vector<std::uint32_t> NewWindows(const std::vector<std::uint32_t>& before)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t w : xtest::Stacking())
        if (std::find(before.begin(), before.end(), w) == before.end())
            out.push_back(w);
    return out;
}

bool MenuOpened(const std::vector<std::uint32_t>& before)
{
    // A menu takes keys once its loop runs, which is when it paints its
    // items: wait for dark text on a light face, not just for the window.
    // Under wine the first menu of a fresh prefix can take seconds.
    const auto channelsBelow = [](std::uint32_t c, std::uint32_t limit) {
        return (c >> 16 & 0xFF) < limit && (c >> 8 & 0xFF) < limit && (c & 0xFF) < limit;
    };
    return WaitFor([&] {
        for (std::uint32_t w : NewWindows(before)) {
            const xtest::Rect r = xtest::Geometry(w);
            const xtest::Shot shot = xtest::Grab(r.x, r.y, r.width, r.height);
            std::size_t dark = 0, light = 0;
            for (std::uint32_t c : shot.pixels) {
                dark += channelsBelow(c, 0x80);
                light += !channelsBelow(c, 0xC0);
            }
            if (dark > 0 && 2 * light > shot.pixels.size())
                return true;
        }
        return false;
    }, 10s);
}

} // namespace e2e
