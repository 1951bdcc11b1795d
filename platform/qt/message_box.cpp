// The message box on Qt: a QMessageBox with OK only and no icon, kept above
// the program's topmost windows, run in its own nested loop; `shown` reads
// back what the box shows once it is up.
#include "platform/backend.h"

#include <QMessageBox>
#include <QTimer>

namespace forms::backend {

void MessageBox(const std::string& title, const std::string& text,
                const std::function<void(const MessageBoxSeen&)>& shown)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Above the game's own topmost windows, so it can always be answered.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown) {
        QTimer::singleShot(0, &box, [&box, &shown] {
            shown(MessageBoxSeen { box.windowTitle().toStdString(), box.text().toStdString(),
                                   static_cast<int>(box.buttons().size()), box.icon() != QMessageBox::NoIcon });
        });
    }
    box.exec();
}

} // namespace forms::backend
