// What the Qt backend keeps from Start for the life of the process: the
// factor, the device pixels across one forms pixel. Qt applies it itself (Start
// sets QT_SCALE_FACTOR to it), so the backend's own code counts forms pixels.
#pragma once

namespace forms::backend {

int Factor(); // 1 before Start

} // namespace forms::backend
