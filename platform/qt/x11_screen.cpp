// The screen the game plays on and its work area, as the X server has them
// now (read in platform/x11/, worked out in the core), and what follows when
// they change.
//
// Forms place themselves relative to the monitor's top-left corner: when
// that corner moves (another primary, a monitor added to its left), every
// form of ours moves with it, so a position means the same place on the
// monitor before and after. What is read is kept until the server says the
// desktop may have changed (RandR, the root, a panel); then the layer hears
// of it from the event loop.
#include "platform/backend.h"
#include "platform/core/busy_root.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"
#include "platform/x11/screen_report.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace forms::backend::x11 {

namespace {

int Factor() { return std::max(1, static_cast<int>(std::lround(qApp->devicePixelRatio()))); }

// The toolkit's pixels, whose origin on each monitor is the monitor's own
// corner: the corner in device pixels, sizes and offsets from it in forms
// pixels.
ScreenLayout InToolkitPixels(const core::GameScreen& g)
{
    const QPoint origin(g.monitor.x, g.monitor.y);
    return { QRect(origin, QSize(g.size.width, g.size.height)),
             QRect(g.work.x, g.work.y, g.work.width, g.work.height).translated(origin) };
}

class ScreenLayoutWatch final : public QAbstractNativeEventFilter {
public:
    static ScreenLayoutWatch& Instance()
    {
        static ScreenLayoutWatch* watch = new ScreenLayoutWatch; // lives as long as the process
        return *watch;
    }

    ScreenLayout Current()
    {
        if (!m_layout || m_stale)
            Refresh();
        return *m_layout;
    }

    QRect MonitorDevice()
    {
        Current();
        return m_monitor;
    }

    void MayHaveChanged()
    {
        m_stale = true;
        if (m_pending || !qApp)
            return;
        m_pending = true;
        // Once for a burst: a resolution change comes as several events,
        // and a manager publishes its work area a moment after.
        QTimer::singleShot(0, qApp, [this] {
            m_pending = false;
            Current();
            core::OnScreenChanged();
        });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type == "xcb_generic_event_t")
            Heard(static_cast<const xcb_generic_event_t*>(message));
        return false;
    }

private:
    void Refresh()
    {
        xcb_connection_t* c = Connection();
        if (c && !m_watching)
            Watch(c);
        ScreenLayout now;
        if (c) {
            const core::GameScreen game = core::GameScreenOf(ReadDesktop(c, Factor()));
            m_monitor = QRect(game.monitor.x, game.monitor.y, game.monitor.width, game.monitor.height);
            now = InToolkitPixels(game);
        } else {
            const QScreen* primary = QGuiApplication::primaryScreen();
            now = { primary->geometry(), primary->availableGeometry() };
            m_monitor = QRect(primary->geometry().topLeft(), primary->geometry().size() * primary->devicePixelRatio());
        }
        const bool moved = m_layout && now.screen.topLeft() != m_layout->screen.topLeft();
        // Every form keeps its place on the monitor.
        std::vector<std::pair<WidgetWindow*, QPoint>> places;
        if (moved)
            for (WidgetWindow* w : WidgetWindow::Live())
                if (w->IsForm() && w->Widget() && w->Widget()->isWindow())
                    places.emplace_back(w, FromToolkit(*w->Widget(), w->Position(), m_layout->screen.topLeft()));
        m_layout = now;
        m_stale = false;
        for (auto [w, at] : places)
            w->MoveTo(ToToolkit(*w->Widget(), at, now.screen.topLeft()));
    }

    // The events come on a connection of the watch's own, where the toolkit
    // cannot drop them; on the toolkit's, through its filter, where the
    // server takes no other client.
    void Watch(xcb_connection_t* c)
    {
        m_watching = true;
        xcb_connection_t* own = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(own)) {
            xcb_disconnect(own);
            m_events.Start(c, c);
            qApp->installNativeEventFilter(this);
            return;
        }
        m_own = own;
        m_events.Start(own, c);
        auto* notifier = new QSocketNotifier(xcb_get_file_descriptor(own), QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [this, notifier] {
            if (!Drain())
                notifier->setEnabled(false); // the server went: the toolkit ends the program
        });
        Drain();
    }

    // Every event queued on the watch's connection, including those read
    // while it waited for a reply, which the socket no longer signals.
    bool Drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_own)) {
            Heard(event);
            std::free(event);
        }
        return xcb_connection_has_error(m_own) == 0;
    }

    void Heard(const xcb_generic_event_t* event)
    {
        if (m_events.MayChange(event))
            MayHaveChanged();
        if (m_events.MovedAbout(event) && m_busy.Moved(core::BusyRoot::Clock::now())) {
            m_events.FollowEvery(false);
            LookLater();
        }
    }

    // While another program's window keeps moving, the screen is looked at
    // now and then instead of followed.
    void LookLater()
    {
        const auto now = core::BusyRoot::Clock::now();
        const auto next = m_busy.Next();
        if (!next)
            return;
        if (!m_look) {
            m_look = CreateOneShot([this] {
                switch (m_busy.Due(core::BusyRoot::Clock::now())) {
                case core::BusyRoot::Step::Look:
                    if (m_events.Look())
                        MayHaveChanged();
                    break;
                case core::BusyRoot::Step::Follow:
                    m_events.FollowEvery(true);
                    MayHaveChanged(); // what came while resting
                    break;
                case core::BusyRoot::Step::None:
                    break;
                }
                if (m_own)
                    Drain(); // read while it waited for the look's replies
                LookLater();
            });
        }
        m_look->Start(std::chrono::ceil<std::chrono::milliseconds>(*next - now));
    }

    std::optional<ScreenLayout> m_layout;
    QRect m_monitor; // device pixels
    bool m_stale { false };
    bool m_pending { false };
    bool m_watching { false };
    ScreenEvents m_events;
    core::BusyRoot m_busy;
    std::unique_ptr<OneShot> m_look;
    xcb_connection_t* m_own { nullptr }; // lives as long as the process
};

} // namespace

ScreenLayout Screen() { return ScreenLayoutWatch::Instance().Current(); }

QRect PrimaryMonitorDevice() { return ScreenLayoutWatch::Instance().MonitorDevice(); }

void ForgetWorkArea() { ScreenLayoutWatch::Instance().MayHaveChanged(); }

namespace {

int Div(int v, int f) { return static_cast<int>(std::lround(static_cast<double>(v) / f)); }

// On the server a window lies k times its toolkit offset from the corner of
// the screen the toolkit has it on (a corner the same in both counts).
QPoint Corner(const QWidget& window, QPoint game)
{
    const QScreen* on = window.screen();
    return on ? on->geometry().topLeft() : game;
}

} // namespace

QPoint FromToolkit(const QWidget& window, QPoint at, QPoint game)
{
    const QPoint on = Corner(window, game);
    return at - on + QPoint(Div(on.x() - game.x(), Factor()), Div(on.y() - game.y(), Factor()));
}

QPoint ToToolkit(const QWidget& window, QPoint at, QPoint game)
{
    const QPoint on = Corner(window, game);
    return on + at + QPoint(Div(game.x() - on.x(), Factor()), Div(game.y() - on.y(), Factor()));
}

QPoint FromToolkit(const QWidget& window, QPoint at) { return FromToolkit(window, at, Screen().screen.topLeft()); }
QPoint ToToolkit(const QWidget& window, QPoint at) { return ToToolkit(window, at, Screen().screen.topLeft()); }

} // namespace forms::backend::x11
