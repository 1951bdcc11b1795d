// Forms, picture boxes and their drawing on system windows and DIB sections.
#include "platform/win32/backend.h"
#include "platform/win32/window_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace forms {

namespace {

using detail::Current;
using detail::Table;
using detail::ToDevice;
using detail::ToPx;
using detail::ToTwips;
using detail::WindowBackend;
using Painter = detail::Surface::Painter;

// The forms in the order they were loaded: LoadNow appends, Destroy removes. The list itself is
// never destroyed, so code that runs while the process ends still finds it.
std::vector<Form*>& LoadedForms()
{
    static std::vector<Form*>* forms = new std::vector<Form*>;
    return *forms;
}

float Tpp() { return Current().twipsPerPixel; }

// Where the window is, in device pixels: on the screen, or in its parent.
::RECT DeviceRect(const WindowBackend& w)
{
    ::RECT r {};
    ::GetWindowRect(w.Native(), &r);
    // A picture box has no owner form. Its rectangle is turned from screen to parent coordinates,
    // the RECT passing as two POINTs, because SetWindowPos places a child relative to its parent.
    if (!w.OwnerForm())
        ::MapWindowPoints(nullptr, ::GetParent(w.Native()), reinterpret_cast<::POINT*>(&r), 2);
    return r;
}

void MoveTo(WindowBackend& w, int x, int y)
{
    ::SetWindowPos(w.Native(), nullptr, ToDevice(x), ToDevice(y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A side left as nullopt keeps its exact device pixels, rather than being rounded to forms pixels
// and back. A negative size becomes 0.
void Resize(WindowBackend& w, std::optional<int> width, std::optional<int> height)
{
    const ::RECT r = DeviceRect(w);
    const int cx = width ? ToDevice(std::max(0, *width)) : r.right - r.left;
    const int cy = height ? ToDevice(std::max(0, *height)) : r.bottom - r.top;
    ::SetWindowPos(w.Native(), nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only after SetWindowPos, when the window has its new size.
    w.Drawing().FitWindow();
}

::POINT ToPixels(float x, float y) { return ::POINT { ToPx(x), ToPx(y) }; }

// The system icon or cursor of a picture, made once.
::HICON IconFor(const Picture& picture, bool cursor, int hotX = 0, int hotY = 0)
{
    // The flag is part of the key, so one picture can serve as both icon and cursor. The handles
    // are kept for the life of the process, as windows go on using them.
    static auto* icons = new std::map<std::pair<const Picture::Data*, bool>, ::HICON>;
    const auto key = std::make_pair(picture.data(), cursor);
    auto it = icons->find(key);
    if (it == icons->end())
        it = icons->emplace(key, detail::IconOf(picture, cursor, hotX, hotY)).first;
    return it->second;
}

// A DC for measuring text: the screen's, with nothing drawn on it.
::HDC MeasuringDc()
{
    static ::HDC dc = ::CreateCompatibleDC(nullptr);
    return dc;
}

} // namespace

// --- DrawingWindow ----------------------------------------------------------

win32::HWND DrawingWindow::hWnd() { return Window().Hwnd(); }
win32::HDC DrawingWindow::hDC() { return Window().Hdc(); }

// Read from the window in whole pixels, not from the value last set: at 15 twips per pixel, a
// position of 100 twips cannot come back as 100.
float DrawingWindow::Left() { return ToTwips(Window().Geometry().left); }
float DrawingWindow::Top() { return ToTwips(Window().Geometry().top); }
float DrawingWindow::Width() { const ::RECT r = Window().Geometry(); return ToTwips(r.right - r.left); }
float DrawingWindow::Height() { const ::RECT r = Window().Geometry(); return ToTwips(r.bottom - r.top); }

// Geometry is in forms pixels, as MoveTo expects, so the other coordinate passes through
// unchanged.
void DrawingWindow::SetLeft(float v) { auto& w = Window(); MoveTo(w, ToPx(v), w.Geometry().top); }
void DrawingWindow::SetTop(float v) { auto& w = Window(); MoveTo(w, w.Geometry().left, ToPx(v)); }
void DrawingWindow::SetWidth(float v) { Resize(Window(), ToPx(v), std::nullopt); }
void DrawingWindow::SetHeight(float v) { Resize(Window(), std::nullopt, ToPx(v)); }
void DrawingWindow::Move(float left, float top) { MoveTo(Window(), ToPx(left), ToPx(top)); }

bool DrawingWindow::Visible()
{
    auto& w = Window();
    // IsWindowVisible is false for a child while its parent is hidden, so a picture box answers
    // with its own flag instead.
    return w.OwnerForm() ? ::IsWindowVisible(w.Native()) != 0 : m_drawing.visible;
}

void DrawingWindow::SetVisible(bool visible)
{
    auto& w = Window();
    m_drawing.visible = visible;
    ::ShowWindow(w.Native(), visible ? SW_SHOWNA : SW_HIDE);
}

// Even a plain read loads the form first: Load() runs then and may set the very value asked for.
Colour DrawingWindow::BackColor() { EnsureLoaded(); return m_drawing.backColor; }

void DrawingWindow::SetBackColor(Colour colour)
{
    auto& w = Window();
    m_drawing.backColor = colour;
    // A new back colour wipes the drawing, but unlike Cls it leaves the current position alone.
    w.Drawing().Clear(colour);
}

Colour DrawingWindow::ForeColor() { EnsureLoaded(); return m_drawing.foreColor; }
void DrawingWindow::SetForeColor(Colour colour) { EnsureLoaded(); m_drawing.foreColor = colour; }
Font& DrawingWindow::FontRef() { EnsureLoaded(); return m_drawing.font; }
bool DrawingWindow::AutoRedraw() { EnsureLoaded(); return m_drawing.autoRedraw; }
void DrawingWindow::SetAutoRedraw(bool on) { EnsureLoaded(); m_drawing.autoRedraw = on; }
float DrawingWindow::CurrentX() { EnsureLoaded(); return m_drawing.currentX; }
float DrawingWindow::CurrentY() { EnsureLoaded(); return m_drawing.currentY; }
void DrawingWindow::SetCurrentX(float v) { EnsureLoaded(); m_drawing.currentX = v; }
void DrawingWindow::SetCurrentY(float v) { EnsureLoaded(); m_drawing.currentY = v; }

void DrawingWindow::Cls()
{
    auto& w = Window();
    w.Drawing().Clear(m_drawing.backColor);
    m_drawing.currentX = 0;
    m_drawing.currentY = 0;
}

void DrawingWindow::Line(float x1, float y1, float x2, float y2, Colour colour)
{
    auto& w = Window();
    const ::POINT a = ToPixels(x1, y1), b = ToPixels(x2, y2);
    Painter p(w.Drawing());
    // Compared after rounding to pixels, so a nearly straight line counts as straight. From (2,5)
    // to (8,5) the filled rectangle is {2,5,9,6}, 7 pixels; a single point gives one pixel.
    if (a.x == b.x || a.y == b.y) {
        // Straight lines cover every pixel from end to end, both ends included.
        detail::FillColour(p.Dc(), ::RECT { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1 }, colour);
    } else {
        ::HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
        // The old pen is kept so that the new one can leave the DC before it is deleted.
        const ::HGDIOBJ old = ::SelectObject(p.Dc(), pen);
        ::MoveToEx(p.Dc(), a.x, a.y, nullptr);
        ::LineTo(p.Dc(), b.x, b.y);
        ::SetPixelV(p.Dc(), b.x, b.y, colour); // the pen stops short of the last pixel
        ::SelectObject(p.Dc(), old);
        ::DeleteObject(pen);
    }
    // The end point is kept in twips as given, not as rounded, so a chain of lines gathers no
    // rounding error.
    m_drawing.currentX = x2;
    m_drawing.currentY = y2;
}

void DrawingWindow::Print(const std::string& text)
{
    auto& w = Window();
    const ::HFONT font = detail::FontFor(m_drawing.font);
    // The text cell starts on the pixel that holds its top-left corner.
    const float tpp = Tpp();
    // Floor, not a plain cast, which would round towards zero: at 15 twips per pixel, -1 belongs
    // to pixel -1, not 0.
    const int x = static_cast<int>(std::floor(m_drawing.currentX / tpp));
    const int y = static_cast<int>(std::floor(m_drawing.currentY / tpp));
    ::TEXTMETRICW metrics {};
    {
        // The inner scope ends the Painter before the position moves and the observer is called.
        Painter p(w.Drawing());
        ::SelectObject(p.Dc(), font);
        ::GetTextMetricsW(p.Dc(), &metrics);
        ::SetBkMode(p.Dc(), TRANSPARENT);
        ::SetTextColor(p.Dc(), m_drawing.foreColor);
        const std::wstring wide = detail::Wide(text);
        ::TextOutW(p.Dc(), x, y, wide.c_str(), static_cast<int>(wide.size()));
    }
    // The next Print starts on the following line, at the left edge.
    m_drawing.currentX = 0;
    // The line height comes from the font, so an empty text moves down too: 13 pixels at 15 twips
    // per pixel add 195.
    m_drawing.currentY += ToTwips(metrics.tmHeight);
    if (auto& observer = detail::PrintObserver())
        observer(*this, text);
}

float DrawingWindow::TextWidth(const std::string& text)
{
    EnsureLoaded();
    ::HDC dc = MeasuringDc();
    // The measuring DC is shared by all calls, so the previous font is put back after use.
    const ::HGDIOBJ old = ::SelectObject(dc, detail::FontFor(m_drawing.font));
    const std::wstring wide = detail::Wide(text);
    ::SIZE size {};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    ::SelectObject(dc, old);
    return ToTwips(size.cx);
}

void DrawingWindow::PaintPicture(const Picture& picture, float x, float y, std::uint32_t rasterOp)
{
    auto& w = Window();
    if (picture.IsNull())
        throw RuntimeError(481, "Invalid picture");
    const ::POINT at = ToPixels(x, y);
    const int width = picture.WidthPx(), height = picture.HeightPx();
    // Wholly outside the drawing or its clip (as the lane's unused slots are): nothing to draw.
    if (!w.Drawing().Reaches(::RECT { at.x, at.y, at.x + width, at.y + height }))
        return;
    // Fetched only after the reach test, so a picture out of sight costs no bitmap lookup.
    const detail::Bitmap& bitmap = detail::BitmapOf(picture);
    Painter p(w.Drawing());
    // SRCCOPY replaces the pixels under the picture; every other code takes the alpha blend, where
    // the picture's own alpha decides.
    if (rasterOp == win32::SRCCOPY) {
        ::BitBlt(p.Dc(), at.x, at.y, width, height, bitmap.Dc(), 0, 0, rasterOp);
    } else {
        const ::BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ::GdiAlphaBlend(p.Dc(), at.x, at.y, width, height, bitmap.Dc(), 0, 0, width, height, blend);
    }
}

// --- Form -------------------------------------------------------------------

Form::Form(FormDesign design) : m_design(std::move(design))
{
    // The design state is kept apart from the live m_drawing, so that Destroy can go back to it.
    // No window is made here; the first use that needs one loads the form.
    m_designDrawing.backColor = m_design.backColor;
    m_designDrawing.visible = m_design.visible;
    m_drawing = m_designDrawing;
    m_caption = m_design.caption;
}

Form::~Form() = default;

void Form::EnsureLoaded()
{
    // LoadNow sets m_window before it calls Load(), so a handler that uses the form's properties
    // does not start a second load. After Destroy the pointer is null again, and the next use
    // loads the form anew.
    if (!m_window)
        LoadNow();
}

detail::WindowBackend& Form::Window()
{
    EnsureLoaded();
    return *m_window;
}

void Form::LoadNow()
{
    WindowBackend::Style style { WS_POPUP | WS_CLIPCHILDREN, 0, nullptr };
    if (m_design.borderStyle == 3) {
        style.style |= WS_CAPTION | WS_SYSMENU;
        style.exStyle |= WS_EX_DLGMODALFRAME;
    } else if (m_design.borderStyle != 0) {
        // An assignment, not an addition: WS_POPUP must go for an ordinary overlapped window.
        style.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    }
    if (!m_design.showInTaskbar) {
        // A borderless window is a tool window; one with a caption keeps its
        // look and loses the button through its hidden owner.
        if (m_design.borderStyle == 0)
            style.exStyle |= WS_EX_TOOLWINDOW;
        else
            style.parent = detail::OwnerWindow();
    }
    ::RECT r { 0, 0, ToDevice(ToPx(m_design.width)), ToDevice(ToPx(m_design.height)) };
    if (m_design.borderStyle == 3)
        ::AdjustWindowRectEx(&r, style.style, FALSE, style.exStyle); // the design size is the client area's
    // AdjustWindowRectEx moves left and top below zero, so the size is the difference:
    // {-3,-22,203,103} makes a window of 206 by 125. For the other border styles the design size
    // is the outer size.
    const int width = r.right - r.left, height = r.bottom - r.top;
    ::POINT at { ToDevice(ToPx(m_design.left)), ToDevice(ToPx(m_design.top)) };
    // Centred on the primary screen: a window 400 wide on a screen of 1920 starts at 760.
    if (m_design.startUpPosition == 2) {
        at.x = (::GetSystemMetrics(win32::SM_CXSCREEN) - width) / 2;
        at.y = (::GetSystemMetrics(win32::SM_CYSCREEN) - height) / 2;
    }
    // The second argument is the owner form, which tells a form's window from a picture box's; the
    // latter passes nullptr there.
    m_window = std::make_unique<detail::WindowBackend>(*this, this, style, ::RECT { at.x, at.y, at.x + width, at.y + height });
    auto& w = *m_window;
    ::SetWindowTextW(w.Native(), detail::Wide(m_caption).c_str());
    if (!m_design.icon.IsNull()) {
        ::HICON icon = IconFor(m_design.icon, false);
        ::SendMessageW(w.Native(), WM_SETICON, ICON_BIG, reinterpret_cast<::LPARAM>(icon));
        ::SendMessageW(w.Native(), WM_SETICON, ICON_SMALL, reinterpret_cast<::LPARAM>(icon));
    }
    if (m_design.mouseIcon)
        w.SetCursor(static_cast<::HCURSOR>(IconFor(m_design.mouseIcon->picture, true, m_design.mouseIcon->hotX, m_design.mouseIcon->hotY)));

    // Listed before Load() runs, so a handler that walks Forms() finds this form too.
    LoadedForms().push_back(this);
    for (detail::Control* c : m_controls)
        c->Create(w);
    // Last, so that the handler finds the window and the design's controls already made.
    Load();
}

void Form::Destroy()
{
    // Controls and picture boxes go before the form's window, since the system destroys child
    // windows together with their parent.
    for (detail::Control* c : m_controls)
        c->Destroy();
    m_runtimeControls.clear();
    m_window.reset();
    auto& list = LoadedForms();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Back to the design values, so the next load starts as the first one did. Whatever was set at
    // run time is lost.
    m_drawing = m_designDrawing;
    m_caption = m_design.caption;
    m_tag.clear();
}

std::string Form::Caption() { EnsureLoaded(); return m_caption; }

void Form::SetCaption(const std::string& caption)
{
    // Loads first, then stores: a caption set by the Load handler must not replace the one given
    // here.
    auto& w = Window();
    m_caption = caption;
    ::SetWindowTextW(w.Native(), detail::Wide(caption).c_str());
}

std::string Form::Tag() { EnsureLoaded(); return m_tag; }
void Form::SetTag(const std::string& tag) { EnsureLoaded(); m_tag = tag; }

void Form::Show(bool modal)
{
    auto& w = Window();
    m_drawing.visible = true;
    if (!modal) {
        ::ShowWindow(w.Native(), m_design.borderStyle == 0 ? SW_SHOWNA : SW_SHOW);
        return;
    }
    // Application modal: the other windows take no input until it closes.
    std::vector<::HWND> disabled;
    // Only forms that are enabled now are noted. With one modal form opened from another, the
    // inner one thus leaves alone what the outer one disabled, and the outer one restores it
    // later.
    for (WindowBackend* other : Table().Windows())
        if (other->OwnerForm() && other != &w && ::IsWindowEnabled(other->Native())) {
            ::EnableWindow(other->Native(), FALSE);
            disabled.push_back(other->Native());
        }
    ::HWND native = w.Native();
    ::ShowWindow(native, SW_SHOW);
    ::SetForegroundWindow(native);
    ::SetFocus(native);
    bool running = true;
    // The window holds the address of a local, so the pointer must be taken back before this call
    // returns.
    w.SetModal(&running);
    ::MSG msg;
    while (running && ::GetMessageW(&msg, nullptr, 0, 0) > 0)
        detail::Dispatch(msg);
    // A handler may have unloaded the form during the loop, and w then refers to a window that is
    // gone. Only the address is compared before w is used.
    if (m_window && m_window.get() == &w)
        w.SetModal(nullptr);
    // A form disabled above may have been unloaded meanwhile, hence the IsWindow test.
    for (::HWND h : disabled)
        if (::IsWindow(h))
            ::EnableWindow(h, TRUE);
}

void Form::Hide()
{
    auto& w = Window();
    m_drawing.visible = false;
    ::ShowWindow(w.Native(), SW_HIDE);
    // Lets a modal Show return. The form stays loaded with its state; only Unload takes it down.
    w.EndModal();
}

PictureBox& Form::AddPictureBox(const std::string& name)
{
    EnsureLoaded();
    // Names are unique among the picture boxes added at run time; the comparison is exact, case
    // included.
    if (FindPictureBox(name))
        throw RuntimeError(727, "There is already a control with the name '" + name + "'");
    m_runtimeControls.push_back(std::make_unique<PictureBox>(*this, name));
    // The form owns the picture box: the reference holds until Destroy clears the list.
    return *m_runtimeControls.back();
}

PictureBox* Form::FindPictureBox(const std::string& name)
{
    EnsureLoaded();
    for (auto& c : m_runtimeControls)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

int Form::PictureBoxCount()
{
    EnsureLoaded();
    return static_cast<int>(m_runtimeControls.size());
}

void Form::PopupMenu(Menu& menu)
{
    auto& w = Window();
    menu.Touch();
    ::HMENU popup = ::CreatePopupMenu();
    std::vector<Menu*> items;
    // An item's id is its place in items, counted from 1, and separators take none: Open, "-",
    // Exit get 1, nothing and 2. Zero stays free for a menu closed without a choice.
    for (Menu* item : menu.Items()) {
        if (item->Caption() == "-") {
            ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        } else {
            items.push_back(item);
            ::AppendMenuW(popup, MF_STRING, items.size(), detail::Wide(item->Caption()).c_str());
        }
    }
    ::POINT at {};
    ::GetCursorPos(&at);
    // The menu closes when its owner loses the foreground, so the owner takes it first.
    ::HWND owner = w.Native();
    ::SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call wait and return the chosen id, so no WM_COMMAND has to be
    // handled.
    const int chosen = static_cast<int>(::TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
                                                           at.x, at.y, owner, nullptr));
    ::PostMessageW(owner, WM_NULL, 0, 0);
    ::DestroyMenu(popup);
    // The handler runs after the popup is destroyed. The id is checked against the list and
    // lowered by one to index it.
    if (chosen > 0 && static_cast<std::size_t>(chosen) <= items.size() && items[static_cast<std::size_t>(chosen) - 1]->Click)
        items[static_cast<std::size_t>(chosen) - 1]->Click();
}

// --- PictureBox ---------------------------------------------------------------

PictureBox::PictureBox(Form& parent, std::string name) : m_parent(parent), m_name(std::move(name))
{
    m_designDrawing.backColor = 0x00F0F0F0;
    m_drawing = m_designDrawing;
    // Loads the form if need be, since the child window needs its parent's handle. The default
    // side of 1215 twips is 81 pixels at 15 twips per pixel.
    auto& parentWindow = parent.Window();
    // A new control sits at its container's top-left corner.
    const int side = ToDevice(ToPx(1215));
    m_window = std::make_unique<detail::WindowBackend>(
        *this, nullptr, WindowBackend::Style { WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, parentWindow.Native() },
        ::RECT { 0, 0, side, side });
}

PictureBox::~PictureBox() = default;

void PictureBox::EnsureLoaded() { m_parent.EnsureLoaded(); }
// Made in the constructor, so no load test is needed here.
detail::WindowBackend& PictureBox::Window() { return *m_window; }

void PictureBox::SetAppearance(int v) { m_appearance = v; ::InvalidateRect(m_window->Native(), nullptr, FALSE); }
void PictureBox::SetBorderStyle(int v) { m_borderStyle = v; ::InvalidateRect(m_window->Native(), nullptr, FALSE); }

// Naming the present form is accepted and changes nothing.
void PictureBox::SetContainer(Form& form)
{
    if (&form != &m_parent)
        throw RuntimeError(5, "A picture box cannot move to another form");
}

// --- Screen ---------------------------------------------------------------------

namespace Screen {
float Width() { return ToTwips(detail::FromDevice(::GetSystemMetrics(win32::SM_CXSCREEN))); }
float Height() { return ToTwips(detail::FromDevice(::GetSystemMetrics(win32::SM_CYSCREEN))); }
float TwipsPerPixelX() { return Tpp(); }
float TwipsPerPixelY() { return Tpp(); }
} // namespace Screen

// --- Global ---------------------------------------------------------------------

std::vector<Form*> Forms() { return LoadedForms(); }

void Unload(Form& form, UnloadMode mode)
{
    if (!form.IsLoaded() || form.m_unloading)
        return;
    // Guards against a second Unload from inside QueryUnload, which returns at once. Each way out
    // below resets the flag, so a cancelled form can be unloaded later.
    form.m_unloading = true;
    int cancel = 0;
    form.QueryUnload(cancel, mode);
    // The handler may refuse by setting cancel to something other than 0; the form then keeps its
    // window and state.
    if (cancel != 0 || !form.IsLoaded()) {
        form.m_unloading = false;
        return;
    }
    form.Destroy();
    form.m_unloading = false;
}

namespace {

// Every message waiting now; bounded, since a due timer is always waiting.
void Pump()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    ::MSG msg;
    // The time is tested before PeekMessageW, so no message is taken off the queue and then left
    // unhandled.
    while (std::chrono::steady_clock::now() < deadline && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Posted again, because PM_REMOVE took it and the loop further out has to see it to end.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        detail::Dispatch(msg);
    }
}

} // namespace

void DoEvents()
{
    // Moves and shows first, then every window with something to repaint
    // paints now, and the system gets the pixels.
    Pump();
    // Only forms are asked; RDW_ALLCHILDREN brings in their picture boxes.
    for (WindowBackend* w : Table().Windows())
        if (w->OwnerForm() && ::IsWindowVisible(w->Native()))
            ::RedrawWindow(w->Native(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // Handles what arrived or was posted while the windows painted.
    Pump();
}

} // namespace forms
