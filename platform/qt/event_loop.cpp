// The event loop on Qt, and DoEvents (ProcessEvents): rounds of the toolkit's
// pending events with a round trip to the server after each, and a short
// bounded wait for the first paint of every window just shown.
#include "platform/backend.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <thread>

namespace forms::backend {

namespace {

// A shown top-level window with something to show that the server has not
// exposed to us yet: its first paint is still to come.
bool AwaitingFirstPaint(const WidgetWindow& w)
{
    const QWidget* widget = w.Widget();
    if (!widget || !widget->isWindow() || !widget->isVisible() || !w.ShapeShowsAnything())
        return false;
    const QWindow* window = widget->windowHandle();
    return !window || !window->isExposed();
}

bool AnyAwaitingFirstPaint()
{
    for (const WidgetWindow* w : WidgetWindow::Live())
        if (AwaitingFirstPaint(*w))
            return true;
    return false;
}

void ProcessRound()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    x11::Sync();
}

} // namespace

void RunEventLoop() { QApplication::exec(); }

void ProcessEvents()
{
    // The first round maps and moves windows; the server answers with expose
    // events, and the next round paints them. Those events reach the toolkit
    // through its reader thread, so a window just shown may need a moment
    // more: wait for it, a little, rather than leave it unpainted while the
    // caller blocks. The last round trip makes sure the server has the pixels.
    ProcessRound();
    ProcessRound();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    bool waited = false;
    while (AnyAwaitingFirstPaint() && std::chrono::steady_clock::now() < deadline) {
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (waited)
        ProcessRound();
    ProcessRound();
}

} // namespace forms::backend
