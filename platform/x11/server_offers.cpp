/*
 * Asks the X server what it offers for shaped windows and sets which part of a window takes
 * presses. The queries keep no state here, and SetInputShape looks for SHAPE itself, so callers
 * need not ask first.
 */
#include "platform/x11/server_offers.h"
#include "platform/x11/xcb_util.h"

#include <xcb/shape.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace forms::backend::x11 {

namespace {

// The screen the toolkit shows the windows on: DISPLAY's, as the connection's.
int ScreenNumber()
{
    char* host = nullptr;
    int display = 0, screen = 0;
    // A null name makes xcb read DISPLAY: ":0.1" gives screen 1, and a name it cannot parse falls
    // back to screen 0.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        return 0;
    std::free(host);
    return screen;
}

} // namespace

bool CompositorRuns(xcb_connection_t* c)
{
    const std::string selection = "_NET_WM_CM_S" + std::to_string(ScreenNumber());
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, selection.c_str())), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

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

bool HasShapeExtension(xcb_connection_t* c)
{
    // xcb caches and owns this reply, so it must not be freed or held in a Reply.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present;
}

void SetInputShape(xcb_connection_t* c, xcb_window_t w, const std::vector<xcb_rectangle_t>* rects)
{
    if (w == XCB_WINDOW_NONE || !HasShapeExtension(c))
        return; // without SHAPE presses land anywhere in the window
    if (!rects) {
        // No mask brings back the default input shape, whereas an empty list below leaves no spot
        // that takes presses.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0, XCB_PIXMAP_NONE);
        return;
    }
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                         static_cast<std::uint32_t>(rects->size()), rects->data());
}

} // namespace forms::backend::x11
