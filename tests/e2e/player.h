// What the end-to-end tests share: the real ruvelka process, the car as the
// screen shows it, the player's drags, and the rules that predict the game.
#pragma once

#include "game/parking_lane.h"
#include "game/substitutes.h"
#include "tests/support/wait_for.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// The Windows program to play under wine instead of the Linux one
// (RUVELKA_WINE_GAME); null for the Linux one.
const char* WineGame();

using xtest::WaitFor;

// Whether the car picture shows, pixel for pixel, with its origin at (left, top).
bool CarAt(int left, int top);

// The game process: started at construction, killed and reaped at the end if still running.
class Ruvelka {
public:
    // stderrFile: where the program's stderr goes ("" leaves it alone).
    explicit Ruvelka(bool withDisplay = true, const std::string& stderrFile = "");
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
    std::optional<int> m_status;
};

// Presses at (fromX, y), drags along the points, then lets go.
void Drag(int fromX, int y, std::initializer_list<std::pair<int, int>> points);

// The same game played by the rules with a window-free car that realises
// whole pixels as the car window does.
struct Oracle {
    Oracle(int screenWidth, int workAreaBottom); // pixels
    game::ParkOutcome Launch(int leftPx);
    int ParkedPx(int k) const { return rules.ParkedLeft[static_cast<std::size_t>(k)] / 15; }

    game::FixedDesktop desktop;
    game::PixelCar car { desktop };
    game::SnappingLane lane { desktop };
    game::ParkingLane rules { desktop, car, lane };
};

// Top-level windows mapped since `before`.
std::vector<std::uint32_t> NewWindows(const std::vector<std::uint32_t>& before);
// Whether a menu opened since `before` and drew its items, within 10 s.
bool MenuOpened(const std::vector<std::uint32_t>& before);

} // namespace e2e
