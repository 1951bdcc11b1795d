// The screen the game plays on and its work area, worked out once for every
// backend from what the backend reads of the desktop. A backend reports in
// device pixels, on the coordinates of its whole screen (the X screen, the
// virtual desktop), and gets back the game's monitor and, in forms pixels,
// the screen's size and the work area.
//
// The screen is the primary monitor, or the first where none is marked,
// clipped to the whole screen (a monitor a client set up may outlast a
// smaller resolution). The work area is that monitor cut by the manager's
// work area, where the two meet, and by every panel's reservation that
// reaches into it; then rounded inward to whole forms pixels, so nothing of
// ours lies on a panel or off the screen.
#pragma once

#include "platform/backend.h"

#include <optional>
#include <vector>

namespace forms::core {

struct Monitor {
    backend::Rect area; // device pixels
    bool primary { false };
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// A panel's reservation: the edge of the screen it holds and the rectangle
// it keeps from other windows, in device pixels.
struct Reservation {
    enum class Edge { Left, Right, Top, Bottom };
    Edge edge { Edge::Bottom };
    backend::Rect area;
    friend bool operator==(const Reservation&, const Reservation&) = default;
};

// What a backend reads of the desktop, in device pixels.
struct DesktopReport {
    backend::Size screen;           // the whole screen, from (0, 0)
    std::vector<Monitor> monitors;  // in the system's order; none: the whole screen is one
    std::optional<backend::Rect> published; // the manager's work area, where one is set
    std::vector<Reservation> reserved;      // the panels' reservations
    int factor { 1 };               // device pixels per forms pixel
};

struct GameScreen {
    backend::Rect monitor; // device pixels: where a form's (0, 0) lies, and the monitor's size
    backend::Size size;    // forms pixels
    backend::Rect work;    // forms pixels, from the monitor's top-left corner
    friend bool operator==(const GameScreen&, const GameScreen&) = default;
};

GameScreen GameScreenOf(const DesktopReport& report);

} // namespace forms::core
