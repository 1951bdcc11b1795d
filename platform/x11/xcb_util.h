// Small xcb helpers for the X11 code: replies that free themselves, the
// root, atoms, and the tree of windows. No toolkit here.
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace forms::backend::x11 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

inline xcb_window_t Root(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Interned once for the process: the game asks for the work area many times a park.
inline std::unordered_map<std::string, xcb_atom_t>& AtomCache()
{
    static std::unordered_map<std::string, xcb_atom_t> known;
    return known;
}

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    auto& known = AtomCache();
    if (auto it = known.find(name); it != known.end())
        return it->second;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    known.emplace(name, reply->atom);
    return reply->atom;
}

// Several interned at once: one round trip for all those not known yet.
inline void Atoms(xcb_connection_t* c, std::initializer_list<const char*> names)
{
    std::vector<std::pair<const char*, xcb_intern_atom_cookie_t>> asked;
    for (const char* name : names)
        asked.emplace_back(name, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    for (const auto& [name, cookie] : asked) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
        if (reply)
            AtomCache().emplace(name, reply->atom);
    }
}

// A property of 32-bit items (cardinals, atoms, windows); empty when unset.
inline std::vector<std::uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

// A window this connection made: the server gives each client its own range of ids.
inline bool MadeHere(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    return (w & ~setup->resource_id_mask) == setup->resource_id_base;
}

// A request about `window` to the window manager, as EWMH has them sent: a
// client message to the root. Not flushed.
inline void AskManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data = {})
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// Children of a window, bottom to top.
inline std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t w)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(kids, kids + xcb_query_tree_children_length(tree.get()));
}

// Each window's map state (XCB_MAP_STATE_*), asked together in one round
// trip; a window gone meanwhile counts as unmapped.
inline std::vector<std::uint8_t> MapStates(xcb_connection_t* c, const std::vector<xcb_window_t>& windows)
{
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    asked.reserve(windows.size());
    for (xcb_window_t w : windows)
        asked.push_back(xcb_get_window_attributes(c, w));
    std::vector<std::uint8_t> states;
    states.reserve(windows.size());
    for (const xcb_get_window_attributes_cookie_t& a : asked) {
        Reply<xcb_get_window_attributes_reply_t> r(xcb_get_window_attributes_reply(c, a, nullptr));
        states.push_back(r ? r->map_state : static_cast<std::uint8_t>(XCB_MAP_STATE_UNMAPPED));
    }
    return states;
}

// The window a running manager names on the root, which names itself too
// (EWMH's check); none where no manager runs or a killed one left the name
// behind. A gone window's error is dropped, not left for the toolkit to print.
inline xcb_window_t ManagerCheck(xcb_connection_t* c)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    auto named = [&](xcb_window_t w) -> xcb_window_t {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), &error));
        std::free(error);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_WINDOW_NONE;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    const xcb_window_t w = named(Root(c));
    return w != XCB_WINDOW_NONE && named(w) == w ? w : xcb_window_t { XCB_WINDOW_NONE };
}

// The child of the root that holds `w` (its frame under a window manager).
inline xcb_window_t TopLevel(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_window_t root = Root(c);
    while (w != XCB_WINDOW_NONE && w != root) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree || tree->parent == root)
            return w;
        w = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

} // namespace forms::backend::x11
