// Small helpers shared by the backend's X11 files that need the toolkit: its
// connection, and our windows among its widgets. The rest is xcb's alone:
// platform/x11/xcb_util.h for the helpers, a file of platform/x11/ for each job.
#pragma once

#include "platform/qt/widget_window.h"
#include "platform/x11/xcb_util.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace forms::backend::x11 {

inline xcb_connection_t* Connection()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

// The server's id of a top-level widget's window; 0 while it has none. The
// window's own, not the widget's: a widget asked for its id before it was
// shown may still name the one the toolkit replaced when it showed it.
inline xcb_window_t NativeId(const QWidget& w)
{
    const QWindow* window = w.windowHandle();
    return window && window->handle() ? static_cast<xcb_window_t>(window->winId()) : xcb_window_t { XCB_WINDOW_NONE };
}

// A top-level window of ours that no manager manages: the topmost band's.
inline bool InBand(const QWidget& w) { return w.isWindow() && (w.windowFlags() & Qt::X11BypassWindowManagerHint); }

// The form of ours whose window is `w`, if any. The forms alone are looked
// through, not every widget the toolkit holds.
inline QWidget* OurForm(xcb_window_t w)
{
    if (w == XCB_WINDOW_NONE)
        return nullptr;
    for (const WidgetWindow* form : WidgetWindow::Live())
        if (form->IsForm() && form->Widget() && NativeId(*form->Widget()) == w)
            return form->Widget();
    return nullptr;
}

// Whether `w` is the window of one of our forms in the topmost band.
inline bool InBand(xcb_window_t w)
{
    const QWidget* form = OurForm(w);
    return form && InBand(*form);
}

} // namespace forms::backend::x11
