/*
 * Speaks to the window manager in two ways: by properties written on a window, and by messages
 * asking it to change what it owns. What it supports and has done is read back from properties on
 * the root or the window, and from the server's geometry. Most questions wait for a reply, so they
 * cost a round trip, and nothing is remembered between calls.
 */
#include "platform/x11/manager_hints.h"
#include "platform/x11/xcb_util.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

namespace forms::backend::x11 {

namespace {

constexpr std::uint32_t MotifFunctions = 1, MotifDecorations = 2;
constexpr std::uint32_t FunctionMove = 4, FunctionClose = 32;
constexpr std::uint32_t DecorBorder = 2, DecorTitle = 8, DecorMenu = 16;

void SetAtoms(xcb_connection_t* c, xcb_window_t w, const char* property, std::initializer_list<const char*> names)
{
    std::vector<xcb_atom_t> atoms;
    for (const char* name : names)
        atoms.push_back(Atom(c, name));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, property), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

bool ManagerSupports(xcb_connection_t* c, const char* name)
{
    const std::vector<std::uint32_t> supported = Cardinals(c, Root(c), Atom(c, "_NET_SUPPORTED"));
    // Atoms are 32-bit items like cardinals, so the list can be searched for one directly.
    return std::find(supported.begin(), supported.end(), Atom(c, name)) != supported.end();
}

} // namespace

void SetDialogHints(xcb_connection_t* c, xcb_window_t w)
{
    SetAtoms(c, w, "_NET_WM_WINDOW_TYPE", { "_NET_WM_WINDOW_TYPE_DIALOG" });
    // The first word, 1 | 2 = 3, marks the next two as meaningful: functions 4 | 32 = 36 and
    // decorations 2 | 8 | 16 = 26. The last two are not marked and stay 0.
    const std::uint32_t motif[5] = { MotifFunctions | MotifDecorations, FunctionMove | FunctionClose,
                                     DecorBorder | DecorTitle | DecorMenu, 0, 0 };
    const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motifAtom, motifAtom, 32, 5, motif);
}

void SetSkipTaskbar(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t property = Atom(c, "_NET_WM_STATE");
    // The write below replaces the whole property, so the states already there are read first and
    // written back. Names already present are not added twice.
    std::vector<std::uint32_t> state = Cardinals(c, w, property);
    for (const char* name : { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" })
        if (const xcb_atom_t atom = Atom(c, name); std::find(state.begin(), state.end(), atom) == state.end())
            state.push_back(atom);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(state.size()),
                        state.data());
    xcb_flush(c);
}

void AskSkipTaskbar(xcb_connection_t* c, xcb_window_t w)
{
    AskManager(c, w, Atom(c, "_NET_WM_STATE"),
               { 1, // add
                 Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER"),
                 1 /* from an application */ });
    xcb_flush(c);
}

xcb_window_t PutIntoFrame(xcb_connection_t* c, const xcb_generic_event_t* event)
{
    if ((event->response_type & 0x7F) != XCB_REPARENT_NOTIFY)
        return XCB_WINDOW_NONE;
    const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
    // The same reparenting may also be reported through a parent's selection, which is passed over
    // here. A new parent that is the root means the window left a frame.
    if (e->window != e->event || e->parent == Root(c))
        return XCB_WINDOW_NONE;
    return e->window;
}

bool ManagerHasActiveWindow(xcb_connection_t* c) { return ManagerSupports(c, "_NET_ACTIVE_WINDOW"); }

std::uint32_t ManagerActiveWindow(xcb_connection_t* c)
{
    const std::vector<std::uint32_t> active = Cardinals(c, Root(c), Atom(c, "_NET_ACTIVE_WINDOW"));
    return active.empty() ? 0 : active[0];
}

void AskActivate(xcb_connection_t* c, xcb_window_t w)
{
    // 2: from a pager, the request of a user's choice.
    AskManager(c, w, Atom(c, "_NET_ACTIVE_WINDOW"), { 2, XCB_CURRENT_TIME });
}

bool ManagerRuns(xcb_connection_t* c)
{
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Root(c)), nullptr));
    // all_event_masks joins the selections of every client, so another client's redirect shows
    // here; your_event_mask would show only our own.
    return a && (a->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

bool ManagerTellsFrameExtents(xcb_connection_t* c) { return ManagerSupports(c, "_NET_REQUEST_FRAME_EXTENTS"); }

std::optional<std::array<std::uint32_t, 4>> RequestFrameExtents(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    AskManager(c, w, request);
    xcb_flush(c);
    // The manager answers by setting the property.
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::uint32_t> e = Cardinals(c, w, extents);
        if (e.size() >= 4)
            return std::array<std::uint32_t, 4> { e[0], e[1], e[2], e[3] };
        // Fifty tries 4 ms apart bound the wait to about 200 ms plus the round trips, and block
        // the calling thread meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return std::nullopt;
}

std::optional<Rect> FrameOnRoot(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_window_t frame = TopLevel(c, w);
    if (frame == w || frame == XCB_NONE)
        return std::nullopt; // not (yet) framed
    // Reparented is not yet placed: a manager builds the frame, moving it
    // and setting its extents a few times, before it shows it around the
    // window (fluxbox maps it last; kwin maps it first, a pixel in the
    // corner).
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    Reply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    Reply<xcb_get_geometry_reply_t> inner(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    // A frame smaller than its window is still being built: one of 1x1 around 300x200 gives none.
    // So does a window that vanished between the requests.
    if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE || !outer || !inner || outer->width < inner->width ||
        outer->height < inner->height)
        return std::nullopt;
    const std::vector<std::uint32_t> e = Cardinals(c, w, Atom(c, "_NET_FRAME_EXTENTS"));
    // The manager's own extents come first, since its outer window may be larger than the frame it
    // draws.
    if (e.size() >= 4) {
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, w, Root(c), 0, 0), nullptr));
        if (!at)
            return std::nullopt;
        const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]);
        const int top = static_cast<int>(e[2]), bottom = static_cast<int>(e[3]);
        // A 300x200 window at 105,130 with extents 5, 5, 30, 5 gives a frame at 100,100 of
        // 310x235.
        return Rect { at->dst_x - left, at->dst_y - top, inner->width + left + right, inner->height + top + bottom };
    }
    // X counts the position from the border's outer corner but leaves the border out of the size,
    // so it is added for both sides: width 300 with a border of 2 gives 304.
    return Rect { outer->x, outer->y, outer->width + 2 * outer->border_width, outer->height + 2 * outer->border_width };
}

} // namespace forms::backend::x11
