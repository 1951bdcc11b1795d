// The game's borderless windows are override-redirect: no window manager
// moves, frames, lists or hides them, so they sit exactly where the game puts
// them on every desktop. What a manager would have done for them is done
// here, driven by the server's events (nothing polls):
// - the topmost band: when another program's window is mapped or raised over
//   them, they go back on top, in the order of the calls that put them there,
//   just under any shown topmost dialog of ours; never over a screen saver or
//   locker, and under a window that keeps raising itself over them (a few
//   checks a second at most, so no raise war);
// - the keyboard: a window of the band that takes the focus hands it back,
//   when it goes, to the window that had it before;
// - close requests (WM_DELETE_WINDOW) reach their window's events even while
//   a modal loop would keep them from the toolkit's own handling.
#include "platform/qt/x11.h"
#include "platform/qt/give_way.h"
#include "platform/qt/root_stack.h"
#include "platform/qt/screen_lock.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11_util.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_map>

namespace forms::backend::x11 {

namespace {

class Desktop final : public QAbstractNativeEventFilter {
public:
    using Clock = std::chrono::steady_clock;

    static Desktop& Instance()
    {
        static Desktop* desktop = new Desktop; // lives as long as the process
        return *desktop;
    }

    void Watch()
    {
        xcb_connection_t* c = Connection();
        if (!c || m_watching)
            return;
        m_watching = true;
        m_root = Root(c);
        // Asked together: one round trip before the first window shows. The
        // work area's name is the screen's, read while the car is made.
        const xcb_get_window_attributes_cookie_t rootAttrs = xcb_get_window_attributes(c, m_root);
        m_lock.Start(c, m_root);
        Atoms(c, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WORKAREA" });
        m_protocols = Atom(c, "WM_PROTOCOLS");
        m_deleteWindow = Atom(c, "WM_DELETE_WINDOW");
        m_wmState = Atom(c, "WM_STATE");
        // Add to the toolkit's own selection on the root rather than replace it.
        Reply<xcb_get_window_attributes_reply_t> attrs(xcb_get_window_attributes_reply(c, rootAttrs, nullptr));
        const std::uint32_t mask = (attrs ? attrs->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, Root(c), XCB_CW_EVENT_MASK, &mask);
        m_stack.Start(c, m_root);
        xcb_flush(c);
        qApp->installNativeEventFilter(this);
    }

    void Raise(QWidget& widget)
    {
        Drop(m_band, widget);
        m_band.emplace_back(&widget);
        Restack(true);
    }

    // Kept above by its manager: the band stays under it while it shows.
    void AddDialog(QWidget& widget)
    {
        Drop(m_dialogs, widget);
        m_dialogs.emplace_back(&widget);
    }

    // Mapped where it lies in the stack: under a locker's window when one
    // is up, before it can draw a thing over the locked screen.
    void BeforeShow(QWidget& widget)
    {
        xcb_connection_t* c = Connection();
        if (!c || !InBand(widget))
            return;
        if (m_restackDue) {
            // What the server did since is not known yet: a locker may just
            // have come up.
            m_restackDue.reset();
            m_restackTimer->stop();
            Restack(false);
        }
        if (m_cover != XCB_NONE)
            UnderCover(c, static_cast<xcb_window_t>(widget.winId()));
    }

    // The band's order applied again, as the calls left it.
    void RestackBand()
    {
        if (std::any_of(m_band.begin(), m_band.end(), [](const QPointer<QWidget>& w) { return w && w->isVisible(); }))
            Restack(true);
    }

    void Going(QWidget& widget)
    {
        const xcb_window_t id = NativeId(widget);
        Drop(m_band, widget);
        if (m_handBack && m_handBack->from == id && id != 0) {
            xcb_connection_t* c = Connection();
            Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            // Only if the keyboard is still here: the user may have moved it on.
            if (focus && (focus->focus == id || TopLevel(c, focus->focus) == id))
                GiveFocus(c, m_handBack->to, m_handBack->revertTo);
            m_handBack.reset();
        }
    }

    // A window of the band takes the keyboard itself; any other gets it
    // through the manager (or directly, with none).
    void Activate(xcb_window_t target, bool inBand, bool managerActivates)
    {
        xcb_connection_t* c = Connection();
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        const xcb_window_t had = focus ? focus->focus : XCB_NONE;
        const bool fromBand = had > XCB_INPUT_FOCUS_POINTER_ROOT && BandWindowHolding(c, had);
        if (inBand) {
            // Taken again from a window of the band: keep what it goes back to.
            if (!fromBand)
                m_handBack = HandBack { target, had, focus ? focus->revert_to : std::uint8_t(XCB_INPUT_FOCUS_PARENT) };
            else
                m_handBack->from = target;
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
            xcb_flush(c);
            return;
        }
        m_handBack.reset();
        if (managerActivates) {
            SendActiveWindow(c, target);
            // The manager never saw the band take the keyboard, so it may think
            // the window has it already.
            if (fromBand)
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
        } else {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
        }
        xcb_flush(c);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        m_stack.Handle(Connection(), event);
        if (m_lock.Handle(Connection(), event))
            ScheduleRestack(); // a saver or locker came or went
        switch (event->response_type & 0x7F) {
        case XCB_UNMAP_NOTIFY: {
            // A locker, or a window the band gave way to, went: back on top.
            const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (e->window == m_cover)
                m_cover = XCB_NONE;
            if (e->event != e->window && !MadeHere(Connection(), e->window))
                ScheduleRestack();
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // Mapped over the locker after all (the toolkit may raise what it
            // shows), or a dialog of ours mapped with no manager to stack it:
            // under the locker before it paints, which comes after this.
            if (m_cover != XCB_NONE && (InBand(e->window) || DialogOnRoot(e->window)))
                UnderCover(Connection(), e->window);
            // One of ours was put where it belongs as it was shown; another
            // program's may come up over the band.
            if (e->event != e->window && !MadeHere(Connection(), e->window))
                ScheduleRestack();
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (e->event != e->window && !IsBand(e->window))
                ScheduleRestack();
            // The toolkit reads a configure event on the root as the screen
            // changing and asks the server for all its outputs again (a dozen
            // round trips); one of a window on the root is only ours to see.
            return e->event == m_root && e->window != m_root;
        }
        case XCB_CIRCULATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
            if (e->event != e->window && !IsBand(e->window))
                ScheduleRestack();
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t w = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
            m_frames.erase(w);
            m_giveWay.Forget(w);
            if (w == m_cover)
                m_cover = XCB_NONE;
            m_placedOver.erase(std::remove(m_placedOver.begin(), m_placedOver.end(), w), m_placedOver.end());
            break;
        }
        case XCB_CLIENT_MESSAGE:
            return CloseRequest(*reinterpret_cast<const xcb_client_message_event_t*>(event));
        default:
            break;
        }
        return false;
    }

private:
    struct HandBack {
        xcb_window_t from;     // the window of ours that took the keyboard
        xcb_window_t to;       // the focus it had before (a window, PointerRoot or None)
        std::uint8_t revertTo;
    };

    using WidgetList = std::vector<QPointer<QWidget>>;

    // Takes the widget, and any the toolkit deleted, out of the list.
    static void Drop(WidgetList& list, const QWidget& widget)
    {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const QPointer<QWidget>& w) { return !w || w == &widget; }),
                   list.end());
    }

    // Whether a window of the list is the server's window `w`.
    static bool Holds(const WidgetList& list, xcb_window_t w)
    {
        return std::any_of(list.begin(), list.end(), [&](const QPointer<QWidget>& x) { return x && NativeId(*x) == w; });
    }

    bool IsBand(xcb_window_t w) const { return Holds(m_band, w); }

    // One of our dialogs, still a child of the root: no manager framed it.
    bool DialogOnRoot(xcb_window_t w)
    {
        return Holds(m_dialogs, w) && m_stack.OnRoot(Connection(), w);
    }

    void UnderCover(xcb_connection_t* c, xcb_window_t w)
    {
        const std::uint32_t values[] = { m_cover, XCB_STACK_MODE_BELOW };
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
        xcb_flush(c);
    }

    bool BandWindowHolding(xcb_connection_t* c, xcb_window_t focus)
    {
        if (const QWidget* form = OurForm(focus))
            return InBand(*form);
        // Inside a window: the band's have no windows of their own inside.
        if (m_stack.OnRoot(c, focus))
            return false;
        return InBand(TopLevel(c, focus));
    }

    void GiveFocus(xcb_connection_t* c, xcb_window_t to, std::uint8_t revertTo)
    {
        if (to > XCB_INPUT_FOCUS_POINTER_ROOT) {
            Reply<xcb_get_window_attributes_reply_t> attrs(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, to), nullptr));
            // Gone or hidden meanwhile: the keyboard follows the pointer instead.
            if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE) {
                to = XCB_INPUT_FOCUS_POINTER_ROOT;
                revertTo = XCB_INPUT_FOCUS_POINTER_ROOT;
            }
        }
        xcb_set_input_focus(c, revertTo, to, XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    void SendActiveWindow(xcb_connection_t* c, xcb_window_t target)
    {
        // 2: from a pager, the request of a user's choice.
        AskManager(c, target, Atom(c, "_NET_ACTIVE_WINDOW"), { 2, XCB_CURRENT_TIME });
    }

    bool CloseRequest(const xcb_client_message_event_t& e)
    {
        if (e.type != m_protocols || e.format != 32 || e.data.data32[0] != m_deleteWindow)
            return false;
        for (WidgetWindow* w : WidgetWindow::Live()) {
            if (w->IsForm() && w->Widget() && NativeId(*w->Widget()) == e.window) {
                // The layer decides, whatever modal loop runs; the window may go inside.
                w->Events().CloseRequested();
                return true;
            }
        }
        return false;
    }

    // Once for a burst of events (a manager maps and raises in several
    // steps), and no sooner than MinGap after the last check: another client
    // that answers every restack with one of its own gets a few a second.
    void ScheduleRestack(std::optional<Clock::time_point> at = std::nullopt)
    {
        if (m_band.empty())
            return;
        const Clock::time_point now = Clock::now();
        Clock::time_point due = std::max(at.value_or(now), m_lastCheck + MinGap);
        if (m_restackDue && *m_restackDue <= due)
            return;
        m_restackDue = due;
        if (!m_restackTimer) {
            m_restackTimer = new QTimer(qApp);
            m_restackTimer->setSingleShot(true);
            QObject::connect(m_restackTimer, &QTimer::timeout, qApp, [this] {
                m_restackDue.reset();
                Restack(false);
            });
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        m_restackTimer->start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
    }

    // Whether an override-redirect child of the root is a manager's frame
    // around a client (some managers make their frames so), not a popup.
    bool IsFrame(xcb_connection_t* c, xcb_window_t w)
    {
        if (auto it = m_frames.find(w); it != m_frames.end())
            return it->second;
        bool frame = false;
        std::vector<xcb_window_t> level { w };
        for (int depth = 0; depth < 3 && !frame && !level.empty(); ++depth) {
            std::vector<xcb_window_t> next;
            for (xcb_window_t x : level) {
                Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
                    c, xcb_get_property(c, 0, x, m_wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
                if (state && state->type != XCB_NONE) {
                    frame = true;
                    break;
                }
                for (xcb_window_t kid : Children(c, x))
                    next.push_back(kid);
            }
            level = std::move(next);
        }
        m_frames[w] = frame;
        return frame;
    }

    // The band back on top of every other program's window, in call order,
    // and below the lowest shown topmost dialog of ours, screen locker or
    // window it gives way to; nothing at all while a saver holds the screen.
    // force: the caller asked for the order (SetWindowPos), so it is applied
    // even where the band already lies right.
    void Restack(bool force)
    {
        xcb_connection_t* c = Connection();
        if (!c)
            return;
        std::vector<xcb_window_t> band;
        for (const QPointer<QWidget>& w : m_band)
            if (w && w->isVisible() && NativeId(*w) != XCB_WINDOW_NONE)
                band.push_back(NativeId(*w));
        if (band.empty())
            return;
        const Clock::time_point now = Clock::now();
        if (!force)
            m_lastCheck = now;
        m_lock.Settle(c);
        std::vector<xcb_window_t> dialogs;
        for (const QPointer<QWidget>& w : m_dialogs)
            if (w && w->isVisible() && NativeId(*w) != XCB_WINDOW_NONE)
                dialogs.push_back(TopLevel(c, NativeId(*w)));

        const std::vector<RootStack::Window>& windows = m_stack.Windows(c);
        std::vector<xcb_window_t> stack;
        stack.reserve(windows.size());
        for (const RootStack::Window& w : windows)
            stack.push_back(w.id);
        auto has = [](const std::vector<xcb_window_t>& v, xcb_window_t w) { return std::find(v.begin(), v.end(), w) != v.end(); };
        // Where a window of the band lies; one just made whose news has not
        // come back yet is on top.
        auto at = [&](xcb_window_t w) { return static_cast<std::size_t>(std::find(stack.begin(), stack.end(), w) - stack.begin()); };
        // Shown dialogs of ours, a locker's window and a window the band gives
        // way to stay above the band, even where the manager keeps a panel of
        // its own above them; the rest goes under the band.
        std::vector<bool> other(stack.size(), false);
        int ceiling = -1; // the lowest of those: the band goes right under it
        // A locker maps its window over everything, the band too; one that
        // covers the screen from under the band is a compositor's guard
        // window or a desktop, and going under it would take every click.
        std::size_t bandBottom = stack.size();
        for (xcb_window_t w : band)
            bandBottom = std::min(bandBottom, at(w));
        const xcb_window_t lastCover = m_cover;
        m_cover = XCB_NONE;
        for (std::size_t i = 0; i < stack.size(); ++i) {
            const RootStack::Window& a = windows[i];
            if (!a.viewable || has(band, stack[i]))
                continue;
            bool above = has(dialogs, stack[i]) || m_giveWay.Yields(stack[i], now);
            if (!above && a.overrideRedirect && (i > bandBottom || stack[i] == lastCover) &&
                ScreenLock::Covers(QRect(a.x, a.y, a.width, a.height))) {
                above = true;
                if (m_cover == XCB_NONE)
                    m_cover = stack[i];
            }
            if (above) {
                if (ceiling < 0)
                    ceiling = static_cast<int>(i);
            } else {
                other[i] = !a.overrideRedirect || IsFrame(c, stack[i]);
            }
        }
        if (m_cover == XCB_NONE && m_lock.Held(now)) {
            // A saver holds the screen and shows no window to go under: stay put.
            if (const auto until = m_lock.HeldUntil())
                ScheduleRestack(*until);
            return;
        }
        int highestOther = -1; // the band's floor: the top window it must be above
        for (int i = 0; i < static_cast<int>(stack.size()) && (ceiling < 0 || i < ceiling); ++i)
            if (other[static_cast<std::size_t>(i)])
                highestOther = i;

        // Who came up over the band since it was last put above them.
        bool pushed = false;
        for (std::size_t i = bandBottom + 1; i < stack.size(); ++i)
            if (other[i] && has(m_placedOver, stack[i])) {
                m_giveWay.Pushed(stack[i], now);
                pushed = pushed || m_giveWay.Yields(stack[i], now);
            }
        if (pushed) {
            // Gave way just now: worked out again with the new ceiling.
            Restack(force);
            return;
        }
        m_placedOver.clear();
        for (int i = 0; i <= highestOther; ++i)
            if (other[static_cast<std::size_t>(i)])
                m_placedOver.push_back(stack[static_cast<std::size_t>(i)]);
        if (const auto next = m_giveWay.NextTry(now))
            ScheduleRestack(*next);

        if (!force) {
            int last = highestOther;
            bool right = true;
            for (xcb_window_t w : band) {
                const int here = static_cast<int>(at(w));
                right = right && here < static_cast<int>(stack.size()) && here > last && (ceiling < 0 || here < ceiling);
                last = here;
            }
            if (right)
                return;
        }
        if (ceiling >= 0) {
            xcb_window_t sibling = stack[static_cast<std::size_t>(ceiling)];
            for (auto it = band.rbegin(); it != band.rend(); ++it) {
                const std::uint32_t values[] = { sibling, XCB_STACK_MODE_BELOW };
                xcb_configure_window(c, *it, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
                m_stack.PlaceBelow(*it, sibling);
                sibling = *it;
            }
        } else {
            for (xcb_window_t w : band) {
                const std::uint32_t values[] = { XCB_STACK_MODE_ABOVE };
                xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, values);
                m_stack.PlaceOnTop(w);
            }
        }
        xcb_flush(c);
    }

    static constexpr std::chrono::milliseconds MinGap { 250 };

    bool m_watching { false };
    xcb_window_t m_root { XCB_NONE };
    QPointer<QTimer> m_restackTimer; // the application's: gone with it
    std::optional<Clock::time_point> m_restackDue;
    Clock::time_point m_lastCheck {};
    ScreenLock m_lock;
    GiveWay m_giveWay;
    std::vector<xcb_window_t> m_placedOver; // other programs' windows the band was last put above
    xcb_window_t m_cover { XCB_NONE };       // the lowest locker's window, as last seen
    xcb_atom_t m_protocols { XCB_NONE };
    xcb_atom_t m_deleteWindow { XCB_NONE };
    xcb_atom_t m_wmState { XCB_NONE };
    WidgetList m_band; // bottom to top
    WidgetList m_dialogs;
    std::unordered_map<xcb_window_t, bool> m_frames;
    RootStack m_stack;
    std::optional<HandBack> m_handBack;
};

} // namespace

void WatchDesktop() { Desktop::Instance().Watch(); }

void KeepAbove(QWidget& widget)
{
    if (InBand(widget)) {
        Desktop::Instance().Raise(widget);
        return;
    }
    // A dialog: its manager keeps it above, and the band stays under it.
    Desktop::Instance().AddDialog(widget);
    const Qt::WindowFlags flags = widget.windowFlags() | Qt::WindowStaysOnTopHint;
    if (widget.windowFlags() != flags) {
        // Not setWindowFlags: that recreates and hides the window.
        widget.overrideWindowFlags(flags);
        if (QWindow* window = widget.windowHandle())
            window->setFlags(flags);
    }
    widget.raise();
}

void BeforeShow(QWidget& widget)
{
    if (widget.isWindow())
        Desktop::Instance().BeforeShow(widget);
}

void ShownLate(QWidget& widget)
{
    if (widget.isWindow() && InBand(widget))
        Desktop::Instance().RestackBand();
}

void WindowGoing(QWidget& widget)
{
    if (widget.isWindow())
        Desktop::Instance().Going(widget);
}

void ActivateWindow(std::uint32_t xid, bool inBand, bool managerActivates)
{
    if (Connection())
        Desktop::Instance().Activate(xid, inBand, managerActivates);
}

} // namespace forms::backend::x11
