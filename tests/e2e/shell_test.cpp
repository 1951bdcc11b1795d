// ruvelka.exe in wine's own shell: one desktop with a taskbar, as
// `wine explorer /desktop=shell,1280x800 ruvelka.exe` starts it (the test
// prefix's shell variant makes that desktop every program's). No window of
// the game gets a taskbar button at any moment of a turn. The suite runs on
// that desktop beside the game, plays it with SendInput and reads the
// taskbar's buttons as the shell's own windows.
#include "tests/rgn/fixtures.h"
#include "tests/support/screen.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>
#include <windows.h>
#undef FindWindow

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using xtest::WaitFor;

// The build's program, as a path wine maps to this side's file.
const std::wstring g_program = RUVELKA_PROGRAM;

// The taskbar's buttons: its children that are buttons, shown (the start
// button among them); -1 while there is no taskbar.
int Buttons()
{
    const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!taskbar)
        return -1;
    int count = 0;
    EnumChildWindows(
        taskbar,
        [](HWND child, LPARAM param) -> BOOL {
            wchar_t name[16] {};
            GetClassNameW(child, name, 16);
            if (IsWindowVisible(child) && _wcsicmp(name, L"Button") == 0)
                ++*reinterpret_cast<int*>(param);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// The car picture with its origin at (left, top), pixel for pixel.
bool CarAt(int left, int top)
{
    const xtest::Shot shot = xtest::Grab(left, top, 15, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x)
            if (fixtures::ShapeGrids.at(0)[static_cast<std::size_t>(y * 16 + x)] == '#' &&
                shot.At(left + x, top + y) != fixtures::CarColour(x, y))
                return false;
    return true;
}

// The game, started on this desktop; ended at the end if it still runs.
class Game {
public:
    Game()
    {
        STARTUPINFOW start { sizeof start };
        std::wstring line = L"\"" + g_program + L"\"";
        if (!CreateProcessW(g_program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &m_process))
            m_process = {};
    }
    ~Game()
    {
        if (!m_process.hProcess)
            return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Started() const { return m_process.hProcess != nullptr; }
    // The exit status within the timeout; -1 while it still runs.
    long Status(std::chrono::milliseconds timeout)
    {
        DWORD code = 0;
        if (WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(m_process.hProcess, &code))
            return -1;
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION m_process {};
};

// A window of a program that a shell lists, to show that the buttons are read.
class ListedWindow {
public:
    ListedWindow()
    {
        WNDCLASSW wc {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"RuvelkaListedWindow";
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, wc.lpszClassName, L"listed", WS_OVERLAPPEDWINDOW, 600, 300, 200, 100, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
    }
    ~ListedWindow() { DestroyWindow(m_window); }
    ListedWindow(const ListedWindow&) = delete;
    ListedWindow& operator=(const ListedWindow&) = delete;

private:
    HWND m_window;
};

// The shell hears of windows through messages to its own thread: keep ours moving.
bool Holds(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    return WaitFor([&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return done();
    }, timeout);
}

TEST(Shell, NoTaskbarButtonWhileTheCarWaitsRollsParksAndTheBalloonStands)
{
    // wine makes a program's desktop, and its shell with it, when the program first asks for it.
    GetDesktopWindow();
    ASSERT_TRUE(WaitFor([] { return Buttons() >= 1; }, 10s)) << "the shell's taskbar and its start button";
    const int shell = Buttons(); // its own: the start button
    const auto TaskButtons = [shell] { return Buttons() - shell; };
    {
        const ListedWindow listed;
        ASSERT_TRUE(Holds([&] { return TaskButtons() == 1; }, 3s)) << "a plain window gets its button";
    }
    ASSERT_TRUE(Holds([&] { return TaskButtons() == 0; }, 3s));
    // The buttons of the game's windows so far: the shell hears of windows in
    // the order they show, so once a plain window shown now has its button,
    // any the game's windows were to get are there too.
    const auto GameButtons = [&] {
        int game = -1;
        {
            const ListedWindow marker;
            if (Holds([&] { return TaskButtons() >= 1; }, 3s))
                game = TaskButtons() - 1;
        }
        Holds([&] { return TaskButtons() <= std::max(game, 0); }, 3s); // the marker's button gone
        return game;
    };

    Game game;
    ASSERT_TRUE(game.Started());
    const xtest::Rect work = xtest::WorkArea();
    const int carTop = work.y + work.height - 11, grabY = carTop + 2;
    ASSERT_TRUE(WaitFor([&] { return CarAt(200, carTop); })) << "the car on the shell's work area";
    EXPECT_EQ(GameButtons(), 0) << "while the car waits";

    // Pulled back 100 pixels: it rolls for about 10 s, then parks with its balloon.
    xtest::Xdo("mousemove 208 " + std::to_string(grabY) + " mousedown 1 sleep 0.05 mousemove 150 " +
               std::to_string(grabY) + " sleep 0.05 mousemove 108 " + std::to_string(grabY) + " sleep 0.1 mouseup 1");
    ASSERT_TRUE(WaitFor([&] { return !CarAt(200, carTop); }, 3s)) << "the car rolls";
    EXPECT_EQ(GameButtons(), 0) << "while the car rolls";
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow("MakeRGNTalkWindowTitle") != 0; }, 15s)) << "the balloon";
    EXPECT_EQ(GameButtons(), 0) << "while the balloon stands over the parked car";
    ASSERT_TRUE(WaitFor([] { return xtest::FindWindow("MakeRGNTalkWindowTitle") == 0; }, 5s));
    ASSERT_TRUE(WaitFor([&] { return CarAt(200, carTop); }, 2s)) << "the car back at the start";
    EXPECT_EQ(GameButtons(), 0) << "with a car parked in the lane";

    xtest::RequestClose(xtest::FindWindow("Form1"));
    EXPECT_EQ(game.Status(5s), 0);
}

} // namespace
