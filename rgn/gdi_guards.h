// Scoped ownership of regions, brushes and clip selections made by the library.
// Each guard may be moved; a moved-from guard releases nothing.
#pragma once

#include "platform/winapi.h"

#include <utility>

namespace mod_RGN_Proc {

// Deletes the region when it goes, unless it was handed over with Release().
class OwnedRegion {
public:
    OwnedRegion() = default;
    explicit OwnedRegion(win32::HRGN h) : m_handle(h) {}
    ~OwnedRegion() { Reset(); }
    OwnedRegion(const OwnedRegion&) = delete;
    OwnedRegion& operator=(const OwnedRegion&) = delete;
    OwnedRegion(OwnedRegion&& other) noexcept : m_handle(other.Release()) {}
    OwnedRegion& operator=(OwnedRegion&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = other.Release();
        }
        return *this;
    }

    win32::HRGN Get() const { return m_handle; }
    // For a hand-over to a canvas' Tag, which then owns the region.
    [[nodiscard]] win32::HRGN Release() { return std::exchange(m_handle, 0); }
    // SetWindowRgn with this region, redrawn. On success the window owns the
    // region and the guard lets go of it; a refused region stays here, to be deleted.
    int GiveToWindow(win32::HWND window)
    {
        const int result = win32::SetWindowRgn(window, m_handle, win32::TRUE);
        if (result != 0)
            m_handle = 0;
        return result;
    }

private:
    void Reset()
    {
        if (m_handle != 0)
            win32::DeleteObject(std::exchange(m_handle, 0));
    }

    win32::HRGN m_handle { 0 };
};

// Clips drawing on a surface to a copy of the region until it goes.
class ClipSelection {
public:
    ClipSelection(win32::HDC dc, win32::HRGN region) : m_dc(dc) { win32::SelectClipRgn(dc, region); }
    ~ClipSelection()
    {
        if (m_dc != 0)
            win32::SelectClipRgn(m_dc, 0);
    }
    ClipSelection(const ClipSelection&) = delete;
    ClipSelection& operator=(const ClipSelection&) = delete;
    ClipSelection(ClipSelection&& other) noexcept : m_dc(std::exchange(other.m_dc, 0)) {}
    ClipSelection& operator=(ClipSelection&&) = delete; // two live selections on one surface make no sense

private:
    win32::HDC m_dc;
};

// A solid brush selected into a surface; puts the previous brush back, then deletes it.
class SelectedBrush {
public:
    SelectedBrush(win32::HDC dc, win32::COLORREF colour) : m_dc(dc)
    {
        const win32::LOGBRUSH lb { win32::BS_SOLID, colour, 0 };
        m_brush = win32::CreateBrushIndirect(&lb);
        m_previous = win32::SelectObject(dc, m_brush);
    }
    ~SelectedBrush()
    {
        if (m_brush == 0)
            return;
        win32::SelectObject(m_dc, m_previous);
        win32::DeleteObject(m_brush);
    }
    SelectedBrush(const SelectedBrush&) = delete;
    SelectedBrush& operator=(const SelectedBrush&) = delete;
    SelectedBrush(SelectedBrush&& other) noexcept
        : m_dc(other.m_dc), m_brush(std::exchange(other.m_brush, 0)), m_previous(other.m_previous)
    {
    }
    SelectedBrush& operator=(SelectedBrush&&) = delete; // the selections would have to unwind in order

    win32::HBRUSH Get() const { return m_brush; }

private:
    win32::HDC m_dc;
    win32::HBRUSH m_brush;
    win32::HGDIOBJ m_previous;
};

} // namespace mod_RGN_Proc
