// The program's command line: its own options answered with no display at
// all, an unknown one refused by name, and Qt's standard options left to the
// toolkit, -display reaching the server it names.
#include "tests/e2e/player.h"
#include "tests/support/screen.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using namespace std::chrono_literals;

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real program with these arguments and without DISPLAY, its output in
// files; killed and reaped at the end if still running.
class Program {
public:
    explicit Program(const std::vector<std::string>& args)
    {
        m_pid = fork();
        if (m_pid == 0) {
            closefrom(3);
            unsetenv("DISPLAY");
            if (!std::freopen(m_out.c_str(), "w", stdout) || !std::freopen(m_err.c_str(), "w", stderr))
                _exit(126);
            std::vector<char*> argv { const_cast<char*>("ruvelka") };
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(RUVELKA_BINARY, argv.data());
            _exit(127);
        }
    }
    ~Program()
    {
        if (!m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        std::remove(m_out.c_str());
        std::remove(m_err.c_str());
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return m_pid; }
    std::optional<int> Status(std::chrono::milliseconds timeout = 10s)
    {
        xtest::WaitFor([&] {
            int s = 0;
            if (waitpid(m_pid, &s, WNOHANG) == m_pid)
                m_status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
            return m_status.has_value();
        }, timeout);
        return m_status;
    }
    std::string Out() const { return Slurp(m_out); }
    std::string Err() const { return Slurp(m_err); }

private:
    std::string TempPath(const char* what) const
    {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/ruvelka-" + what + "-" + std::to_string(getpid()) + "-" +
            std::to_string(m_run);
    }
    static inline int s_runs { 0 };
    int m_run { ++s_runs };
    std::string m_out { TempPath("stdout") };
    std::string m_err { TempPath("stderr") };
    pid_t m_pid { -1 };
    std::optional<int> m_status;
};

std::string Usage()
{
    Program help({ "--help" });
    EXPECT_EQ(help.Status(), 0);
    return help.Out();
}

// What a run prints: all of stdout (null: the usage, as --help prints it),
// and stderr's first line, followed by the usage where `withUsage`.
struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* stdoutText; // exactly, or null: the usage
    const char* stderrStart;
    bool withUsage;
};

const Case Cases[] = {
    { "Help", { "--help" }, 0, nullptr, "", false },
    { "Version", { "--version" }, 0, "ruvelka " RUVELKA_VERSION "\n", "", false },
    { "VersionAfterQtOptions", { "-display", ":0", "--name", "car", "-reverse", "--version" }, 0,
      "ruvelka " RUVELKA_VERSION "\n", "", false },
    { "HelpBeforeAnUnknownOption", { "--help", "--frobnicate" }, 0, nullptr, "", false },
    { "UnknownLongOption", { "--frobnicate" }, 2, "", "ruvelka: unknown option '--frobnicate'\n", true },
    { "UnknownShortOption", { "-h" }, 2, "", "ruvelka: unknown option '-h'\n", true },
    { "UnknownOptionBeforeHelp", { "--verbose", "--help" }, 2, "", "ruvelka: unknown option '--verbose'\n", true },
    { "UnknownOptionAfterQtOnes", { "-platform", "xcb", "--fullscreen" }, 2, "",
      "ruvelka: unknown option '--fullscreen'\n", true },
    { "AnArgument", { "car" }, 2, "", "ruvelka: unexpected argument 'car'\n", true },
    { "AnArgumentAfterDoubleDash", { "--", "--help" }, 2, "", "ruvelka: unexpected argument '--help'\n", true },
    { "QtOptionWithoutItsValue", { "-display" }, 2, "", "ruvelka: option '-display' needs a value\n", true },
    // Handed on to the toolkit: the game then needs the display it lacks.
    { "NoOptionNoDisplay", {}, 1, "", "ruvelka: no X display", false },
    { "QtOptionsNoDisplay", { "-name", "car", "-reverse", "-style=fusion", "--sync" }, 1, "", "ruvelka: no X display",
      false },
};

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, SaysWhatItShouldWhereItShouldAndEndsWithItsStatus)
{
    const Case& c = GetParam();
    Program run(c.args);
    ASSERT_EQ(run.Status(), c.status);
    const std::string out = run.Out(), err = run.Err();
    const std::string usage = Usage();
    EXPECT_EQ(out, c.stdoutText ? c.stdoutText : usage);
    const std::string start = c.stderrStart;
    ASSERT_EQ(err.substr(0, start.size()), start) << err;
    if (c.withUsage)
        EXPECT_EQ(err.substr(start.size()), usage) << "the usage follows the one line that says why";
    else if (c.status != 1)
        EXPECT_EQ(err, start);
    else
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLine, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Usage, NamesTheOptionsAndTheManualPage)
{
    const std::string usage = Usage();
    EXPECT_EQ(usage.rfind("Usage: ruvelka", 0), 0u) << usage;
    for (const char* word : { "--help", "--version", "-display", "ruvelka(6)" })
        EXPECT_NE(usage.find(word), std::string::npos) << word << " in\n" << usage;
}

// With DISPLAY unset, the server -display names is the one played on.
TEST(QtOptions, DisplayReachesTheServerItNames)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "the suite runs on an X server of its own";
    const xtest::Rect work = xtest::WorkArea();
    Program game({ "-display", display });
    ASSERT_TRUE(xtest::WaitFor([&] { return e2e::CarAt(200, work.y + work.height - 11); }))
        << "the car never showed; the game said: " << game.Err();
    kill(game.Pid(), SIGTERM);
    EXPECT_EQ(game.Status(), 0);
}

// The game needs X11's windows: another platform Qt is told of is refused in one line.
TEST(QtOptions, PlatformOtherThanX11IsRefused)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    Program game({ "-display", display, "-platform", "minimal" });
    ASSERT_EQ(game.Status(), 1);
    const std::string err = game.Err();
    EXPECT_EQ(err, "ruvelka: the game plays on X11 only, not on the platform 'minimal'\n");
}

} // namespace
