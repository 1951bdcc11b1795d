/*
 * Gathers two signs that the screen is held, the server's saver state and two status properties on
 * the root, and turns them into the hold that the band's stacking reads. Start only sends requests
 * and stores their cookies; Settle waits on those cookies once, so Start has to come first. From
 * then on Handle keeps the flags up to date from events, and Hold answers from them without asking
 * the server.
 */
#include "platform/x11/screen_lock.h"
#include "platform/x11/xcb_util.h"

#include <xcb/screensaver.h>

#include <cstring>

namespace forms::backend::x11 {

namespace {
constexpr const char* StatusNames[2] = { "_SCREENSAVER_STATUS", "_XSCREENSAVER_STATUS" };
} // namespace

void ScreenLock::Start(xcb_connection_t* c, xcb_window_t root)
{
    m_root = root;
    xcb_prefetch_extension_data(c, &xcb_screensaver_id);
    // The 0 has the server make an atom that does not exist yet, so a locker started later sets a
    // property whose atom is already known here.
    for (int i = 0; i < 2; ++i)
        m_statusCookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(StatusNames[i])), StatusNames[i]);
}

void ScreenLock::Settle(xcb_connection_t* c)
{
    if (m_settled)
        return;
    // Set before the replies are read: a cookie can be collected only once.
    m_settled = true;
    for (int i = 0; i < 2; ++i) {
        Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, m_statusCookies[i], nullptr));
        m_status[i] = atom ? atom->atom : XCB_NONE;
    }
    xcb_get_property_cookie_t status[2];
    for (int i = 0; i < 2; ++i)
        status[i] = xcb_get_property(c, 0, m_root, m_status[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
    const xcb_query_extension_reply_t* saver = xcb_get_extension_data(c, &xcb_screensaver_id);
    std::optional<xcb_screensaver_query_info_cookie_t> info;
    if (saver && saver->present) {
        m_firstEvent = saver->first_event;
        // Selected before the state is asked for. The server works in order, so a change after its
        // answer comes as an event and none falls between the two.
        xcb_screensaver_select_input(c, m_root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
        info = xcb_screensaver_query_info(c, m_root);
    }
    // A status already on when we start is no news: only its window counts.
    for (int i = 0; i < 2; ++i)
        m_statusOn[i] = ReadStatus(c, status[i]);
    if (info) {
        Reply<xcb_screensaver_query_info_reply_t> reply(xcb_screensaver_query_info_reply(c, *info, nullptr));
        m_saverOn = reply && reply->state == XCB_SCREENSAVER_STATE_ON;
    }
}

bool ScreenLock::ReadStatus(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    // An absent property has format 0, and one 32-bit item takes four bytes; anything less reads
    // as off.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    // The first item is what the screen shows: BLANK or LOCK, 0 when nothing.
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) != 0;
}

bool ScreenLock::Handle(xcb_connection_t* c, const xcb_generic_event_t* event)
{
    // The top bit marks an event sent by another client; it is masked so that both sorts compare
    // alike.
    const std::uint8_t type = event->response_type & 0x7F;
    if (m_firstEvent != 0 && type == m_firstEvent + XCB_SCREENSAVER_NOTIFY) {
        const bool on = reinterpret_cast<const xcb_screensaver_notify_event_t*>(event)->state == XCB_SCREENSAVER_STATE_ON;
        const bool changed = on != m_saverOn;
        m_saverOn = on;
        return changed;
    }
    if (type != XCB_PROPERTY_NOTIFY || !m_settled)
        return false;
    const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (e->window != m_root)
        return false;
    for (int i = 0; i < 2; ++i) {
        if (e->atom != m_status[i] || m_status[i] == XCB_NONE)
            continue;
        // The event names the property but not its value. A deleted one is off without asking; a
        // new value costs a round trip.
        const bool on = e->state == XCB_PROPERTY_NEW_VALUE &&
                        ReadStatus(c, xcb_get_property(c, 0, m_root, m_status[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 1));
        const bool was = m_statusOn[0] || m_statusOn[1];
        m_statusOn[i] = on;
        if (m_statusOn[0] || m_statusOn[1]) {
            // Only the first status to come on starts the clock. With one on at 10 s and the other
            // at 12 s, the time stays 10 s and Hold gives 15 s.
            if (!was)
                m_statusSince = Clock::now();
        } else {
            m_statusSince.reset();
        }
        return on != was;
    }
    return false;
}

core::BandStacking::Hold ScreenLock::Hold() const
{
    core::BandStacking::Hold hold { m_saverOn, std::nullopt };
    // The saver's state has no time limit; only the status carries one, and none when no status
    // came on by an event.
    if (m_statusSince)
        hold.statusUntil = *m_statusSince + StatusAlone;
    return hold;
}

} // namespace forms::backend::x11
