// How the game's shaped windows are cut on the X server it was given, decided
// once at start-up from what the server offers. A compositor (every Wayland
// one through XWayland, an X11 compositing manager) blends a 32-bit window
// through its alpha, while some draw an X window's whole rectangle whatever
// its bounding shape; a plain X server draws nothing outside the bounding
// shape and blends nothing. So: alpha where a compositor draws, the shape
// where the server does. Either way the input shape is the region.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace cutting {

struct Server {
    std::vector<std::string> outputs; // the screens' RandR output names
    bool compositor { false };        // a compositing manager owns _NET_WM_CM_S<screen>
    bool argbVisual { false };        // the screen has a 32-bit TrueColor visual
    bool shapeExtension { false };    // the server has SHAPE
};

// XWayland names every output it offers "XWAYLAND<n>".
inline bool IsXWayland(const Server& server)
{
    return std::any_of(server.outputs.begin(), server.outputs.end(),
                       [](const std::string& name) { return name.rfind("XWAYLAND", 0) == 0; });
}

enum class Cut {
    Shape, // the bounding shape: nothing outside it is drawn
    Alpha, // a 32-bit window, fully transparent outside the region
};

struct Decision {
    Cut cut { Cut::Shape };
    // The one line telling the user why the game cannot show itself here.
    std::optional<std::string> refusal;
};

inline Decision Decide(const Server& server)
{
    const bool xwayland = IsXWayland(server);
    if ((xwayland || server.compositor) && server.argbVisual)
        return { Cut::Alpha, std::nullopt };
    // Without a 32-bit visual only the bounding shape is left: an X11
    // compositing manager honours it, a Wayland compositor may not.
    if (xwayland)
        return { Cut::Shape, "ruvelka: this XWayland server offers no 32-bit visual, so the Wayland compositor would draw the cars as black boxes; run ruvelka in an X11 session" };
    if (!server.shapeExtension)
        return { Cut::Shape, "ruvelka: this X server has neither the SHAPE extension nor a compositor, so the cars would cover the desktop as boxes; run ruvelka on an X server with SHAPE (any desktop's has it)" };
    return { Cut::Shape, std::nullopt };
}

} // namespace cutting
