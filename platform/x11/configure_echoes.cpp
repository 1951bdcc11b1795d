#include "platform/x11/configure_echoes.h"

namespace forms::backend::x11 {

bool ConfigureEchoes::IsEcho(const xcb_generic_event_t* generic, const Known& known)
{
    if (generic->response_type == XCB_DESTROY_NOTIFY) {
        m_passedSize.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(generic)->window);
        return false;
    }
    // Only the server's own events: a window manager's synthetic one
    // carries a position the client must hear.
    if (generic->response_type != XCB_CONFIGURE_NOTIFY)
        return false;
    const auto& event = *reinterpret_cast<const xcb_configure_notify_event_t*>(generic);
    if (event.event != event.window)
        return false; // a parent's view of it
    const std::optional<Rect> had = known(event.window);
    if (!had)
        return false;
    const Size size { event.width, event.height };
    const auto passed = m_passedSize.find(event.window);
    if (passed == m_passedSize.end() || passed->second != size) {
        m_passedSize[event.window] = size;
        return false;
    }
    return Rect { event.x, event.y, event.width, event.height } == *had;
}

} // namespace forms::backend::x11
