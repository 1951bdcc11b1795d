// The desktop on Qt: the primary screen, the work area (read from the server,
// since the toolkit rounds a work area that ends inside a toolkit pixel
// outwards, onto the panel), the caption height, the foreground window on
// the server and the pointer grab.
#include "platform/backend.h"
#include "platform/qt/convert.h"
#include "platform/qt/x11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace forms::backend {

Size ScreenSize() { return FromQSize(QGuiApplication::primaryScreen()->geometry().size()); }

Rect WorkArea()
{
    return FromQRect(x11::WorkArea().value_or(QGuiApplication::primaryScreen()->availableGeometry()));
}

int CaptionHeight() { return 23; }

std::uint32_t ForegroundWindow() { return x11::ActiveWindow(); }

bool SetForegroundWindow(std::uint32_t native)
{
    if (native == 0)
        return false;
    x11::Activate(native);
    return true;
}

void ReleaseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

} // namespace forms::backend
