// Pictures on Qt: one QImage for each picture the layer hands over, keyed by
// the picture's own key, copied from its 0xAARRGGBB pixels (which is
// QImage::Format_ARGB32 word for word). The cache keeps the picture too, so
// its key cannot come back for another one.
#include "platform/qt/pictures.h"

#include <unordered_map>

namespace forms::backend {

const QImage& ImageOf(const Picture& picture)
{
    static const QImage none;
    // Never destroyed: windows may still show a picture while the process ends.
    static auto* images = new std::unordered_map<const void*, std::pair<Picture, QImage>>;
    if (picture.IsNull())
        return none;
    const PictureBits bits = BitsOf(picture);
    auto it = images->find(bits.key);
    if (it == images->end()) {
        const QImage view(reinterpret_cast<const uchar*>(bits.argb), bits.width, bits.height,
                          static_cast<qsizetype>(bits.width) * 4, QImage::Format_ARGB32);
        it = images->emplace(bits.key, std::make_pair(picture, view.copy())).first; // its own pixels
    }
    return it->second.second;
}

} // namespace forms::backend
