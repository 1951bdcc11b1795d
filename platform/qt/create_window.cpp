// Making the windows on Qt: a form's WindowDesign as the widget's flags
// (its kind), title, icon, cursor, size and place, the frame centred on the
// game's monitor when asked; a picture box as a child widget of its form's.
#include "platform/backend.h"
#include "platform/qt/convert.h"
#include "platform/qt/pictures.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace forms::backend {

namespace {

Qt::WindowFlags FlagsOf(const WindowDesign& design)
{
    switch (design.kind) {
    case WindowKind::Band:
        // No manager's window at all: placed exactly, never framed, listed
        // or left behind on another workspace (see topmost_band.cpp).
        return Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;
    case WindowKind::Borderless:
        return Qt::Window | Qt::FramelessWindowHint;
    case WindowKind::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    case WindowKind::Sizable:
        break;
    }
    return design.showInTaskbar ? Qt::Window : Qt::Tool;
}

bool Framed(WindowKind kind) { return kind == WindowKind::Dialog || kind == WindowKind::Sizable; }

} // namespace

std::unique_ptr<Window> CreateForm(const WindowDesign& design, WindowEvents& events)
{
    auto window = std::make_unique<WidgetWindow>(events, nullptr, FlagsOf(design), design.backColor);
    window->SetKind(design.kind, design.showInTaskbar);
    SurfaceWidget* widget = window->Widget();
    widget->setWindowTitle(QString::fromStdString(design.title));
    if (!design.icon.IsNull())
        widget->setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(design.icon))));
    if (design.cursor && !design.cursor->picture.IsNull())
        widget->setCursor(QCursor(QPixmap::fromImage(ImageOf(design.cursor->picture)), design.cursor->hotX, design.cursor->hotY));

    const QSize size = ToQSize(design.size);
    if (design.kind == WindowKind::Dialog)
        widget->setFixedSize(size);
    window->ResizeClient(size);
    if (!design.centred) {
        window->Move(design.position);
        return window;
    }
    // The frame is what is centred. Once the manager has told its size the
    // window exists, and a move places its client area.
    const QMargins frame = Framed(design.kind) ? x11::FrameExtents(*widget) : QMargins();
    const QSize outer = size.grownBy(frame);
    const QRect screen = x11::Screen().screen;
    window->MoveTo(screen.center() - QPoint(outer.width() / 2, outer.height() / 2) + QPoint(frame.left(), frame.top()));
    window->SetCentredFrame(Framed(design.kind));
    return window;
}

std::unique_ptr<Window> CreateChild(Window& form, const Rect& where, Colour backColor, WindowEvents& events)
{
    auto& parent = static_cast<WidgetWindow&>(form); // every Window here is one
    auto window = std::make_unique<WidgetWindow>(events, parent.Widget(), Qt::Widget, backColor);
    window->MoveTo(QPoint(where.x, where.y));
    window->ResizeClient(QSize(where.width, where.height));
    window->Widget()->show();
    if (parent.Shape())
        parent.ApplyShape(); // a form with controls keeps its whole window
    return window;
}

} // namespace forms::backend
