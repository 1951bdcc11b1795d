// What a window manager reads of a client's windows and the requests it
// takes from one (ICCCM, EWMH, Motif): a dialog's kind and buttons, its
// taskbar entry, the window to activate, a frame's extents. None of them is
// flushed unless it says so.
#pragma once

#include "platform/backend.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <optional>

namespace forms::backend::x11 {

// A dialog's hints over what the toolkit wrote: the dialog kind alone, and
// no minimise, maximise or resize (Motif hints, for managers that go by those).
void SetDialogHints(xcb_connection_t* c, xcb_window_t w);
// No taskbar or pager entry. Before the window is first mapped, the state is
// the client's to write (kept with what else it holds), so every manager and
// taskbar reads it from the start, a manager or none. Once shown, the state
// is the manager's: asked for as EWMH says. Flushed.
void SetSkipTaskbar(xcb_connection_t* c, xcb_window_t w);
void AskSkipTaskbar(xcb_connection_t* c, xcb_window_t w);
// The window a manager has just put into a frame of its own, from the event
// that says so; none for any other event.
xcb_window_t PutIntoFrame(xcb_connection_t* c, const xcb_generic_event_t* event);
// Whether a window manager offers _NET_ACTIVE_WINDOW (EWMH).
bool ManagerHasActiveWindow(xcb_connection_t* c);
// The active window as the manager has it; 0 when none.
std::uint32_t ManagerActiveWindow(xcb_connection_t* c);
// The manager asked to activate `w`, as a user's choice in a pager would.
void AskActivate(xcb_connection_t* c, xcb_window_t w);
// Any manager, EWMH or not (twm): the one client that may redirect the
// root's children.
bool ManagerRuns(xcb_connection_t* c);
// Whether the manager tells a window's frame before it shows
// (_NET_REQUEST_FRAME_EXTENTS).
bool ManagerTellsFrameExtents(xcb_connection_t* c);
// The frame that manager will put around `w`, existing but not yet shown, in
// device pixels (left, right, top, bottom); none where it does not say within
// a short, bounded wait.
std::optional<std::array<std::uint32_t, 4>> RequestFrameExtents(xcb_connection_t* c, xcb_window_t w);
// Where the frame of a shown `w` is, in device pixels on the root, as the
// manager says it draws it; none until the manager has framed and shown it.
std::optional<Rect> FrameOnRoot(xcb_connection_t* c, xcb_window_t w);

} // namespace forms::backend::x11
