// Scoped ownership of regions, brushes and clip selections made by the library.
#pragma once

#include "platform/win32.h"

namespace mod_RGN_Proc {

// Deletes the region when it goes, unless it was handed over with Release().
class OwnedRegion {
public:
    explicit OwnedRegion(win32::HRGN h) : m_handle(h) {}
    ~OwnedRegion()
    {
        if (m_handle != 0)
            win32::DeleteObject(m_handle);
    }
    OwnedRegion(const OwnedRegion&) = delete;
    OwnedRegion& operator=(const OwnedRegion&) = delete;

    win32::HRGN Get() const { return m_handle; }
    // For a hand-over to a window, which then owns the region.
    win32::HRGN Release()
    {
        const win32::HRGN h = m_handle;
        m_handle = 0;
        return h;
    }

private:
    win32::HRGN m_handle;
};

// Clips drawing on a surface to a copy of the region until it goes.
class ClipSelection {
public:
    ClipSelection(win32::HDC dc, win32::HRGN region) : m_dc(dc) { win32::SelectClipRgn(dc, region); }
    ~ClipSelection() { win32::SelectClipRgn(m_dc, 0); }
    ClipSelection(const ClipSelection&) = delete;
    ClipSelection& operator=(const ClipSelection&) = delete;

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
        win32::SelectObject(m_dc, m_previous);
        win32::DeleteObject(m_brush);
    }
    SelectedBrush(const SelectedBrush&) = delete;
    SelectedBrush& operator=(const SelectedBrush&) = delete;

    win32::HBRUSH Get() const { return m_brush; }

private:
    win32::HDC m_dc;
    win32::HBRUSH m_brush;
    win32::HGDIOBJ m_previous;
};

} // namespace mod_RGN_Proc
