// Moves without round trips. A move of one of our windows is known to the
// toolkit the moment it is made (QWidget::move sets the geometry and sends the
// move event at once); the server's ConfigureNotify that follows only repeats
// it. Yet the toolkit answers every such event with four synchronous round
// trips: it asks the server where the window is, and marks its frame margins
// stale, which the widget then measures again at once. A rolling car moves
// twenty times a second, so those echoes are dropped: an event that tells the
// toolkit exactly the geometry it already has changes nothing it keeps. Any
// other configure event (a window manager's placement, a frame, a new size)
// goes through as before (the telling apart: platform/x11/configure_echoes.h).
#include "platform/qt/x11.h"
#include "platform/qt/widget_window.h"
#include "platform/x11/configure_echoes.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>

namespace forms::backend {

namespace {

const QWindow* WindowOfOurs(xcb_window_t xid)
{
    for (const WidgetWindow* w : WidgetWindow::Live()) {
        const QWidget* widget = w->Widget();
        if (widget && widget->isWindow() && widget->internalWinId() == xid)
            return widget->windowHandle();
    }
    return nullptr;
}

// What the toolkit has of a window of ours, in the server's pixels: the
// scale factor is whole.
std::optional<Rect> KnownGeometry(xcb_window_t xid)
{
    const QWindow* window = WindowOfOurs(xid);
    if (!window)
        return std::nullopt;
    const QRect known = window->geometry();
    const auto ratio = static_cast<int>(std::lround(window->devicePixelRatio()));
    return Rect { known.x() * ratio, known.y() * ratio, known.width() * ratio, known.height() * ratio };
}

class ConfigureEchoFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        return m_echoes.IsEcho(static_cast<const xcb_generic_event_t*>(message), KnownGeometry);
    }

private:
    x11::ConfigureEchoes m_echoes;
};

} // namespace

void DropConfigureEchoes()
{
    static ConfigureEchoFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new ConfigureEchoFilter; // lives as long as the application
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace forms::backend
