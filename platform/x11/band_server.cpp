/*
 * Turns X replies and events into the values the band's stacking weighs, and turns its decisions
 * into configure requests. Start comes first, since it sets the root, the atoms and the toolkit's
 * root mask that the other steps use. Events then go through Handle, which feeds the stack and the
 * lock and forgets destroyed windows. Report reads that same state back as one picture, and
 * CarryOut notes its own moves in the stack as it sends them.
 */
#include "platform/x11/band_server.h"
#include "platform/x11/server_offers.h"
#include "platform/x11/xcb_util.h"

#include <algorithm>
#include <iterator>

namespace forms::backend::x11 {

void BandServer::Start(xcb_connection_t* c, xcb_window_t root)
{
    m_root = root;
    // Asked together: one round trip before the first window shows.
    const xcb_get_window_attributes_cookie_t rootAttrs = xcb_get_window_attributes(c, root);
    m_lock.Start(c, root);
    Atoms(c, { "WM_STATE", "_NET_CLIENT_LIST_STACKING", "_NET_SUPPORTING_WM_CHECK" });
    m_wmState = Atom(c, "WM_STATE");
    m_clientStacking = Atom(c, "_NET_CLIENT_LIST_STACKING");
    m_managerCheck = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    Reply<xcb_get_window_attributes_reply_t> attrs(xcb_get_window_attributes_reply(c, rootAttrs, nullptr));
    // Only this connection's selection, which FollowAll needs later because setting an event mask
    // replaces the former one whole. Without a reply it counts as 0.
    m_rootMask = attrs ? attrs->your_event_mask : 0;
    m_stack.ReadEachTime(root);
}

core::BandStacking::Offered BandServer::Offers(xcb_connection_t* c)
{
    core::BandStacking::Offered offered;
    const xcb_window_t check = ManagerCheck(c);
    offered.manager = check != XCB_WINDOW_NONE;
    offered.compositor = CompositorRuns(c);
    // Selected once for each new check window; a repeated call with the same manager sends nothing
    // here.
    if (check != m_checkWindow && check != XCB_WINDOW_NONE) {
        // Only this client's selection on another's window: it tells of the manager's end.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // The manager may end before the request arrives. Checked and discarded, the resulting
        // error is dropped instead of turning up among the events.
        xcb_discard_reply(c, xcb_change_window_attributes_checked(c, check, XCB_CW_EVENT_MASK, &mask).sequence);
        xcb_flush(c);
    }
    // Kept even when there is none, so that a manager coming later is selected on afresh. Handle
    // compares destroyed windows with it.
    m_checkWindow = check;
    return offered;
}

void BandServer::FollowAll(xcb_connection_t* c, bool all)
{
    // The stack's own mode serves as the record of what is selected, so asking for the present
    // state costs nothing.
    if (all == m_stack.Kept())
        return;
    // With a toolkit mask of 0x400000, following gives 0x480000 and stopping gives 0x400000 again,
    // so the toolkit's own events keep coming either way.
    const std::uint32_t mask = m_rootMask | (all ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : 0);
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    // Asked after the selection: every change after the answer is heard of.
    if (all)
        m_stack.Start(c, m_root);
    else
        m_stack.ReadEachTime(m_root);
    xcb_flush(c);
}

void BandServer::WatchCovering(xcb_connection_t* c, xcb_window_t w)
{
    // A window is asked about once, until Handle sees it destroyed and takes it out of the set.
    if (!m_watched.insert(w).second)
        return;
    // Added to the toolkit's own selection on its window rather than replacing it.
    Reply<xcb_get_window_attributes_reply_t> attrs(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    const std::uint32_t mask = (attrs ? attrs->your_event_mask : 0) | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

namespace {

core::BandStacking::Window Reported(const RootStack::Window& w)
{
    return { w.id, w.viewable, w.overrideRedirect, false, backend::Rect { w.x, w.y, w.width, w.height } };
}

// Where `w` lies in the stack, bottom 0, and how.
std::optional<std::pair<std::size_t, RootStack::Window>> Where(const std::vector<RootStack::Window>& stack, xcb_window_t w)
{
    const auto it = std::find_if(stack.begin(), stack.end(), [&](const RootStack::Window& x) { return x.id == w; });
    if (it == stack.end())
        return std::nullopt;
    return std::pair { static_cast<std::size_t>(it - stack.begin()), *it };
}

} // namespace

// For a child's configure event the stack is looked up both before and after it takes the event
// in, because afterwards the old place and geometry are gone. Every event reaches the stack and
// the lock, whatever else it means here.
BandServer::Heard BandServer::Handle(xcb_connection_t* c, const xcb_generic_event_t* event)
{
    Heard heard;
    // The top bit marks an event sent by another client; without it such events are handled like
    // the server's own.
    const std::uint8_t type = event->response_type & 0x7F;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    // Reported through the root's selection, and not the root's own resize. Without a kept stack
    // there is no earlier order to compare with.
    if (type == XCB_CONFIGURE_NOTIFY && configure->event == m_root && configure->window != m_root && m_stack.Kept()) {
        // Only this window moves in the stack: the same place is the same order.
        const auto was = Where(m_stack.Windows(c), configure->window);
        m_stack.Handle(c, event);
        const auto is = Where(m_stack.Windows(c), configure->window);
        if (was && is) {
            heard.before = Reported(was->second);
            heard.after = Reported(is->second);
            // In a stack A B C, C put under B goes from place 2 to 1 and counts as restacked; C
            // merely moved or resized stays at 2 and does not.
            heard.restacked = was->first != is->first;
        }
    } else {
        m_stack.Handle(c, event);
    }
    if (type == XCB_DESTROY_NOTIFY) {
        const xcb_window_t w = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        // The server may give the id out again, and the new window must not inherit the old
        // answers.
        m_frames.erase(w);
        m_watched.erase(w);
        // A manager that dies may leave its property on the root, so its check window's end is the
        // news. The second test keeps an empty m_checkWindow from matching.
        heard.offersChanged = w == m_checkWindow && w != XCB_WINDOW_NONE;
    }
    if (type == XCB_VISIBILITY_NOTIFY) {
        const auto* e = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
        // Partly and fully obscured both count as covered.
        heard.covered = std::pair { e->window, e->state != XCB_VISIBILITY_UNOBSCURED };
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->window == m_root) {
            heard.managerRestacked = e->atom == m_clientStacking;
            heard.offersChanged = e->atom == m_managerCheck;
        }
    }
    heard.lock = m_lock.Handle(c, event);
    return heard;
}

core::BandStacking::Report BandServer::Report(xcb_connection_t* c, std::vector<xcb_window_t> band,
                                              const std::vector<xcb_window_t>& dialogs)
{
    core::BandStacking::Report r;
    // Start asked for the saver's state without waiting, so it is settled before Hold is read.
    m_lock.Settle(c);
    r.hold = m_lock.Hold();
    // The stack holds only the root's children, so a framed dialog has to be listed by its frame
    // to be found there.
    for (xcb_window_t w : dialogs)
        r.dialogs.push_back(TopLevel(c, w));
    r.band = std::move(band);
    const std::vector<RootStack::Window>& windows = m_stack.Windows(c);
    r.stack.reserve(windows.size());
    for (const RootStack::Window& w : windows) {
        core::BandStacking::Window out = Reported(w);
        // Only another program's shown window may be a manager's frame.
        const bool ours = std::find(r.band.begin(), r.band.end(), w.id) != r.band.end() ||
                          std::find(r.dialogs.begin(), r.dialogs.end(), w.id) != r.dialogs.end();
        // IsFrame may cost several round trips for a window, so the cheap tests come first.
        if (w.viewable && w.overrideRedirect && !ours)
            out.frame = IsFrame(c, w.id);
        r.stack.push_back(out);
    }
    return r;
}

bool BandServer::AnythingAbove(xcb_connection_t* c, xcb_window_t top, const std::vector<xcb_window_t>& ours)
{
    const std::vector<xcb_window_t> children = Children(c, m_root);
    const auto at = std::find(children.begin(), children.end(), top);
    // A top window that is not a child of the root has no place to compare, and counts as covered.
    if (at == children.end())
        return true;
    std::vector<xcb_window_t> above;
    // Children run bottom to top. With 5 7 9 12, top 7 and ours 7 and 9, only 12 is left, and it
    // counts only if it is viewable.
    std::copy_if(at + 1, children.end(), std::back_inserter(above),
                 [&](xcb_window_t w) { return std::find(ours.begin(), ours.end(), w) == ours.end(); });
    const std::vector<std::uint8_t> states = MapStates(c, above);
    return std::find(states.begin(), states.end(), XCB_MAP_STATE_VIEWABLE) != states.end();
}

void BandServer::CarryOut(xcb_connection_t* c, const core::BandStacking::Decision& d)
{
    using Action = core::BandStacking::Decision::Action;
    if (d.action == Action::PutBelow) {
        xcb_window_t sibling = d.below;
        // The band is listed bottom to top, so it is walked from its top, each window going under
        // the one just placed. Band 1 2 3 below 9 ends as 1 2 3 9.
        for (auto it = d.band.rbegin(); it != d.band.rend(); ++it) {
            // The values must follow the order of the mask's bits: sibling, then stack mode.
            const std::uint32_t values[] = { sibling, XCB_STACK_MODE_BELOW };
            xcb_configure_window(c, *it, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
            // Noted at once, not when the server's event arrives, so a Report in between has the
            // new order.
            m_stack.PlaceBelow(*it, sibling);
            sibling = *it;
        }
    } else if (d.action == Action::RaiseToTop) {
        // Here the walk is bottom first: each window goes over all others, so the last one, the
        // band's top, ends highest.
        for (xcb_window_t w : d.band) {
            const std::uint32_t values[] = { XCB_STACK_MODE_ABOVE };
            xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, values);
            m_stack.PlaceOnTop(w);
        }
    } else {
        return;
    }
    xcb_flush(c);
}

void BandServer::PutUnder(xcb_connection_t* c, xcb_window_t w, xcb_window_t cover)
{
    const std::uint32_t values[] = { cover, XCB_STACK_MODE_BELOW };
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(c);
}

// Some managers make their frames override-redirect: a client inside, a few
// levels down, has a WM_STATE.
bool BandServer::IsFrame(xcb_connection_t* c, xcb_window_t w)
{
    // One answer for each id until Handle sees the window destroyed.
    if (auto it = m_frames.find(w); it != m_frames.end())
        return it->second;
    bool frame = false;
    std::vector<xcb_window_t> level { w };
    // Level by level: the window itself, its children, then its grandchildren. Each window costs a
    // round trip, so the search ends at the first hit.
    for (int depth = 0; depth < 3 && !frame && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t x : level) {
            Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
                c, xcb_get_property(c, 0, x, m_wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
            // Only the property's presence matters: its type is none just when it does not exist.
            // A window gone meanwhile gives no reply and is passed over.
            if (state && state->type != XCB_NONE) {
                frame = true;
                break;
            }
            for (xcb_window_t kid : Children(c, x))
                next.push_back(kid);
        }
        level = std::move(next);
    }
    m_frames[w] = frame;
    return frame;
}

} // namespace forms::backend::x11
