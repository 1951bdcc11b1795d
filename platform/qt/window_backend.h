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

#include <optional>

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

    // Geometry as the forms layer sees it, in forms pixels: the position of
    // the frame (of the window itself when it has none; a picture box's in its
    // form), the size without the frame, and the frame's rectangle.
    QPoint Position() const;
    QSize Size() const;
    QRect FrameGeometry() const;
    void Move(QPoint at);
    void Resize(QSize size);
    // Where the native window starts inside the window as the forms layer
    // sees it: (0, 0) unless the window is cut to its region.
    QPoint NativeOffset() const { return m_cut ? m_cut->topLeft() : QPoint(); }
    // The toolkit resized the widget (a window manager, or our own resize).
    void WidgetResized();

    // Hides the window, handing the keyboard back if it took it.
    void HideWidget();

    // The window's shape on the server follows its region in the handle
    // table, and a borderless top-level window whose region shows less than
    // half of it is only as large on the server as the part the region covers.
    void ApplyShape();
    // Whether the window's region leaves anything of it to see.
    bool ShapeShowsAnything() const;

    // The nested loop of a modal Show, quit when the form is hidden or goes.
    void SetModalLoop(QEventLoop* loop) { m_modalLoop = loop; }
    QEventLoop* ModalLoop() const { return m_modalLoop; }

private:
    bool MayCut() const;

    DrawingWindow& m_owner;
    Form* m_form;
    QPointer<SurfaceWidget> m_widget;
    Surface m_surface;
    Handles::WindowHandles m_handles;
    QEventLoop* m_modalLoop { nullptr };
    // The native window's part of the window, when it is not all of it; the
    // size is then kept here.
    std::optional<QRect> m_cut;
    QSize m_size;
};

} // namespace forms::detail
