// The handle table: every window, DC, region and brush a handle names, over
// the system's own region type.
//
// Invariants:
// - Handles come from one counter and are never reused; 0 is none.
// - A window has exactly one DC, from AddWindow to RemoveWindow.
// - A region is owned by at most one window, and a window owns at most one
//   region: region.owner == w exactly when window w's entry names the region.
//   A window-owned region is freed with its window or when it is replaced,
//   never through Delete.
// - Every DC has a live brush selected (the stock brush at first), and a
//   brush selected into a DC is not deleted. The stock brush lives for ever.
// - Another program's window has one handle for each native id.
#pragma once

#include "platform/winapi.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace forms::detail {

template <typename NativeRegion, typename RegionDeleter, typename Window>
class Handles {
public:
    using OwnedRegion = std::unique_ptr<NativeRegion, RegionDeleter>;

    Handles() : m_stockBrush(NewHandle()) { m_brushes[m_stockBrush] = 0x00FFFFFF; }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    // Windows of ours, each with its DC.
    struct WindowHandles {
        win32::HWND hwnd { 0 };
        win32::HDC hdc { 0 };
    };
    WindowHandles AddWindow(Window& window)
    {
        const WindowHandles h { NewHandle(), NewHandle() };
        m_windows[h.hwnd] = WindowEntry { &window, h.hdc, 0 };
        m_dcs[h.hdc] = DcEntry { &window, m_stockBrush };
        return h;
    }
    // Frees the region the window owns; its DC goes.
    void RemoveWindow(win32::HWND hwnd)
    {
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end())
            return;
        m_regions.erase(it->second.region);
        m_dcs.erase(it->second.hdc);
        m_windows.erase(it);
    }
    Window* WindowOf(win32::HWND hwnd) const
    {
        const WindowEntry* entry = Find(m_windows, hwnd);
        return entry ? entry->window : nullptr;
    }
    Window* WindowOfDc(win32::HDC hdc) const
    {
        const DcEntry* entry = Find(m_dcs, hdc);
        return entry ? entry->window : nullptr;
    }
    std::vector<Window*> Windows() const
    {
        std::vector<Window*> out;
        out.reserve(m_windows.size());
        for (const auto& [h, entry] : m_windows)
            out.push_back(entry.window);
        return out;
    }

    // Other programs' windows, by their native id: one handle each.
    win32::HWND Foreign(std::uint32_t native)
    {
        for (const auto& [h, id] : m_foreign)
            if (id == native)
                return h;
        const win32::HWND h = NewHandle();
        m_foreign[h] = native;
        return h;
    }
    std::optional<std::uint32_t> NativeOfForeign(win32::HWND hwnd) const
    {
        const std::uint32_t* native = Find(m_foreign, hwnd);
        return native ? std::optional(*native) : std::nullopt;
    }

    // Regions: the table takes each over.
    win32::HRGN AddRegion(OwnedRegion region)
    {
        const win32::HRGN h = NewHandle();
        m_regions[h] = Region { std::move(region), 0 };
        return h;
    }
    // Any live region.
    const NativeRegion* Readable(win32::HRGN h) const
    {
        const Region* r = Find(m_regions, h);
        return r ? r->region.get() : nullptr;
    }
    // A live region no window owns.
    NativeRegion* Writable(win32::HRGN h)
    {
        const Region* r = Find(m_regions, h);
        return r && r->owner == 0 ? r->region.get() : nullptr;
    }
    // Hands a region (0: none) to a window, freeing the one it had. False, and
    // nothing changes, for an unknown window or a region that is not writable.
    bool GiveToWindow(win32::HWND hwnd, win32::HRGN region)
    {
        auto window = m_windows.find(hwnd);
        if (window == m_windows.end() || (region != 0 && !Writable(region)))
            return false;
        m_regions.erase(std::exchange(window->second.region, region));
        if (region != 0)
            m_regions.at(region).owner = hwnd;
        return true;
    }
    // Null when it has none.
    const NativeRegion* WindowRegion(win32::HWND hwnd) const
    {
        const WindowEntry* entry = Find(m_windows, hwnd);
        return entry && entry->region != 0 ? Readable(entry->region) : nullptr;
    }

    // Brushes.
    win32::HBRUSH AddBrush(win32::COLORREF colour)
    {
        const win32::HBRUSH h = NewHandle();
        m_brushes[h] = colour;
        return h;
    }
    std::optional<win32::COLORREF> BrushColour(win32::HBRUSH h) const
    {
        const win32::COLORREF* colour = Find(m_brushes, h);
        return colour ? std::optional(*colour) : std::nullopt;
    }
    // The brush selected before; 0 (and nothing changes) for an unknown DC or brush.
    win32::HBRUSH SelectBrush(win32::HDC hdc, win32::HBRUSH brush)
    {
        auto dc = m_dcs.find(hdc);
        if (dc == m_dcs.end() || !m_brushes.contains(brush))
            return 0;
        return std::exchange(dc->second.brush, brush);
    }

    // DeleteObject: frees a region no window owns or a brush no DC has selected.
    bool Delete(win32::HGDIOBJ object)
    {
        if (auto r = m_regions.find(object); r != m_regions.end()) {
            if (r->second.owner != 0)
                return false; // a window owns it
            m_regions.erase(r);
            return true;
        }
        if (auto b = m_brushes.find(object); b != m_brushes.end()) {
            if (object == m_stockBrush)
                return true;
            const bool selected = std::any_of(m_dcs.begin(), m_dcs.end(), [&](const auto& dc) { return dc.second.brush == object; });
            if (selected)
                return false;
            m_brushes.erase(b);
            return true;
        }
        return false;
    }

    int RegionCount() const { return static_cast<int>(m_regions.size()); }
    int WindowOwnedRegionCount() const
    {
        return static_cast<int>(std::count_if(m_regions.begin(), m_regions.end(), [](const auto& r) { return r.second.owner != 0; }));
    }
    int BrushCount() const { return static_cast<int>(m_brushes.size()) - 1; } // less the stock brush

private:
    struct Region {
        OwnedRegion region;
        win32::HWND owner { 0 };
    };
    struct WindowEntry {
        Window* window;
        win32::HDC hdc;
        win32::HRGN region;
    };
    struct DcEntry {
        Window* window;
        win32::HBRUSH brush;
    };

    std::uint32_t NewHandle() { return m_next++; }
    // The entry of `key`, or null.
    template <typename Map>
    static const typename Map::mapped_type* Find(const Map& map, typename Map::key_type key)
    {
        auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }

    std::uint32_t m_next { 1 };
    std::unordered_map<win32::HWND, WindowEntry> m_windows;
    std::unordered_map<win32::HDC, DcEntry> m_dcs;
    std::unordered_map<win32::HWND, std::uint32_t> m_foreign;
    std::unordered_map<win32::HRGN, Region> m_regions;
    std::unordered_map<win32::HBRUSH, win32::COLORREF> m_brushes;
    win32::HBRUSH m_stockBrush { 0 };
};

} // namespace forms::detail
