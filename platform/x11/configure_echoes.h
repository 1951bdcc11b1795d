// The server's ConfigureNotify that only repeats a move the client made
// itself, told from one that says something new (a manager's placement, a
// frame, a new size).
#pragma once

#include "platform/backend.h"

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <unordered_map>

namespace forms::backend::x11 {

class ConfigureEchoes {
public:
    // The geometry the client has for a window of its own, in device pixels;
    // none for a window not its own.
    using Known = std::function<std::optional<Rect>(xcb_window_t)>;

    // Whether `event` repeats exactly what `known` says of its window. The
    // first configure event of each size is never one, so the client hears
    // every new size.
    bool IsEcho(const xcb_generic_event_t* event, const Known& known);

private:
    std::unordered_map<xcb_window_t, Size> m_passedSize;
};

} // namespace forms::backend::x11
