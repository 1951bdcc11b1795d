// The window, region and system calls on the handle tables and the system's
// own regions and windows.
#include "platform/win32/backend.h"
#include "platform/win32/native.h"
#include "platform/win32/window_backend.h"

#include <cstring>

namespace win32 {

using forms::detail::Current;
using forms::detail::Table;
using forms::detail::WindowBackend;

namespace {

bool IsIdentity(const XFORM& x)
{
    return x.eM11 == 1.0F && x.eM12 == 0.0F && x.eM21 == 0.0F && x.eM22 == 1.0F && x.eDx == 0.0F && x.eDy == 0.0F;
}

// A fresh region's handle, or 0 when the system made none.
HRGN Adopt(::HRGN region) { return region ? Table().AddRegion(region) : 0; }

::HWND NativeOf(HWND window)
{
    if (WindowBackend* w = Table().Window(window))
        return w->Native();
    return Table().NativeOfForeign(window);
}

} // namespace

HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const void* data)
{
    // Checked here, byte count included: the system may read past a short
    // count (wine does) or accept rectangles it should refuse.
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
    for (DWORD i = 0; i < header.nCount; ++i) {
        RECT r;
        std::memcpy(&r, bytes + i * sizeof(RECT), sizeof r);
        if (r.left > r.right || r.top > r.bottom)
            return 0;
    }
    // Only what was checked goes to the system, and the empty rectangles it may refuse do not.
    std::vector<unsigned char> block(sizeof(::RGNDATAHEADER));
    ::DWORD kept = 0;
    for (DWORD i = 0; i < header.nCount; ++i) {
        RECT r;
        std::memcpy(&r, bytes + i * sizeof(RECT), sizeof r);
        if (r.left < r.right && r.top < r.bottom) {
            const ::RECT s { r.left, r.top, r.right, r.bottom };
            block.insert(block.end(), reinterpret_cast<const unsigned char*>(&s), reinterpret_cast<const unsigned char*>(&s) + sizeof s);
            ++kept;
        }
    }
    auto* out = reinterpret_cast<::RGNDATAHEADER*>(block.data());
    *out = ::RGNDATAHEADER { sizeof(::RGNDATAHEADER), RDH_RECTANGLES, kept, kept * static_cast<::DWORD>(sizeof(::RECT)),
                             ::RECT { header.rcBound.left, header.rcBound.top, header.rcBound.right, header.rcBound.bottom } };
    if (kept == 0)
        return Adopt(::CreateRectRgn(0, 0, 0, 0));
    return Adopt(::ExtCreateRegion(nullptr, static_cast<::DWORD>(block.size()), reinterpret_cast<const ::RGNDATA*>(block.data())));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Inverted edges give an empty region here, where the system would swap them.
    if (left < right && top < bottom)
        return Adopt(::CreateRectRgn(left, top, right, bottom));
    return Adopt(::CreateRectRgn(0, 0, 0, 0));
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    ::HRGN dst = Table().Writable(destination);
    ::HRGN a = Table().Readable(source1);
    if (!dst || !a)
        return ERROR;
    if (mode == RGN_COPY)
        return ::CombineRgn(dst, a, nullptr, RGN_COPY);
    ::HRGN b = Table().Readable(source2);
    if (!b || mode < RGN_AND || mode > RGN_DIFF)
        return ERROR;
    return ::CombineRgn(dst, a, b, mode);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    ::HRGN r = Table().Writable(region);
    return r ? ::OffsetRgn(r, dx, dy) : ERROR;
}

int GetWindowRgn(HWND window, HRGN region)
{
    ::HRGN shape = Table().WindowRegion(window);
    ::HRGN target = Table().Writable(region);
    if (!shape || !target)
        return ERROR;
    return ::CombineRgn(target, shape, nullptr, RGN_COPY);
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    (void)redraw; // the shape is always shown as it is
    WindowBackend* w = Table().Window(window);
    if (!w || !Table().GiveToWindow(window, region))
        return 0;
    w->ApplyShape();
    return 1;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    WindowBackend* w = Table().Dc(dc);
    if (!w)
        return ERROR;
    if (region == 0) {
        w->Drawing().SetClip(nullptr);
        return SIMPLEREGION;
    }
    ::HRGN r = Table().Readable(region);
    if (!r)
        return ERROR;
    w->Drawing().SetClip(r); // a copy: the caller keeps its region
    ::RECT box;
    return ::GetRgnBox(r, &box);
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

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    WindowBackend* w = Table().Dc(dc);
    ::HRGN r = Table().Readable(region);
    const std::optional<COLORREF> colour = Table().BrushColour(brush);
    if (!w || !r || !colour)
        return FALSE;
    forms::detail::Surface::Painter p(w->Drawing());
    ::HBRUSH solid = ::CreateSolidBrush(*colour);
    ::FillRgn(p.Dc(), r, solid);
    ::DeleteObject(solid);
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object)
{
    return Table().Delete(object) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowBackend* w = Table().Window(window);
    if (!w)
        return FALSE;
    ::HWND after = nullptr;
    switch (insertAfter) {
    case HWND_TOPMOST: after = reinterpret_cast<::HWND>(-1); break;
    case HWND_NOTOPMOST: after = reinterpret_cast<::HWND>(-2); break;
    case HWND_TOP: after = nullptr; break;
    default: after = NativeOf(insertAfter); break;
    }
    const int f = Current().factor;
    const BOOL done = ::SetWindowPos(w->Native(), after, x * f, y * f, cx * f, cy * f, flags) ? TRUE : FALSE;
    if (!(flags & SWP_NOSIZE))
        w->Drawing().FitWindow();
    return done;
}

HWND GetForegroundWindow()
{
    ::HWND native = ::GetForegroundWindow();
    return native ? forms::detail::WindowFromNative(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(native))) : 0;
}

BOOL SetForegroundWindow(HWND window)
{
    ::HWND native = NativeOf(window);
    if (!native || !::IsWindow(native))
        return FALSE;
    return ::SetForegroundWindow(native) ? TRUE : FALSE;
}

int GetSystemMetrics(int index)
{
    using forms::detail::FromDevice;
    // The work area's bottom edge is SM_CYFULLSCREEN + SM_CYCAPTION. It comes
    // from the work area itself: SM_CYFULLSCREEN is not that edge everywhere
    // (wine's is taller than the screen).
    ::RECT work {};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        work = ::RECT { 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN) };
    const int bottom = FromDevice(work.bottom);
    const int caption = std::min(FromDevice(::GetSystemMetrics(SM_CYCAPTION)), bottom);
    switch (index) {
    case SM_CXSCREEN: return FromDevice(::GetSystemMetrics(SM_CXSCREEN));
    case SM_CYSCREEN: return FromDevice(::GetSystemMetrics(SM_CYSCREEN));
    case SM_CYCAPTION: return caption;
    case SM_CYFULLSCREEN: return bottom - caption;
    default: return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* value, UINT winIni)
{
    (void)winIni; // the setting lives in this process: the program writes no files
    auto& setting = Current().dragFullWindows;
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
    return ::ReleaseCapture() ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    WindowBackend* w = Table().Window(window);
    if (!w || !w->OwnerForm() || message != WM_NCLBUTTONDOWN || wParam != HTCAPTION)
        return 0;
    // The button as of the press being handled: the asynchronous state is not
    // this program's to read while another window is the foreground (wine
    // answers "up" then), and a release still queued ends the loop at once.
    if (::GetKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) >= 0)
        return 0; // the button is up already: nothing to follow
    // The system's move loop shows the window or its outline as the system
    // setting says; for the loop's length it says what this process set,
    // in memory only, and is put back after.
    ::BOOL before = TRUE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &before, 0);
    const ::BOOL wanted = Current().dragFullWindows != 0;
    if (wanted != before)
        ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, static_cast<::UINT>(wanted), nullptr, 0);
    ::POINT at {};
    ::GetCursorPos(&at);
    ::SendMessageW(w->Native(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    if (wanted != before)
        ::SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, static_cast<::UINT>(before), nullptr, 0);
    return 0;
}

void Sleep(DWORD milliseconds)
{
    ::Sleep(milliseconds);
}

namespace diag {

int LiveRegions() { return Table().RegionCount(); }
int WindowOwnedRegions() { return Table().WindowOwnedRegionCount(); }
int LiveBrushes() { return Table().BrushCount(); }

std::vector<RECT> RegionRects(HRGN region)
{
    std::vector<RECT> out;
    ::HRGN r = Table().Readable(region);
    if (!r)
        return out;
    const ::DWORD size = ::GetRegionData(r, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    auto* data = reinterpret_cast<::RGNDATA*>(bytes.data());
    if (size == 0 || ::GetRegionData(r, size, data) != size)
        return out;
    const auto* rects = reinterpret_cast<const ::RECT*>(data->Buffer);
    for (::DWORD i = 0; i < data->rdh.nCount; ++i)
        out.push_back(RECT { rects[i].left, rects[i].top, rects[i].right, rects[i].bottom });
    return out;
}

bool IsRegion(HRGN region) { return Table().Readable(region) != nullptr; }

} // namespace diag

} // namespace win32

namespace forms::detail {

std::uint32_t NativeWindow(win32::HWND window)
{
    ::HWND native = nullptr;
    if (WindowBackend* w = Table().Window(window))
        native = w->Native();
    else
        native = Table().NativeOfForeign(window);
    return native && ::IsWindow(native) ? static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(native)) : 0;
}

win32::HWND WindowFromNative(std::uint32_t value)
{
    // Window handles are 32-bit values, sign-extended in a 64-bit process.
    ::HWND native = reinterpret_cast<::HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
    if (WindowBackend* w = WindowBackend::Of(native); w && w->Native() == native && Table().Window(w->Hwnd()))
        return w->Hwnd();
    return Table().Foreign(native);
}

} // namespace forms::detail
