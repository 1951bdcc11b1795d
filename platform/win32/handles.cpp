/*
 * Hands out number handles for windows, DCs, regions and brushes and keeps what each one names in
 * hash maps. One counter serves every kind, so a number names one thing at most. Windows and
 * regions point at each other, and a DC names its brush; adding, giving, selecting and deleting
 * keep those links in step. There is no locking here, so callers must not change the table from
 * two threads at once.
 */
#include "platform/win32/handles.h"

#include <algorithm>
#include <utility>

namespace forms::detail {

namespace {
template <typename Map>
std::optional<typename Map::mapped_type> Lookup(const Map& map, typename Map::key_type key)
{
    auto it = map.find(key);
    // Returns a copy of the entry; methods that change an entry call find on the map itself.
    return it == map.end() ? std::nullopt : std::optional(it->second);
}
} // namespace

Handles& Table()
{
    // Never destroyed: windows may still name handles while the process ends.
    static Handles* table = new Handles;
    return *table;
}

Handles::Handles() : m_stockBrush(NewHandle())
{
    // m_next is declared before m_stockBrush, so it already holds 1 when the initialiser runs: the
    // stock brush is handle 1.
    m_brushes[m_stockBrush] = 0x00FFFFFF;
}

Handles::WindowHandles Handles::AddWindow(WindowBackend& window)
{
    const WindowHandles h { NewHandle(), NewHandle() };
    m_windows[h.hwnd] = WindowEntry { &window, h.hdc };
    m_dcs[h.hdc] = DcEntry { &window, m_stockBrush };
    return h;
}

void Handles::RemoveWindow(win32::HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    // A region of 0 is in no map, so FreeRegion does nothing for a window without one. The DC goes
    // before the window's entry, which holds its handle.
    FreeRegion(std::exchange(it->second.region, 0));
    m_dcs.erase(it->second.hdc);
    m_windows.erase(it);
}

WindowBackend* Handles::Window(win32::HWND hwnd) const
{
    const auto entry = Lookup(m_windows, hwnd);
    return entry ? entry->window : nullptr;
}

WindowBackend* Handles::Dc(win32::HDC hdc) const
{
    const auto entry = Lookup(m_dcs, hdc);
    return entry ? entry->window : nullptr;
}

std::vector<WindowBackend*> Handles::Windows() const
{
    std::vector<WindowBackend*> out;
    out.reserve(m_windows.size());
    for (const auto& [h, entry] : m_windows)
        out.push_back(entry.window);
    return out;
}

win32::HWND Handles::Foreign(::HWND native)
{
    // The map is keyed by our handle, so finding a native one takes a walk through it.
    for (const auto& [h, n] : m_foreign)
        if (n == native)
            return h;
    const win32::HWND h = NewHandle();
    m_foreign[h] = native;
    return h;
}

::HWND Handles::NativeOfForeign(win32::HWND hwnd) const { return Lookup(m_foreign, hwnd).value_or(nullptr); }

win32::HRGN Handles::AddRegion(::HRGN region)
{
    const win32::HRGN h = NewHandle();
    m_regions[h] = Region { region, 0 };
    return h;
}

::HRGN Handles::Readable(win32::HRGN h) const
{
    const auto r = Lookup(m_regions, h);
    return r ? r->region : nullptr;
}

::HRGN Handles::Writable(win32::HRGN h) const
{
    const auto r = Lookup(m_regions, h);
    return r && r->owner == 0 ? r->region : nullptr;
}

bool Handles::GiveToWindow(win32::HWND hwnd, win32::HRGN region)
{
    auto window = m_windows.find(hwnd);
    // Writable also refuses the region this window already owns. Without that, the exchange below
    // would free the very region being given, and at() would throw.
    if (window == m_windows.end() || (region != 0 && !Writable(region)))
        return false;
    FreeRegion(std::exchange(window->second.region, region));
    if (region != 0)
        m_regions.at(region).owner = hwnd;
    return true;
}

::HRGN Handles::WindowRegion(win32::HWND hwnd) const
{
    const auto entry = Lookup(m_windows, hwnd);
    return entry && entry->region != 0 ? Readable(entry->region) : nullptr;
}

// Doesn't look at the owner or clear a window's entry: callers first take the handle out of the
// entry or check that no window owns it.
void Handles::FreeRegion(win32::HRGN h)
{
    auto it = m_regions.find(h);
    if (it == m_regions.end())
        return;
    ::DeleteObject(it->second.region);
    m_regions.erase(it);
}

win32::HBRUSH Handles::AddBrush(win32::COLORREF colour)
{
    const win32::HBRUSH h = NewHandle();
    m_brushes[h] = colour;
    return h;
}

std::optional<win32::COLORREF> Handles::BrushColour(win32::HBRUSH h) const { return Lookup(m_brushes, h); }

win32::HBRUSH Handles::SelectBrush(win32::HDC hdc, win32::HBRUSH brush)
{
    auto dc = m_dcs.find(hdc);
    if (dc == m_dcs.end() || !m_brushes.contains(brush))
        return 0;
    return std::exchange(dc->second.brush, brush);
}

bool Handles::Delete(win32::HGDIOBJ object)
{
    if (auto r = m_regions.find(object); r != m_regions.end()) {
        if (r->second.owner != 0)
            return false; // a window owns it
        FreeRegion(object);
        return true;
    }
    if (auto b = m_brushes.find(object); b != m_brushes.end()) {
        // Reports success but keeps the brush, which new DCs start with and BrushCount subtracts.
        if (object == m_stockBrush)
            return true;
        // Brushes keep no count of their users, so every DC is asked.
        const bool selected = std::any_of(m_dcs.begin(), m_dcs.end(), [&](const auto& dc) { return dc.second.brush == object; });
        if (selected)
            return false;
        m_brushes.erase(b);
        return true;
    }
    return false;
}

int Handles::WindowOwnedRegionCount() const
{
    return static_cast<int>(std::count_if(m_regions.begin(), m_regions.end(), [](const auto& r) { return r.second.owner != 0; }));
}

} // namespace forms::detail
