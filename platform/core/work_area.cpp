// The game's screen and work area from a backend's report (work_area.h).
#include "platform/core/work_area.h"

#include <algorithm>

namespace forms::core {

namespace {

using backend::Rect;

// Empty when they do not meet.
Rect Meet(const Rect& a, const Rect& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top)
        return Rect {};
    return Rect { left, top, right - left, bottom - top };
}

Rect ChosenMonitor(const DesktopReport& report)
{
    const Rect whole { 0, 0, report.screen.width, report.screen.height };
    std::optional<Rect> first, primary;
    for (const Monitor& m : report.monitors) {
        const Rect shown = Meet(m.area, whole);
        if (shown.IsEmpty())
            continue;
        if (!first)
            first = shown;
        if (m.primary && !primary)
            primary = shown;
    }
    return primary.value_or(first.value_or(whole));
}

// The monitor less the manager's work area and the panels; device pixels.
Rect CutByPanels(const Rect& monitor, const DesktopReport& report)
{
    int left = monitor.x, top = monitor.y, right = monitor.Right(), bottom = monitor.Bottom();
    // One that misses the monitor says nothing about it.
    if (report.published) {
        const Rect published = Meet(*report.published, monitor);
        if (!published.IsEmpty()) {
            left = published.x, top = published.y, right = published.Right(), bottom = published.Bottom();
        }
    }
    // A manager may publish a work area that leaves out a panel it does not
    // know of (a dock of another client on Window Maker): the panel still
    // holds its edge.
    for (const Reservation& r : report.reserved) {
        if (Meet(r.area, monitor).IsEmpty())
            continue;
        switch (r.edge) {
        case Reservation::Edge::Left: left = std::max(left, r.area.Right()); break;
        case Reservation::Edge::Right: right = std::min(right, r.area.x); break;
        case Reservation::Edge::Top: top = std::max(top, r.area.Bottom()); break;
        case Reservation::Edge::Bottom: bottom = std::min(bottom, r.area.y); break;
        }
    }
    if (right <= left || bottom <= top)
        return Rect {};
    return Rect { left, top, right - left, bottom - top };
}

// Rounding toward minus infinity and plus infinity: offsets from the
// monitor's corner are never negative, but a report may be.
int Down(int v, int f) { return v >= 0 ? v / f : -((-v + f - 1) / f); }
int Up(int v, int f) { return -Down(-v, f); }

} // namespace

GameScreen GameScreenOf(const DesktopReport& report)
{
    const int f = std::max(1, report.factor);
    GameScreen out;
    out.monitor = ChosenMonitor(report);
    // A forms pixel shows only where all its device pixels are on the
    // monitor: the screen counts the whole ones, on every backend, as the
    // work area does, so a car parked at the right edge is drawn whole
    // (1366 device pixels at factor 3 are 455 forms pixels, not 456).
    out.size = backend::Size { Down(out.monitor.width, f), Down(out.monitor.height, f) };
    const Rect work = CutByPanels(out.monitor, report);
    if (work.IsEmpty())
        return out;
    // Inward, to whole forms pixels from the monitor's corner.
    const int left = Up(work.x - out.monitor.x, f), top = Up(work.y - out.monitor.y, f);
    const int right = Down(work.Right() - out.monitor.x, f), bottom = Down(work.Bottom() - out.monitor.y, f);
    if (right > left && bottom > top)
        out.work = Rect { left, top, right - left, bottom - top };
    return out;
}

} // namespace forms::core
