// The message box on Qt: a QMessageBox with OK only and no icon (on the box
// or its button), transient for the dialog of ours it goes above, kept above
// the program's topmost windows, run in its own nested loop; `shown` reads
// back what the box shows once it is up.
#include "platform/backend.h"
#include "platform/core/dialog_rules.h"
#include "platform/qt/come_back.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWindow>

#include <algorithm>
#include <QTimer>

namespace forms::backend {

void MessageBox(const std::string& title, const std::string& text, const Window* owner,
                const std::function<void(const MessageBoxSeen&)>& shown)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Some desktops' styles put an icon on a dialog's standard buttons; the
    // game's boxes have none anywhere.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setIcon(QIcon());
    // As wide as a manager's title bar needs for the whole title: the box
    // sizes itself to its text, and managers draw titles in bold.
    QFont caption = box.font();
    caption.setBold(true);
    const QFontMetrics metrics(caption);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int wanted = core::MessageBoxWidthForTitle(metrics.horizontalAdvance(box.windowTitle()), metrics.height() + 8);
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    // Above the dialog of ours that is up, as its manager stacks a window
    // over the one it is transient for; and above the game's own topmost
    // windows, so it can always be answered. Kept above before its window is
    // made: the toolkit makes a window afresh as it shows it when that
    // changes later, and drops what the first one said (no taskbar entry).
    x11::KeepAbove(box);
    box.winId();
    x11::PrepareMessageBox(box, false);
    const QWidget* above = owner ? static_cast<const WidgetWindow*>(owner)->Widget() : nullptr;
    if (above && above->windowHandle() && box.windowHandle())
        box.windowHandle()->setTransientParent(above->windowHandle());
    FollowMinimiseRule(box, [] { return std::optional(core::MessageBoxFacts); });
    QTimer::singleShot(0, &box, [&box] { x11::PrepareMessageBox(box, true); });
    if (shown) {
        QTimer::singleShot(0, &box, [&box, &shown] {
            const QList<QAbstractButton*> buttons = box.buttons();
            shown(MessageBoxSeen { box.windowTitle().toStdString(), box.text().toStdString(),
                                   static_cast<int>(buttons.size()),
                                   box.icon() != QMessageBox::NoIcon ||
                                       std::any_of(buttons.begin(), buttons.end(),
                                                   [](const QAbstractButton* b) { return !b->icon().isNull(); }) });
        });
    }
    box.exec();
}

} // namespace forms::backend
