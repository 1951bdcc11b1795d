// The desktop on Qt: the primary monitor and its work area (read from the
// server: the toolkit rounds a work area that ends inside a toolkit pixel
// outwards, onto the panel, and ignores the manager's with several
// monitors), the caption height, the foreground window on the server and
// the pointer grab.
#include "platform/backend.h"
#include "platform/qt/convert.h"
#include "platform/qt/x11.h"

#include <QWidget>

namespace forms::backend {

Size ScreenSize() { return FromQSize(x11::Screen().screen.size()); }

Rect WorkArea()
{
    const x11::ScreenLayout layout = x11::Screen();
    return FromQRect(layout.work.translated(-layout.screen.topLeft()));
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
