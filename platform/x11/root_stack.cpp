#include "platform/x11/root_stack.h"
#include "platform/x11/xcb_util.h"

#include <algorithm>

namespace forms::backend::x11 {

void RootStack::Start(xcb_connection_t* c, xcb_window_t root)
{
    m_root = root;
    m_kept = true;
    m_asked = xcb_query_tree(c, root);
}

void RootStack::ReadEachTime(xcb_window_t root)
{
    m_root = root;
    m_kept = false;
    m_asked.reset();
}

const std::vector<RootStack::Window>& RootStack::Windows(xcb_connection_t* c)
{
    if (!m_kept)
        m_asked = xcb_query_tree(c, m_root);
    Settle(c);
    return Placed();
}

bool RootStack::OnRoot(xcb_connection_t* c, xcb_window_t w)
{
    if (!m_kept) {
        const std::vector<xcb_window_t> kids = Children(c, m_root);
        return std::find(kids.begin(), kids.end(), w) != kids.end();
    }
    Settle(c);
    const std::vector<Window>& stack = Placed();
    return std::any_of(stack.begin(), stack.end(), [&](const Window& x) { return x.id == w; });
}

void RootStack::Handle(xcb_connection_t* c, const xcb_generic_event_t* event)
{
    if (!m_kept)
        return; // late news of a time it was kept: the next look reads it all
    switch (event->response_type & 0x7F) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
        // Read before it is changed: the change may be newer than the answer.
        Settle(c);
        Apply(event);
        break;
    default:
        break;
    }
}

void RootStack::Settle(xcb_connection_t* c)
{
    if (!m_asked)
        return;
    const xcb_query_tree_cookie_t asked = *m_asked;
    m_asked.reset();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, asked, nullptr));
    if (!tree) {
        Reset(m_root, {}, asked.sequence);
        return;
    }
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> cookies;
    cookies.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        cookies.emplace_back(xcb_get_window_attributes(c, kids[i]), xcb_get_geometry(c, kids[i]));
    // Asked after the tree: what changed in between is in the answers and
    // comes again as events, which only set it once more.
    std::vector<Window> stack;
    stack.reserve(cookies.size());
    for (int i = 0; i < count; ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, cookies[i].first, nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, cookies[i].second, nullptr));
        // One gone meanwhile stays until its destroy event: the events before
        // it may still name it as a sibling.
        Window w { kids[i] };
        if (a) {
            w.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
            w.overrideRedirect = a->override_redirect != 0;
        }
        if (g) {
            w.x = g->x;
            w.y = g->y;
            w.width = g->width;
            w.height = g->height;
        }
        stack.push_back(w);
    }
    Reset(m_root, std::move(stack), asked.sequence);
}

void RootStack::Reset(xcb_window_t root, std::vector<Window> bottomToTop, std::uint32_t since)
{
    m_root = root;
    m_stack = std::move(bottomToTop);
    m_since = since;
    m_caughtUp = false;
    // The answer to a request after them has them in it.
    Done(since - 1);
}

std::vector<RootStack::Window>::iterator RootStack::Find(std::vector<Window>& stack, xcb_window_t w)
{
    return std::find_if(stack.begin(), stack.end(), [&](const Window& x) { return x.id == w; });
}

RootStack::Window RootStack::Take(std::vector<Window>& stack, xcb_window_t w)
{
    const auto it = Find(stack, w);
    if (it == stack.end())
        return Window { w };
    const Window taken = *it;
    stack.erase(it);
    return taken;
}

void RootStack::Apply(const xcb_generic_event_t* event)
{
    if (!m_caughtUp) {
        // Sequence numbers wrap; only the difference counts.
        if (static_cast<std::int32_t>(event->full_sequence - m_since) < 0)
            return;
        m_caughtUp = true;
    }
    // Sent after every request up to its own: the server has done them, and
    // their events, if they made any, came before.
    Done(event->full_sequence);
    switch (event->response_type & 0x7F) {
    case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (e->parent != m_root)
            return;
        // A new window is on top of its siblings. One of ours may be there
        // already, put by a restack sent before this came back.
        Take(e->window);
        m_stack.push_back(Window { e->window, false, e->override_redirect != 0, e->x, e->y, e->width, e->height });
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->event == m_root)
            Take(e->window);
        return;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
        // Both begin with the window the event is reported on and the window.
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (e->event != m_root || e->window == m_root)
            return;
        if (const auto it = Find(e->window); it != m_stack.end()) {
            it->viewable = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            if (it->viewable)
                it->overrideRedirect = e->override_redirect != 0;
        }
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (e->event != m_root || e->window == m_root)
            return;
        Window w = Take(e->window);
        w.x = e->x;
        w.y = e->y;
        w.width = e->width;
        w.height = e->height;
        w.overrideRedirect = e->override_redirect != 0;
        if (e->above_sibling == XCB_WINDOW_NONE) {
            m_stack.insert(m_stack.begin(), w);
            return;
        }
        const auto sibling = Find(e->above_sibling);
        m_stack.insert(sibling == m_stack.end() ? m_stack.end() : sibling + 1, w);
        return;
    }
    case XCB_GRAVITY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_gravity_notify_event_t*>(event);
        if (e->event != m_root)
            return;
        if (const auto it = Find(e->window); it != m_stack.end()) {
            it->x = e->x;
            it->y = e->y;
        }
        return;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (e->event != m_root)
            return;
        Window w = Take(e->window);
        if (e->parent != m_root)
            return; // framed by a manager: its frame is the root's child
        // On top of its new siblings; a mapped window is mapped again after.
        w.viewable = false;
        w.overrideRedirect = e->override_redirect != 0;
        w.x = e->x;
        w.y = e->y;
        m_stack.push_back(w);
        return;
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
        if (e->event != m_root)
            return;
        const Window w = Take(e->window);
        if (e->place == XCB_PLACE_ON_TOP)
            m_stack.push_back(w);
        else
            m_stack.insert(m_stack.begin(), w);
        return;
    }
    default:
        return;
    }
}

void RootStack::PlaceBelow(xcb_window_t w, xcb_window_t sibling, std::uint32_t sequence)
{
    m_placements.push_back(Placement { w, sibling, sequence });
}

void RootStack::PlaceOnTop(xcb_window_t w, std::uint32_t sequence)
{
    m_placements.push_back(Placement { w, XCB_WINDOW_NONE, sequence });
}

void RootStack::Done(std::uint32_t sequence)
{
    std::erase_if(m_placements, [&](const Placement& p) { return static_cast<std::int32_t>(sequence - p.sequence) >= 0; });
}

const std::vector<RootStack::Window>& RootStack::Placed()
{
    if (m_placements.empty())
        return m_stack;
    m_placed = m_stack;
    for (const Placement& p : m_placements) {
        if (p.sibling == XCB_WINDOW_NONE) {
            m_placed.push_back(Take(m_placed, p.w));
            continue;
        }
        if (Find(m_placed, p.sibling) == m_placed.end())
            continue;
        const Window moved = Take(m_placed, p.w);
        m_placed.insert(Find(m_placed, p.sibling), moved);
    }
    return m_placed;
}

} // namespace forms::backend::x11
