// Talk balloon: a white one-line speech balloon with rounded, black-edged ends
// and a tail whose tip sits at the anchor.
//
// Sizes in twips are pixel counts at 15 twips per pixel: 270 high, end caps
// 120 (with the tail) and 105 (without) wide. The end caps shape the white
// window; a black child picture box (the frame), cut to the caps' outlines,
// draws their border; two lines draw the border of the straight body.
#include "common/numbers.h"
#include "rgn/mod_RGN_Data.h"
#include "rgn/mod_RGN_Proc.h"

namespace mod_RGN_Proc {

namespace {
constexpr const char* Marker = "MakeRGNTalkWindowTitle";
constexpr const char* FrameName = "MakeRGNTalkWindowWaku";
constexpr double BalloonHeight = 270;
constexpr double TailCap = 120;
constexpr double PlainCap = 105;

struct Pieces {
    int firstCap, secondCap, firstOutline, secondOutline;
    double bodyLeft; // twips: where the body and its border lines start
    double secondAt; // twips, from the text width
};
} // namespace

void MakeRGNTalkWindow(forms::Form& form, const std::string& text, double x, double y, int direction,
                       Boolean keepFocus)
{
    form.Cls();
    if (!mod_RGN_Data::SystemShapeTableLoaded) {
        mod_RGN_Data::LoadSystemRGNData();
        mod_RGN_Data::SystemShapeTableLoaded = true;
    }
    y -= BalloonHeight; // the anchor is the window's bottom edge

    // A live balloon is rebuilt on a fresh form, so its frame is never doubled.
    if (form.Caption() == Marker)
        forms::Unload(form);
    form.SetCaption(Marker);
    form.FontRef().Name = "ＭＳ Ｐゴシック";
    form.FontRef().Size = 8.25F;
    const double textWidth = form.TextWidth(text);
    form.SetWidth(static_cast<float>(textWidth + TailCap + PlainCap));
    form.SetHeight(static_cast<float>(BalloonHeight));

    const std::int32_t tppx = numbers::CInt(forms::Screen::TwipsPerPixelX());
    const std::int32_t tppy = numbers::CInt(forms::Screen::TwipsPerPixelY());

    forms::PictureBox& frame = form.AddPictureBox(FrameName);
    frame.SetWidth(static_cast<float>(form.TextWidth(text) + TailCap + PlainCap));
    frame.SetAppearance(0);
    frame.SetBackColor(0);
    frame.SetBorderStyle(0);
    frame.SetAutoRedraw(true);
    frame.SetVisible(true);
    frame.SetContainer(form);
    // Placed and sized explicitly: a shorter frame would cut off the outline's bottom rows.
    frame.Move(0, 0);
    frame.SetHeight(form.Height());

    form.SetBackColor(forms::RGB(255, 255, 255));

    win32::HRGN body = 0;
    if (direction == 0 || direction == 1) {
        const Pieces p = direction == 0
            ? Pieces { 10000, 10001, 10004, 10005, TailCap, textWidth + TailCap }
            : Pieces { 10002, 10003, 10006, 10007, PlainCap, textWidth + PlainCap };
        ProcessRGNForm(p.firstCap, form, RGN_SHAPE, 0, 0, vbFalse);
        ProcessRGNForm(p.secondCap, form, RGN_SHAPE, p.secondAt, 0, vbTrue);
        body = win32::CreateRectRgn(numbers::IntDiv(p.bodyLeft, tppx), 1,
                                    numbers::IntDiv(textWidth, tppx) + numbers::IntDiv(TailCap, tppx), 16);
        ProcessRGNForm(p.firstOutline, frame, RGN_SHAPE, 0, 0, vbFalse);
        ProcessRGNForm(p.secondOutline, frame, RGN_SHAPE, p.secondAt, 0, vbTrue);
        // After the last piece on the form: each piece clears the form's drawing.
        const float left = static_cast<float>(p.bodyLeft);
        const float right = form.Width() - static_cast<float>(PlainCap);
        const float top = static_cast<float>(tppy);
        const float bottom = form.Height() - 3.0F * static_cast<float>(tppy);
        form.Line(left, top, right, top, 0);
        form.Line(left, bottom, right, bottom, 0);
    }

    if (body != 0) {
        const win32::HRGN caps = win32::CreateRectRgn(0, 0, 0, 0);
        win32::GetWindowRgn(form.hWnd(), caps);
        win32::CombineRgn(body, caps, body, win32::RGN_OR);
        win32::DeleteObject(caps);
    }
    // The window owns the body from here; without one, the shaping comes off.
    if (win32::SetWindowRgn(form.hWnd(), body, win32::TRUE) == 0 && body != 0)
        win32::DeleteObject(body);

    if (direction == 1)
        x -= form.Width();

    form.SetForeColor(0);
    form.SetCurrentY(52);
    form.SetCurrentX(128);
    form.Print(text);

    form.Move(static_cast<float>(x), static_cast<float>(y));

    const win32::HWND previous = win32::GetForegroundWindow();
    form.Show();
    if (previous != 0)
        win32::SetForegroundWindow(keepFocus == vbTrue ? previous : form.hWnd());
    forms::DoEvents();
}

} // namespace mod_RGN_Proc
