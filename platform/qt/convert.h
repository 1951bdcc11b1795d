// The Qt backend's translations of platform/backend.h's plain types: colours
// (0x00BBGGRR) to QColor, and points, sizes and rectangles to Qt's and back.
// Both sides count forms pixels: Start sets Qt's scale factor to the whole
// factor, so a Qt device-independent pixel is a forms pixel and nothing here
// scales.
#pragma once

#include "platform/backend.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace forms::backend {

inline QColor ToQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

inline QPoint ToQPoint(Point p) { return QPoint(p.x, p.y); }
inline QSize ToQSize(Size s) { return QSize(s.width, s.height); }
inline QRect ToQRect(const Rect& r) { return QRect(r.x, r.y, r.width, r.height); }

inline Size FromQSize(QSize s) { return Size { s.width(), s.height() }; }
inline Rect FromQRect(const QRect& r) { return Rect { r.x(), r.y(), r.width(), r.height() }; }

} // namespace forms::backend
