// The screen the game plays on and its work area, as the X server has them
// now, and what follows when they change.
//
// The screen is the primary monitor (RandR's primary, else its first
// monitor), clipped to the X screen, since a monitor a client set up may
// outlast a smaller resolution. The work area is that monitor less its
// panels: the manager's _NET_WORKAREA intersected with it, or, where no
// manager publishes one that meets it, the monitor less the struts of the
// docks that reach into it (struts are counted from the X screen's edges).
//
// Forms place themselves relative to the monitor's top-left corner: when
// that corner moves (another primary, a monitor added to its left), every
// form of ours moves with it, so a position means the same place on the
// monitor before and after. What is read is kept until the server says the
// desktop may have changed (RandR, a root property, a window mapped or
// gone); then the layer hears of it from the event loop.
#include "platform/backend.h"
#include "platform/qt/widget_window.h"
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <xcb/randr.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace forms::backend::x11 {

namespace {

// A panel's reservation on the X screen, in device pixels: the edge it
// holds and the rectangle it keeps from the windows.
struct Reservation {
    enum class Edge { Left, Right, Top, Bottom };
    Edge edge;
    QRect area;
};

// The rectangles a strut reserves (EWMH: left, right, top, bottom, then
// each one's start and end along its edge, both ends included; the short
// form spans the whole edge).
std::vector<Reservation> Reserved(const std::vector<std::uint32_t>& v, QSize root)
{
    std::vector<Reservation> out;
    if (v.size() < 4)
        return out;
    const bool partial = v.size() >= 12;
    auto span = [&](std::size_t startAt, int whole) {
        if (!partial)
            return std::pair<int, int> { 0, whole - 1 };
        return std::pair<int, int> { static_cast<int>(v[startAt]), static_cast<int>(v[startAt + 1]) };
    };
    const int w = root.width(), h = root.height();
    auto add = [&](Reservation::Edge edge, int size, const QRect& area) {
        if (size > 0 && !area.isEmpty())
            out.push_back({ edge, area });
    };
    const int left = static_cast<int>(v[0]), right = static_cast<int>(v[1]);
    const int top = static_cast<int>(v[2]), bottom = static_cast<int>(v[3]);
    auto [ly0, ly1] = span(4, h);
    auto [ry0, ry1] = span(6, h);
    auto [tx0, tx1] = span(8, w);
    auto [bx0, bx1] = span(10, w);
    add(Reservation::Edge::Left, left, QRect(QPoint(0, ly0), QPoint(left - 1, ly1)));
    add(Reservation::Edge::Right, right, QRect(QPoint(w - right, ry0), QPoint(w - 1, ry1)));
    add(Reservation::Edge::Top, top, QRect(QPoint(tx0, 0), QPoint(tx1, top - 1)));
    add(Reservation::Edge::Bottom, bottom, QRect(QPoint(bx0, h - bottom), QPoint(bx1, h - 1)));
    return out;
}

// The struts of the mapped docks, on the root's children or inside the
// manager's frames around them. Each level's requests go out together.
std::vector<Reservation> DockReservations(xcb_connection_t* c, QSize root)
{
    const xcb_atom_t partial = Atom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = Atom(c, "_NET_WM_STRUT");
    std::vector<Reservation> out;
    std::vector<xcb_window_t> level = Children(c, Root(c));
    for (int depth = 0; depth < 2 && !level.empty(); ++depth) {
        struct Asked {
            xcb_get_window_attributes_cookie_t attrs;
            xcb_get_property_cookie_t partial, plain;
            xcb_query_tree_cookie_t tree;
        };
        std::vector<Asked> asked;
        asked.reserve(level.size());
        for (xcb_window_t w : level)
            asked.push_back({ xcb_get_window_attributes(c, w),
                              xcb_get_property(c, 0, w, partial, XCB_ATOM_CARDINAL, 0, 12),
                              xcb_get_property(c, 0, w, plain, XCB_ATOM_CARDINAL, 0, 4), xcb_query_tree(c, w) });
        std::vector<xcb_window_t> next;
        for (const Asked& a : asked) {
            Reply<xcb_get_window_attributes_reply_t> attrs(xcb_get_window_attributes_reply(c, a.attrs, nullptr));
            Reply<xcb_get_property_reply_t> p(xcb_get_property_reply(c, a.partial, nullptr));
            Reply<xcb_get_property_reply_t> s(xcb_get_property_reply(c, a.plain, nullptr));
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, a.tree, nullptr));
            if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            auto items = [](const Reply<xcb_get_property_reply_t>& r) {
                if (!r || r->format != 32)
                    return std::vector<std::uint32_t>();
                const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
                return std::vector<std::uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
            };
            std::vector<std::uint32_t> strut = items(p);
            if (strut.size() < 12)
                strut = items(s);
            for (const Reservation& r : Reserved(strut, root))
                out.push_back(r);
            if (tree) {
                const xcb_window_t* kids = xcb_query_tree_children(tree.get());
                next.insert(next.end(), kids, kids + xcb_query_tree_children_length(tree.get()));
            }
        }
        level = std::move(next);
    }
    return out;
}

// The monitor less the panels that reach into it.
QRect LessPanels(QRect monitor, const std::vector<Reservation>& panels)
{
    QRect work = monitor;
    for (const Reservation& r : panels) {
        if (!r.area.intersects(monitor))
            continue;
        switch (r.edge) {
        case Reservation::Edge::Left: work.setLeft(std::max(work.left(), r.area.right() + 1)); break;
        case Reservation::Edge::Right: work.setRight(std::min(work.right(), r.area.left() - 1)); break;
        case Reservation::Edge::Top: work.setTop(std::max(work.top(), r.area.bottom() + 1)); break;
        case Reservation::Edge::Bottom: work.setBottom(std::min(work.bottom(), r.area.top() - 1)); break;
        }
    }
    return work.isValid() ? work : QRect(monitor.topLeft(), QSize(0, 0));
}

bool HasMonitors(xcb_connection_t* c)
{
    static const bool has = [c] {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
        if (!ext || !ext->present)
            return false;
        Reply<xcb_randr_query_version_reply_t> v(
            xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        return v && (v->major_version > 1 || v->minor_version >= 5);
    }();
    return has;
}

// The primary monitor on the X screen `root`, in device pixels.
QRect PrimaryMonitor(xcb_connection_t* c, const QRect& root, xcb_randr_get_monitors_cookie_t* asked)
{
    if (!asked)
        return root;
    Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(c, *asked, nullptr));
    if (!reply)
        return root;
    std::optional<QRect> first, primary;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const QRect shown = QRect(it.data->x, it.data->y, it.data->width, it.data->height) & root;
        if (shown.isEmpty())
            continue;
        if (!first)
            first = shown;
        if (it.data->primary && !primary)
            primary = shown;
    }
    return primary.value_or(first.value_or(root));
}

struct DeviceLayout {
    QRect monitor;
    QRect work;
};

DeviceLayout ReadDevice(xcb_connection_t* c)
{
    const xcb_window_t root = Root(c);
    // Asked together: one round trip where the manager publishes a work area.
    const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(c, root);
    std::optional<xcb_randr_get_monitors_cookie_t> monitors;
    if (HasMonitors(c))
        monitors = xcb_randr_get_monitors(c, root, 1);
    const xcb_get_property_cookie_t published =
        xcb_get_property(c, 0, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4);

    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometry, nullptr));
    // The setup's size is the one at connection time; the root's is now.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QRect whole = g ? QRect(0, 0, g->width, g->height)
                          : QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    const QRect monitor = PrimaryMonitor(c, whole, monitors ? &*monitors : nullptr);

    Reply<xcb_get_property_reply_t> area(xcb_get_property_reply(c, published, nullptr));
    if (area && area->format == 32 && xcb_get_property_value_length(area.get()) >= 16) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(area.get()));
        const QRect work = QRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                 static_cast<int>(v[3])) & monitor;
        // One that misses the monitor says nothing about it.
        if (!work.isEmpty())
            return { monitor, work };
    }
    return { monitor, LessPanels(monitor, DockReservations(c, whole.size())) };
}

int Factor() { return std::max(1, static_cast<int>(std::lround(qApp->devicePixelRatio()))); }

// Device pixels to the toolkit's, whose origin on each monitor is the
// monitor's own corner: sizes are divided by the factor, and the work area
// keeps only the toolkit pixels wholly inside it, so nothing of ours lies
// on a panel.
ScreenLayout InToolkitPixels(const DeviceLayout& d)
{
    const int f = Factor();
    const QPoint origin = d.monitor.topLeft();
    auto scaled = [f](int v) { return static_cast<int>(std::lround(static_cast<double>(v) / f)); };
    const QRect screen(origin, QSize(scaled(d.monitor.width()), scaled(d.monitor.height())));
    const QRect rel = d.work.translated(-origin);
    if (rel.isEmpty())
        return { screen, QRect(origin, QSize(0, 0)) };
    const QPoint topLeft((rel.left() + f - 1) / f, (rel.top() + f - 1) / f);
    const QPoint bottomRight((rel.right() + 1) / f - 1, (rel.bottom() + 1) / f - 1);
    return { screen, QRect(topLeft, bottomRight).translated(origin) };
}

class ScreenWatch final : public QAbstractNativeEventFilter {
public:
    static ScreenWatch& Instance()
    {
        static ScreenWatch* watch = new ScreenWatch; // lives as long as the process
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
        if (type != "xcb_generic_event_t" || m_randrEvents == 0)
            return false;
        const std::uint8_t kind = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7F;
        if (kind == m_randrEvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY || kind == m_randrEvents + XCB_RANDR_NOTIFY)
            MayHaveChanged();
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
            const DeviceLayout device = ReadDevice(c);
            m_monitor = device.monitor;
            now = InToolkitPixels(device);
        } else {
            const QScreen* primary = QGuiApplication::primaryScreen();
            now = { primary->geometry(), primary->availableGeometry() };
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

    void Watch(xcb_connection_t* c)
    {
        m_watching = true;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
        if (!ext || !ext->present)
            return;
        m_randrEvents = ext->first_event;
        // The toolkit's own selection on the root, which this replaces, is the same.
        xcb_randr_select_input(c, Root(c),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY);
        xcb_flush(c);
        qApp->installNativeEventFilter(this);
    }

    std::optional<ScreenLayout> m_layout;
    QRect m_monitor; // device pixels
    bool m_stale { false };
    bool m_pending { false };
    bool m_watching { false };
    std::uint8_t m_randrEvents { 0 };
};

} // namespace

ScreenLayout Screen() { return ScreenWatch::Instance().Current(); }

QRect PrimaryMonitorDevice() { return ScreenWatch::Instance().MonitorDevice(); }

void ForgetWorkArea() { ScreenWatch::Instance().MayHaveChanged(); }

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
