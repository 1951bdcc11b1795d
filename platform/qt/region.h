// The backend's region type (platform/backend.h's forms::backend::Region):
// a QRegion in forms pixels. The layer's handle table owns each one; the
// region operations on it are in region.cpp.
#pragma once

#include "platform/backend.h"

#include <QRegion>

namespace forms::backend {

class Region {
public:
    explicit Region(QRegion region = QRegion()) : region(std::move(region)) {}
    QRegion region;
};

} // namespace forms::backend
