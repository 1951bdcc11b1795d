// The forms layer: forms, controls, drawing, timers, menus, message boxes.
// This comment is the contract every backend keeps; nothing below it may mean
// one backend only.
//
// Thread. There is one GUI thread. Every call of this header and of
// platform/winapi.h is made on it, after Initialise() or inside Run().
//
// Forms and their lifetime. A form is a permanent object with a loaded state.
// Each form class has one instance, reached with Ref<T>(), never destroyed.
// Touching a member of an unloaded form loads it: the backend creates its
// window from the design-time settings (hidden unless shown), its design-time
// controls, then raises Load, inside that touch. Unload raises QueryUnload;
// unless cancelled it destroys the window, the run-time picture boxes, the
// window's region and the drawing, and puts the properties back to their
// design-time values. A reference to the form stays valid across an unload
// (the next touch loads a fresh one); a reference to one of its picture boxes
// does not. hWnd and hDC are valid while the window lives; a reload gives new
// ones, and the old ones stay unknown for ever (handles are never reused).
// A Picture is an immutable shared value; the layer keeps no pointer into the
// caller's data.
//
// Geometry is in twips (float). A write is realised at once in whole pixels
// (nearest, ties to even) and a read returns where the window really is
// (pixels x TwipsPerPixel), frame included for a form with a border. A form
// is placed from the top-left corner of the screen (the primary monitor,
// Screen.Width wide), a picture box relative to its form. TwipsPerPixelX
// and Y are equal, whole, and fixed for the life of the process: the backend
// chooses them with the density at start-up (common/scale.h), so a forms
// pixel is a block of whole device pixels. Colours are 0x00BBGGRR.
//
// Drawing. Every form and picture box has a drawing, as large as its window
// in forms pixels, that always keeps what was drawn (whatever AutoRedraw
// says); how it is stored, and how much of a shaped window the system holds,
// is the backend's. Where a forms pixel is several device pixels, everything
// drawn, text included, shows as square blocks of them. The drawing calls
// (Cls, Line, Print, PaintPicture) and FillRgn on its hDC change the drawing
// at once and never show anything themselves: each schedules a repaint, and
// the screen shows the drawing at the next repaint, which happens only when
// events are processed (DoEvents, a modal loop, or the event loop after a
// handler returns). Setting BackColor and Cls clear the drawing to the back
// colour; a resize keeps the drawing at the top-left corner and clears what
// is new. A clip region selected on the hDC (the layer keeps its own copy)
// limits every drawing call until another one, or none, is selected. Text is
// drawn at 1440 / TwipsPerPixel dots per inch, so a font has the size the
// twips imply. The controls (images, labels, lines, buttons) are shown over
// the drawing.
//
// Events. Handlers (Load, QueryUnload, MouseDown, Timer, Click,
// ScreenChanged) run on the GUI thread, so never in parallel: from the event
// loop, from a nested loop, or inside the call that raises them (Load in the first touch, QueryUnload in
// Unload, a menu item's Click in PopupMenu). A handler runs inside another
// only where that one calls one of these; nothing runs inside any other call.
// The nested loops are MsgBox, Show(modal), PopupMenu, DoEvents and the move
// loop of win32::SendMessageA; inside them every event of every form is
// handled as in the event loop: timers tick, presses reach other windows,
// repaints happen, unload requests arrive.
//
// DoEvents handles every event that is pending when it is called, and every
// event that causes (moves, resizes, repaints), then returns without waiting
// for input. When it returns, every shown window that has something to show
// has been painted and the display has the pixels, unless the display takes
// longer than a short bounded wait (a quarter of a second) to expose it.
//
// Timers. A timer ticks every Interval ms while Enabled and its form is
// loaded, on a schedule: a Timer event that switches its own timer off and on
// again keeps the schedule, so the time the handler takes does not delay the
// next tick. Switched on anywhere else, the countdown starts afresh. A timer
// that has fallen behind by more than one interval (the process stopped, a
// stall) drops the ticks it missed and goes on from now: never a burst.
//
// Ending. The process ends only through End() (at once: the BeforeEnd check
// runs, then no further event and no destructor), through Run() returning when
// the program cannot start, or after an error no code handles. A close request
// from outside (window manager, the session ending, a close request from the
// system) is an unload
// request on the startup form (QueryUnload with its mode); when the startup form
// is unloaded by it, the process ends with status 0. The toolkit never ends the
// program on its own, as when the last window closes.
//
// Errors. An error no code handles (RuntimeError, or an index outside a table)
// is caught at the event boundary (RunEvent): the layer shows its report in a
// message box and ends the process with a non-zero status.
#pragma once

#include "platform/winapi.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {

using Colour = std::uint32_t;

// The toolkit's Boolean: True is -1, and some procedures act only on exactly
// True, so another non-zero value is not True.
using Boolean = std::int16_t;
inline constexpr Boolean vbTrue = -1;
inline constexpr Boolean vbFalse = 0;

constexpr Colour RGB(int r, int g, int b)
{
    return static_cast<Colour>(r & 0xFF) | static_cast<Colour>(g & 0xFF) << 8 | static_cast<Colour>(b & 0xFF) << 16;
}

// An error the layer reports when nothing handles it: number and text as the
// toolkit would give them.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}
    int Number() const { return m_number; }

private:
    int m_number;
};

// A picture carried by the program (XPM text compiled in). Shared and immutable.
class Picture {
public:
    Picture() = default;
    static Picture FromXpm(const char* const* xpm);
    bool IsNull() const { return !m_data; }
    int WidthPx() const;
    int HeightPx() const;
    // 0x00BBGGRR of pixel (x, y); transparent pixels read as 0xFF000000.
    std::uint32_t PixelAt(int x, int y) const;

    // The pixels, for the layer and its backends (platform/backend.h).
    struct Data;
    const Data* data() const { return m_data.get(); }

private:
    std::shared_ptr<const Data> m_data;
};

struct MouseIcon {
    Picture picture;
    int hotX { 0 };
    int hotY { 0 };
};

struct Font {
    std::string Name { "ＭＳ Ｐゴシック" };
    float Size { 9 };
    bool Bold { false };
    int Charset { 128 };
    friend bool operator==(const Font&, const Font&) = default;
};

enum class UnloadMode { FormControlMenu = 0, FormCode = 1, AppWindows = 2, AppTaskManager = 3 };

enum MouseButton { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

class Form;
class Menu;
class PictureBox;

namespace detail {
class LiveWindow; // the live window of a form or picture box
class Control;
} // namespace detail

// What forms and picture boxes share: a window with its own drawing.
class DrawingWindow {
public:
    DrawingWindow(const DrawingWindow&) = delete;
    DrawingWindow& operator=(const DrawingWindow&) = delete;

    win32::HWND hWnd();
    win32::HDC hDC();

    virtual float Left();
    virtual float Top();
    virtual float Width();
    virtual float Height();
    virtual void SetLeft(float twips);
    virtual void SetTop(float twips);
    virtual void SetWidth(float twips);
    virtual void SetHeight(float twips);
    void Move(float left, float top);

    bool Visible();
    void SetVisible(bool visible);

    Colour BackColor();
    void SetBackColor(Colour colour); // also clears the drawing
    Colour ForeColor();
    void SetForeColor(Colour colour);
    Font& FontRef();                   // changes apply at the next drawing call
    bool AutoRedraw();
    void SetAutoRedraw(bool on);
    float CurrentX();
    float CurrentY();
    void SetCurrentX(float twips);
    void SetCurrentY(float twips);

    void Cls();
    void Line(float x1, float y1, float x2, float y2, Colour colour);
    void Print(const std::string& text);
    float TextWidth(const std::string& text);
    void PaintPicture(const Picture& picture, float x, float y, std::uint32_t rasterOp = win32::SRCCOPY);

protected:
    DrawingWindow() = default;
    virtual ~DrawingWindow() = default;
    virtual void EnsureLoaded() = 0;
    virtual detail::LiveWindow& Window() = 0;

    struct Drawing {
        Colour backColor { 0x00F0F0F0 };
        Colour foreColor { 0x00000000 };
        Font font;
        bool autoRedraw { false };
        float currentX { 0 };
        float currentY { 0 };
        bool visible { true };
    };
    Drawing m_drawing;
    Drawing m_designDrawing;

    friend class detail::LiveWindow;
};

struct FormDesign {
    std::string name;
    std::string caption;
    int borderStyle { 2 };      // 0 none, 3 fixed dialog without minimise and maximise
    bool showInTaskbar { true };
    int startUpPosition { 3 };  // 0 manual, 2 centre of the screen, 3 left to the system
    float left { 0 };
    float top { 0 };
    float width { 4680 };       // twips: the window, or the client area of a dialog
    float height { 3195 };
    bool visible { true };      // shown when it is the startup form or when shown
    Colour backColor { 0x00F0F0F0 };
    Picture icon;
    std::optional<MouseIcon> mouseIcon;
};

class Form : public DrawingWindow {
public:
    explicit Form(FormDesign design);
    ~Form() override;

    const std::string& Name() const { return m_design.name; }
    bool IsLoaded() const { return m_window != nullptr; }

    std::string Caption();
    void SetCaption(const std::string& caption);
    std::string Tag();
    void SetTag(const std::string& tag);

    // Modeless, or modal (blocks in a nested loop until the form is unloaded or hidden).
    void Show(bool modal = false);
    void Hide();

    // Controls.Add("VB.PictureBox", name).
    PictureBox& AddPictureBox(const std::string& name);
    PictureBox* FindPictureBox(const std::string& name);
    int PictureBoxCount();

    // Pops up a top-level menu of any form (loading it) at the mouse; returns
    // once the menu has closed and the chosen item's Click has run.
    void PopupMenu(Menu& menu);

    void EnsureLoaded() override;

    // Events.
    virtual void Load() {}
    virtual void QueryUnload(int& cancel, UnloadMode mode) { (void)cancel; (void)mode; }
    virtual void MouseDown(int button, int shift, float x, float y) { (void)button; (void)shift; (void)x; (void)y; }
    // Screen.Width or the work area changed under the running program (a
    // monitor, the resolution, a panel); raised on every loaded form, in
    // load order, once the new values can be read. Positions keep their
    // meaning: (0, 0) stays the screen's top-left corner.
    virtual void ScreenChanged() {}

protected:
    detail::LiveWindow& Window() override;

private:
    friend void Unload(Form& form, UnloadMode mode);
    friend class detail::Control;
    friend class PictureBox;

    void LoadNow();
    void Destroy();

    FormDesign m_design;
    std::string m_caption;
    std::string m_tag;
    std::unique_ptr<detail::LiveWindow> m_window;
    std::vector<detail::Control*> m_controls; // design-time controls, in stacking order
    std::vector<std::unique_ptr<PictureBox>> m_runtimeControls;
    bool m_unloading { false };
};

// A picture box added at run time.
class PictureBox : public DrawingWindow {
public:
    PictureBox(Form& parent, std::string name);
    ~PictureBox() override;

    const std::string& Name() const { return m_name; }
    int Appearance() const { return m_appearance; }
    void SetAppearance(int v);
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int v);
    Form& Container() { return m_parent; }
    void SetContainer(Form& form);

    void EnsureLoaded() override;

protected:
    detail::LiveWindow& Window() override;

private:
    Form& m_parent;
    std::string m_name;
    int m_appearance { 1 };
    int m_borderStyle { 1 };
    std::unique_ptr<detail::LiveWindow> m_window;
};

namespace detail {
// A design-time control: a permanent member of its form, live while the form is loaded.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    const std::string& Name() const { return m_name; }
    int Index() const { return m_index; }

protected:
    Control(Form* parent, std::string name, int index);
    virtual ~Control();
    void Touch() { m_parent->EnsureLoaded(); }
    Form& Parent() { return *m_parent; }

    virtual void Create(LiveWindow& window) = 0; // at load
    virtual void Destroy() = 0;                     // at unload: back to design-time values

    friend class forms::Form;

private:
    Form* m_parent;
    std::string m_name;
    int m_index;
};
} // namespace detail

// A control array element lookup: the missing element is the layer's error.
template <typename T>
T& Element(std::map<int, T*>& array, const char* name, int index)
{
    auto it = array.find(index);
    if (it == array.end())
        throw RuntimeError(340, "Control array element '" + std::to_string(index) + "' doesn't exist (" + name + ")");
    return *it->second;
}

class Image : public detail::Control {
public:
    struct Design { float left { 0 }, top { 0 }, width { 0 }, height { 0 }; Picture picture; };
    Image(Form* parent, std::string name, Design design, int index = -1);
    const Picture& PictureRef();

private:
    void Create(detail::LiveWindow& window) override;
    void Destroy() override;
    Design m_design;
};

class Label : public detail::Control {
public:
    struct Design { float left { 0 }, top { 0 }, width { 0 }, height { 0 }; std::string caption; std::optional<Font> font; };
    Label(Form* parent, std::string name, Design design, int index = -1);
    std::string Caption();

private:
    void Create(detail::LiveWindow& window) override;
    void Destroy() override;
    Design m_design;
};

class LineControl : public detail::Control {
public:
    struct Design { float x1 { 0 }, y1 { 0 }, x2 { 0 }, y2 { 0 }; Colour borderColor { 0x00808080 }; int borderWidth { 1 }; }; // default: the button-shadow grey
    LineControl(Form* parent, std::string name, Design design, int index = -1);

private:
    void Create(detail::LiveWindow& window) override;
    void Destroy() override;
    Design m_design;
};

class CommandButton : public detail::Control {
public:
    struct Design { float left { 0 }, top { 0 }, width { 0 }, height { 0 }; std::string caption; bool isDefault { false }; };
    CommandButton(Form* parent, std::string name, Design design, int index = -1);
    std::function<void()> Click;

private:
    void Create(detail::LiveWindow& window) override;
    void Destroy() override;
    Design m_design;
};

class Timer : public detail::Control {
public:
    struct Design { int interval { 0 }; bool enabled { true }; };
    Timer(Form* parent, std::string name, Design design);
    ~Timer() override;

    bool Enabled();
    // Switching on starts the countdown afresh, except from inside the timer's
    // own Timer event, where the ticks keep their schedule.
    void SetEnabled(bool on);
    int Interval();
    void SetInterval(int ms);
    std::function<void()> OnTimer;

private:
    struct Schedule; // the ticks' due times, over the system's one-shot timer
    void Create(detail::LiveWindow& window) override;
    void Destroy() override;
    void Apply(bool switchedOn);
    Design m_design;
    Design m_state;
    std::unique_ptr<Schedule> m_schedule;
};

class Menu : public detail::Control {
public:
    // A top-level menu (parentMenu null) or an item of one; caption "-" is a separator.
    Menu(Form* parent, std::string name, std::string caption, Menu* parentMenu = nullptr);
    std::function<void()> Click;
    const std::string& Caption() const { return m_caption; }
    const std::vector<Menu*>& Items() const { return m_items; }
    void Touch() { Control::Touch(); }

private:
    void Create(detail::LiveWindow&) override {}
    void Destroy() override {}
    std::string m_caption;
    std::vector<Menu*> m_items;
};

template <typename T>
T& Ref()
{
    // Never destroyed: forms outlive every window, and the process ends through End().
    static T* instance = new T;
    return *instance;
}

// Screen.
namespace Screen {
float Width();
float Height();
float TwipsPerPixelX();
float TwipsPerPixelY();
} // namespace Screen

// The loaded forms, in load order.
std::vector<Form*> Forms();

void Unload(Form& form, UnloadMode mode = UnloadMode::FormCode);

// Processes pending events once; when it returns, every window shown a
// moment ago with something to show is on the screen with what it has
// painted, unless that takes more than a quarter of a second.
void DoEvents();

// Ends the process at once with status 0; no further event runs.
[[noreturn]] void End(int status = 0);
// Runs just before End ends the process: for tests that look at what is left.
void BeforeEnd(std::function<void()> check);

// Modal message box: OK only, no icon, the application's title.
void MsgBox(const std::string& text);

// For tests: what the player is shown as text. A message-box observer runs
// while the box is up, with what the box itself shows (read back from it, not
// from the caller's arguments); a print observer runs after each Print.
struct MessageBoxSeen {
    std::string title;
    std::string text;
    int buttons { 0 };
    bool icon { false };
};
void WatchMessageBoxes(std::function<void(const MessageBoxSeen&)> observer);
void WatchPrints(std::function<void(DrawingWindow& where, const std::string& text)> observer);

// The application's title, on message boxes.
inline constexpr const char* AppTitle = "Ruvelka";

// An original text of the program (byte for byte as the code holds it) in
// the player's language: its translation from the catalogue of that
// language, or the original itself where the language is the originals',
// is not set, or has no translation of it. With a count: the translation's
// form for that count ("1 car", "2 cars"), the count itself still to fill in.
std::string Translated(const std::string& original);
std::string TranslatedCount(const std::string& original, unsigned long count);

// Runs `action` as an event handler: an error it does not handle is reported
// and ends the process with a non-zero status.
void RunEvent(const std::function<void()>& action);

// Sets up the toolkit (display check, scale factor), loads and shows the
// startup form, and runs the event loop. Returns the process status when the
// program cannot start; otherwise the process ends through End().
int Run(int argc, char** argv, Form& (*startupForm)());

// For tests: sets up the toolkit without a startup form. Returns false (and
// says why on stderr) when there is no display to show windows on.
bool Initialise(int argc, char** argv);

} // namespace forms
