// How the game's shaped windows are cut on the X server it was given, decided
// once at start-up from what the server offers. A plain X server draws
// nothing outside a window's bounding shape and blends nothing. Where a
// compositor draws, each keeps one cut and may drop the other: a Wayland
// compositor draws an XWayland window's whole rectangle whatever its shape
// (sway, weston) but blends a 32-bit window through its alpha; an X11
// compositing manager keeps the bounding shape, blends a 32-bit window, and
// may end while the game runs, the server then drawing the windows itself.
// So: the shape on a plain server; on an X11 one with a compositor, a 32-bit
// window, transparent outside its shape, with that shape as its bounding
// shape too; through XWayland the alpha alone. The input shape is the region always.
// A Wayland compositor may draw a newly mapped X window only at its output's
// next repaint, and schedule none for it (weston 10 gives an override-redirect
// window no output until it repaints, and XWayland sends nothing more of the
// window until that repaint): through XWayland each window of ours mapped is
// followed by a repaint of those already shown, which the compositor does
// draw, and with them the new one.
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
    Shape,         // the bounding shape: nothing outside it is drawn
    Alpha,         // a 32-bit window, fully transparent outside the region
    ShapeAndAlpha, // both at once
};

struct CutDecision {
    Cut cut { Cut::Shape };
    // A window mapped: repaint those already shown, so the compositor repaints its output.
    bool repaintShownOnMap { false };
    // The one line telling the user why the game cannot show itself here.
    std::optional<std::string> refusal;
};

inline CutDecision Decide(const Server& server)
{
    if (IsXWayland(server)) {
        if (server.argbVisual)
            return { Cut::Alpha, true, std::nullopt };
        return { Cut::Shape, true, "ruvelka: this XWayland server offers no 32-bit visual, so the Wayland compositor would draw the cars as black boxes; run ruvelka in an X11 session" };
    }
    if (server.compositor && server.argbVisual)
        return { server.shapeExtension ? Cut::ShapeAndAlpha : Cut::Alpha, false, std::nullopt };
    if (server.shapeExtension)
        return { Cut::Shape, false, std::nullopt };
    return { Cut::Shape, false, "ruvelka: this X server has neither the SHAPE extension nor a compositor, so the cars would cover the desktop as boxes; run ruvelka on an X server with SHAPE (any desktop's has it)" };
}

} // namespace cutting
