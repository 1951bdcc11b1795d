// The window, region and system calls on the handle tables and Qt widgets.
#include "platform/qt/backend.h"
#include "platform/qt/native.h"
#include "platform/qt/window_backend.h"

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

using forms::detail::Table;
using forms::detail::WindowBackend;

namespace {

// An empty region has to be told apart first, since its rectangle count is 0 and would otherwise
// read as complex. Two rectangles that don't touch count as 2 and give COMPLEXREGION.
int TypeOf(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The comparison is exact: a scale of 1.0001 already counts as a transform, and ExtCreateRegion
// refuses it.
bool IsIdentity(const XFORM& x)
{
    return x.eM11 == 1.0F && x.eM12 == 0.0F && x.eM21 == 0.0F && x.eM22 == 1.0F && x.eDx == 0.0F && x.eDy == 0.0F;
}

} // namespace

// Each check returns 0 before AddRegion is reached, so a refused block leaves no half-built region
// in the table.
HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const void* data)
{
    if (transform && !IsIdentity(*transform))
        return 0;
    // This must precede both the header copy and the unsigned subtraction below, which would wrap
    // for a count smaller than the header.
    if (!data || count < sizeof(RGNDATAHEADER))
        return 0;
    RGNDATAHEADER header;
    std::memcpy(&header, data, sizeof header);
    if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES)
        return 0;
    // Dividing the space left avoids multiplying nCount, which could overflow. With a 32-byte
    // header and 16-byte rectangles, a count of 70 leaves 38 bytes, so room is 2 and the 6 spare
    // bytes are ignored.
    const std::uint64_t room = (count - sizeof(RGNDATAHEADER)) / sizeof(RECT);
    if (header.nCount > room)
        return 0;

    const auto* bytes = static_cast<const unsigned char*>(data) + sizeof(RGNDATAHEADER);
    QRegion region;
    for (DWORD i = 0; i < header.nCount; ++i) {
        RECT r;
        std::memcpy(&r, bytes + i * sizeof(RECT), sizeof r);
        // One inverted rectangle fails the whole call, while one of zero width or height is merely
        // skipped.
        if (r.left > r.right || r.top > r.bottom)
            return 0;
        // RECT excludes its right and bottom edges but QRect's corner constructor includes them,
        // hence the minus 1: left 10 and right 20 become columns 10 to 19, still 10 wide.
        if (r.left < r.right && r.top < r.bottom)
            region += QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }
    return Table().AddRegion(std::move(region));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    if (left < right && top < bottom)
        return Table().AddRegion(QRegion(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))));
    return Table().AddRegion(QRegion());
}

// The destination must already exist. It may also be one of the sources, because each Qt operation
// builds a new region before the assignment.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    QRegion* dst = Table().Writable(destination);
    const QRegion* a = Table().Readable(source1);
    if (!dst || !a)
        return ERROR;
    // Handled before source2 is looked up, so a copy works whatever that handle holds.
    if (mode == RGN_COPY) {
        *dst = *a;
        return TypeOf(*dst);
    }
    const QRegion* b = Table().Readable(source2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND: *dst = a->intersected(*b); break;
    case RGN_OR: *dst = a->united(*b); break;
    case RGN_XOR: *dst = a->xored(*b); break;
    case RGN_DIFF: *dst = a->subtracted(*b); break;
    default: return ERROR;
    }
    return TypeOf(*dst);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    QRegion* r = Table().Writable(region);
    if (!r)
        return ERROR;
    r->translate(dx, dy);
    return TypeOf(*r);
}

// ERROR also covers a window that has no region; the target is then left as it was.
int GetWindowRgn(HWND window, HRGN region)
{
    const QRegion* shape = Table().WindowRegion(window);
    QRegion* target = Table().Writable(region);
    if (!shape || !target)
        return ERROR;
    *target = *shape;
    return TypeOf(*target);
}

// GiveToWindow has to succeed before ApplyShape runs, because ApplyShape reads the window's region
// back from the table.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    WindowBackend* w = Table().Window(window);
    if (!w || !Table().GiveToWindow(window, region))
        return 0;
    w->ApplyShape();
    if (redraw && w->Widget())
        w->Widget()->update();
    return 1;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    WindowBackend* w = Table().Dc(dc);
    if (!w)
        return ERROR;
    // Handle 0 removes the clip, whereas an unknown handle is an error that leaves the current
    // clip in place.
    if (region == 0) {
        w->Drawing().SetClip(std::nullopt);
        return SIMPLEREGION;
    }
    const QRegion* r = Table().Readable(region);
    if (!r)
        return ERROR;
    w->Drawing().SetClip(*r); // a copy: the caller keeps its region
    return TypeOf(*r);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush || brush->lbStyle != BS_SOLID)
        return 0;
    return Table().AddBrush(brush->lbColor);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    return Table().SelectBrush(dc, object);
}

// The handles are all resolved before the painter is opened. It gets the bounding rectangle, but
// only the region's own rectangles are filled, so gaps between them keep their pixels.
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    WindowBackend* w = Table().Dc(dc);
    const QRegion* r = Table().Readable(region);
    const std::optional<COLORREF> colour = Table().BrushColour(brush);
    if (!w || !r || !colour)
        return FALSE;
    forms::detail::Surface::Painter p(w->Drawing(), r->boundingRect());
    for (const QRect& rect : *r)
        p.fillRect(rect, forms::detail::ToQColor(*colour));
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object)
{
    return Table().Delete(object) ? TRUE : FALSE;
}

// The steps run in a fixed order, so with both the hide and show flags set the window ends up
// shown.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowBackend* w = Table().Window(window);
    QWidget* widget = w ? w->Widget() : nullptr;
    if (!widget)
        return FALSE;
    // Goes through the backend because a cut window's native origin differs from the one callers
    // see: with the cut starting at (40, 10), a move to (100, 100) puts the widget at (140, 110).
    if (!(flags & SWP_NOMOVE))
        w->Move(QPoint(x, y));
    if (!(flags & SWP_NOSIZE))
        w->Resize(QSize(cx, cy));
    if (flags & SWP_HIDEWINDOW)
        w->HideWidget();
    if (flags & SWP_SHOWWINDOW)
        widget->show();
    if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOPMOST && widget->isWindow())
        forms::detail::x11::KeepAbove(*widget);
    return TRUE;
}

HWND GetForegroundWindow()
{
    const std::uint32_t xid = forms::detail::x11::ActiveWindow();
    // Zero is filtered out here because WindowFromNative would match it to a top-level widget
    // without a native window, whose internalWinId() is also 0.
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
    const QRect work = forms::detail::x11::StrutWorkArea().value_or(screen->availableGeometry());
    // Not QRect::bottom(), which is one less than y plus height.
    const int bottom = work.y() + work.height();
    switch (index) {
    case SM_CXSCREEN: return screen->geometry().width();
    case SM_CYSCREEN: return screen->geometry().height();
    // The cap keeps the two metrics adding up to the bottom edge. A bottom of 1040 gives 23 and
    // 1017; a bottom of 10 gives 10 and 0.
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
        // The caller's buffer must hold at least sizeof setting bytes; copying makes no demand on
        // its alignment.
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

    // Blocks in a nested event loop, so other events are still delivered and may delete the window
    // meanwhile.
    void Run()
    {
        // If the button is already up, its release has passed and nothing would be left to end the
        // loop.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        // Installed on the application, the filter sees mouse events before the widget they are
        // meant for.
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
            // With the pointer at (500, 300) and an offset of (30, 10), the window goes to (470,
            // 290).
            if (m_window)
                m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
            return true;
        case QEvent::MouseButtonRelease:
            // The release carries its own position, so the last stretch since the previous move
            // event is not lost.
            if (m_window)
                m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
            m_loop.quit();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            // Once the window is deleted, the next event of another type ends the loop without
            // waiting for a release.
            if (!m_window)
                m_loop.quit();
            return false;
        }
    }

private:
    // Becomes null when the widget is deleted, which is why each use tests it first.
    QPointer<QWidget> m_window;
    QPoint m_offset;
    QEventLoop m_loop;
};

} // namespace

// Only a caption press on a top-level window does anything, and the call returns once the drag is
// over. Neither w nor widget may be used after Run, since events handled in the loop can destroy
// them.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    WindowBackend* w = Table().Window(window);
    forms::detail::SurfaceWidget* widget = w ? w->Widget() : nullptr;
    if (!widget || message != WM_NCLBUTTONDOWN || wParam != HTCAPTION || !widget->isWindow())
        return 0;
    MoveLoop loop(*widget, widget->PressOffset().value_or(QCursor::pos() - widget->pos()));
    loop.Run();
    return 0;
}

// Blocks the calling thread without running its event loop, so on the GUI thread nothing repaints
// or reacts until it returns.
void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace diag {

int LiveRegions() { return Table().RegionCount(); }
int WindowOwnedRegions() { return Table().WindowOwnedRegionCount(); }
int LiveBrushes() { return Table().BrushCount(); }

// Undoes the edge conversion made on creation: columns 10 to 19 come back as left 10, right 20. An
// unknown handle and an empty region both give an empty list; IsRegion tells them apart.
std::vector<RECT> RegionRects(HRGN region)
{
    std::vector<RECT> out;
    if (const QRegion* r = Table().Readable(region))
        for (const QRect& q : *r)
            out.push_back(RECT { q.left(), q.top(), q.right() + 1, q.bottom() + 1 });
    return out;
}

bool IsRegion(HRGN region) { return Table().Readable(region) != nullptr; }

} // namespace diag

} // namespace win32

namespace forms::detail {

using win32::HWND;

// A picture box yields its form's native window, because window() climbs to the top level. winId()
// creates the native window if there is none yet.
std::uint32_t NativeWindow(HWND window)
{
    if (WindowBackend* w = Table().Window(window))
        return w->Widget() ? static_cast<std::uint32_t>(w->Widget()->window()->winId()) : 0;
    return Table().NativeOfForeign(window).value_or(0);
}

// The program's own windows are searched first, so the foreign lookup is reached only for an id
// that none of them has.
HWND WindowFromNative(std::uint32_t xid)
{
    // internalWinId: a form that never needed a native window has none, and is not this one.
    for (const auto& [h, w] : Table().Windows())
        if (w->Widget() && w->Widget()->isWindow() && static_cast<std::uint32_t>(w->Widget()->internalWinId()) == xid)
            return h;
    return Table().Foreign(xid);
}

} // namespace forms::detail
