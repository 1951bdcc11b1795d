// The real program on a display it cannot draw on, as a player who started
// it from a menu meets it: tests/CMakeLists.txt runs this on an X server that
// names its monitor as XWayland does but has no 32-bit visual (no Composite),
// where neither way of cutting a window to its shape is sure to work.
#include "tests/e2e/player.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using e2e::WaitFor;

std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(StartError, ADesktopItCannotDrawOnIsToldInABoxAndOnStderr)
{
    char path[] = "/tmp/ruvelka-stderr-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    e2e::Ruvelka game(true, path);
    std::uint32_t box = 0;
    EXPECT_TRUE(WaitFor([&] { return (box = xtest::FindWindow("Ruvelka")) != 0 || game.Exited(); }, 10s));
    ASSERT_NE(box, 0U) << "a message box shows";
    EXPECT_TRUE(game.Running()) << "and waits for the player";
    EXPECT_EQ(xtest::FindWindow("Form1"), 0U) << "no car shows";
    const std::string said = Contents(path);
    std::remove(path);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("ruvelka: ", 0), 0U) << said;
    EXPECT_NE(said.find("32-bit"), std::string::npos) << said;

    xtest::Xdo("windowfocus --sync " + std::to_string(box) + " key Return");
    EXPECT_EQ(game.Status(5s), 1) << "the box answered, the program ends as failed";
}

} // namespace
