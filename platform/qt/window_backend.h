// The live window of a form or picture box: its widget, its drawing and its
// handles, from load to unload. The form or picture box owns it; it owns the
// drawing and its handles, and hands the widget to the toolkit to delete once
// it is no longer in one of its own events.
#pragma once

#include "platform/forms.h"
#include "platform/qt/handles.h"
#include "platform/qt/surface.h"
#include "platform/qt/surface_widget.h"

#include <QPointer>

class QEventLoop;

namespace forms::detail {

class WindowBackend {
public:
    // A form's window (form given) or a picture box's (form null, parent given).
    WindowBackend(DrawingWindow& owner, Form* form, QWidget* parentWidget, Qt::WindowFlags flags);
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    DrawingWindow& Owner() const { return m_owner; }
    Form* OwnerForm() const { return m_form; } // null for a picture box
    SurfaceWidget* Widget() const { return m_widget.data(); } // null once the toolkit deleted it
    Surface& Drawing() { return m_surface; }
    win32::HWND Hwnd() const { return m_handles.hwnd; }
    win32::HDC Hdc() const { return m_handles.hdc; }

    // Hides the window, handing the keyboard back if it took it.
    void HideWidget();

    // The window's shape on the server follows its region in the handle table.
    void ApplyShape();
    // Whether the window's region leaves anything of it to see.
    bool ShapeShowsAnything() const;

    // The nested loop of a modal Show, quit when the form is hidden or goes.
    void SetModalLoop(QEventLoop* loop) { m_modalLoop = loop; }
    QEventLoop* ModalLoop() const { return m_modalLoop; }

private:
    DrawingWindow& m_owner;
    Form* m_form;
    QPointer<SurfaceWidget> m_widget;
    Surface m_surface;
    Handles::WindowHandles m_handles;
    QEventLoop* m_modalLoop { nullptr };
};

} // namespace forms::detail
