// The popup menu on Qt: a QMenu of the captions ("-" a separator) at the
// pointer, in its own nested loop; the chosen action's place in the captions.
#include "platform/backend.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace forms::backend {

std::optional<std::size_t> PopupMenu(Window& owner, const std::vector<std::string>& captions)
{
    (void)owner; // the menu is the program's, above every window
    QMenu popup;
    std::vector<QAction*> actions(captions.size(), nullptr);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (captions[i] == "-")
            popup.addSeparator();
        else
            actions[i] = popup.addAction(QString::fromStdString(captions[i]));
    }
    QAction* chosen = popup.exec(QCursor::pos());
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (chosen && actions[i] == chosen)
            return i;
    return std::nullopt;
}

} // namespace forms::backend
