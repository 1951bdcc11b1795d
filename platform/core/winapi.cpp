// The window, region and system calls: every argument checked here, against
// the handle table, before the backend's windows and regions are touched.
#include "platform/native_window.h"
#include "platform/winapi.h"

#include "platform/core/live_window.h"
#include "platform/core/region_bands.h"
#include "platform/core/state.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace win32 {

using forms::detail::Current;
using forms::detail::LiveWindow;
using forms::detail::Table;
namespace backend = forms::backend;

namespace {

bool IsIdentity(const XFORM& x)
{
    return x.eM11 == 1.0F && x.eM12 == 0.0F && x.eM21 == 0.0F && x.eM22 == 1.0F && x.eDx == 0.0F && x.eDy == 0.0F;
}

// A debug build checks every region made or changed here against its
// banding, so that a backend's fault shows in the call that made it.
void CheckBanding([[maybe_unused]] const backend::Region& region)
{
#ifndef NDEBUG
    if (const std::string fault = forms::core::BandingFault(backend::RegionRects(region)); !fault.empty()) {
        std::fprintf(stderr, "a region out of its bands: %s\n", fault.c_str());
        std::abort();
    }
#endif
}

// The operation that changes the region is written as the `result` argument, so it has already run
// when the banding is read.
int Checked(const backend::Region& region, int result)
{
    CheckBanding(region);
    return result;
}

// A fresh region's handle, or 0 when the system made none.
HRGN Adopt(backend::OwnedRegion region)
{
    if (!region)
        return 0;
    CheckBanding(*region);
    return Table().AddRegion(std::move(region));
}

} // namespace

HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const void* data)
{
    // The whole block is checked here, byte count included, and only what
    // was checked reaches the system: a system may read past a short count
    // or accept rectangles it should refuse.
    if (transform && !IsIdentity(*transform))
        return 0;
    // The size test must come before the subtraction below: count is unsigned and would wrap to a
    // huge room for a block shorter than the header.
    if (!data || count < sizeof(RGNDATAHEADER))
        return 0;
    RGNDATAHEADER header;
    // Copied out rather than read in place, since the caller's block may have any alignment.
    std::memcpy(&header, data, sizeof header);
    if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES)
        return 0;
    // Dividing the room avoids multiplying nCount, which could overflow. With a 32-byte header and
    // 16-byte rectangles, a count of 64 has room for 2, and an nCount of 3 is refused.
    const std::uint64_t room = (count - sizeof(RGNDATAHEADER)) / sizeof(RECT);
    if (header.nCount > room)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data) + sizeof(RGNDATAHEADER);
    std::vector<RECT> rects;
    for (DWORD i = 0; i < header.nCount; ++i) {
        RECT r;
        std::memcpy(&r, bytes + i * sizeof(RECT), sizeof r);
        // One inverted rectangle refuses the whole block, while one of no width or height is
        // merely left out. A block of only such rectangles still gives a live, empty region.
        if (r.left > r.right || r.top > r.bottom)
            return 0;
        if (r.left < r.right && r.top < r.bottom)
            rects.push_back(r);
    }
    return Adopt(backend::MakeRegion(rects));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Inverted edges give an empty region, where Windows would swap them.
    if (left < right && top < bottom)
        return Adopt(backend::MakeRegion({ RECT { left, top, right, bottom } }));
    return Adopt(backend::MakeRegion({}));
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    // The destination must be a region no window owns; the sources may be owned, as they are only
    // read.
    backend::Region* dst = Table().Writable(destination);
    const backend::Region* a = Table().Readable(source1);
    if (!dst || !a)
        return ERROR;
    // A copy has no second source, so source2 is not looked up and may be any value.
    if (mode == RGN_COPY)
        return Checked(*dst, backend::CombineRegion(*dst, *a, nullptr, RGN_COPY));
    const backend::Region* b = Table().Readable(source2);
    // RGN_AND to RGN_DIFF are consecutive, so the range test admits just the four modes that take
    // two sources.
    if (!b || mode < RGN_AND || mode > RGN_DIFF)
        return ERROR;
    return Checked(*dst, backend::CombineRegion(*dst, *a, b, mode));
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    backend::Region* r = Table().Writable(region);
    if (!r)
        return ERROR;
    backend::OffsetRegion(*r, dx, dy);
    return Checked(*r, backend::RegionType(*r));
}

int GetWindowRgn(HWND window, HRGN region)
{
    const backend::Region* shape = Table().WindowRegion(window);
    backend::Region* target = Table().Writable(region);
    // A window without a region gives ERROR too, and the target keeps what it held.
    if (!shape || !target)
        return ERROR;
    return Checked(*target, backend::CombineRegion(*target, *shape, nullptr, RGN_COPY));
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    (void)redraw; // the shape is always shown as it is
    LiveWindow* w = Table().WindowOf(window);
    // The table decides first: if it refuses the region, the shape shown stays as it was. After
    // success the window owns the region, so the caller can no longer change or delete it, nor
    // give it again.
    if (!w || !Table().GiveToWindow(window, region))
        return 0;
    // For region 0 the window now has none, so null is passed on.
    w->Native().SetShape(Table().WindowRegion(window));
    return 1;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    LiveWindow* w = Table().WindowOfDc(dc);
    if (!w)
        return ERROR;
    // Only 0 removes the clip; an unknown handle is an error and leaves the clip as it was.
    if (region == 0) {
        w->Drawing().SetClip(nullptr);
        return SIMPLEREGION;
    }
    const backend::Region* r = Table().Readable(region);
    if (!r)
        return ERROR;
    w->Drawing().SetClip(r); // a copy: the caller keeps its region
    return backend::RegionType(*r);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush || brush->lbStyle != BS_SOLID)
        return 0;
    return Table().AddBrush(brush->lbColor);
}

// Only brushes can be selected; a region's handle gives 0. The caller must select the returned
// brush again before it can delete its own, because a selected brush is not deleted.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return Table().SelectBrush(dc, object); }

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    LiveWindow* w = Table().WindowOfDc(dc);
    const backend::Region* r = Table().Readable(region);
    // The fill takes its colour from the brush passed in, not from the one selected into the DC.
    const std::optional<COLORREF> colour = Table().BrushColour(brush);
    if (!w || !r || !colour)
        return FALSE;
    w->Drawing().FillRegion(*r, *colour);
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) { return Table().Delete(object) ? TRUE : FALSE; }

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    LiveWindow* w = Table().WindowOf(window);
    if (!w)
        return FALSE;
    using Stacking = backend::Placement::Stacking;
    backend::Placement p;
    // What a flag excludes stays unset in the placement, so x and y have no effect under
    // SWP_NOMOVE.
    if (!(flags & SWP_NOMOVE))
        p.position = backend::Point { x, y };
    // Negative sizes become 0: a cx of -5 asks for a width of 0.
    if (!(flags & SWP_NOSIZE))
        p.size = backend::Size { std::max(0, cx), std::max(0, cy) };
    p.show = (flags & SWP_SHOWWINDOW) != 0;
    p.hide = (flags & SWP_HIDEWINDOW) != 0;
    p.activate = !(flags & SWP_NOACTIVATE);
    if (!(flags & SWP_NOZORDER)) {
        switch (insertAfter) {
        case HWND_TOPMOST: p.stacking = Stacking::Topmost; break;
        case HWND_NOTOPMOST: p.stacking = Stacking::NotTopmost; break;
        case HWND_TOP: p.stacking = Stacking::Top; break;
        // The stacking keeps its default, but position, size and visibility still apply and the
        // call returns TRUE.
        default: break; // after another window: not offered
        }
    }
    w->Native().Place(p);
    return TRUE;
}

HWND GetForegroundWindow()
{
    const std::uint32_t native = backend::ForegroundWindow();
    // The same native window gets the same handle each time, so callers may compare results.
    return native == 0 ? 0 : forms::WindowFromNative(native);
}

BOOL SetForegroundWindow(HWND window)
{
    const std::uint32_t native = forms::NativeWindow(window);
    if (native == 0)
        return FALSE;
    return backend::SetForegroundWindow(native) ? TRUE : FALSE;
}

int GetSystemMetrics(int index)
{
    // The work area's bottom edge is SM_CYFULLSCREEN + SM_CYCAPTION.
    const int bottom = backend::WorkArea().Bottom();
    // Capped at the bottom edge so that SM_CYFULLSCREEN does not go negative and the two still add
    // up: a bottom of 1040 and a caption of 22 give 1018.
    const int caption = std::min(backend::CaptionHeight(), bottom);
    switch (index) {
    case SM_CXSCREEN: return backend::ScreenSize().width;
    case SM_CYSCREEN: return backend::ScreenSize().height;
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
        // The caller's buffer must hold a whole 32-bit value, whatever type it points to.
        std::memcpy(value, &setting, sizeof setting);
        return TRUE;
    case SPI_SETDRAGFULLWINDOWS:
        // Any nonzero param is stored as 1, so a later read gives 0 or 1.
        setting = param != 0 ? 1 : 0;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ReleaseCapture()
{
    backend::ReleaseCapture();
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    LiveWindow* w = Table().WindowOf(window);
    // The one message acted on is a left press on the caption of a form's window, which starts
    // moving the window with the pointer. A picture box has no owner form, so the message does
    // nothing there.
    if (!w || !w->OwnerForm() || message != WM_NCLBUTTONDOWN || wParam != HTCAPTION)
        return 0;
    // The drag setting is read as the move starts, so SystemParametersInfoA must be called before
    // it to count. The result is 0 whether or not a move began.
    w->Native().FollowPointer(Current().dragFullWindows != 0);
    return 0;
}

// Blocks the calling thread; no events are handled meanwhile.
void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

namespace diag {

int LiveRegions() { return Table().RegionCount(); }
int WindowOwnedRegions() { return Table().WindowOwnedRegionCount(); }
int LiveBrushes() { return Table().BrushCount(); }

// An unknown handle and an empty region both give an empty list; IsRegion tells them apart.
std::vector<RECT> RegionRects(HRGN region)
{
    const backend::Region* r = Table().Readable(region);
    return r ? backend::RegionRects(*r) : std::vector<RECT> {};
}

bool IsRegion(HRGN region) { return Table().Readable(region) != nullptr; }

} // namespace diag

} // namespace win32
