// The packages as a user meets them, on a 1280 x 800 Xvfb whose work area
// ends at row 770. Under wine: the installer installs silently, the installed
// program starts and shows the car, the uninstaller takes away all the
// installer put there, files and registry keys; by hand, the installer's last
// page starts the game, and the uninstaller too leaves nothing; the ZIP
// unpacked to a new folder starts. Both put the licence (RUVELKA_LICENSE, as
// Windows text), the runtime's notices and a read-me beside the program. On
// Linux: the program unpacked from the .deb starts. The packages come in
// RUVELKA_WINE_INSTALLER, RUVELKA_WINE_ZIP and RUVELKA_DEB; a case whose
// package is not named is skipped.
#include "tests/rgn/fixtures.h"
#include "tests/support/wait_for.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint32_t Desktop = 0x336699;
constexpr int CarLeft = 200;
constexpr int CarTop = 770 - 11;

using xtest::WaitFor;

pid_t Start(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        closefrom(3);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the process is still running after the timeout (it is then killed).
int Wait(pid_t pid, std::chrono::milliseconds timeout)
{
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunToEnd(const std::vector<std::string>& args, std::chrono::milliseconds timeout = 120s)
{
    return Wait(Start(args), timeout);
}

// What a command writes on its standard output (through the shell).
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The type wine's reg names for a value ("REG_DWORD", "REG_SZ"), or empty when there is none.
std::string RegistryType(const std::string& key, const std::string& value)
{
    const std::string text = Output("wine reg query '" + key + "' /v '" + value + "' 2>/dev/null");
    const std::size_t at = text.find("REG_");
    return at == std::string::npos ? std::string() : text.substr(at, text.find_first_of(" \t\r\n", at) - at);
}

// The 17 x 11 car picture at the start place, pixel for pixel: the car inside
// its shape, the desktop around it.
bool CarShows()
{
    const xtest::Shot shot = xtest::Grab(CarLeft, CarTop, 17, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x) {
            const bool inside = x < 15 && fixtures::ShapeGrids.at(0)[static_cast<std::size_t>(y * 16 + x)] == '#';
            if (shot.At(CarLeft + x, CarTop + y) != (inside ? fixtures::CarColour(x, y) : Desktop))
                return false;
        }
    return true;
}

// Ends the game whose car waits at the start from its menu, as a player does.
void EndGameByItsMenu()
{
    const std::vector<std::uint32_t> before = xtest::Stacking();
    xtest::Xdo("mousemove " + std::to_string(CarLeft + 8) + " " + std::to_string(CarTop + 2) + " click 3");
    WaitFor([&] { return xtest::Stacking().size() > before.size(); }, 5s);
    xtest::Xdo("key Down Down Return"); // past the separator: the exit
}

// Starts the game of a package, waits for the car, then ends the game from
// its menu, as a player does.
void ExpectGameStartsAndEnds(const std::vector<std::string>& command)
{
    const pid_t game = Start(command);
    const bool shown = WaitFor(CarShows, 30s);
    EXPECT_TRUE(shown) << "the car never showed: " << command.back();
    if (shown)
        EndGameByItsMenu();
    EXPECT_EQ(Wait(game, 10s), 0) << "the game did not end by its menu";
}

// Every file and folder under root, relative to it.
std::set<std::string> Tree(const fs::path& root)
{
    std::set<std::string> out;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            out.insert(fs::relative(entry.path(), root).string());
    return out;
}

// A new, empty folder, removed with all in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/ruvelka-package-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~TempFolder()
    {
        if (!m_path.empty())
            fs::remove_all(m_path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

const char* Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a Windows program's folder holds beside it: the licence, the notices
// of the runtime linked into it, a read-me.
const std::set<std::string> Documents { "LICENSE.txt", "NOTICES.txt", "README.txt" };

// The folder's LICENSE.txt is the project's licence, in CRLF lines.
void ExpectLicence(const fs::path& folder)
{
    const char* licence = Named("RUVELKA_LICENSE");
    ASSERT_TRUE(licence) << "RUVELKA_LICENSE names the project's licence";
    std::string want;
    for (const char c : FileText(licence))
        want += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_NE(want, "") << licence;
    EXPECT_EQ(FileText(folder / "LICENSE.txt"), want) << "the licence beside the program in " << folder;
}

std::set<std::string> With(std::set<std::string> files, const std::set<std::string>& more)
{
    files.insert(more.begin(), more.end());
    return files;
}

// Where the installer puts things in the test's wine prefix, and what was
// there before it ran.
class Installer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_installer = Named("RUVELKA_WINE_INSTALLER");
        if (!m_installer)
            GTEST_SKIP() << "no installer named";
        const char* prefix = Named("WINEPREFIX");
        ASSERT_TRUE(prefix) << "runs in a wine prefix of its own";
        const fs::path drive = fs::path(prefix) / "drive_c";
        m_programFiles = drive / "Program Files";
        m_startMenu = drive / "ProgramData/Microsoft/Windows/Start Menu/Programs";
        m_folder = m_programFiles / "Ruvelka";
        m_menuFolder = m_startMenu / "Ruvelka";
        for (const std::string& key : VendorKeys)
            ASSERT_FALSE(KeyExists(key)) << key << " is there before the install";
        m_programFilesBefore = Tree(m_programFiles);
        m_startMenuBefore = Tree(m_startMenu);
        ASSERT_FALSE(fs::exists(m_folder));
    }

    static bool KeyExists(const std::string& key) { return RunToEnd({ "wine", "reg", "query", key }) == 0; }

    void ExpectInstalled()
    {
        EXPECT_EQ(Tree(m_folder), With({ "Uninstall.exe", "ruvelka.exe" }, Documents));
        ExpectLicence(m_folder);
        EXPECT_EQ(Tree(m_menuFolder), (std::set<std::string> { "Ruvelka.lnk", "Uninstall.lnk" }));
        EXPECT_EQ(RunToEnd({ "wine", "reg", "query", UninstallKey, "/v", "DisplayVersion" }), 0)
            << "not listed among the installed programs";
        EXPECT_TRUE(KeyExists(VendorKeys.front())) << "no key of the installed folder";
        // Windows reads these flags as numbers: as text, "Modify" and "Repair" stay offered.
        for (const char* flag : { "NoModify", "NoRepair" })
            EXPECT_EQ(RegistryType(UninstallKey, flag), "REG_DWORD") << flag;
    }

    bool Uninstalled() const
    {
        return !fs::exists(m_folder) && !fs::exists(m_menuFolder) && !KeyExists(UninstallKey);
    }

    // No file, folder or registry key of ours is left.
    void ExpectNothingLeft()
    {
        EXPECT_EQ(Tree(m_programFiles), m_programFilesBefore);
        EXPECT_EQ(Tree(m_startMenu), m_startMenuBefore) << "the Start-menu entry stays";
        EXPECT_FALSE(KeyExists(UninstallKey)) << "still listed among the installed programs";
        for (const std::string& key : VendorKeys)
            EXPECT_FALSE(KeyExists(key)) << key << " stays behind";
    }

    static inline const std::string UninstallKey = R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ruvelka)";
    // The vendor's key, which holds the installed folder's.
    static inline const std::vector<std::string> VendorKeys {
        R"(HKLM\Software\Ruvelka developers)", R"(HKCU\Software\Ruvelka developers)" };
    static constexpr const char* Program = R"(C:\Program Files\Ruvelka\ruvelka.exe)";
    static constexpr const char* Uninstaller = R"(C:\Program Files\Ruvelka\Uninstall.exe)";

    const char* m_installer = nullptr;
    fs::path m_programFiles, m_startMenu, m_folder, m_menuFolder;
    std::set<std::string> m_programFilesBefore, m_startMenuBefore;
};

TEST_F(Installer, InstallsSilentlyStartsAndUninstallsEverything)
{
    ASSERT_EQ(RunToEnd({ "wine", m_installer, "/S" }), 0) << "the silent install failed";
    ExpectInstalled();

    ExpectGameStartsAndEnds({ "wine", Program });

    // The uninstaller runs on from a copy of itself and returns at once, so
    // that it can delete its own file; the Start-menu folder is its last step.
    ASSERT_EQ(RunToEnd({ "wine", Uninstaller, "/S" }), 0);
    WaitFor([&] { return Uninstalled(); }, 60s);
    ExpectNothingLeft();
}

// Enter on every page, as a user who takes what is offered: the last page's
// "Run Ruvelka" is ticked, so Finish starts the game.
TEST_F(Installer, ByHandOffersToRunTheGameAndUninstallsEverything)
{
    // Enter on a page still busy is lost, so it is pressed until the outcome shows.
    const auto pressEnterUntil = [](const std::function<bool()>& done) {
        return WaitFor([&] {
            if (done())
                return true;
            xtest::Xdo("key Return");
            std::this_thread::sleep_for(1500ms);
            return done();
        }, 90s);
    };
    // A window of the installer's, whatever its title (its own, or a question
    // before it), one that was not there before: Enter answers either.
    const auto aNewWindow = [](const std::vector<std::uint32_t>& before) {
        return [before] {
            const std::vector<std::uint32_t> now = xtest::Stacking();
            return std::any_of(now.begin(), now.end(),
                               [&](std::uint32_t w) { return std::find(before.begin(), before.end(), w) == before.end(); });
        };
    };
    const auto installerShown = aNewWindow(xtest::Stacking());
    const pid_t setup = Start({ "wine", m_installer });
    ASSERT_TRUE(WaitFor(installerShown, 60s)) << "the installer's window";
    ASSERT_TRUE(pressEnterUntil(CarShows)) << "Finish did not start the game";
    EXPECT_EQ(Wait(setup, 30s), 0) << "the installer did not end after Finish";
    ExpectInstalled();

    // The game the installer started, which no process of the test holds.
    EndGameByItsMenu();
    ASSERT_TRUE(WaitFor([] { return !CarShows(); }, 10s)) << "the game did not end by its menu";

    // The uninstaller runs on from a copy of itself, in its own window.
    const std::vector<std::uint32_t> before = xtest::Stacking();
    const pid_t uninstall = Start({ "wine", Uninstaller });
    // Its copy's window, whatever its title.
    ASSERT_TRUE(WaitFor(aNewWindow(before), 60s)) << "the uninstaller's window";
    EXPECT_TRUE(pressEnterUntil([&] { return Uninstalled(); })) << "the uninstaller did not finish";
    EXPECT_TRUE(pressEnterUntil([] { return xtest::FindWindow("Ruvelka Uninstall") == 0; }))
        << "the uninstaller's last page did not close";
    EXPECT_EQ(Wait(uninstall, 30s), 0);
    ExpectNothingLeft();
}

TEST(Zip, StartsWhereItIsUnpacked)
{
    const char* zip = Named("RUVELKA_WINE_ZIP");
    if (!zip)
        GTEST_SKIP() << "no ZIP named";
    const TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path& where = folder.Path();
    ASSERT_EQ(RunToEnd({ "cmake", "-E", "chdir", where.string(), "cmake", "-E", "tar", "xf", zip }), 0)
        << "cannot unpack " << zip;
    // One folder, named after the package, holding the program and its documents.
    const std::set<std::string> files = Tree(where);
    ASSERT_FALSE(files.empty());
    const fs::path unpacked = where / *files.begin();
    EXPECT_EQ(Tree(unpacked), With({ "ruvelka.exe" }, Documents));
    ExpectLicence(unpacked);
    const fs::path program = unpacked / "ruvelka.exe";
    EXPECT_TRUE(fs::is_regular_file(program));

    ExpectGameStartsAndEnds({ "wine", program.string() });
}

TEST(Deb, TheProgramItHoldsStarts)
{
    const char* deb = Named("RUVELKA_DEB");
    if (!deb)
        GTEST_SKIP() << "no .deb named";
    const TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    ASSERT_EQ(RunToEnd({ "dpkg-deb", "-x", deb, folder.Path().string() }), 0) << "cannot unpack " << deb;
    ExpectGameStartsAndEnds({ (folder.Path() / "usr/bin/ruvelka").string() });
}

} // namespace
