// What the X server says of the screen and its panels, and when it may say
// otherwise (screen_report.h).
#include "platform/x11/screen_report.h"

#include "platform/x11/struts.h"
#include "platform/x11/xcb_util.h"

#include <xcb/randr.h>

#include <algorithm>
#include <optional>

namespace forms::backend::x11 {

namespace {

// The property's 32-bit values, or an empty list when the request failed or the property is
// absent, so callers need only check the size.
std::vector<std::uint32_t> Items(const Reply<xcb_get_property_reply_t>& r)
{
    if (!r || r->format != 32)
        return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes: 48 bytes make the 12 values of a partial strut.
    return std::vector<std::uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

// The struts of the mapped docks, on the root's children or inside the
// manager's frames around them. Each level's requests go out together.
std::vector<core::Reservation> DockReservations(xcb_connection_t* c, Size screen)
{
    const xcb_atom_t partial = Atom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = Atom(c, "_NET_WM_STRUT");
    std::vector<core::Reservation> out;
    std::vector<xcb_window_t> level = Children(c, Root(c));
    // Depth 0 is the root's children, depth 1 the children of the viewable ones. The loop ends
    // early when none of those has any.
    for (int depth = 0; depth < 2 && !level.empty(); ++depth) {
        struct Asked {
            xcb_get_window_attributes_cookie_t attrs;
            xcb_get_property_cookie_t partial, plain;
            xcb_query_tree_cookie_t tree;
        };
        std::vector<Asked> asked;
        asked.reserve(level.size());
        // Four requests for each window go out before the first reply is read, so 30 windows cost
        // about one wait and not 120.
        for (xcb_window_t w : level)
            asked.push_back({ xcb_get_window_attributes(c, w),
                              xcb_get_property(c, 0, w, partial, XCB_ATOM_CARDINAL, 0, 12),
                              xcb_get_property(c, 0, w, plain, XCB_ATOM_CARDINAL, 0, 4), xcb_query_tree(c, w) });
        std::vector<xcb_window_t> next;
        for (const Asked& a : asked) {
            // All four replies are collected before the window may be skipped: xcb keeps a reply
            // nobody claims for as long as the connection lives.
            Reply<xcb_get_window_attributes_reply_t> attrs(xcb_get_window_attributes_reply(c, a.attrs, nullptr));
            Reply<xcb_get_property_reply_t> p(xcb_get_property_reply(c, a.partial, nullptr));
            Reply<xcb_get_property_reply_t> s(xcb_get_property_reply(c, a.plain, nullptr));
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, a.tree, nullptr));
            // Viewable means that the ancestors are mapped too. A window skipped here does not
            // pass its children on to the next level.
            if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            // The partial strut counts when it has all 12 values, otherwise the plain one with 4.
            // With neither, the list is empty.
            std::vector<std::uint32_t> strut = Items(p);
            if (strut.size() < 12)
                strut = Items(s);
            for (const core::Reservation& r : StrutReservations(strut, screen))
                out.push_back(r);
            if (tree) {
                const xcb_window_t* kids = xcb_query_tree_children(tree.get());
                next.insert(next.end(), kids, kids + xcb_query_tree_children_length(tree.get()));
            }
        }
        level = std::move(next);
    }
    return out;
}

bool HasMonitors(xcb_connection_t* c)
{
    // Asked once, on the first call, which waits for the server; later calls get that answer
    // whatever connection they pass.
    static const bool has = [c] {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
        if (!ext || !ext->present)
            return false;
        Reply<xcb_randr_query_version_reply_t> v(
            xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        // 1.4 fails, 1.5 passes by its minor number, 2.0 by its major one.
        return v && (v->major_version > 1 || v->minor_version >= 5);
    }();
    return has;
}

// Takes a request already sent, so that the caller can send others before anything waits here. A
// failed reply gives an empty list.
std::vector<core::Monitor> Monitors(xcb_connection_t* c, xcb_randr_get_monitors_cookie_t asked)
{
    std::vector<core::Monitor> out;
    Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(c, asked, nullptr));
    if (!reply)
        return out;
    // Each record is followed by its own list of outputs, so records differ in length and have to
    // be stepped through by the iterator, not indexed.
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it))
        out.push_back({ Rect { it.data->x, it.data->y, it.data->width, it.data->height }, it.data->primary != 0 });
    return out;
}

} // namespace

// Sends the root's requests first and reads the replies after. The docks come last, since their
// struts are turned into reservations with the screen size found here.
core::DesktopReport ReadDesktop(xcb_connection_t* c, int factor)
{
    const xcb_window_t root = Root(c);
    // Asked together: one round trip for all but the docks.
    const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(c, root);
    // Stays empty where the server has no monitor requests: no reply is waited for then, and the
    // report's monitors are left as they were made.
    std::optional<xcb_randr_get_monitors_cookie_t> monitors;
    // The 1 asks for active monitors only.
    if (HasMonitors(c))
        monitors = xcb_randr_get_monitors(c, root, 1);
    const xcb_get_property_cookie_t published =
        xcb_get_property(c, 0, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4);

    core::DesktopReport report;
    report.factor = factor;
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometry, nullptr));
    // The setup's size is the one at connection time; the root's is now.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    report.screen = g ? Size { g->width, g->height } : Size { screen->width_in_pixels, screen->height_in_pixels };
    if (monitors)
        report.monitors = Monitors(c, *monitors);
    const std::vector<std::uint32_t> area = Items(Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, published, nullptr)));
    // The property holds four values for each desktop and only the first four are asked for. With
    // fewer, the published area is left unset.
    if (area.size() >= 4)
        report.published = Rect { static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                                  static_cast<int>(area[3]) };
    report.reserved = DockReservations(c, report.screen);
    return report;
}

void ScreenEvents::Start(xcb_connection_t* watch, xcb_connection_t* ours)
{
    // A second call changes nothing; the first pair of connections stays.
    if (m_watch)
        return;
    m_watch = watch;
    m_ours = ours;
    xcb_connection_t* c = watch;
    m_root = Root(c);
    // Sent ahead of the atoms, so its answer can travel while they are looked up.
    const xcb_get_window_attributes_cookie_t rootAttrs = xcb_get_window_attributes(c, m_root);
    Atoms(c, { "_NET_WORKAREA", "_NET_WM_STRUT", "_NET_WM_STRUT_PARTIAL", "_NET_CLIENT_LIST", "_NET_SUPPORTING_WM_CHECK" });
    m_workArea = Atom(c, "_NET_WORKAREA");
    m_strut = Atom(c, "_NET_WM_STRUT");
    m_strutPartial = Atom(c, "_NET_WM_STRUT_PARTIAL");
    m_clientList = Atom(c, "_NET_CLIENT_LIST");
    m_checkName = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    Reply<xcb_get_window_attributes_reply_t> attrs(xcb_get_window_attributes_reply(c, rootAttrs, nullptr));
    // Setting an event mask replaces the connection's whole selection on a window. What was
    // selected before is kept here, and Select adds to it.
    m_rootMask = attrs ? attrs->your_event_mask : 0;
    // Done whether or not a manager runs; Select adds the manager's listed clients, which may lie
    // inside frames and so not be among these children.
    for (xcb_window_t w : Children(c, m_root))
        if (!MadeHere(m_ours, w))
            FollowProperties(w);
    Select();
    if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id); ext && ext->present) {
        m_randrEvents = ext->first_event;
        xcb_randr_select_input(c, m_root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY);
    }
    // Nothing after the selections waits for a reply, so without the flush they could stay in the
    // buffer and no event would come.
    xcb_flush(c);
}

// Run again whenever the manager or its list changes, or FollowEvery switches. The mask is built
// anew from m_rootMask each time, so the substructure bit goes away again once it is not wanted.
void ScreenEvents::Select()
{
    xcb_connection_t* c = m_watch;
    // Read first: FollowsEvery and FollowProperties below both decide by it.
    m_managerCheck = ManagerCheck(c);
    // The root's own configure is another primary monitor; its properties
    // the manager's work area, list and check.
    std::uint32_t mask = m_rootMask | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (FollowsEvery())
        mask |= XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    if (m_managerCheck != XCB_WINDOW_NONE) {
        FollowProperties(m_managerCheck); // and its end
        for (std::uint32_t w : Cardinals(c, m_root, m_clientList))
            if (!MadeHere(m_ours, w))
                FollowProperties(w);
    }
}

// Another client's window may be gone by the time the request arrives: the
// error is dropped, not left for the toolkit to print.
void ScreenEvents::FollowProperties(xcb_window_t w)
{
    // Only the manager's check window gets structure events as well, so that its destroy event
    // reaches MayChange.
    const std::uint32_t mask =
        XCB_EVENT_MASK_PROPERTY_CHANGE | (w == m_managerCheck ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : 0);
    xcb_discard_reply(m_watch, xcb_change_window_attributes_checked(m_watch, w, XCB_CW_EVENT_MASK, &mask).sequence);
}

std::vector<xcb_window_t> ScreenEvents::Mapped()
{
    xcb_connection_t* c = m_watch;
    std::vector<xcb_window_t> children = Children(c, m_root);
    std::erase_if(children, [this](xcb_window_t w) { return MadeHere(m_ours, w); });
    // One state for each child in the same order; the loop below pairs them by index.
    const std::vector<std::uint8_t> states = MapStates(c, children);
    std::vector<xcb_window_t> mapped;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (states[i] != XCB_MAP_STATE_UNMAPPED)
            mapped.push_back(children[i]);
    // Look needs the order too: it compares whole lists and searches the old one by halves.
    std::sort(mapped.begin(), mapped.end()); // a restack alone changes no strut
    return mapped;
}

void ScreenEvents::FollowEvery(bool all)
{
    if (!m_watch || all == m_followEvery)
        return;
    m_followEvery = all;
    // Taken before Select drops the root's substructure events: a window mapped in between is
    // either still told by its event or found by the next Look.
    if (!all)
        m_mapped = Mapped();
    Select();
    xcb_flush(m_watch);
}

bool ScreenEvents::Look()
{
    // While every window is followed the events tell of the change, and the round trips of Mapped
    // are spared.
    if (!m_watch || FollowsEvery())
        return false;
    std::vector<xcb_window_t> now = Mapped();
    if (now == m_mapped)
        return false;
    // With 5 and 9 at the last look and 5 and 12 now, only 12 is selected on. That 9 is gone needs
    // no request, but the lists differ and the answer is true.
    for (xcb_window_t w : now)
        if (!std::binary_search(m_mapped.begin(), m_mapped.end(), w))
            FollowProperties(w);
    xcb_flush(m_watch);
    m_mapped = std::move(now);
    return true;
}

bool ScreenEvents::MovedAbout(const xcb_generic_event_t* event) const
{
    if (!m_watch || !FollowsEvery() || (event->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY)
        return false;
    const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    // The event must be reported on the root: a window's own structure events carry the window
    // itself there. The root's own configure is left to MayChange.
    return e->event == m_root && e->window != m_root && !MadeHere(m_ours, e->window); // a rolling car is no mover
}

// Besides answering, this renews the selections when a window or a manager comes or goes, so each
// event should pass through it. They are sent before it returns true, so a strut set after the
// caller's reading is still heard of.
bool ScreenEvents::MayChange(const xcb_generic_event_t* event)
{
    if (!m_watch)
        return false;
    const std::uint8_t kind = event->response_type & 0x7F;
    // Zero stands for no RandR; its event numbers are offsets from the first one the server gave.
    if (m_randrEvents != 0 &&
        (kind == m_randrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY || kind == m_randrEvents + XCB_RANDR_NOTIFY))
        return true;
    switch (kind) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // Any other window's configure is no change of the desktop; MovedAbout tells of those.
        return e->window == m_root;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Followed windows report every property they change, titles included; only the two struts
        // matter.
        if (e->window != m_root)
            return e->atom == m_strut || e->atom == m_strutPartial;
        if (e->atom == m_clientList || e->atom == m_checkName) {
            // A window mapped or gone under the manager, or the manager
            // itself: the new ones' struts followed too.
            Select();
            xcb_flush(m_watch);
            return true;
        }
        return e->atom == m_workArea;
    }
    case XCB_MAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (e->event != m_root || e->window == m_root || MadeHere(m_ours, e->window))
            return false; // ours are never panels
        // A window new on the root has no selection from this connection yet, and without one a
        // strut set after mapping would go unheard.
        FollowProperties(e->window);
        xcb_flush(m_watch);
        return true;
    }
    case XCB_UNMAP_NOTIFY:
        // Nothing to select here: a selection lasts while the window exists, mapped or not.
        return !MadeHere(m_ours, reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
    case XCB_DESTROY_NOTIFY: {
        const xcb_window_t w = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        // Select reads the check window again, so with no manager left FollowsEvery may hold once
        // more and the root's substructure events come back.
        if (w == m_managerCheck && w != XCB_WINDOW_NONE) {
            Select(); // the manager ended: every window followed again
            xcb_flush(m_watch);
            return true;
        }
        return !MadeHere(m_ours, w);
    }
    default:
        return false;
    }
}

} // namespace forms::backend::x11
