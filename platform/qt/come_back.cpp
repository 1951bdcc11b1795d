// Minimised windows brought back (come_back.h), from the toolkit's news of
// the window's state, which follows the manager's.
#include "platform/qt/come_back.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace forms::backend {

void FollowMinimiseRule(QWidget& window, std::function<std::optional<core::WindowFacts>()> facts)
{
    if (window.property("ruvelkaMinimiseRule").toBool())
        return;
    window.winId(); // the toolkit's window, made here if not yet
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    window.setProperty("ruvelkaMinimiseRule", true);
    QObject::connect(handle, &QWindow::windowStateChanged, &window, [&window, facts = std::move(facts)](Qt::WindowState state) {
        if (state != Qt::WindowMinimized)
            return;
        // Later: not inside the toolkit's own handling of the change.
        QTimer::singleShot(0, &window, [&window, facts] {
            const std::optional<core::WindowFacts> now = facts();
            if (!now || window.isHidden())
                return;
            const core::WhenMinimised rule = core::OnMinimised(*now);
            if (rule == core::WhenMinimised::Stay)
                return;
            window.showNormal();
            window.raise();
            if (rule == core::WhenMinimised::ComeBackActive)
                window.activateWindow();
        });
    });
}

} // namespace forms::backend
