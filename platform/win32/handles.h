// The handle tables: every window, DC, region and brush a handle names.
//
// Invariants:
// - Handles come from one counter and are never reused; 0 is none.
// - A window has exactly one DC, from AddWindow to RemoveWindow.
// - Every region is a system HRGN in forms pixels that only this table
//   holds; a window's shape on screen is a copy of it in device pixels.
// - A region is owned by at most one window, and a window owns at most one
//   region: region.owner == w exactly when window w's entry names the region.
//   A window-owned region is freed with its window or when it is replaced,
//   never through DeleteObject.
// - Every DC has a live brush selected (the stock brush at first), and a
//   brush selected into a DC is not deleted. The stock brush lives for ever.
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace forms::detail {

class WindowBackend;

class Handles {
public:
    Handles();
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    // Windows of ours, each with its DC.
    struct WindowHandles {
        win32::HWND hwnd;
        win32::HDC hdc;
    };
    WindowHandles AddWindow(WindowBackend& window);
    void RemoveWindow(win32::HWND hwnd); // frees the region it owns; its DC goes
    WindowBackend* Window(win32::HWND hwnd) const;
    WindowBackend* Dc(win32::HDC hdc) const;
    std::vector<WindowBackend*> Windows() const;

    // Other programs' windows (and the system's own, as a message box), by
    // their native handle: one handle each.
    win32::HWND Foreign(::HWND native);
    ::HWND NativeOfForeign(win32::HWND hwnd) const; // null when unknown

    // Regions. AddRegion takes the HRGN over.
    win32::HRGN AddRegion(::HRGN region);
    ::HRGN Readable(win32::HRGN h) const; // any live region
    ::HRGN Writable(win32::HRGN h) const; // a live region no window owns
    // Hands a region (0: none) to a window, freeing the one it had. False, and
    // nothing changes, for an unknown window or a region that is not writable.
    bool GiveToWindow(win32::HWND hwnd, win32::HRGN region);
    ::HRGN WindowRegion(win32::HWND hwnd) const; // null when it has none

    // Brushes.
    win32::HBRUSH AddBrush(win32::COLORREF colour);
    std::optional<win32::COLORREF> BrushColour(win32::HBRUSH h) const;
    // The brush selected before; 0 (and nothing changes) for an unknown DC or brush.
    win32::HBRUSH SelectBrush(win32::HDC hdc, win32::HBRUSH brush);

    // DeleteObject: frees a region no window owns or a brush no DC has selected.
    bool Delete(win32::HGDIOBJ object);

    int RegionCount() const { return static_cast<int>(m_regions.size()); }
    int WindowOwnedRegionCount() const;
    int BrushCount() const { return static_cast<int>(m_brushes.size()) - 1; } // less the stock brush

private:
    struct Region {
        ::HRGN region;
        win32::HWND owner { 0 };
    };
    struct WindowEntry {
        WindowBackend* window;
        win32::HDC hdc;
        win32::HRGN region { 0 };
    };
    struct DcEntry {
        WindowBackend* window;
        win32::HBRUSH brush;
    };

    std::uint32_t NewHandle() { return m_next++; }
    void FreeRegion(win32::HRGN h);

    std::uint32_t m_next { 1 };
    std::unordered_map<win32::HWND, WindowEntry> m_windows;
    std::unordered_map<win32::HDC, DcEntry> m_dcs;
    std::unordered_map<win32::HWND, ::HWND> m_foreign;
    std::unordered_map<win32::HRGN, Region> m_regions;
    std::unordered_map<win32::HBRUSH, win32::COLORREF> m_brushes;
    win32::HBRUSH m_stockBrush { 0 };
};

// The one table of the process.
Handles& Table();

} // namespace forms::detail
