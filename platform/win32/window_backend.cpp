/*
 * Runs the system window behind a form or a picture box; a null m_form marks the picture box.
 * Messages reach the object through the pointer kept in the window's user data, and Handle turns
 * them into paints, form presses, button clicks and unload requests. Painting composes everything
 * in forms pixels in m_compose, over a copy of m_surface, and enlarges it by the factor only on
 * the way to the screen. The shape lives in the handle table, so ApplyShape must run after it
 * changes. RegisterClass has to run before the first window is constructed.
 */
#include "platform/win32/window_backend.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace forms::detail {

namespace {

constexpr const wchar_t* ClassName = L"RuvelkaWindow";
constexpr int FirstButtonId = 100;

// A region in forms pixels as a new region in device pixels.
::HRGN ToDeviceRegion(::HRGN region)
{
    // The result belongs to the caller, whichever return is taken.
    const int f = Current().factor;
    ::HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    if (f == 1) {
        ::CombineRgn(copy, region, nullptr, RGN_COPY);
        return copy;
    }
    const ::DWORD size = ::GetRegionData(region, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    auto* data = reinterpret_cast<::RGNDATA*>(bytes.data());
    // When the rectangles cannot be read, the result is the empty region made above.
    if (size == 0 || ::GetRegionData(region, size, data) != size)
        return copy;
    auto* rects = reinterpret_cast<::RECT*>(data->Buffer);
    // Scaling the edges of each rectangle keeps neighbours touching: at factor 3, columns 2 to 5
    // become 6 to 15, and a rectangle starting at 5 starts at 15.
    for (::DWORD i = 0; i < data->rdh.nCount; ++i) {
        ::HRGN piece = ::CreateRectRgn(rects[i].left * f, rects[i].top * f, rects[i].right * f, rects[i].bottom * f);
        ::CombineRgn(copy, copy, piece, RGN_OR);
        ::DeleteObject(piece);
    }
    return copy;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

// Meant for right and bottom edges, with FloorDiv for left and top, so that a rectangle grows
// outward: at factor 2, device columns 3 to 5 become forms columns 1 to 3.
int FromDevice(int device) { return FloorDiv(device + Current().factor - 1, Current().factor); }

void WindowBackend::RegisterClass()
{
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &WindowBackend::Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // Seen where neither the window nor a parent of our class has a cursor of its own; see
    // WM_SETCURSOR in Handle.
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = ClassName;
    ::RegisterClassExW(&wc);
}

WindowBackend::WindowBackend(DrawingWindow& owner, Form* form, const Style& style, const ::RECT& r)
    : m_owner(owner), m_form(form)
{
    // `this` travels as the creation parameter for Procedure to store. Messages sent during this
    // call find m_native still null and get the default handling.
    m_native = ::CreateWindowExW(style.exStyle, ClassName, L"", style.style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, style.parent, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!m_native)
        throw RuntimeError(7, "Out of memory: the system did not make a window");
    // Needs the finished window. From here on Procedure passes messages to Handle, which relies on
    // the surface being there.
    m_surface.emplace(m_native, owner.m_drawing.backColor);
    m_handles = Table().AddWindow(*this);
}

// The order matters: the table forgets the window first, EndModal still needs the system window
// for its wake-up message, and the user data is cleared before DestroyWindow so that the messages
// it sends no longer reach this object.
WindowBackend::~WindowBackend()
{
    Table().RemoveWindow(m_handles.hwnd);
    EndModal();
    ::SetWindowLongPtrW(m_native, GWLP_USERDATA, 0);
    ::DestroyWindow(m_native);
}

WindowBackend* WindowBackend::Of(::HWND native)
{
    if (!native)
        return nullptr;
    // The class is compared before the user data is read, because in a window of another class
    // that value need not be a WindowBackend pointer. In our own class it is null before
    // WM_NCCREATE and after the destructor has cleared it.
    wchar_t name[32] {};
    if (!::GetClassNameW(native, name, 32) || std::wstring_view(name) != ClassName)
        return nullptr;
    return reinterpret_cast<WindowBackend*>(::GetWindowLongPtrW(native, GWLP_USERDATA));
}

::RECT WindowBackend::Geometry() const
{
    ::RECT r {};
    ::GetWindowRect(m_native, &r);
    // A picture box is placed within its parent, so both corners go from screen to the parent's
    // client coordinates.
    if (!m_form)
        ::MapWindowPoints(nullptr, ::GetParent(m_native), reinterpret_cast<::POINT*>(&r), 2);
    const int f = Current().factor;
    return ::RECT { FloorDiv(r.left, f), FloorDiv(r.top, f), FromDevice(r.right), FromDevice(r.bottom) };
}

bool WindowBackend::ShapeShowsAnything() const
{
    ::HRGN shape = Table().WindowRegion(m_handles.hwnd);
    // Without a shape the whole window shows.
    if (!shape)
        return true;
    ::RECT client { 0, 0, m_surface->Width(), m_surface->Height() };
    // Both sides are in forms pixels. A shape that is empty or lies wholly outside the drawing
    // gives false.
    return ::RectInRegion(shape, &client);
}

void WindowBackend::ApplyShape()
{
    ::HRGN shape = Table().WindowRegion(m_handles.hwnd);
    // The system takes the copy over.
    ::SetWindowRgn(m_native, shape ? ToDeviceRegion(shape) : nullptr, TRUE);
}

void WindowBackend::AddButton(const ::RECT& r, const std::string& caption, bool isDefault, std::function<void()> click)
{
    // Ids count up from 100 in the order added, but clicks are matched by the button's window
    // handle, not by id.
    const int id = FirstButtonId + static_cast<int>(m_buttons.size());
    const int f = Current().factor;
    ::HWND button = ::CreateWindowExW(0, L"BUTTON", Wide(caption).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                      r.left * f, r.top * f, (r.right - r.left) * f, (r.bottom - r.top) * f, m_native,
                                      reinterpret_cast<::HMENU>(static_cast<::INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<::WPARAM>(FontFor(Font {}, f)), FALSE);
    m_buttons.push_back({ button, isDefault, std::move(click) });
}

// Presses the first default button that is enabled, and says whether there was one; a button
// without a click function still counts as pressed.
bool WindowBackend::PressDefault()
{
    for (const Button& b : m_buttons)
        if (b.isDefault && ::IsWindowEnabled(b.native)) {
            // A copy: the click may unload the form and this window with it.
            const std::function<void()> click = b.click;
            if (click)
                RunEvent(click);
            // No member is read after the click, since this object may be gone by now.
            return true;
        }
    return false;
}

void WindowBackend::EndModal()
{
    // The flag lies outside this object. Dropping the pointer after clearing it means a second
    // call, such as the destructor's, writes to nothing and just posts the message.
    if (m_modalRunning)
        *m_modalRunning = false;
    m_modalRunning = nullptr;
    ::PostMessageW(m_native, WM_NULL, 0, 0); // wakes the loop that waits for a message
}

::LRESULT CALLBACK WindowBackend::Procedure(::HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    // Stored this early so that later messages can find the object; those that come before it see
    // null and go to the default procedure.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<::CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<::LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WindowBackend*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Covers the times when the object cannot answer: before the pointer is stored or after it is
    // cleared, while CreateWindowExW has not yet returned, and before the surface is made.
    if (!self || self->m_native != hwnd || !self->m_surface)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

::LRESULT WindowBackend::Handle(::UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_SIZE:
        m_surface->FitWindow();
        return 0;
    case WM_LBUTTONDOWN: Press(vbLeftButton, wParam, lParam); return 0;
    case WM_RBUTTONDOWN: Press(vbRightButton, wParam, lParam); return 0;
    case WM_MBUTTONDOWN: Press(vbMiddleButton, wParam, lParam); return 0;
    case WM_SETCURSOR:
        // Outside the client area the system picks the cursor, such as the sizing arrows on a
        // border.
        if (LOWORD(lParam) == HTCLIENT) {
            // Climbs from this window through its parents, so a picture box without a cursor shows
            // its form's.
            for (::HWND h = m_native; h; h = ::GetParent(h))
                if (WindowBackend* w = Of(h); w && w->m_cursor) {
                    ::SetCursor(w->m_cursor);
                    return TRUE;
                }
        }
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            for (const Button& b : m_buttons)
                if (b.native == reinterpret_cast<::HWND>(lParam)) {
                    // Copied for the same reason as in PressDefault: the click may destroy
                    // m_buttons.
                    const std::function<void()> click = b.click;
                    if (click)
                        RunEvent(click);
                    return 0;
                }
        break;
    case WM_CLOSE:
        // The form decides in QueryUnload; the window goes only through Unload.
        if (m_form)
            RequestUnload(*m_form, UnloadMode::FormControlMenu);
        // The default procedure would destroy the window whatever the form decided, so the message
        // stops here, for a picture box too.
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(m_native, message, wParam, lParam);
}

void WindowBackend::Press(int button, ::WPARAM keys, ::LPARAM position)
{
    // A press on a picture box is its form's, at the form's coordinates.
    ::POINT at { GET_X_LPARAM(position), GET_Y_LPARAM(position) };
    WindowBackend* target = this;
    if (!m_form) {
        ::HWND parent = ::GetParent(m_native);
        ::MapWindowPoints(m_native, parent, &at, 1);
        // Null when the parent is not of our class; the press is then dropped below.
        target = Of(parent);
    }
    Form* form = target ? target->m_form : nullptr;
    if (!form)
        return;
    // A bit mask: Shift 1, Ctrl 2, Alt 4, so Ctrl with Alt gives 6. The message's key flags do not
    // include Alt, hence the separate question for it.
    int shift = 0;
    if (keys & MK_SHIFT) shift |= 1;
    if (keys & MK_CONTROL) shift |= 2;
    if (::GetKeyState(VK_MENU) < 0) shift |= 4;
    // Device pixels straight to twips: at 15 twips per pixel and factor 2 the scale is 7.5, so
    // device x 20 becomes 150.
    const float scale = Current().twipsPerPixel / static_cast<float>(Current().factor);
    const float x = static_cast<float>(at.x) * scale;
    const float y = static_cast<float>(at.y) * scale;
    RunEvent([&] { form->MouseDown(button, shift, x, y); });
}

void WindowBackend::Paint()
{
    ::PAINTSTRUCT ps;
    ::HDC dc = ::BeginPaint(m_native, &ps);
    const int f = Current().factor;
    const int width = m_surface->Width(), height = m_surface->Height();
    ::RECT area { FloorDiv(ps.rcPaint.left, f), FloorDiv(ps.rcPaint.top, f), FromDevice(ps.rcPaint.right), FromDevice(ps.rcPaint.bottom) };
    const ::RECT all { 0, 0, width, height };
    ::IntersectRect(&area, &area, &all);
    // Nothing to draw, yet each BeginPaint needs its EndPaint.
    if (::IsRectEmpty(&area)) {
        ::EndPaint(m_native, &ps);
        return;
    }
    // Kept between paints and remade only when the drawing's size changes.
    if (m_compose.Width() != width || m_compose.Height() != height)
        m_compose = Bitmap(width, height);
    ::HDC out = m_compose.Dc();
    // m_compose outlives this paint, so the clip set next must be undone at the end, or it would
    // narrow the following paints as well.
    const int saved = ::SaveDC(out);
    ::IntersectClipRect(out, area.left, area.top, area.right, area.bottom);
    m_surface->CopyTo(out, area);

    // Images, lines, labels and border go on in this order, each over what came before; within a
    // list, later entries cover earlier ones.
    for (const ImageAt& image : m_images) {
        const Bitmap& bitmap = BitmapOf(image.picture);
        // Each pixel's own alpha decides, with 255 adding no further fading. AC_SRC_ALPHA expects
        // colours already multiplied by their alpha.
        const ::BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ::GdiAlphaBlend(out, image.at.x, image.at.y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, bitmap.Width(),
                        bitmap.Height(), blend);
    }
    for (const Line& line : m_lines) {
        if (line.from.y == line.to.y || line.from.x == line.to.x) {
            // Flat ends, `width` pixels across, centred on the line as a pen would be.
            const int before = line.width / 2;
            ::RECT r { std::min(line.from.x, line.to.x), std::min(line.from.y, line.to.y),
                       std::max(line.from.x, line.to.x), std::max(line.from.y, line.to.y) };
            // A horizontal line of width 3 at y 10 has `before` 1 and fills rows 9 to 11. An even
            // width has its extra row above: width 2 fills rows 9 and 10.
            if (line.from.y == line.to.y) {
                r.top -= before;
                r.bottom = r.top + line.width;
            } else {
                r.left -= before;
                r.right = r.left + line.width;
            }
            FillColour(out, r, line.colour);
        } else {
            ::HPEN pen = ::CreatePen(PS_SOLID, line.width, line.colour);
            // The old pen is selected back before the deletion, as GDI does not delete a pen still
            // selected into a context.
            const ::HGDIOBJ old = ::SelectObject(out, pen);
            ::MoveToEx(out, line.from.x, line.from.y, nullptr);
            ::LineTo(out, line.to.x, line.to.y);
            ::SelectObject(out, old);
            ::DeleteObject(pen);
        }
    }
    for (const LabelAt& label : m_labels) {
        ::SetBkMode(out, TRANSPARENT);
        ::SetTextColor(out, 0x000000);
        const ::HGDIOBJ old = ::SelectObject(out, FontFor(label.font));
        ::RECT r = label.where;
        const std::wstring text = Wide(label.text);
        ::DrawTextW(out, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(out, old);
    }
    // The cast holds because a window without a form belongs to a picture box. The null brush
    // keeps the rectangle from filling over the picture.
    if (!m_form && static_cast<PictureBox&>(m_owner).BorderStyle() == 1) {
        const ::HGDIOBJ oldBrush = ::SelectObject(out, ::GetStockObject(NULL_BRUSH));
        const ::HGDIOBJ oldPen = ::SelectObject(out, ::GetStockObject(DC_PEN));
        ::SetDCPenColor(out, 0x808080);
        ::Rectangle(out, 0, 0, width, height);
        ::SelectObject(out, oldPen);
        ::SelectObject(out, oldBrush);
    }
    ::GdiFlush();
    ::RestoreDC(out, saved);

    // Enlarged by the whole factor, nearest pixel: each forms pixel a crisp block.
    ::SetStretchBltMode(dc, COLORONCOLOR);
    // Area edges were rounded outward to whole forms pixels, so the enlarged block may reach past
    // the invalid part; the clip of BeginPaint's context cuts that off.
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (f == 1)
        ::BitBlt(dc, area.left, area.top, w, h, out, area.left, area.top, SRCCOPY);
    else
        ::StretchBlt(dc, area.left * f, area.top * f, w * f, h * f, out, area.left, area.top, w, h, SRCCOPY);
    ::EndPaint(m_native, &ps);
}

} // namespace forms::detail
