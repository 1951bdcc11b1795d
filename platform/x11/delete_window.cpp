/*
 * Picks a manager's close requests out of the event stream by two atoms looked up once, at
 * construction.
 */
#include "platform/x11/delete_window.h"
#include "platform/x11/xcb_util.h"

namespace forms::backend::x11 {

DeleteWindowProtocol::DeleteWindowProtocol(xcb_connection_t* c)
    : m_protocols(Atom(c, "WM_PROTOCOLS"))
    , m_deleteWindow(Atom(c, "WM_DELETE_WINDOW"))
{
}

std::optional<xcb_window_t> DeleteWindowProtocol::AskedToClose(const xcb_generic_event_t* event) const
{
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return std::nullopt;
    const auto& e = *reinterpret_cast<const xcb_client_message_event_t*>(event);
    // The format is tested before the data is read, since the message holds 32-bit items only when
    // it is 32.
    if (e.type != m_protocols || e.format != 32 || e.data.data32[0] != m_deleteWindow)
        return std::nullopt;
    return e.window;
}

} // namespace forms::backend::x11
