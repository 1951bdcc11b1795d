// The X screen as several monitors, its resolution, and the panels on it, as
// a player's desktop changes them: RandR's monitors and the output's mode
// through xrandr, the manager's work area, and a dock of another client that
// reserves a strut. X11 only, but for the resolution, which a Windows test
// changes from inside (monitors_win32.cpp).
#pragma once

#include "tests/support/screen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xtest {

// A monitor as xrandr --setmonitor takes it, "*" before the name for the primary.
struct Monitor {
    std::string name;
    Rect area;
    bool primary { false };
};

// The monitors a client set up are replaced by these (none: only the
// output's own monitor is left); the output keeps its mode.
void SetMonitors(const std::vector<Monitor>& monitors);
// The output's resolution, and with it the X screen's size. On Windows the
// primary display's, to a mode the server offers (with_x.sh --mode).
void SetResolution(int width, int height);
// _NET_WORKAREA as a manager publishes it, or gone (none runs).
void SetPublishedWorkArea(const std::optional<Rect>& area);

// A panel of its own client: a dark strip at `area` that reserves the rows
// from its top down to the X screen's bottom, over its own columns
// (_NET_WM_STRUT_PARTIAL), as long as it lives.
class Dock {
public:
    explicit Dock(const Rect& area);
    ~Dock();
    // Grows or shrinks to `area`, its window and its strut, while it stays
    // mapped (a panel that changes its size, an autohide panel).
    void Reserve(const Rect& area);
    Dock(const Dock&) = delete;
    Dock& operator=(const Dock&) = delete;

private:
    struct Client;
    Client* m_client;
};

// Another program's ordinary window moving about 20 times a second in the
// screen's top-left corner, far from the game, as long as it lives.
class Mover {
public:
    Mover();
    ~Mover();
    // How many times it has moved.
    int Moves() const;
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;

private:
    struct Client;
    Client* m_client;
};

} // namespace xtest
