// Our system windows (system_window.h): their class, life, geometry,
// showing and stacking, the modal loop and the controls over the drawing.
#include "platform/win32/system_window.h"

#include "platform/core/native_extent.h"
#include "platform/win32/event_loop.h"
#include "platform/win32/move_loop.h"
#include "platform/win32/on_screen.h"
#include "platform/win32/region.h"
#include "platform/win32/units.h"

#include <algorithm>
#include <utility>

namespace forms::backend {

namespace {

// Registering, creating and recognising our windows all go by this one name.
constexpr const wchar_t* ClassName = L"RuvelkaWindow";

// Every live window of ours, in the order made.
std::vector<SystemWindow*>& Live()
{
    static auto* windows = new std::vector<SystemWindow*>;
    return *windows;
}

// Band windows kept hidden when their forms unload, for the next band form:
// wine makes every new top-level window anew on the X side (its window,
// shape, map and surface), and the balloon is a new form at every park.
struct KeptWindow {
    ::HWND native;
    ::DWORD style, exStyle;
    ::HWND parent;
};
constexpr std::size_t KeptAtMost = 2;

std::vector<KeptWindow>& Kept()
{
    static auto* kept = new std::vector<KeptWindow>;
    return *kept;
}

} // namespace

bool SystemWindow::RegisterWindowClass()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &SystemWindow::Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = ClassName;
    // A class that is already registered counts as success, so a second call does no harm.
    if (::RegisterClassExW(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        ReportFailure("RegisterClassExW for the program's windows");
        return false;
    }
    return true;
}

SystemWindow::SystemWindow(const Style& style, const ::RECT& r, const std::string& title, Colour backColor, WindowEvents& events)
    : m_style(style), m_child((style.style & WS_CHILD) != 0), m_events(events)
{
    if (!TakeKept(style, r, title))
        m_native = ::CreateWindowExW(style.exStyle, ClassName, Wide(title).c_str(), style.style, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, style.parent, nullptr,
                                     ::GetModuleHandleW(nullptr), this);
    if (!m_native) {
        ReportFailure("CreateWindowExW");
        throw RuntimeError(7, "Out of memory: the system did not make a window");
    }
    m_alive = true;
    m_surface = std::make_unique<DibSurface>(m_native, ClientSize(), backColor);
    Live().push_back(this);
}

SystemWindow::~SystemWindow()
{
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    EndModal();
    if (m_destroyed)
        *m_destroyed = true;
    if (m_alive && !Keep()) {
        ::SetWindowLongPtrW(m_native, GWLP_USERDATA, 0);
        ::DestroyWindow(m_native);
    }
}

bool SystemWindow::TakeKept(const Style& style, const ::RECT& r, const std::string& title)
{
    if (!style.kept)
        return false;
    auto& kept = Kept();
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const KeptWindow& k) {
        return k.style == style.style && k.exStyle == style.exStyle && k.parent == style.parent;
    });
    if (same == kept.end())
        return false;
    const ::HWND native = same->native;
    kept.erase(same);
    if (!::IsWindow(native))
        return false;
    // As a new window: on top of its kind, at its place, with no shape.
    ::SetWindowLongPtrW(native, GWLP_USERDATA, reinterpret_cast<::LONG_PTR>(this));
    m_native = native;
    ::EnableWindow(native, win32::TRUE);
    ::SetWindowTextW(native, Wide(title).c_str());
    const ::HWND top = (style.exStyle & WS_EX_TOPMOST) ? system::InsertTopmost : system::InsertTop;
    if (!::SetWindowPos(native, top, r.left, r.top, r.right - r.left, r.bottom - r.top, win32::SWP_NOACTIVATE))
        ReportFailure("SetWindowPos");
    m_shapeStale = true; // the system may hold the last owner's
    return true;
}

bool SystemWindow::Keep()
{
    if (!m_style.kept || IsChild() || Kept().size() >= KeptAtMost || ::GetWindow(m_native, GW_CHILD))
        return false;
    ::SetWindowLongPtrW(m_native, GWLP_USERDATA, 0);
    ::ShowWindow(m_native, SW_HIDE);
    ::SetWindowTextW(m_native, L"");
    Kept().push_back(KeptWindow { m_native, m_style.style, m_style.exStyle, m_style.parent });
    return true;
}

SystemWindow* SystemWindow::Of(::HWND native)
{
    if (!native)
        return nullptr;
    wchar_t name[32] {};
    // The class comes first: another program's or control's user data isn't a pointer of ours. The
    // pointer is then only compared with the live windows, not followed, so a stale one gives
    // null.
    if (!::GetClassNameW(native, name, 32) || std::wstring_view(name) != ClassName)
        return nullptr;
    auto* w = reinterpret_cast<SystemWindow*>(::GetWindowLongPtrW(native, GWLP_USERDATA));
    const auto& live = Live();
    return std::find(live.begin(), live.end(), w) != live.end() ? w : nullptr;
}

// A list of its own, so a caller can go through it while Live() changes; the pointers in it are
// good only as long as their windows live.
std::vector<SystemWindow*> SystemWindow::TopLevel()
{
    std::vector<SystemWindow*> out;
    for (SystemWindow* w : Live())
        if (w->m_alive && !w->IsChild())
            out.push_back(w);
    return out;
}

// The system doesn't take over the icon, which must outlive its use here.
void SystemWindow::SetIcon(::HICON icon)
{
    ::SendMessageW(m_native, WM_SETICON, ICON_BIG, reinterpret_cast<::LPARAM>(icon));
    ::SendMessageW(m_native, WM_SETICON, ICON_SMALL, reinterpret_cast<::LPARAM>(icon));
}

std::uint32_t SystemWindow::NativeId() const
{
    // Window handles are 32-bit values, also in a 64-bit process.
    return m_alive ? static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_native)) : 0;
}

Rect SystemWindow::Frame() const
{
    // While cut, the system's window covers only part of the place the layer gave it, so the layer
    // is told the whole one.
    if (m_cut)
        return m_whole;
    ::RECT r {};
    ::GetWindowRect(m_native, &r);
    // GetWindowRect answers in screen coordinates, but a child's place is relative to its parent's
    // client area.
    if (IsChild())
        ::MapWindowPoints(nullptr, ::GetParent(m_native), reinterpret_cast<::POINT*>(&r), 2);
    const int f = Factor();
    // Both edges are converted and the size is their difference: at factor 3, edges 30 and 90 give
    // x 10 and width 20.
    const int x = FloorDiv(r.left, f), y = FloorDiv(r.top, f);
    return Rect { x, y, FromDevice(r.right) - x, FromDevice(r.bottom) - y };
}

Size SystemWindow::ClientSize() const
{
    if (m_cut)
        return Size { m_whole.width, m_whole.height }; // no frame
    ::RECT r {};
    ::GetClientRect(m_native, &r);
    return Size { FromDevice(r.right), FromDevice(r.bottom) };
}

void SystemWindow::SetPos(::HWND after, int x, int y, int cx, int cy, ::UINT flags)
{
    if (!::SetWindowPos(m_native, after, x, y, cx, cy, flags))
        ReportFailure("SetWindowPos");
    if (!(flags & win32::SWP_NOSIZE)) {
        m_surface->Resize(ClientSize());
        if (m_shape || HeldSmall())
            ApplyShape(); // the shape's share of the window changed
    }
}

void SystemWindow::Move(Point frame)
{
    // The layer's position is kept in m_whole and the system's window is put at the cut within it:
    // a frame at (100,50) with a cut at (20,10) puts it at (120,60).
    if (m_cut) {
        m_whole.x = frame.x;
        m_whole.y = frame.y;
        frame = Point { frame.x + m_cut->x, frame.y + m_cut->y };
    }
    SetPos(nullptr, ToDevice(frame.x), ToDevice(frame.y), 0, 0, win32::SWP_NOSIZE | win32::SWP_NOZORDER | win32::SWP_NOACTIVATE);
}

void SystemWindow::Resize(Size frame)
{
    frame = Size { std::max(0, frame.width), std::max(0, frame.height) };
    // m_whole must have the new size before ApplyShape, which reads it through Frame and may
    // choose another cut or none. The surface comes last, when ClientSize answers for the outcome.
    if (m_cut) {
        m_whole.width = frame.width;
        m_whole.height = frame.height;
        ApplyShape();
        m_surface->Resize(ClientSize());
        return;
    }
    SetPos(nullptr, 0, 0, ToDevice(frame.width), ToDevice(frame.height), win32::SWP_NOMOVE | win32::SWP_NOZORDER | win32::SWP_NOACTIVATE);
}

void SystemWindow::Place(const Placement& p)
{
    ::UINT flags = 0;
    ::HWND after = nullptr;
    switch (p.stacking) {
    case Placement::Stacking::Keep: flags |= win32::SWP_NOZORDER; break;
    case Placement::Stacking::Top: after = system::InsertTop; break;
    case Placement::Stacking::Topmost: after = system::InsertTopmost; break;
    case Placement::Stacking::NotTopmost: after = system::InsertNotTopmost; break;
    }
    if (!p.position)
        flags |= win32::SWP_NOMOVE;
    if (!p.size)
        flags |= win32::SWP_NOSIZE;
    if (p.show) {
        flags |= win32::SWP_SHOWWINDOW;
        Unhold();
    }
    if (p.hide)
        flags |= win32::SWP_HIDEWINDOW;
    // A window of the band the system holds only part of (a lane of a few
    // cars, or none) takes no foreground from a placing: wine hands a window
    // activated so to the window manager, which tiles or resizes it.
    if (!p.activate || (InBand() && m_cut))
        flags |= win32::SWP_NOACTIVATE;
    if (m_cut && (p.position || p.size)) {
        // The place and size are the layer's; the system's window follows the cut.
        if (p.size)
            Resize(*p.size);
        if (p.position)
            Move(*p.position);
        flags |= win32::SWP_NOMOVE | win32::SWP_NOSIZE;
    }
    const Point at = p.position.value_or(Point {});
    const Size size = p.size.value_or(Size {});
    // A window of the band placed while it holds the keyboard (a balloon
    // just shown) is handed by wine to the window manager, which may then
    // tile or resize it: only where it changes something, which above all
    // the others and shown it does not.
    const bool changesNothing = InBand() && ::GetForegroundWindow() == m_native && ::IsWindowVisible(m_native)
        && (flags & win32::SWP_NOMOVE) && (flags & win32::SWP_NOSIZE) && !p.hide
        && (p.stacking == Placement::Stacking::Keep
            || ((p.stacking == Placement::Stacking::Topmost || p.stacking == Placement::Stacking::Top)
                && (::GetWindowLongW(m_native, GWL_EXSTYLE) & WS_EX_TOPMOST) && !::GetWindow(m_native, GW_HWNDPREV)));
    // Shown and activated in one call, a window paints only once it is
    // active, and wine's first activation loads its input method's
    // libraries: where the system keeps what a window shows, it shows and
    // paints first, then takes the foreground.
    const bool paintFirst = !changesNothing && !IsChild() && p.show && !(flags & win32::SWP_NOACTIVATE)
        && !::IsWindowVisible(m_native) && SystemKeepsPixels();
    if (paintFirst) {
        SetPos(after, ToDevice(at.x), ToDevice(at.y), ToDevice(size.width), ToDevice(size.height), flags | win32::SWP_NOACTIVATE);
        ::UpdateWindow(m_native);
        ::GdiFlush();
        SetPos(nullptr, 0, 0, 0, 0, win32::SWP_NOMOVE | win32::SWP_NOSIZE | win32::SWP_NOZORDER);
    } else if (!changesNothing) {
        SetPos(after, ToDevice(at.x), ToDevice(at.y), ToDevice(size.width), ToDevice(size.height), flags);
    }
    if (!IsChild() && (p.show || p.stacking != Placement::Stacking::Keep) && ::IsWindowVisible(m_native))
        AwaitDisplay();
}

void SystemWindow::AwaitDisplay()
{
    if (!SystemKeepsPixels())
        m_events.Shown();
}

backend::ScreenSight SystemWindow::OnScreen()
{
    if (!::IsWindowVisible(m_native))
        return ScreenSight::Shows;
    return ShowsOnScreen(m_native) ? ScreenSight::Seen : ScreenSight::NotYet;
}

bool SystemWindow::IsShown() const { return ::IsWindowVisible(m_native) != 0; }
void SystemWindow::Show(bool activate)
{
    Unhold();
    ::ShowWindow(m_native, activate ? SW_SHOW : SW_SHOWNA);
}
void SystemWindow::Hide() { ::ShowWindow(m_native, SW_HIDE); }

void SystemWindow::RunModal()
{
    const OthersDisabled modal(this);
    Unhold();
    ::ShowWindow(m_native, SW_SHOW);
    ::SetForegroundWindow(m_native);
    ::SetFocus(m_native);
    bool running = true, destroyed = false;
    bool* const outerRunning = std::exchange(m_modalRunning, &running);
    bool* const outerDestroyed = std::exchange(m_destroyed, &destroyed);
    RunNestedLoop(running);
    if (!destroyed) {
        m_modalRunning = outerRunning;
        m_destroyed = outerDestroyed;
    } else {
        // Gone: a modal loop of it further out ends too.
        if (outerRunning)
            *outerRunning = false;
        if (outerDestroyed)
            *outerDestroyed = true;
    }
}

// Notes only the windows it disabled itself. One that was already disabled, perhaps by a modal
// loop further out, is left out and so stays disabled when this object ends.
OthersDisabled::OthersDisabled(const SystemWindow* except)
{
    for (SystemWindow* other : SystemWindow::TopLevel())
        if (other != except && ::IsWindowEnabled(other->Native())) {
            ::EnableWindow(other->Native(), win32::FALSE);
            m_disabled.push_back(other->Native());
        }
}

OthersDisabled::~OthersDisabled()
{
    // A noted window may have been destroyed during the modal loop, so its handle is checked
    // first.
    for (::HWND h : m_disabled)
        if (::IsWindow(h))
            ::EnableWindow(h, win32::TRUE);
}

// Ends the innermost loop only. With the pointer cleared a second call does nothing, until
// RunModal puts the outer loop's flag back.
void SystemWindow::EndModal()
{
    if (!m_modalRunning)
        return;
    *m_modalRunning = false;
    m_modalRunning = nullptr;
    ::PostMessageW(m_native, WM_NULL, 0, 0); // wakes the loop that waits for a message
}

void SystemWindow::SetTitle(const std::string& title)
{
    if (!::SetWindowTextW(m_native, Wide(title).c_str()))
        ReportFailure("SetWindowTextW");
}

// Keeps a copy, so the caller may change or free its region afterwards. Null takes the shape away
// and lets ApplyShape undo a cut.
void SystemWindow::SetShape(const Region* shape)
{
    OwnedRegion copy;
    if (shape) {
        // CombineRgn needs an existing destination, hence the empty region.
        copy = MakeRegion({});
        if (!copy || CombineRegion(*copy, *shape, nullptr, win32::RGN_COPY) == win32::ERROR) {
            ReportFailure("copying a window's shape");
            return; // the old shape stays
        }
    }
    m_shape = std::move(copy);
    ApplyShape();
}

bool SystemWindow::MayCut() const
{
    return core::MayCutToShape(!IsChild(), (::GetWindowLongW(m_native, GWL_STYLE) & WS_CAPTION) != 0,
                               ::GetWindow(m_native, GW_CHILD) != nullptr);
}

void SystemWindow::SetKind(WindowKind kind, bool inTaskbar)
{
    m_kind = kind;
    m_inTaskbar = inTaskbar;
    if (HeldSmall())
        ApplyShape();
}

bool SystemWindow::HeldSmall() const
{
    return InBand() && !m_shape && !m_unholding && MayCut() && !::IsWindowVisible(m_native);
}

void SystemWindow::Unhold()
{
    if (m_cut && !m_shape) {
        m_unholding = true;
        ApplyShape();
        m_unholding = false;
    }
    // Its picture boxes show with it.
    for (SystemWindow* w : Live())
        if (w->m_shapeStale && w != this && ::IsChild(m_native, w->m_native))
            w->HandShapeOver();
    if (m_shapeStale)
        HandShapeOver();
}

void SystemWindow::ApplyShape()
{
    const Rect whole = Frame();
    std::optional<Rect> cut;
    if (HeldSmall())
        cut = Rect { 0, 0, 1, 1 };
    if (m_shape && MayCut()) {
        ::RECT box {};
        bool known = false; // without it, no cut: better whole than cut wrong
        if (::HRGN inside = ::CreateRectRgn(0, 0, whole.width, whole.height)) {
            known = ::CombineRgn(inside, inside, m_shape->Handle(), win32::RGN_AND) != win32::ERROR;
            ::GetRgnBox(inside, &box);
            ::DeleteObject(inside);
        }
        if (known)
            cut = core::NativeExtent(Size { whole.width, whole.height },
                                     Rect { box.left, box.top, box.right - box.left, box.bottom - box.top });
    }
    const bool wasCut = m_cut.has_value();
    m_cut = cut;
    m_whole = whole;
    if (cut || wasCut) {
        const Rect native = cut ? Rect { whole.x + cut->x, whole.y + cut->y, cut->width, cut->height } : whole;
        const ::RECT wanted { ToDevice(native.x), ToDevice(native.y), ToDevice(native.Right()), ToDevice(native.Bottom()) };
        // Under wine each placing is the X window's too, and its surface made anew.
        if (::RECT now {}; !::GetWindowRect(m_native, &now) || !::EqualRect(&now, &wanted)) {
            if (!::SetWindowPos(m_native, nullptr, wanted.left, wanted.top, wanted.right - wanted.left,
                                wanted.bottom - wanted.top, win32::SWP_NOZORDER | win32::SWP_NOACTIVATE))
                ReportFailure("SetWindowPos");
            ::InvalidateRect(m_native, nullptr, win32::FALSE);
        }
    }
    // Hidden, nothing of the shape shows: each SetWindowRgn costs wine a
    // frame change and its repaints, and a balloon is shaped piece by piece.
    if (!::IsWindowVisible(m_native)) {
        m_shapeStale = true;
        return;
    }
    HandShapeOver();
}

void SystemWindow::HandShapeOver()
{
    m_shapeStale = false;
    ::HRGN device = nullptr;
    if (m_shape) {
        const Point origin = NativeOrigin();
        device = m_shape->DeviceCopy(Point { -origin.x, -origin.y });
        if (!device)
            return; // the old shape stays; DeviceCopy said why
    }
    // On success the system owns the copy; otherwise it is still ours.
    // A top-level window repaints only itself: the paint covers every pixel,
    // and the system's redraw would paint its frame and erase it as well.
    if (!::SetWindowRgn(m_native, device, IsChild() ? win32::TRUE : win32::FALSE)) {
        ReportFailure("SetWindowRgn");
        if (device)
            ::DeleteObject(device);
    } else if (!IsChild()) {
        ::InvalidateRect(m_native, nullptr, win32::FALSE);
    }
}

void SystemWindow::SetBorder(bool on)
{
    m_overlay.SetBorder(on);
    ::InvalidateRect(m_native, nullptr, win32::FALSE);
}

// The overlay only stores the image; it shows when the invalidated window gets its next WM_PAINT.
// The erase flag is false because that paint covers each pixel itself.
void SystemWindow::AddImage(Point at, const Picture& picture)
{
    m_overlay.AddImage(at, picture);
    ::InvalidateRect(m_native, nullptr, win32::FALSE);
}

void SystemWindow::AddLine(Point from, Point to, Colour colour, int width)
{
    m_overlay.AddLine(from, to, colour, width);
    ::InvalidateRect(m_native, nullptr, win32::FALSE);
}

// A label is drawn over images and lines even if they are added later, as the overlay draws each
// kind in turn.
void SystemWindow::AddLabel(const Rect& where, const std::string& text, const FontSpec& font)
{
    m_overlay.AddLabel(where, text, font);
    ::InvalidateRect(m_native, nullptr, win32::FALSE);
}

void SystemWindow::AddButton(const Rect& where, const std::string& caption, const FontSpec& font, bool isDefault,
                       std::function<void()> click)
{
    m_buttons.Add(m_native, where, caption, font, isDefault, std::move(click));
}

void SystemWindow::FollowPointer(bool fullWindow) { RunMoveLoop(m_native, fullWindow); }

} // namespace forms::backend
