// The window, region and system calls the shaped-window library and the game
// use, with the names, argument order, constants and results of the Win32
// services they stand for. They live in namespace win32 so they never clash
// with a real <windows.h>. This comment is the contract every backend keeps;
// the forms layer's (platform/forms.h) holds for threads, events and drawing.
//
// Handles. Every handle is a 32-bit number into the backend's tables; 0 is
// none. Handles are never reused, so a stale handle (a canvas keeps one as
// text) is simply unknown, and every call given an unknown handle fails by its
// result and changes nothing. A window (form or picture box) has one HWND and
// one HDC from its load to its unload. Another program's window gets a handle
// too (GetForegroundWindow), one for each window, valid for window calls only.
//
// Ownership. Whoever creates a region or brush deletes it with DeleteObject,
// unless it hands the region to a window with SetWindowRgn: the window then
// owns it, frees it when it is replaced or the window goes, may not be changed
// or handed over again through its handle, and DeleteObject on it fails (0).
// The region calls may still read it. A brush selected into a DC stays alive:
// DeleteObject on it fails (0) until another brush is selected there or the
// window goes. Every DC starts with the stock white brush selected, which is
// never freed (deleting it succeeds and does nothing). A region selected as a
// DC's clip is copied: the caller keeps its region and may delete it at once.
//
// Region coordinates are pixels relative to the window's top-left corner;
// rectangles exclude their right and bottom edges. A window's region is its
// shape on screen and for input: outside it nothing shows and clicks reach
// whatever lies below. FillRgn paints into the window's drawing like the forms
// layer's drawing calls, through the DC's clip, and is shown at the next repaint.
//
// Stacking. SetWindowPos with HWND_TOPMOST puts a top-level window into the
// topmost band, above every other window; within the band the latest call is
// on top. This holds with or without a window manager.
//
// Blocking. SendMessageA(WM_NCLBUTTONDOWN, HTCAPTION) runs the move loop: the
// window follows the pointer, other events are handled meanwhile, and the call
// returns when the left button is released (at once if it is not down).
// Sleep blocks the thread and handles no event.
#pragma once

#include <cstdint>
#include <vector>

namespace win32 {

using BOOL = std::int32_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uint32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using COLORREF = std::uint32_t; // 0x00BBGGRR

using HANDLE32 = std::uint32_t;
using HWND = HANDLE32;
using HDC = HANDLE32;
using HRGN = HANDLE32;
using HBRUSH = HANDLE32;
using HGDIOBJ = HANDLE32;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

struct RECT {
    LONG left, top, right, bottom;
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

// An RGNDATA block is an RGNDATAHEADER followed directly by nCount RECTs.
inline constexpr DWORD RDH_RECTANGLES = 1;

struct XFORM {
    float eM11, eM12, eM21, eM22, eDx, eDy;
};
inline constexpr XFORM IdentityXform { 1.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F };

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::uint32_t lbHatch;
};
inline constexpr UINT BS_SOLID = 0;

// Region types, the results of the region calls.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
inline constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CYFULLSCREEN = 17;

inline constexpr UINT SPI_SETDRAGFULLWINDOWS = 37;
inline constexpr UINT SPI_GETDRAGFULLWINDOWS = 38;
inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDCHANGE = 0x02;

inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr WPARAM HTCAPTION = 2;

inline constexpr DWORD SRCCOPY = 0x00CC0020;

// Regions. ExtCreateRegion reads at most `count` bytes of `data` and gives 0
// for anything that is not a valid rectangle list; only the identity
// transform (or none) is supported.
HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const void* data);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetWindowRgn(HWND window, HRGN region);
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);

// Drawing on a window's surface.
int SelectClipRgn(HDC dc, HRGN region);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL DeleteObject(HGDIOBJ object);

// Windows.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);

// System. SM_CYFULLSCREEN + SM_CYCAPTION is the y of the work area's bottom
// edge, and follows the desktop when it changes. The full-window-drag setting
// is kept per process: the program writes no files.
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT param, void* value, UINT winIni);
BOOL ReleaseCapture();
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void Sleep(DWORD milliseconds);

// What the backend holds, so tests can prove that nothing leaks.
namespace diag {
int LiveRegions();       // every region alive, owned by a window or not
int WindowOwnedRegions(); // the regions that windows own
int LiveBrushes();       // brushes created and not yet deleted
std::vector<RECT> RegionRects(HRGN region); // y-x banded, non-overlapping
bool IsRegion(HRGN region);
} // namespace diag

} // namespace win32
