// A dialog as every manager should take it, old ones too: transient for the
// program's first form, of the dialog kind only, with no minimise or
// maximise and no taskbar entry (the hints themselves:
// platform/x11/manager_hints.h). Where a manager minimises it anyway,
// come_back.h brings it back. The toolkit writes the title itself, as UTF-8
// and as compound text.
#include "platform/qt/x11.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11_util.h"
#include "platform/x11/manager_hints.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWindow>

namespace forms::backend::x11 {

namespace {

// A dialog of ours put into a manager's frame: the request again, for a
// manager that dropped the first, sent before it managed the window.
class SkipTaskbarOnceFramed final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_REPARENT_NOTIFY)
            return false;
        xcb_connection_t* c = Connection();
        const xcb_window_t framed = c ? PutIntoFrame(c, event) : xcb_window_t { XCB_WINDOW_NONE };
        if (framed == XCB_WINDOW_NONE)
            return false;
        for (WidgetWindow* w : WidgetWindow::Live())
            if (w->IsForm() && w->Widget() && (w->Widget()->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog &&
                NativeId(*w->Widget()) == framed)
                AskSkipTaskbar(c, framed);
        return false;
    }
};

// No taskbar entry: written on the window before it first shows, where
// every manager and taskbar reads it from the start; asked of the manager
// once it has shown.
void NoTaskbarEntry(xcb_connection_t* c, QWidget& dialog, bool shown)
{
    // The toolkit may have made the window afresh as it showed it.
    const xcb_window_t id = NativeId(dialog);
    if (!shown && !dialog.isVisible())
        SetSkipTaskbar(c, id);
    else
        AskSkipTaskbar(c, id);
}

} // namespace

void PrepareDialog(QWidget& dialog, bool shown)
{
    xcb_connection_t* c = Connection();
    if (!c || (dialog.windowFlags() & Qt::WindowType_Mask) != Qt::Dialog)
        return;
    dialog.winId(); // the toolkit's window, made here if not yet
    QWindow* window = dialog.windowHandle();
    NoTaskbarEntry(c, dialog, shown);
    if (!shown) {
        for (WidgetWindow* w : WidgetWindow::Live()) {
            if (w->IsForm() && w->Widget() && w->Widget() != &dialog && w->Widget()->windowHandle()) {
                window->setTransientParent(w->Widget()->windowHandle());
                break;
            }
        }
        return;
    }
    // The toolkit may have made the window afresh as it showed it.
    SetDialogHints(c, NativeId(dialog));
    // A manager may take such a request only once it manages the window.
    static SkipTaskbarOnceFramed* filter = [] {
        auto* f = new SkipTaskbarOnceFramed; // lives as long as the process
        qApp->installNativeEventFilter(f);
        return f;
    }();
    (void)filter;
}

void PrepareMessageBox(QWidget& box, bool shown)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    NoTaskbarEntry(c, box, shown);
    if (shown)
        SetDialogHints(c, NativeId(box));
}

} // namespace forms::backend::x11
