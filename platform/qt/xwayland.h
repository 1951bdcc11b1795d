// Whether the game can show itself on the X server it was given. Its windows
// place themselves and take their shape from X; through XWayland a Wayland
// compositor draws them, and some draw each X window's whole rectangle
// whatever its shape: the cars and the balloon become black boxes over the
// user's desktop. There the game says so and does not start.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xwayland {

struct Server {
    std::vector<std::string> outputs; // the screens' RandR output names
    std::string manager;              // the window manager's _NET_WM_NAME; empty when none claims the screen
};

// XWayland names every output it offers "XWAYLAND<n>".
inline bool IsXWayland(const Server& server)
{
    return std::any_of(server.outputs.begin(), server.outputs.end(),
                       [](const std::string& name) { return name.rfind("XWAYLAND", 0) == 0; });
}

struct Compositor {
    std::string_view manager; // the name its X window manager gives itself
    std::string_view name;    // as the user knows it
};

// Tried: each ignores the shape of an X window it shows.
inline constexpr Compositor ShapelessCompositors[] = {
    { "Weston WM", "weston" },
};

// The one line to tell the user where the game cannot show itself; nothing
// where it runs (any X server that is not XWayland, and every other compositor).
inline std::optional<std::string> Refusal(const Server& server)
{
    if (!IsXWayland(server))
        return std::nullopt;
    for (const Compositor& c : ShapelessCompositors)
        if (server.manager == c.manager)
            return "ruvelka: " + std::string(c.name) + " draws X11 windows without their shapes, so the cars would cover the desktop as black boxes; run ruvelka in an X11 session, or on GNOME or KDE Plasma";
    return std::nullopt;
}

} // namespace xwayland
