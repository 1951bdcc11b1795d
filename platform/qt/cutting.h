// How the game's shaped windows are cut on the X server it was given, decided
// once at start-up from what the server offers. A Wayland compositor draws an
// XWayland window's whole rectangle whatever its bounding shape (sway,
// weston), but blends a 32-bit window through its alpha. An X11 compositing
// manager keeps the bounding shape of a window of the screen's depth, as the
// server does, while some draw a 32-bit window opaque and whole, whatever
// its alpha and its shape (xfwm4's). So: alpha through XWayland, the shape
// on an X server, composited or not. Either way the input shape is the region.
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
    if (IsXWayland(server)) {
        if (server.argbVisual)
            return { Cut::Alpha, std::nullopt };
        return { Cut::Shape, "ruvelka: this XWayland server offers no 32-bit visual, so the Wayland compositor would draw the cars as black boxes; run ruvelka in an X11 session" };
    }
    if (server.shapeExtension)
        return { Cut::Shape, std::nullopt };
    // Without SHAPE only a compositor that blends can cut.
    if (server.compositor && server.argbVisual)
        return { Cut::Alpha, std::nullopt };
    return { Cut::Shape, "ruvelka: this X server has neither the SHAPE extension nor a compositor, so the cars would cover the desktop as boxes; run ruvelka on an X server with SHAPE (any desktop's has it)" };
}

} // namespace cutting
