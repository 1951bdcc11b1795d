// How the server cuts the game's shaped windows (cutting.h): what it offers,
// the way chosen at start-up, and the input shape of a window cut by alpha.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/shape.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace forms::backend::x11 {

namespace {

bool HasArgbVisual(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != 32)
            continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return true;
    }
    return false;
}

cutting::Cut& CurrentCut()
{
    static cutting::Cut cut = cutting::Cut::Shape;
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
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    server.shapeExtension = shape && shape->present;
    return server;
}

void UseCut(cutting::Cut cut) { CurrentCut() = cut; }

bool CutsByAlpha() { return CurrentCut() != cutting::Cut::Shape; }

bool CutsByShape() { return CurrentCut() != cutting::Cut::Alpha; }

void SetInputShape(QWidget& window, const QRegion* shape)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    const xcb_window_t id = NativeId(window);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shape_id);
    if (id == XCB_WINDOW_NONE || !extension || !extension->present)
        return; // without SHAPE presses land anywhere in the window
    if (!shape) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_PIXMAP_NONE);
        return;
    }
    // The server's pixels: each of the widget's is a block of them.
    const int factor = std::max(1, static_cast<int>(std::lround(window.devicePixelRatioF())));
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(static_cast<std::size_t>(shape->rectCount()));
    for (const QRect& r : *shape)
        rects.push_back({ static_cast<std::int16_t>(r.x() * factor), static_cast<std::int16_t>(r.y() * factor),
                          static_cast<std::uint16_t>(r.width() * factor), static_cast<std::uint16_t>(r.height() * factor) });
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                         static_cast<std::uint32_t>(rects.size()), rects.data());
}

} // namespace forms::backend::x11
