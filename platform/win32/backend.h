// The Win32 backend's shared pieces: pictures, unit conversions, the settings
// chosen at start-up, text and fonts, the tests' observers, and the backend's
// own hidden windows. The live windows are in window_backend.h, the handle
// tables in handles.h.
//
// Units: a forms pixel is `factor` device pixels across (common/scale.h);
// everything the layer's callers see (geometry, regions, mouse positions) is in
// forms pixels, and only the calls to the system use device pixels.
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {
struct Picture::Data {
    int width { 0 };
    int height { 0 };
    // Premultiplied 0xAARRGGBB, top row first: a 32-bit DIB's own layout.
    std::vector<std::uint32_t> pixels;
};
} // namespace forms

namespace forms::detail {

// Run-time settings chosen at start-up.
struct Settings {
    float twipsPerPixel { 15 };
    int factor { 1 };
    std::int32_t dragFullWindows { 1 };
    bool shuttingDown { false };
    Form* startupForm { nullptr };
};
Settings& Current();

// Twips to the layer's whole pixels (nearest, ties to even), and back.
int ToPx(float twips);
float ToTwips(int px);
// Forms pixels to device pixels, and back (a partly covered forms pixel counts).
inline int ToDevice(int px) { return px * Current().factor; }
int FromDevice(int device);

std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& text);

// A font at the layer's density, for drawing in forms pixels (scale 1) or
// for a system control in device pixels (scale = factor). Kept for the life
// of the process, one per font and scale.
::HFONT FontFor(const Font& font, int scale = 1);

// A 32-bit top-down DIB section with a memory DC of its own.
class Bitmap {
public:
    Bitmap() = default;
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

// A picture as a DIB, for blending with GdiAlphaBlend (and a picture's icon or
// cursor); one per picture, kept while the picture lives.
const Bitmap& BitmapOf(const Picture& picture);
::HICON IconOf(const Picture& picture, bool cursor, int hotX, int hotY);

// The tests' observers of what is shown as text.
std::function<void(const MessageBoxSeen&)>& MessageBoxObserver();
std::function<void(DrawingWindow&, const std::string&)>& PrintObserver();

// Unload request from outside (close box, session, signal) on a form.
void RequestUnload(Form& form, UnloadMode mode);

// The backend's hidden windows: a message-only window for timers and for
// requests posted from signal handlers, and the owner of forms that must not
// have a taskbar button.
::HWND MessageWindow();
::HWND OwnerWindow();
inline constexpr ::UINT WM_APP_REQUEST = WM_APP + 1; // wParam: the UnloadMode
// Runs on the message window for each WM_TIMER it gets.
void OnTimerMessage(::UINT_PTR id);

// The message pump of the layer's own loops: one message, with the keys the
// forms handle themselves (Enter presses a form's default button).
void Dispatch(::MSG& msg);

} // namespace forms::detail
