// Pictures on Qt: the QImage of a picture, made once from the layer's pixels
// (BitsOf) and kept under the picture's key for the life of the process, as
// the pictures themselves are.
#pragma once

#include "platform/backend.h"

#include <QImage>

namespace forms::backend {

// ARGB32, not premultiplied; a null image for a null picture.
const QImage& ImageOf(const Picture& picture);

} // namespace forms::backend
