// The native-extent cut: a shaped borderless window is only as large, for
// the system (the X server, USER), as the box of what its shape shows, where
// that saves something. A screen-wide lane of a few cars then costs no
// screen-sized window surface, backing store or compositor pixmap. The window
// the layer sees stays whole; the backend keeps its place and size itself.
#pragma once

#include "platform/backend.h"

#include <optional>

namespace forms::core {

// Whether the system may hold less than the whole of a window: only a
// top-level one without a frame and without child windows. Controls are
// placed in the window's own coordinates, and a frame is the system's (or a
// window manager's) to draw whole.
bool MayCutToShape(bool topLevel, bool framed, bool childWindows);

// The part of a window of `size` that the system holds, in the window's own
// pixels, given the box of what its shape shows inside it (`shown`, empty
// when nothing): none, for all of it. Only where it saves something: a
// window its shape mostly fills (the car, a balloon) keeps its own size and
// place. One that shows nothing keeps one pixel, for its shape to hide.
std::optional<backend::Rect> NativeExtent(backend::Size size, const backend::Rect& shown);

} // namespace forms::core
