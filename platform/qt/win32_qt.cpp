// The window, region and system calls on the handle tables and Qt widgets.
#include "platform/qt/backend.h"
#include "platform/qt/native.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <chrono>
#include <cstring>
#include <thread>

namespace win32 {

using forms::detail::Handles;
using forms::detail::Table;
using forms::detail::WindowBackend;

namespace {

int TypeOf(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN NewRegion(QRegion region)
{
    Handles& t = Table();
    const HRGN h = t.NewHandle();
    t.regions[h] = Handles::Region { std::move(region), 0 };
    return h;
}

bool IsIdentity(const XFORM& x)
{
    return x.eM11 == 1.0F && x.eM12 == 0.0F && x.eM21 == 0.0F && x.eM22 == 1.0F && x.eDx == 0.0F && x.eDy == 0.0F;
}

// The region calls may read a region a window owns, but only the owner may change it.
Handles::Region* Readable(HRGN h) { return Table().FindRegion(h); }

Handles::Region* Writable(HRGN h)
{
    Handles::Region* r = Table().FindRegion(h);
    return r && r->owner == 0 ? r : nullptr;
}

} // namespace

HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const void* data)
{
    if (transform && !IsIdentity(*transform))
        return 0;
    if (!data || count < sizeof(RGNDATAHEADER))
        return 0;
    RGNDATAHEADER header;
    std::memcpy(&header, data, sizeof header);
    if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES)
        return 0;
    const std::uint64_t room = (count - sizeof(RGNDATAHEADER)) / sizeof(RECT);
    if (header.nCount > room)
        return 0;

    const auto* bytes = static_cast<const unsigned char*>(data) + sizeof(RGNDATAHEADER);
    QRegion region;
    for (DWORD i = 0; i < header.nCount; ++i) {
        RECT r;
        std::memcpy(&r, bytes + i * sizeof(RECT), sizeof r);
        if (r.left > r.right || r.top > r.bottom)
            return 0;
        if (r.left < r.right && r.top < r.bottom)
            region += QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }
    return NewRegion(std::move(region));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    if (left < right && top < bottom)
        return NewRegion(QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))));
    return NewRegion(QRegion());
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    Handles::Region* dst = Writable(destination);
    Handles::Region* a = Readable(source1);
    if (!dst || !a)
        return ERROR;
    if (mode == RGN_COPY) {
        dst->region = a->region;
        return TypeOf(dst->region);
    }
    Handles::Region* b = Readable(source2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND: dst->region = a->region.intersected(b->region); break;
    case RGN_OR: dst->region = a->region.united(b->region); break;
    case RGN_XOR: dst->region = a->region.xored(b->region); break;
    case RGN_DIFF: dst->region = a->region.subtracted(b->region); break;
    default: return ERROR;
    }
    return TypeOf(dst->region);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    Handles::Region* r = Writable(region);
    if (!r)
        return ERROR;
    r->region.translate(dx, dy);
    return TypeOf(r->region);
}

int GetWindowRgn(HWND window, HRGN region)
{
    WindowBackend* w = Table().Window(window);
    Handles::Region* target = Writable(region);
    if (!w || !target || w->windowRegion == 0)
        return ERROR;
    target->region = Table().regions.at(w->windowRegion).region;
    return TypeOf(target->region);
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    Handles& t = Table();
    WindowBackend* w = t.Window(window);
    if (!w)
        return 0;
    if (region != 0) {
        Handles::Region* r = Writable(region);
        if (!r)
            return 0;
        r->owner = window;
    }
    t.FreeWindowRegion(*w);
    w->windowRegion = region;
    w->ApplyMask();
    if (redraw && w->widget)
        w->widget->update();
    return 1;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    WindowBackend* w = Table().Dc(dc);
    if (!w)
        return ERROR;
    if (region == 0) {
        w->clip.reset();
        return SIMPLEREGION;
    }
    Handles::Region* r = Readable(region);
    if (!r)
        return ERROR;
    w->clip = r->region; // a copy: the caller keeps its region
    return TypeOf(*w->clip);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush || brush->lbStyle != BS_SOLID)
        return 0;
    Handles& t = Table();
    const HBRUSH h = t.NewHandle();
    t.brushes[h] = brush->lbColor;
    return h;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    Handles& t = Table();
    WindowBackend* w = t.Dc(dc);
    if (!w || !t.brushes.contains(object))
        return 0;
    const HBRUSH previous = w->brush;
    w->brush = object;
    return previous;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    Handles& t = Table();
    WindowBackend* w = t.Dc(dc);
    Handles::Region* r = Readable(region);
    auto b = t.brushes.find(brush);
    if (!w || !r || b == t.brushes.end())
        return FALSE;
    {
        QPainter p(&w->DrawOn());
        if (w->clip)
            p.setClipRegion(*w->clip);
        for (const QRect& rect : r->region)
            p.fillRect(rect, forms::detail::ToQColor(b->second));
    }
    if (w->widget)
        w->widget->update();
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object)
{
    Handles& t = Table();
    if (auto r = t.regions.find(object); r != t.regions.end()) {
        if (r->second.owner != 0)
            return FALSE; // a window owns it
        t.regions.erase(r);
        return TRUE;
    }
    if (auto b = t.brushes.find(object); b != t.brushes.end()) {
        if (object == t.stockBrush)
            return TRUE;
        for (const auto& [dc, w] : t.dcs)
            if (w->brush == object)
                return FALSE; // still selected
        t.brushes.erase(b);
        return TRUE;
    }
    return FALSE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowBackend* w = Table().Window(window);
    if (!w || !w->widget)
        return FALSE;
    QWidget* widget = w->widget;
    if (!(flags & SWP_NOMOVE))
        widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        widget->resize(cx, cy);
        w->ResizeImage();
    }
    if (flags & SWP_HIDEWINDOW)
        widget->hide();
    if (flags & SWP_SHOWWINDOW)
        widget->show();
    if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOPMOST && widget->isWindow()) {
        w->topmost = true;
        forms::detail::x11::KeepAbove(*widget);
    }
    return TRUE;
}

HWND GetForegroundWindow()
{
    const std::uint32_t xid = forms::detail::x11::ActiveWindow();
    return xid == 0 ? 0 : forms::detail::WindowFromNative(xid);
}

BOOL SetForegroundWindow(HWND window)
{
    const std::uint32_t xid = forms::detail::NativeWindow(window);
    if (xid == 0)
        return FALSE;
    forms::detail::x11::Activate(xid);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The work area's bottom edge is SM_CYFULLSCREEN + SM_CYCAPTION.
    constexpr int caption = 23;
    const QRect work = screen->availableGeometry();
    const int bottom = work.y() + work.height();
    switch (index) {
    case SM_CXSCREEN: return screen->geometry().width();
    case SM_CYSCREEN: return screen->geometry().height();
    case SM_CYCAPTION: return std::min(caption, bottom);
    case SM_CYFULLSCREEN: return bottom - std::min(caption, bottom);
    default: return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* value, UINT winIni)
{
    (void)winIni; // the setting lives in this process: the program writes no files
    auto& setting = forms::detail::Current().dragFullWindows;
    switch (action) {
    case SPI_GETDRAGFULLWINDOWS:
        if (!value)
            return FALSE;
        std::memcpy(value, &setting, sizeof setting);
        return TRUE;
    case SPI_SETDRAGFULLWINDOWS:
        setting = param != 0 ? 1 : 0;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ReleaseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    return TRUE;
}

namespace {

// Follows the pointer with the window until the left button is released.
class MoveLoop final : public QObject {
public:
    // offset: where the pointer holds the window. The pointer may already be
    // elsewhere by now, so it comes from the press, not from the cursor.
    MoveLoop(QWidget& window, QPoint offset) : m_window(&window), m_offset(offset) {}

    void Run()
    {
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        qApp->installEventFilter(this);
        m_window->grabMouse();
        m_loop.exec();
        qApp->removeEventFilter(this);
        if (m_window)
            m_window->releaseMouse();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (m_window)
                m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
            return true;
        case QEvent::MouseButtonRelease:
            if (m_window)
                m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
            m_loop.quit();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            if (!m_window)
                m_loop.quit();
            return false;
        }
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_offset;
    QEventLoop m_loop;
};

} // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    WindowBackend* w = Table().Window(window);
    if (!w || !w->widget || message != WM_NCLBUTTONDOWN || wParam != HTCAPTION || !w->widget->isWindow())
        return 0;
    MoveLoop loop(*w->widget, w->pressOffset.value_or(QCursor::pos() - w->widget->pos()));
    loop.Run();
    return 0;
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace diag {

int LiveRegions() { return static_cast<int>(Table().regions.size()); }

int WindowOwnedRegions()
{
    int n = 0;
    for (const auto& [h, r] : Table().regions)
        n += r.owner != 0 ? 1 : 0;
    return n;
}

int LiveBrushes() { return static_cast<int>(Table().brushes.size()) - (Table().stockBrush ? 1 : 0); }

std::vector<RECT> RegionRects(HRGN region)
{
    std::vector<RECT> out;
    if (Handles::Region* r = Table().FindRegion(region))
        for (const QRect& q : r->region)
            out.push_back(RECT { q.left(), q.top(), q.right() + 1, q.bottom() + 1 });
    return out;
}

bool IsRegion(HRGN region) { return Table().FindRegion(region) != nullptr; }

} // namespace diag

} // namespace win32

namespace forms::detail {

using win32::HWND;

std::uint32_t NativeWindow(HWND window)
{
    Handles& t = Table();
    if (WindowBackend* w = t.Window(window))
        return w->widget ? static_cast<std::uint32_t>(w->widget->window()->winId()) : 0;
    auto it = t.foreign.find(window);
    return it == t.foreign.end() ? 0 : it->second;
}

HWND WindowFromNative(std::uint32_t xid)
{
    Handles& t = Table();
    // internalWinId: a form that never needed a native window has none, and is not this one.
    for (const auto& [h, w] : t.windows)
        if (w->widget && w->widget->isWindow() && static_cast<std::uint32_t>(w->widget->internalWinId()) == xid)
            return h;
    for (const auto& [h, id] : t.foreign)
        if (id == xid)
            return h;
    const HWND h = t.NewHandle();
    t.foreign[h] = xid;
    return h;
}

} // namespace forms::detail
