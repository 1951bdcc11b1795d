// The game's borderless windows are override-redirect: no window manager
// moves, frames, lists or hides them, so they sit exactly where the game puts
// them on every desktop. Keeping them on top is ours, driven by the server's
// events (nothing polls): the band's stacking is decided in the core
// (core::BandStacking), told what the server shows (BandServer) and carried
// out there; here are only the toolkit's sides of it: which widgets are in
// the band and which dialogs above it, the timer of the next check, and the
// timer after which a quiet band stops following every window.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"
#include "platform/x11/band_server.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>

namespace forms::backend::x11 {

namespace {

class TopmostBand final : public QAbstractNativeEventFilter {
public:
    using Clock = core::BandStacking::Clock;

    static TopmostBand& Instance()
    {
        static TopmostBand* band = new TopmostBand; // lives as long as the process
        return *band;
    }

    void Watch(xcb_connection_t* c)
    {
        if (m_watching)
            return;
        m_watching = true;
        m_root = Root(c);
        m_server.Start(c, m_root);
        m_offered = m_server.Offers(c);
        Follow(c);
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
        const auto id = static_cast<xcb_window_t>(widget.winId());
        m_server.WatchCovering(c, id);
        // Where not every window is followed, the locker seen last may have
        // gone unheard of: looked for again.
        if (m_stacking.CheckDue() || (m_stacking.Cover() != XCB_NONE && !m_following)) {
            // What the server did since is not known yet: a locker may just
            // have come up.
            if (m_timer)
                m_timer->stop();
            Restack(false);
        }
        if (const xcb_window_t cover = m_stacking.Cover())
            BandServer::PutUnder(c, id, cover);
    }

    // The band's order applied again, as the calls left it.
    void RestackBand()
    {
        if (std::any_of(m_band.begin(), m_band.end(), [](const QPointer<QWidget>& w) { return w && w->isVisible(); }))
            Restack(true);
    }

    void Leave(QWidget& widget) { Drop(m_band, widget); }

    bool OnRoot(xcb_window_t w)
    {
        xcb_connection_t* c = Connection();
        return c && m_watching && m_server.OnRoot(c, w);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const BandServer::Heard heard = m_server.Handle(Connection(), event);
        if (heard.lock)
            Schedule(); // a saver or locker came or went
        // Something came over the band, or the locker over it went; a manager
        // raised or mapped a window (under a compositor the band is never
        // told it was covered).
        if ((heard.covered && IsBand(heard.covered->first) && m_stacking.VisibilityMatters(heard.covered->second)) ||
            heard.managerRestacked)
            Schedule();
        if (heard.offersChanged) {
            m_offered = m_server.Offers(Connection());
            Follow(Connection());
        }
        switch (event->response_type & 0x7F) {
        case XCB_UNMAP_NOTIFY: {
            // A locker, or a window the band gave way to, went: back on top.
            const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            m_stacking.Unmapped(e->window);
            if (e->event != e->window && !MadeHere(Connection(), e->window))
                Schedule();
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // Mapped over the locker after all (the toolkit may raise what it
            // shows), or a dialog of ours mapped with no manager to stack it:
            // under the locker before it paints, which comes after this.
            const xcb_window_t cover = m_stacking.Cover();
            if (cover != XCB_NONE && (InBand(e->window) || DialogOnRoot(e->window)))
                BandServer::PutUnder(Connection(), e->window, cover);
            // One of ours was put where it belongs as it was shown; another
            // program's may come up over the band.
            if (e->event != e->window && !MadeHere(Connection(), e->window))
                Schedule();
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            // A window moving about beside the band, neither restacked nor a
            // locker's, changes nothing of it.
            const bool matters = !heard.after || m_stacking.Matters(*heard.before, *heard.after, heard.restacked);
            if (e->event != e->window && !IsBand(e->window) && matters)
                Schedule();
            else if (e->event == m_root && !matters && m_following && !MadeHere(Connection(), e->window) &&
                     m_stacking.MovedAbout(m_offered, Clock::now()))
                Follow(Connection());
            // The toolkit reads a configure event on the root as the screen
            // changing and asks the server for all its outputs again (a dozen
            // round trips); one of a window on the root is only ours to see.
            return e->event == m_root && e->window != m_root;
        }
        case XCB_CIRCULATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
            if (e->event != e->window && !IsBand(e->window))
                Schedule();
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t w = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
            m_stacking.Destroyed(w);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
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

    // The shown ones' windows, in the list's order.
    static std::vector<xcb_window_t> Shown(const WidgetList& list)
    {
        std::vector<xcb_window_t> ids;
        for (const QPointer<QWidget>& w : list)
            if (w && w->isVisible() && NativeId(*w) != XCB_WINDOW_NONE)
                ids.push_back(NativeId(*w));
        return ids;
    }

    bool IsBand(xcb_window_t w) const { return Holds(m_band, w); }

    // A glance, far cheaper than a check: a shown window not ours above the
    // band's top one.
    bool SomethingOverTheBand()
    {
        std::vector<xcb_window_t> ours = Shown(m_band);
        if (ours.empty())
            return false;
        const xcb_window_t top = ours.back();
        const std::vector<xcb_window_t> dialogs = Shown(m_dialogs);
        ours.insert(ours.end(), dialogs.begin(), dialogs.end());
        return m_server.AnythingAbove(Connection(), top, ours);
    }

    // One of our dialogs, still a child of the root: no manager framed it.
    bool DialogOnRoot(xcb_window_t w) { return Holds(m_dialogs, w) && OnRoot(w); }

    // Something may have come over the band.
    void Schedule()
    {
        if (m_band.empty())
            return;
        const Clock::time_point now = Clock::now();
        if (const auto due = m_stacking.News(now))
            StartTimer(*due, now);
    }

    void StartTimer(Clock::time_point due, Clock::time_point now)
    {
        if (!m_timer) {
            m_timer = new QTimer(qApp);
            m_timer->setSingleShot(true);
            QObject::connect(m_timer, &QTimer::timeout, qApp, [this] { Restack(false); });
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        m_timer->start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
    }

    // force: the caller asked for the order (SetWindowPos).
    void Restack(bool force)
    {
        xcb_connection_t* c = Connection();
        if (!c)
            return;
        std::vector<xcb_window_t> band = Shown(m_band);
        core::BandStacking::Report report;
        if (!band.empty()) {
            report = m_server.Report(c, std::move(band), Shown(m_dialogs));
            const QRect monitor = PrimaryMonitorDevice();
            report.monitor = { monitor.x(), monitor.y(), monitor.width(), monitor.height() };
        }
        report.now = Clock::now();
        report.force = force;
        const core::BandStacking::Decision decision = m_stacking.Decide(report);
        if (decision.checkAt)
            StartTimer(*decision.checkAt, report.now);
        m_server.CarryOut(c, decision);
        Follow(c);
    }

    // Every window followed, or only those coming over the band, as the
    // band's stacking says for now; asked again when it says.
    void Follow(xcb_connection_t* c)
    {
        const Clock::time_point now = Clock::now();
        const core::BandStacking::Follow follow = m_stacking.FollowAll(m_offered, now);
        m_server.FollowAll(c, follow.all);
        m_following = follow.all;
        if (!follow.until)
            return;
        if (!m_quiet) {
            m_quiet = CreateOneShot([this] {
                if (xcb_connection_t* c = Connection()) {
                    switch (m_stacking.RestDue(Clock::now())) {
                    case core::BusyRoot::Step::Look:
                        if (SomethingOverTheBand()) {
                            Restack(false); // follows as it says after
                            return;
                        }
                        Follow(c);
                        return;
                    case core::BusyRoot::Step::None:
                        if (!m_following && m_stacking.Resting(m_offered)) {
                            Follow(c); // not yet
                            return;
                        }
                        break;
                    case core::BusyRoot::Step::Follow:
                        break;
                    }
                    // A compositor may have come or gone meanwhile.
                    m_offered = m_server.Offers(c);
                    Follow(c);
                }
            });
        }
        m_quiet->Start(std::chrono::ceil<std::chrono::milliseconds>(*follow.until - now));
    }

    bool m_watching { false };
    xcb_window_t m_root { XCB_NONE };
    QPointer<QTimer> m_timer; // the application's: gone with it
    std::unique_ptr<OneShot> m_quiet; // runs while a busy band follows every window, or it rests from following
    bool m_following { false };
    core::BandStacking::Offered m_offered;
    core::BandStacking m_stacking;
    BandServer m_server;
    WidgetList m_band; // bottom to top
    WidgetList m_dialogs;
};

} // namespace

void WatchDesktop()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    // One round trip for every name the desktop's watchers use; the work
    // area's is the screen's, read while the car is made.
    Atoms(c, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WORKAREA" });
    TopmostBand::Instance().Watch(c);
    WatchDeleteRequests();
}

bool OnRoot(std::uint32_t xid) { return TopmostBand::Instance().OnRoot(xid); }

void KeepAbove(QWidget& widget)
{
    if (InBand(widget)) {
        TopmostBand::Instance().Raise(widget);
        return;
    }
    // A dialog: its manager keeps it above, and the band stays under it.
    TopmostBand::Instance().AddDialog(widget);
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
        TopmostBand::Instance().BeforeShow(widget);
}

void ShownLate(QWidget& widget)
{
    if (widget.isWindow() && InBand(widget))
        TopmostBand::Instance().RestackBand();
}

void WindowGoing(QWidget& widget)
{
    if (!widget.isWindow())
        return;
    TopmostBand::Instance().Leave(widget);
    HandBackKeyboard(NativeId(widget));
}

} // namespace forms::backend::x11
