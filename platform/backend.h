// What a windowing system supplies to the forms layer, and nothing more.
//
// The forms layer (platform/forms.h) and the window calls (platform/winapi.h)
// are written once, in platform/core/, on top of this header; a backend
// (platform/qt/, platform/win32/) implements it and decides nothing the
// contracts of those two headers decide. Writing a third backend takes this
// header and those two contracts. Where a rule of the layer lives inside a
// backend's own work, the core writes it once and the backend applies it:
// how much of a shaped window the system holds (platform/core/native_extent.h)
// and how the controls show over a drawing (platform/core/controls_overlay.h).
//
// Units. Every position, size and region here is in forms pixels (integers);
// the backend shows each forms pixel as a square block of `factor` x `factor`
// device pixels (Start), and translates between the two itself. Text sizes
// are in forms pixels too. Colours are 0x00BBGGRR.
//
// Calls. Everything is called on the GUI thread, after Start. A backend calls
// back into the layer only through WindowEvents, core::OnCloseRequest,
// core::OnScreenChanged, End (when the session is over) and the callbacks it
// is handed; the layer runs
// every handler it calls at its own event boundary, so a backend never
// catches the layer's errors. Where the system makes no window, button or
// bitmap asked for, the backend throws RuntimeError(7, why) for that
// boundary to report; a backend says on stderr what else the system refused.
//
// What a system may not give. Placing a window above other programs,
// another program's foreground window, the work area's panels: where the
// system cannot, the function says what the layer then gets, and the game
// still plays (in the wrong stacking, say), never stops.
#pragma once

#include "platform/forms.h"
#include "platform/winapi.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms::backend {

struct Point {
    int x { 0 };
    int y { 0 };
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width { 0 };
    int height { 0 };
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    int Right() const { return x + width; }   // exclusive
    int Bottom() const { return y + height; } // exclusive
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// --- Start-up and the end -------------------------------------------------------

// The density the player asked for, in dots per inch, with every scale setting
// of the system that applies to this program folded in; null, and one line on
// stderr saying why, when there is no display to show windows on. Called once,
// before Start; it may make the process DPI aware.
std::optional<double> ProbeDensity(int argc, char** argv);

// Sets the system up to show every forms pixel as factor x factor device
// pixels (factor >= 1). False, and one line on stderr saying why, when the
// program cannot run on this display.
bool Start(int argc, char** argv, int factor);

// From Start on: a close request from outside (the session ending, a signal,
// the task manager) calls OnCloseRequest on the GUI thread, as an event.
void WatchCloseRequests();

// Runs the event loop; returns only when the system has no more events for
// the program (the layer then ends it).
void RunEventLoop();

// DoEvents: handles every pending event and what they cause (moves, shows,
// paints), and the display has what was painted, then returns. DoEvents
// then waits for the screen (platform/core/screen_wait.h): while a window
// shown a moment ago is not on it yet, it calls AwaitEvents.
void ProcessEvents();
// Waits a moment for the system's next events (as long as a look at the
// screen, Window::OnScreen, is worth), then handles every pending one and
// what they cause, as ProcessEvents does: the wait may end after any call.
void AwaitEvents();

// --- Text and pictures ----------------------------------------------------------

// A font as the system is asked for it: the family by its program name
// (the backend maps names the system does not have), its height in forms
// pixels (the em size), weight and character set. The backend draws without
// antialiasing, with whole-pixel advances.
struct FontSpec {
    std::string name;
    int pixels { 12 };
    bool bold { false };
    int charset { 1 };
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextSize {
    int width { 0 };  // the advance of the whole text
    int height { 0 }; // one line: the next line starts this much lower
};
TextSize MeasureText(const FontSpec& font, const std::string& text);

// A picture's pixels, 0xAARRGGBB not premultiplied, top row first; alpha is 0
// or 255. `key` is the same for every copy of one picture and lives as long
// as any copy does, so a backend may keep its own form of it under that key.
struct PictureBits {
    const void* key { nullptr };
    int width { 0 };
    int height { 0 };
    const std::uint32_t* argb { nullptr };
};
PictureBits BitsOf(const Picture& picture);

// --- Regions --------------------------------------------------------------------

// A region of the system's own type, in forms pixels; defined by the backend.
// The layer holds each in its handle table and checks every argument before
// it calls one of these.
class Region;
struct RegionDeleter {
    void operator()(Region* region) const noexcept;
};
using OwnedRegion = std::unique_ptr<Region, RegionDeleter>;

// The union of `rects` (each non-empty, right and bottom exclusive); none:
// the empty region. Null when the system made none.
OwnedRegion MakeRegion(const std::vector<win32::RECT>& rects);
// destination = a op b, mode one of RGN_COPY (b unused), RGN_AND, RGN_OR,
// RGN_XOR, RGN_DIFF; destination may be a or b. Gives the result's type.
int CombineRegion(Region& destination, const Region& a, const Region* b, int mode);
void OffsetRegion(Region& region, int dx, int dy);
// NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
int RegionType(const Region& region);
// y-x banded and non-overlapping, as the system holds it.
std::vector<win32::RECT> RegionRects(const Region& region);
bool RegionIntersects(const Region& region, const Rect& rect);

// --- Windows ----------------------------------------------------------------------

// A window's drawing: everything drawn stays until cleared; the window shows
// it at its next repaint, which every call here schedules, never does itself.
// Every call is limited by the clip, when one is set, and by the window.
class Surface {
public:
    virtual ~Surface() = default;
    // Everything to one colour (what a resize adds has the last such colour).
    virtual void Clear(Colour colour) = 0;
    // A copy of `clip` limits every later call; null: the whole window.
    virtual void SetClip(const Region* clip) = 0;
    // Whether drawing at `target` would change anything.
    virtual bool Reaches(const Rect& target) const = 0;
    virtual void FillRect(const Rect& area, Colour colour) = 0;
    // A slanted line one pixel wide, both ends included.
    virtual void DrawLine(Point from, Point to, Colour colour) = 0;
    // Text with its cell's top-left corner at `at`, in one colour, background untouched.
    virtual void DrawText(Point at, const std::string& text, const FontSpec& font, Colour colour) = 0;
    // The picture at `at`: copied over what is there (opaque), or blended
    // through its alpha.
    virtual void DrawPicture(Point at, const Picture& picture, bool opaque) = 0;
    virtual void FillRegion(const Region& region, Colour colour) = 0;
};

// What a window tells the layer. Calls come from the event loop or a nested
// loop; the window may be destroyed inside any of them.
class WindowEvents {
public:
    // A press of `button` (vbLeftButton ...) with `shift` (1 Shift, 2 Ctrl,
    // 4 Alt) at (x, y) in the form's client area, in forms pixels, as finely
    // as the system tells it (a device pixel is a fraction of a forms pixel).
    // A press on a picture box is its form's, at the form's coordinates, and
    // goes to the form's events.
    virtual void Pressed(int button, int shift, float x, float y) = 0;
    // The user or the system asked to close this window (its close box,
    // Alt+F4, the manager's close): the layer decides, and destroys it or not.
    virtual void CloseRequested() = 0;
    // A top-level window was shown (or raised, or activated, where the
    // system may then show it anew) and the screen may not show it for a
    // moment: DoEvents waits for it.
    virtual void Shown() = 0;

protected:
    ~WindowEvents() = default;
};

enum class WindowKind {
    // No border, no taskbar entry: the band of shaped windows (the car, the
    // lane, the balloon). Placed exactly where asked, never framed, listed,
    // or moved by a window manager; on every workspace.
    Band,
    // No border, with a taskbar entry.
    Borderless,
    // A fixed dialog: caption with a close box only, not resizable; the size
    // asked for is its client area's. Without a taskbar entry it is owned by
    // a hidden window of the program, as are its message boxes.
    Dialog,
    // A sizable window with a caption.
    Sizable,
};

struct WindowDesign {
    WindowKind kind { WindowKind::Sizable };
    bool showInTaskbar { true };
    std::string title;
    Size size;         // the window's own size for a borderless one, the client area's for a dialog
    Point position;    // of the frame (the window itself without one), on the screen
    bool centred { false }; // the frame centred on the screen instead of `position`
    Colour backColor { 0x00F0F0F0 };
    Picture icon;
    std::optional<MouseIcon> cursor;
};

// What the screen shows of a window's drawing, as the system can tell.
enum class ScreenSight {
    // On the screen (the system has exposed it, and the events handled
    // have painted it), or nothing of it is to show (hidden, an empty shape).
    Shows,
    // The screen's own pixels show it, read apart from what the window
    // asked of the system: they may be read before that is done.
    Seen,
    // Not on the screen yet; told by the screen's pixels: or another
    // window is over it.
    NotYet,
};

// What SetWindowPos asks of a window, its flags decoded.
struct Placement {
    enum class Stacking { Keep, Top, Topmost, NotTopmost };
    std::optional<Point> position; // of the frame
    std::optional<Size> size;      // of the frame
    bool show { false };
    bool hide { false };
    bool activate { false };
    Stacking stacking { Stacking::Keep };
};

// The live window of a form or picture box (a form's is created hidden);
// destroying it destroys the system's window (a nested loop it runs ends)
// and everything the backend made for it.
class Window {
public:
    virtual ~Window() = default;

    // The system's own id of the window (an X window id, an HWND's value),
    // 0 while it has none. For the tests' link to the display.
    virtual std::uint32_t NativeId() const = 0;

    // Where the frame is (the window itself without one): on the screen for
    // a form, in its form's client area for a picture box.
    virtual Rect Frame() const = 0;
    virtual Size ClientSize() const = 0;
    virtual void Move(Point frame) = 0;
    // The frame's new size; the drawing keeps its top-left corner.
    virtual void Resize(Size frame) = 0;
    // Position, size, showing and stacking at once. Topmost puts a top-level
    // window above every other, the latest call on top, with or without a
    // window manager; where the system cannot place above other programs the
    // window is raised among the program's own windows.
    virtual void Place(const Placement& placement) = 0;

    virtual bool IsShown() const = 0;
    // What the screen shows of it, for DoEvents' wait; asked only of a
    // window shown a moment ago (WindowEvents::Shown).
    virtual ScreenSight OnScreen() = 0;
    // `activate`: it takes the foreground too (a window with a caption,
    // shown by Form.Show); otherwise it shows without taking the keyboard.
    virtual void Show(bool activate) = 0;
    // Hides it and hands the keyboard back to the window that had it.
    virtual void Hide() = 0;
    // Shows it application-modal and blocks in a nested loop until EndModal
    // or until the window is destroyed; meanwhile every event of the program
    // is handled. A form the system or a window manager minimises, modal or
    // not, is treated as core::OnMinimised says (platform/core/dialog_rules.h).
    virtual void RunModal() = 0;
    virtual void EndModal() = 0;

    virtual void SetTitle(const std::string& title) = 0;
    // The window's shape on screen and for input (null: its whole rectangle).
    // Outside it nothing shows and presses reach what lies below.
    virtual void SetShape(const Region* shape) = 0;

    virtual Surface& Drawing() = 0;
    // A picture box's one-pixel grey border, drawn over everything else.
    virtual void SetBorder(bool on) = 0;

    // Graphical controls, shown over the drawing in the order added.
    virtual void AddImage(Point at, const Picture& picture) = 0;
    // A straight line covers whole pixels, both ends included: its row (or
    // column) and, for a wider one, the rows below (columns right of) it.
    virtual void AddLine(Point from, Point to, Colour colour, int width) = 0;
    virtual void AddLabel(const Rect& where, const std::string& text, const FontSpec& font) = 0;
    // A push button of the system; Return in the window presses the default one.
    virtual void AddButton(const Rect& where, const std::string& caption, const FontSpec& font, bool isDefault,
                           std::function<void()> click) = 0;

    // The move loop: the window follows the pointer until the left button is
    // released; returns at once when the button is not down on this window.
    // `fullWindow`: the window itself moves, not an outline.
    virtual void FollowPointer(bool fullWindow) = 0;
};

std::unique_ptr<Window> CreateForm(const WindowDesign& design, WindowEvents& events);
// A picture box: a child window at `where` in the form's client area, shown.
std::unique_ptr<Window> CreateChild(Window& form, const Rect& where, Colour backColor, WindowEvents& events);

// --- The desktop -------------------------------------------------------------------

// The screen the program plays on and its work area are worked out in the
// core (core::GameScreenOf, platform/core/work_area.h) from what the backend
// reads of the desktop now, in device pixels: the size of its whole screen
// (the X screen, the virtual desktop), the monitors and which is primary, the
// manager's or the system's work area where it gives one, the panels'
// reservations (a dock's strut: its edge and rectangle), and the factor. The
// backend reports what the system says, decides nothing, and gives these two
// as the core returns them; where the system does not say, it reports nothing
// (no monitors: the whole screen; no work area and no panel: the whole
// monitor). It calls core::OnScreenChanged after every change it can see
// (a resolution, a monitor, another primary, a panel shown, hidden or
// resized, the system's notice of a new work area).
//
// The screen: the primary monitor, in whole forms pixels. Its top-left
// corner is (0, 0) of every form's position here, wherever the monitor lies
// among the others; the backend translates.
Size ScreenSize();
// The work area: the screen less the panels on it, in the screen's
// coordinates, in whole forms pixels inside the panels and on the screen.
Rect WorkArea();
// The height of a window's caption, in forms pixels.
int CaptionHeight();

// The window that has the keyboard: ours (by its NativeId) or another
// program's; 0 when none, or when the system does not tell.
std::uint32_t ForegroundWindow();
// Gives the keyboard to a window of ours or another program's; false when
// it is gone or the system refuses.
bool SetForegroundWindow(std::uint32_t native);
// Ends a pointer grab of the program's, if any.
void ReleaseCapture();

// The topmost band: the Band windows placed Topmost, in the order of those
// calls, just under the program's shown dialogs (Place, above). How it lives
// beside other programs is decided once, in core::BandStacking
// (platform/core/band_stacking.h); a backend decides none of it:
// - A system that leaves the stacking to the program (X11: no manager
//   stacks override-redirect windows) reports, at each check the class
//   asks for and whenever a call places the band (force): the stack of
//   top-level windows bottom to top (an opaque id each; shown or not;
//   override-redirect or not, and whether such a window is a manager's frame
//   around a client; its rectangle), which are the band's and which our
//   dialogs', whether a saver or locker says it holds the screen, the
//   primary monitor in the stack's own device pixels, and the time. It
//   carries out what comes back: the band raised to the top in its order, put
//   right under a given window, or left alone; and starts its timer for the
//   next check. News that may have come over the band (a window mapped,
//   raised, moved, gone; a saver or locker coming or going) goes to
//   BandStacking::News, which says when to check, a few times a second at
//   most. A window of the band shown while a locker is up goes under the
//   locker's window (BandStacking::Cover) before it draws. It hears of every
//   window of the screen only while BandStacking::FollowAll says so; beside a
//   window that keeps moving it reports the moves (MovedAbout) and, while the
//   class rests from following, glances at the stack when RestDue says
//   (core/busy_root.h). The screen's watcher does the same where nothing but
//   every window's news tells of a dock mapped.
// - A system that keeps topmost windows itself (Win32: SetWindowPos with
//   HWND_TOPMOST, which it keeps under its own locker and secure desktop)
//   or places layers itself (a Wayland compositor's layer shell) hands the
//   Topmost placement to the system and reports nothing: the class then asks
//   nothing of it, and the game gets the system's own stacking.

// --- Nested loops the system runs ---------------------------------------------------

// A popup menu at the pointer; returns the index of the chosen item, none
// when the menu was dismissed. A caption "-" is a separator.
std::optional<std::size_t> PopupMenu(Window& owner, const std::vector<std::string>& captions);

// An application-modal message box: `text`, the title, one OK button, no
// icon, above the program's topmost windows, with the keyboard. `owner`
// (core::DialogsUp::OwnerOfNewBox) is the dialog of ours it goes above and
// takes the keyboard from, as its owner; null: none is up. `shown` runs
// once the box is up, with what it shows read back from it. A box that a
// window manager minimises is treated as core::OnMinimised says of
// core::MessageBoxFacts.
void MessageBox(const std::string& title, const std::string& text, const Window* owner,
                const std::function<void(const MessageBoxSeen&)>& shown);

// --- Timers --------------------------------------------------------------------------

// A one-shot timer: `fire` runs from the event loop (or a nested one) once
// `wait` has passed since Start; never before, as late as the system makes
// it. Start again re-arms it; Stop and destruction cancel it. `fire` may
// destroy its own timer.
class OneShot {
public:
    virtual ~OneShot() = default;
    virtual void Start(std::chrono::milliseconds wait) = 0;
    virtual void Stop() = 0;
};
std::unique_ptr<OneShot> CreateOneShot(std::function<void()> fire);

// --- The player's language -------------------------------------------------------

// The translation of an original from the catalogue of the player's language
// as the system names it (with a count: the form for that count), null where
// that language is the originals', has no catalogue, or none for this text.
// The catalogues are po/'s, compiled by the build.
std::optional<std::string> Translation(const std::string& original, std::optional<unsigned long> count);

} // namespace forms::backend

namespace forms::core {
// From the backend: the system asked the program to close (the session ends,
// a signal, the task manager): an unload request on the startup form.
void OnCloseRequest(UnloadMode mode);
// From the backend, from its event loop: the screen or the work area may
// have changed (a monitor, the resolution, a panel). The backend has already
// moved the forms with the screen's corner; the layer tells the forms when
// the size or the work area did change.
void OnScreenChanged();
} // namespace forms::core
