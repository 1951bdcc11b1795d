// What the end-to-end tests share: the real ruvelka process, the car as the
// screen shows it, the player's drags, and the rules that predict the game.
#pragma once

#include "tests/support/screen.h"
#include "tests/support/wait_for.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace e2e {

using namespace std::chrono_literals;

// The Windows program to play under wine instead of the Linux one
// (RUVELKA_WINE_GAME); null for the Linux one.
const char* WineGame();

using xtest::WaitFor;

// Whether the car picture shows, pixel for pixel, with its origin at (left, top).
bool CarAt(int left, int top);

// A pixel of a shot that a compositor's scaling blended from its neighbours:
// it matches whatever is expected there.
constexpr std::uint32_t Blended = 0x1000000;

// Where `screen` differs from a window at (left, top) drawn as `want` (a grid
// of characters, what each shows given by colourOf), over the grid and a
// margin around it; '.' and the margin must show what `desktop` held there
// (a shot of the same place before the game), '?' matches anything. Empty
// when nowhere: the window cut to its shape, pixel for pixel.
std::string Differences(const xtest::Shot& screen, const xtest::Shot& desktop, int left, int top,
                        const std::vector<std::string>& want, const std::function<std::uint32_t(char, int, int)>& colourOf,
                        int margin);
// The car window at (left, top), two pixels of desktop around it.
std::string CarDifferences(const xtest::Shot& screen, const xtest::Shot& desktop, int left, int top);
// The balloon whose window is at `where`: the frame for its width, one row of
// desktop around it (the parked car stands just below); its text may mark the body.
std::string BalloonDifferences(const xtest::Shot& screen, const xtest::Shot& desktop, const xtest::Rect& where);

// The game process: started at construction (the build's ruvelka, or a copy
// of it that RUVELKA_GAME names), killed and reaped at the end if still
// running; gone at the end only once no window of it is left on the screen.
class Ruvelka {
public:
    // stderrFile: where the program's stderr goes ("" leaves it alone);
    // args: its command line after its name.
    explicit Ruvelka(bool withDisplay = true, const std::string& stderrFile = "", const std::vector<std::string>& args = {});
    ~Ruvelka();
    Ruvelka(const Ruvelka&) = delete;
    Ruvelka& operator=(const Ruvelka&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running() { return !Exited(); }
    bool Exited();
    // The exit status once the process has ended, within the timeout.
    std::optional<int> Status(std::chrono::milliseconds timeout = 10s);

private:
    pid_t m_pid { -1 };
    bool m_withDisplay;
    std::optional<int> m_status;
};

// Where a car rolling with its top row at `top` is: the red of its body's
// row, left of `limit`; none when it shows nowhere there.
std::optional<int> MovingCarLeft(int top, int limit);

// An override-redirect window of another X client, stacked just below
// `above`, that counts the presses it gets.
class WindowBelow {
public:
    WindowBelow(const xtest::Rect& where, std::uint32_t above);
    ~WindowBelow();
    WindowBelow(const WindowBelow&) = delete;
    WindowBelow& operator=(const WindowBelow&) = delete;

    // Presses so far, at the window's coordinates.
    const std::vector<std::pair<int, int>>& Presses();

private:
    xcb_connection_t* m_c;
    std::uint32_t m_window { 0 };
    std::vector<std::pair<int, int>> m_presses;
};

// Presses at (fromX, y), drags along the points, then lets go: once `held`
// says the window follows the pointer there (within 3 s), as a player lets
// go when the car is where they want it, or 0.1 s after the last move.
void Drag(int fromX, int y, std::initializer_list<std::pair<int, int>> points, const std::function<bool()>& held = {});

// The record message for a game of `cars` cars, in the suite's language as
// gettext picks it (the suites set no LANGUAGE): the original, or the
// English of po/en.po.
std::string RecordMessage(std::size_t cars);

// What the message box titled `title` says, read as its system shows it:
// on Linux the one of `texts` its pixels show (each drawn as Qt draws a
// message box's text on this display), under wine whatever its text control
// holds (read by a Win32 program beside the game). Empty when no such box
// shows one within 10 s.
std::string MessageSays(const std::string& title, const std::vector<std::string>& texts);
// What the record message titled `title` says, read among the records of
// one car fewer to one more than `cars`, as a count one off would give.
std::string RecordSaid(const std::string& title, std::size_t cars);

// Puts the pointer over a window, as a user does before answering it: without
// a window manager wine gives keys to the window under the pointer.
void PointAt(std::uint32_t window);

// How a park ends: the points balloon and the next turn, the points balloon
// and the record message, or the crash balloon and the end message.
enum class ParkOutcome { KeepPlaying, RecordEnd, CrashEnd };
std::ostream& operator<<(std::ostream& out, ParkOutcome outcome);

// The game worked out on this side, from the rules alone, so that a fault in
// the game's rules shows as a disagreement with the screen. Positions are in
// twips at 15 per pixel, as the game keeps them; the car is placed in whole
// pixels, as a real window is.
class Oracle {
public:
    // Pixels. The work area only sets the car's height, which no outcome
    // depends on, so the model keeps no y at all.
    Oracle(int screenWidth, int workAreaBottom);

    // The car let go at leftPx (left of the start) and rolled until it parks.
    ParkOutcome Launch(int leftPx);
    // Left edge of the k-th parked car in pixels; 0 is the screen's right edge.
    int ParkedPx(int k) const;
    // The points of the latest park, as its balloon gives them (not for a crash).
    int Points() const { return m_points; }

private:
    void RollOneTick();
    ParkOutcome Park();
    void SnapDrawnSlots();

    // The car window: a written position is realised in whole pixels, and
    // that is what a read gives back.
    struct Car {
        std::int32_t leftPx { 0 };
        float Left() const;
        void SetLeft(float twips);
    };

    Car m_car;
    // Twips. Slot 0 is the right screen edge; slot k the left edge of the k-th car.
    static constexpr std::size_t SlotCount = 101;
    std::array<std::int32_t, SlotCount> m_parkedLeft {};
    std::int32_t m_parkedCount { 1 };
    std::int32_t m_speed { 0 };
    bool m_crashed { false };
    std::int32_t m_points { 0 };
};

// Top-level windows mapped since `before`.
std::vector<std::uint32_t> NewWindows(const std::vector<std::uint32_t>& before);
// Whether a menu opened since `before` and drew its items, within 10 s.
bool MenuOpened(const std::vector<std::uint32_t>& before);
// The about box opened from the menu of the car grabbed at (x, y); 0 when the
// menu or the box did not show.
std::uint32_t OpenAboutBox(int x, int y);

} // namespace e2e
