// Forms and picture boxes: their life cycle, geometry in twips and drawing,
// on the backend's windows.
#include "platform/core/dialog_rules.h"
#include "platform/core/live_window.h"
#include "platform/core/state.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

using detail::Current;
using detail::LiveWindow;
using detail::ToPixels;
using detail::ToPx;
using detail::ToTwips;

float Tpp() { return Current().twipsPerPixel; }

// Show asks this again for the kind LoadNow gave the window, so the dialog rules judge what was
// really made. Styles other than 0 and 3 all count as sizable.
backend::WindowKind KindOf(const FormDesign& design)
{
    switch (design.borderStyle) {
    case 0: return design.showInTaskbar ? backend::WindowKind::Borderless : backend::WindowKind::Band;
    case 3: return backend::WindowKind::Dialog;
    default: return backend::WindowKind::Sizable;
    }
}

} // namespace

// --- DrawingWindow ----------------------------------------------------------

win32::HWND DrawingWindow::hWnd() { return Window().Hwnd(); }
win32::HDC DrawingWindow::hDC() { return Window().Hdc(); }

// The frame is kept in pixels and turned into twips on each call. On a form, Window() loads it
// first, so even reading a position can create the window and run Load().
float DrawingWindow::Left() { return ToTwips(Window().Native().Frame().x); }
float DrawingWindow::Top() { return ToTwips(Window().Native().Frame().y); }
float DrawingWindow::Width() { return ToTwips(Window().Native().Frame().width); }
float DrawingWindow::Height() { return ToTwips(Window().Native().Frame().height); }

// The native window moves by both coordinates at once, so the one not being set is read back from
// the frame.
void DrawingWindow::SetLeft(float v)
{
    auto& w = Window().Native();
    w.Move(backend::Point { ToPx(v), w.Frame().y });
}

void DrawingWindow::SetTop(float v)
{
    auto& w = Window().Native();
    w.Move(backend::Point { w.Frame().x, ToPx(v) });
}

void DrawingWindow::SetWidth(float v)
{
    auto& w = Window().Native();
    // A negative width becomes 0 pixels rather than reaching the backend.
    w.Resize(backend::Size { std::max(0, ToPx(v)), w.Frame().height });
}

void DrawingWindow::SetHeight(float v)
{
    auto& w = Window().Native();
    w.Resize(backend::Size { w.Frame().width, std::max(0, ToPx(v)) });
}

void DrawingWindow::Move(float left, float top) { Window().Native().Move(ToPixels(left, top)); }

bool DrawingWindow::Visible()
{
    auto& w = Window();
    // With an owner form the native window itself is asked; otherwise the answer is the flag that
    // SetVisible stores.
    return w.OwnerForm() ? w.Native().IsShown() : m_drawing.visible;
}

void DrawingWindow::SetVisible(bool visible)
{
    // Fetched before the flag is written: on a form not yet loaded this runs Load(), and the value
    // set here must outlast whatever Load() sets.
    auto& w = Window();
    m_drawing.visible = visible;
    if (visible)
        w.Native().Show(false);
    else
        w.Native().Hide();
}

// Loading comes first in these accessors, so a getter sees what Load() left and a setter is not
// overwritten by it.
Colour DrawingWindow::BackColor() { EnsureLoaded(); return m_drawing.backColor; }

// Wipes the drawing as Cls does, but leaves the current position where it was.
void DrawingWindow::SetBackColor(Colour colour)
{
    auto& w = Window();
    m_drawing.backColor = colour;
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
    const backend::Point a = ToPixels(x1, y1), b = ToPixels(x2, y2);
    // Compared in pixels, not twips, so a line whose slant stays within one pixel row or column is
    // filled as a straight one.
    if (a.x == b.x || a.y == b.y) {
        // Straight lines cover every pixel from end to end, both ends included.
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        // The + 1 takes in the far end: from pixel (2, 5) to (7, 5) gives left 2, width 6, height
        // 1.
        w.Drawing().FillRect(backend::Rect { left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1 }, colour);
    } else {
        w.Drawing().DrawLine(a, b, colour);
    }
    // The position moves to the line's end in the caller's twips, not rounded to pixels.
    m_drawing.currentX = x2;
    m_drawing.currentY = y2;
}

void DrawingWindow::Print(const std::string& text)
{
    auto& w = Window();
    const backend::FontSpec font = detail::SpecOf(m_drawing.font);
    // The text cell starts on the pixel that holds its top-left corner.
    const float tpp = Tpp();
    // Floor, not a bare cast, which would round towards zero: at 15 twips a pixel, 29 falls on
    // pixel 1 and -1 on pixel -1, where a cast would give 0.
    const backend::Point at { static_cast<int>(std::floor(m_drawing.currentX / tpp)), static_cast<int>(std::floor(m_drawing.currentY / tpp)) };
    w.Drawing().DrawText(at, text, font, m_drawing.foreColor);
    // The next Print starts on the following line, at the left edge.
    m_drawing.currentX = 0;
    m_drawing.currentY += ToTwips(backend::MeasureText(font, text).height);
    // Told last, so an observer that reads the current position finds the start of the next line.
    // An empty observer is skipped.
    if (auto& observer = detail::PrintObserver())
        observer(*this, text);
}

// Measures with the same font spec as Print, so the width matches what Print would draw.
float DrawingWindow::TextWidth(const std::string& text)
{
    EnsureLoaded();
    return ToTwips(backend::MeasureText(detail::SpecOf(m_drawing.font), text).width);
}

void DrawingWindow::PaintPicture(const Picture& picture, float x, float y, std::uint32_t rasterOp)
{
    auto& w = Window();
    if (picture.IsNull())
        throw RuntimeError(481, "Invalid picture");
    const backend::Point at = ToPixels(x, y);
    // Wholly outside the drawing or its clip (as the lane's unused slots are): nothing to draw.
    if (!w.Drawing().Reaches(backend::Rect { at.x, at.y, picture.WidthPx(), picture.HeightPx() }))
        return;
    // Only SRCCOPY passes true; every other raster operation is drawn the same way, with false.
    w.Drawing().DrawPicture(at, picture, rasterOp == win32::SRCCOPY);
}

// --- Form -------------------------------------------------------------------

Form::Form(FormDesign design) : m_design(std::move(design))
{
    // The designed state is kept beside the live one so that Destroy can restore it. No window is
    // made here; that waits for the first use.
    m_designDrawing.backColor = m_design.backColor;
    m_designDrawing.visible = m_design.visible;
    m_drawing = m_designDrawing;
    m_caption = m_design.caption;
}

Form::~Form() = default;

void Form::EnsureLoaded()
{
    if (!m_window)
        LoadNow();
}

detail::LiveWindow& Form::Window()
{
    EnsureLoaded();
    return *m_window;
}

// Builds the window from the design, except for the title and back colour, which come from the
// live caption and drawing state.
void Form::LoadNow()
{
    backend::WindowDesign design;
    design.kind = KindOf(m_design);
    design.showInTaskbar = m_design.showInTaskbar;
    design.title = m_caption;
    design.size = backend::Size { ToPx(m_design.width), ToPx(m_design.height) };
    design.position = ToPixels(m_design.left, m_design.top);
    design.centred = m_design.startUpPosition == 2;
    design.backColor = m_drawing.backColor;
    design.icon = m_design.icon;
    design.cursor = m_design.mouseIcon;
    m_window = std::make_unique<detail::LiveWindow>(*this, design);

    // Listed before Load() runs, so Forms() called from there already includes this form.
    detail::LoadedForms().push_back(this);
    for (detail::Control* c : m_controls)
        c->Create(*m_window);
    // Last, once the window and its controls exist. As m_window is already set, accessors used
    // inside Load() do not start a second load.
    Load();
}

// Takes the form down from the inside out: controls and run-time picture boxes go while the window
// they sit on still exists. Caption, tag and drawing state then return to the design, so a later
// load starts afresh.
void Form::Destroy()
{
    for (detail::Control* c : m_controls)
        c->Destroy();
    m_runtimeControls.clear();
    m_window.reset();
    auto& list = detail::LoadedForms();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_drawing = m_designDrawing;
    m_caption = m_design.caption;
    m_tag.clear();
}

std::string Form::Caption() { EnsureLoaded(); return m_caption; }

void Form::SetCaption(const std::string& caption)
{
    auto& w = Window();
    m_caption = caption;
    w.Native().SetTitle(caption);
}

std::string Form::Tag() { EnsureLoaded(); return m_tag; }
void Form::SetTag(const std::string& tag) { EnsureLoaded(); m_tag = tag; }

// Shows the form, and for a modal one returns only when RunModal does, which Hide brings about
// through EndModal.
void Form::Show(bool modal)
{
    auto& w = Window();
    m_drawing.visible = true;
    backend::Window& native = w.Native();
    // A message box that comes up while it is up goes above it.
    if (core::IsDialog(KindOf(m_design), modal))
        core::Dialogs().Up(native);
    if (!modal) {
        // Borderless and band forms (style 0) pass false, as they show without taking the
        // keyboard.
        native.Show(m_design.borderStyle != 0);
        return;
    }
    // Handlers run meanwhile and may unload the form, even load it again with a new window.
    // Afterwards `native` may refer to a destroyed window, so only its address is compared until
    // the form is known to still own it.
    native.RunModal();
    // Unloaded meanwhile, it went down with its window.
    if (m_window && &m_window->Native() == &native)
        core::Dialogs().Down(native);
}

// Hiding a form that is not loaded loads it first. EndModal is called for modal and modeless forms
// alike.
void Form::Hide()
{
    auto& w = Window();
    m_drawing.visible = false;
    core::Dialogs().Down(w.Native());
    w.Native().Hide();
    w.Native().EndModal();
}

PictureBox& Form::AddPictureBox(const std::string& name)
{
    EnsureLoaded();
    if (FindPictureBox(name))
        throw RuntimeError(727, "There is already a control with the name '" + name + "'");
    // Held by unique_ptr, so the reference returned stays good as the list grows, until Destroy
    // clears it.
    m_runtimeControls.push_back(std::make_unique<PictureBox>(*this, name));
    return *m_runtimeControls.back();
}

// Searches the boxes added at run time, by exact name, and gives null where none matches.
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
    std::vector<std::string> captions;
    for (const Menu* item : menu.Items())
        captions.push_back(item->Caption());
    // The answer is an index into the captions, which stand in the same order as the menu's items,
    // or null where nothing was chosen.
    const std::optional<std::size_t> chosen = backend::PopupMenu(w.Native(), captions);
    // An index past the items, or an item captioned "-", clicks nothing.
    if (chosen && *chosen < menu.Items().size() && captions[*chosen] != "-") {
        Menu* item = menu.Items()[*chosen];
        if (item->Click)
            item->Click();
    }
}

// --- PictureBox ---------------------------------------------------------------

PictureBox::PictureBox(Form& parent, std::string name) : m_parent(parent), m_name(std::move(name))
{
    m_designDrawing.backColor = 0x00F0F0F0;
    m_drawing = m_designDrawing;
    // A new control sits at its container's top-left corner.
    const int side = ToPx(1215);
    // Made in the constructor, unlike a form's window, so Window() can hand it out without a
    // check. Asking the parent for its window loads the parent if need be.
    m_window = std::make_unique<detail::LiveWindow>(*this, parent.Window(), backend::Rect { 0, 0, side, side });
    m_window->Native().SetBorder(m_borderStyle == 1);
}

PictureBox::~PictureBox() = default;

// A picture box has no loading of its own: it counts as loaded when its form is.
void PictureBox::EnsureLoaded() { m_parent.EnsureLoaded(); }
detail::LiveWindow& PictureBox::Window() { return *m_window; }

// Only stored; the window is not touched.
void PictureBox::SetAppearance(int v) { m_appearance = v; }

// Style 1 shows the border and any other value removes it, though the value is kept as given.
void PictureBox::SetBorderStyle(int v)
{
    m_borderStyle = v;
    m_window->Native().SetBorder(v == 1);
}

// Naming the present parent is accepted and changes nothing; any other form raises error 5.
void PictureBox::SetContainer(Form& form)
{
    if (&form != &m_parent)
        throw RuntimeError(5, "A picture box cannot move to another form");
}

// --- Screen ---------------------------------------------------------------------

namespace Screen {
float Width() { return ToTwips(backend::ScreenSize().width); }
float Height() { return ToTwips(backend::ScreenSize().height); }
float TwipsPerPixelX() { return Tpp(); }
float TwipsPerPixelY() { return Tpp(); }
} // namespace Screen

// --- Global ---------------------------------------------------------------------

std::vector<Form*> Forms() { return detail::LoadedForms(); }

// Asks QueryUnload first, and destroys the form only if that leaves cancel at 0.
void Unload(Form& form, UnloadMode mode)
{
    if (!form.IsLoaded() || form.m_unloading)
        return;
    // Set while the handler runs, so an Unload of the same form from inside it returns at once
    // instead of asking again.
    form.m_unloading = true;
    int cancel = 0;
    form.QueryUnload(cancel, mode);
    if (cancel != 0 || !form.IsLoaded()) {
        form.m_unloading = false;
        return;
    }
    form.Destroy();
    // Cleared so that the same form object can be loaded and unloaded again.
    form.m_unloading = false;
}

// Handles the waiting events, then holds the program back for as long as a window still awaits the
// screen.
void DoEvents()
{
    backend::ProcessEvents();
    const auto anyAwaits = [](core::ScreenClock::time_point now) {
        bool any = false;
        // Each one asked, so each forgets in time; a handler may destroy windows between rounds.
        for (detail::LiveWindow* w : detail::Table().Windows())
            any = w->Screen().Awaits(now, [w] { return w->Native().OnScreen(); }) || any;
        return any;
    };
    // The clock, the question and the way to wait are handed over as functions; the window table
    // is read anew each time the question is asked.
    core::WaitForScreen(core::ScreenClock::now, anyAwaits, backend::AwaitEvents);
}

} // namespace forms
