// A 32-bit top-down DIB section with a memory DC of its own, the form every
// picture, drawing and composed window takes here: its bits are 0xAARRGGBB,
// premultiplied where they are blended (a picture's alpha is 0 or 255, so
// premultiplying only clears the transparent pixels).
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>

namespace forms::backend {

class Bitmap {
public:
    Bitmap() = default;
    // At least 1 x 1; RuntimeError 7 when the system has no memory for it.
    Bitmap(int width, int height);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
    Bitmap& operator=(Bitmap&& other) noexcept;

    bool IsNull() const { return m_dc == nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    ::HDC Dc() const { return m_dc; }
    ::HBITMAP Handle() const { return m_bitmap; }
    std::uint32_t* Bits() const { return m_bits; }

private:
    void Free();
    int m_width { 0 };
    int m_height { 0 };
    ::HDC m_dc { nullptr };
    ::HBITMAP m_bitmap { nullptr };
    ::HGDIOBJ m_old { nullptr };
    std::uint32_t* m_bits { nullptr };
};

// Fills `area` of `dc` with one colour (0x00BBGGRR).
void FillColour(::HDC dc, const ::RECT& area, Colour colour);

} // namespace forms::backend
