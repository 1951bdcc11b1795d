// The pictures' DIBs, icons and cursors (pictures.h).
#include "platform/win32/pictures.h"

#include "platform/win32/units.h"

#include <map>
#include <memory>
#include <tuple>

namespace forms::backend {

namespace {

// A picture as a premultiplied DIB.
Bitmap MakeBitmap(const Picture& picture)
{
    const PictureBits bits = BitsOf(picture);
    Bitmap bitmap(bits.width, bits.height);
    const std::size_t count = static_cast<std::size_t>(bits.width) * static_cast<std::size_t>(bits.height);
    // With alpha either 0 or 255, premultiplying needs no arithmetic: 0xFF102030 stays as it is
    // and 0x00FF00FF becomes 0. A colour left under alpha 0 would be added to the background when
    // blended.
    for (std::size_t i = 0; i < count; ++i)
        bitmap.Bits()[i] = (bits.argb[i] >> 24) != 0 ? bits.argb[i] : 0; // alpha is 0 or 255
    return bitmap;
}

::HICON MakeIcon(const Picture& picture, bool cursor, int hotX, int hotY)
{
    const Bitmap colour = MakeBitmap(picture);
    // The mask is unused where the colour bitmap has alpha, but must exist.
    struct Deleter {
        void operator()(::HBITMAP b) const noexcept { ::DeleteObject(b); }
    };
    // Owned here because CreateIconIndirect takes over neither bitmap; the mask is freed on each
    // way out.
    const std::unique_ptr<std::remove_pointer_t<::HBITMAP>, Deleter> mask(
        ::CreateBitmap(colour.Width(), colour.Height(), 1, 1, nullptr));
    if (!mask) {
        ReportFailure("CreateBitmap for an icon's mask");
        return nullptr;
    }
    ::ICONINFO info {};
    // The system reads the hot spot only when fIcon is false; an icon's is its centre whatever
    // these fields say.
    info.fIcon = cursor ? win32::FALSE : win32::TRUE;
    info.xHotspot = static_cast<::DWORD>(hotX);
    info.yHotspot = static_cast<::DWORD>(hotY);
    info.hbmMask = mask.get();
    info.hbmColor = colour.Handle();
    ::HICON icon = ::CreateIconIndirect(&info); // copies both bitmaps
    if (!icon)
        ReportFailure(cursor ? "CreateIconIndirect for a cursor" : "CreateIconIndirect");
    return icon;
}

// The key is only an address, so the copy of the picture must stay beside what was made from it: a
// freed picture's address could come back for another one.
struct Kept {
    Picture picture; // keeps the key alive
    Bitmap bitmap;
};

// Never destroyed: windows may still show them while the process ends.
std::map<const void*, Kept>& Bitmaps()
{
    static auto* bitmaps = new std::map<const void*, Kept>;
    return *bitmaps;
}

using IconKey = std::tuple<const void*, bool, int, int>;
// The kind and the hot spot are part of the key since they are fixed in the handle: one picture
// used with hot spots (0,0) and (8,8) gets two cursors.
std::map<IconKey, std::pair<Picture, ::HICON>>& Icons()
{
    static auto* icons = new std::map<IconKey, std::pair<Picture, ::HICON>>;
    return *icons;
}

::HICON Cached(const Picture& picture, bool cursor, int hotX, int hotY)
{
    const IconKey key { BitsOf(picture).key, cursor, hotX, hotY };
    // A null handle is kept like any other, so a failure is reported once and not tried again for
    // that key.
    auto it = Icons().find(key);
    if (it == Icons().end())
        it = Icons().emplace(key, std::make_pair(picture, MakeIcon(picture, cursor, hotX, hotY))).first;
    return it->second.second;
}

} // namespace

// The reference stays valid for good: a std::map doesn't move its elements when others are added,
// and nothing erases them.
const Bitmap& Pictures::BitmapOf(const Picture& picture)
{
    const void* key = BitsOf(picture).key;
    auto it = Bitmaps().find(key);
    if (it == Bitmaps().end())
        it = Bitmaps().emplace(key, Kept { picture, MakeBitmap(picture) }).first;
    return it->second.bitmap;
}

::HICON Pictures::IconOf(const Picture& picture) { return Cached(picture, false, 0, 0); }

::HCURSOR Pictures::CursorOf(const MouseIcon& cursor)
{
    // An icon and a cursor are the same kind of handle to the system, so one cache serves both.
    return static_cast<::HCURSOR>(Cached(cursor.picture, true, cursor.hotX, cursor.hotY));
}

} // namespace forms::backend
