// How the server cuts the game's shaped windows (platform/x11/cutting.h): the
// toolkit's screens, the way chosen at start-up, and a widget's region as the
// input shape in the server's pixels (platform/x11/server_offers.h).
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"
#include "platform/x11/server_offers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace forms::backend::x11 {

namespace {

cutting::CutDecision& CurrentCut()
{
    static cutting::CutDecision cut;
    return cut;
}

} // namespace

cutting::Server DescribeServer()
{
    cutting::Server server;
    for (const QScreen* screen : QGuiApplication::screens())
        server.outputs.push_back(screen->name().toStdString());
    xcb_connection_t* c = Connection();
    if (!c)
        return server;
    server.compositor = CompositorRuns(c);
    server.argbVisual = HasArgbVisual(c);
    server.shapeExtension = HasShapeExtension(c);
    return server;
}

void UseCut(const cutting::CutDecision& decision) { CurrentCut() = decision; }

bool CutsByAlpha() { return CurrentCut().cut != cutting::Cut::Shape; }

bool CutsByShape() { return CurrentCut().cut != cutting::Cut::Alpha; }

bool RepaintsShownOnMap() { return CurrentCut().repaintShownOnMap; }

void SetInputShape(QWidget& window, const QRegion* shape)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    const xcb_window_t id = NativeId(window);
    if (!shape) {
        SetInputShape(c, id, nullptr);
        return;
    }
    // The server's pixels: each of the widget's is a block of them.
    const int factor = std::max(1, static_cast<int>(std::lround(window.devicePixelRatioF())));
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(static_cast<std::size_t>(shape->rectCount()));
    for (const QRect& r : *shape)
        rects.push_back({ static_cast<std::int16_t>(r.x() * factor), static_cast<std::int16_t>(r.y() * factor),
                          static_cast<std::uint16_t>(r.width() * factor), static_cast<std::uint16_t>(r.height() * factor) });
    SetInputShape(c, id, &rects);
}

} // namespace forms::backend::x11
