// The system's forms of the program's pictures: a premultiplied DIB to blit
// or blend, and an icon or cursor. Each is made once, under the picture's key
// (backend::BitsOf), and kept for the life of the process with a copy of the
// picture, so the key can never name another picture later. Pictures are few
// (the program's own assets and a test's).
#pragma once

#include "platform/win32/bitmap.h"

namespace forms::backend {

class Pictures {
public:
    static const Bitmap& BitmapOf(const Picture& picture);
    // Null, and a line on stderr, when the system made none.
    static ::HICON IconOf(const Picture& picture);
    static ::HCURSOR CursorOf(const MouseIcon& cursor);
};

} // namespace forms::backend
