// A region of the layer's: one system HRGN in forms pixels, owned by the
// object (the layer's handle table holds the object). The system keeps it
// y-x banded, without overlaps, right and bottom edges exclusive; the shape a
// window shows is a new HRGN in device pixels made from it (DeviceCopy).
#pragma once

#include "platform/win32/windows_api.h"

namespace forms::backend {

class Region {
public:
    explicit Region(::HRGN region) : m_region(region) {}
    ~Region() { ::DeleteObject(m_region); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    ::HRGN Handle() const { return m_region; }

    // The same region moved by `by`, every forms pixel factor x factor
    // device pixels: a new HRGN for the caller (null, and a line on stderr,
    // when the system made none).
    ::HRGN DeviceCopy(Point by = {}) const;

private:
    ::HRGN m_region;
};

} // namespace forms::backend
