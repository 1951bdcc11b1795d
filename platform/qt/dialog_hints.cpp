// A dialog as every manager should take it, old ones too: transient for the
// program's first form, of the dialog kind only, with no minimise or
// maximise (Motif hints, for managers that go by those) and no taskbar
// entry. Where a manager minimises it anyway, come_back.h brings it back.
// The toolkit writes the title itself, as UTF-8 and as compound text.
#include "platform/qt/x11.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11_util.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWindow>

namespace forms::backend::x11 {

namespace {

constexpr std::uint32_t MotifFunctions = 1, MotifDecorations = 2;
constexpr std::uint32_t FunctionMove = 4, FunctionClose = 32;
constexpr std::uint32_t DecorBorder = 2, DecorTitle = 8, DecorMenu = 16;

void SetAtoms(xcb_connection_t* c, xcb_window_t w, const char* property, std::initializer_list<const char*> names)
{
    std::vector<xcb_atom_t> atoms;
    for (const char* name : names)
        atoms.push_back(Atom(c, name));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, property), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

// Once shown, the state is the manager's: asked for as EWMH says.
void AskSkipTaskbar(xcb_connection_t* c, xcb_window_t id)
{
    AskManager(c, id, Atom(c, "_NET_WM_STATE"),
               { 1, // add
                 Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER"),
                 1 /* from an application */ });
    xcb_flush(c);
}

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
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        xcb_connection_t* c = Connection();
        if (!c || e->window != e->event || e->parent == Root(c))
            return false;
        for (WidgetWindow* w : WidgetWindow::Live())
            if (w->IsForm() && w->Widget() && (w->Widget()->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog &&
                NativeId(*w->Widget()) == e->window)
                AskSkipTaskbar(c, e->window);
        return false;
    }
};

} // namespace

void PrepareDialog(QWidget& dialog, bool shown)
{
    xcb_connection_t* c = Connection();
    if (!c || (dialog.windowFlags() & Qt::WindowType_Mask) != Qt::Dialog)
        return;
    dialog.winId(); // the toolkit's window, made here if not yet
    QWindow* window = dialog.windowHandle();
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
    const xcb_window_t id = NativeId(dialog);
    // Over what the toolkit wrote: the dialog kind alone, and no minimise,
    // maximise or resize.
    SetAtoms(c, id, "_NET_WM_WINDOW_TYPE", { "_NET_WM_WINDOW_TYPE_DIALOG" });
    const std::uint32_t motif[5] = { MotifFunctions | MotifDecorations, FunctionMove | FunctionClose,
                                     DecorBorder | DecorTitle | DecorMenu, 0, 0 };
    const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motifAtom, motifAtom, 32, 5, motif);
    AskSkipTaskbar(c, id);
    // A manager may take such a request only once it manages the window.
    static SkipTaskbarOnceFramed* filter = [] {
        auto* f = new SkipTaskbarOnceFramed; // lives as long as the process
        qApp->installNativeEventFilter(f);
        return f;
    }();
    (void)filter;
}

} // namespace forms::backend::x11
