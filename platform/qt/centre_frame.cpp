// Centring a shown window's frame on the game's monitor, by what the window
// manager says its frame is (x11::VisibleFrame). Every request moves the
// result by as much, whichever way the manager reads it.
#include "platform/qt/centre_frame.h"

#include "platform/qt/widget_window.h"
#include "platform/qt/x11.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace forms::backend {

void CentreFrame(const std::function<WidgetWindow*()>& window)
{
    const QRect screen = x11::Screen().screen;
    QWidget* widget = window() ? window()->Widget() : nullptr;
    // A close request may destroy it whenever the toolkit's events run.
    auto alive = [&] { return window() && window()->Widget() == widget; };
    // The frame once `ready` takes it, the toolkit's events running
    // meanwhile; none once the window went or a slow manager took a second.
    auto frameOnceReady = [&](const auto& ready) -> std::optional<QRect> {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (;;) {
            if (!alive())
                return std::nullopt;
            if (const std::optional<QRect> frame = x11::VisibleFrame(*widget); frame && ready(*frame))
                return frame;
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    if (!widget)
        return;
    // None: no manager frames it, and it is where it was put.
    std::optional<QRect> frame = frameOnceReady([](const QRect&) { return true; });
    for (int round = 0; round < 3 && frame && alive(); ++round) {
        const QPoint off = (screen.topLeft() * 2 + QPoint(screen.width(), screen.height())) -
                           (frame->topLeft() * 2 + QPoint(frame->width(), frame->height()));
        if (std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
            return;
        window()->MoveTo(window()->Position() + off / 2);
        // The next look is at the manager's answer: a busy manager answers
        // late, and a move made on the frame still where it was would add
        // to the first.
        const QRect before = *frame;
        frame = frameOnceReady([&](const QRect& now) { return now != before; });
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace forms::backend
