// What an X server offers to cut a window to a shape with, and a window's
// input shape, in the server's own pixels.
#pragma once

#include <xcb/xcb.h>

#include <vector>

namespace forms::backend::x11 {

// A compositing manager owns _NET_WM_CM_S<screen> for DISPLAY's screen.
bool CompositorRuns(xcb_connection_t* c);
// The screen has a 32-bit TrueColor visual.
bool HasArgbVisual(xcb_connection_t* c);
bool HasShapeExtension(xcb_connection_t* c);
// The input shape of `w` set to `rects`, in device pixels (null: the whole
// window): presses outside it reach what lies below. Nothing without SHAPE or
// a window.
void SetInputShape(xcb_connection_t* c, xcb_window_t w, const std::vector<xcb_rectangle_t>* rects);

} // namespace forms::backend::x11
