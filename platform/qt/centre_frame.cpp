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
    for (int round = 0; round < 3 && window() && window()->Widget(); ++round) {
        QWidget* widget = window()->Widget();
        std::optional<QRect> frame;
        // A slow manager may take a moment to frame it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!(frame = x11::VisibleFrame(*widget)) && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!window() || window()->Widget() != widget)
                return;
        }
        if (!frame)
            return; // no manager frames it: it is where it was put
        const QPoint off = (screen.topLeft() * 2 + QPoint(screen.width(), screen.height())) -
                           (frame->topLeft() * 2 + QPoint(frame->width(), frame->height()));
        if (std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2)
            return;
        window()->MoveTo(window()->Position() + off / 2);
        x11::Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace forms::backend
