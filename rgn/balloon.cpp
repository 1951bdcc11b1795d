// Talk balloon: a white one-line speech balloon with rounded, black-edged ends
// and a tail whose tip sits at the anchor.
//
// Sizes in twips are pixel counts at 15 twips per pixel: 270 high, end caps
// 120 (with the tail) and 105 (without) wide. The end caps shape the white
// window; a black child picture box (the frame), cut to the caps' outlines,
// draws their border; two lines draw the border of the straight body.
#include "common/numbers.h"
#include "rgn/gdi_guards.h"
#include "rgn/mod_RGN_Data.h"
#include "rgn/mod_RGN_Proc.h"

namespace mod_RGN_Proc {

namespace {
constexpr const char* Marker = "MakeRGNTalkWindowTitle";
constexpr const char* FrameName = "MakeRGNTalkWindowWaku";
constexpr const char* FontName = "ＭＳ Ｐゴシック";
constexpr float FontSize = 8.25F;
constexpr double BalloonHeight = 270;
constexpr double TailCap = 120;
constexpr double PlainCap = 105;
// The body's rows, pixels, bottom exclusive: inside the caps' outlines.
constexpr int BodyTopRow = 1;
constexpr int BodyBottomRow = 16;
// The bottom border line lies this many pixels above the window's bottom edge.
constexpr float BottomLineRowsUp = 3;
constexpr float TextLeft = 128;
constexpr float TextTop = 52;
constexpr forms::Colour Black = 0;
constexpr forms::Colour White = forms::RGB(255, 255, 255);

// The end caps; each one's outline is the system shape four IDs further on.
constexpr int TailCapLeft = 10000;
constexpr int PlainCapRight = 10001;
constexpr int PlainCapLeft = 10002;
constexpr int TailCapRight = 10003;
constexpr int OutlineOf(int cap) { return cap + 4; }

struct Pieces {
    int firstCap, secondCap;
    double bodyLeft; // twips: where the body and its border lines start
    double secondAt; // twips, from the text width
};
} // namespace

void MakeRGNTalkWindow(forms::Form& form, const std::string& text, double x, double y, int direction,
                       Boolean keepFocus)
{
    form.Cls();
    mod_RGN_Data::LoadSystemRGNDataOnce();
    y -= BalloonHeight; // the anchor is the window's bottom edge

    // A live balloon is rebuilt on a fresh form, so its frame is never doubled.
    if (form.Caption() == Marker)
        forms::Unload(form);
    form.SetCaption(Marker);
    form.FontRef().Name = FontName;
    form.FontRef().Size = FontSize;
    const double textWidth = form.TextWidth(text);
    form.SetWidth(static_cast<float>(textWidth + TailCap + PlainCap));
    form.SetHeight(static_cast<float>(BalloonHeight));

    const std::int32_t tppx = numbers::CInt(forms::Screen::TwipsPerPixelX());
    const std::int32_t tppy = numbers::CInt(forms::Screen::TwipsPerPixelY());

    forms::PictureBox& frame = form.AddPictureBox(FrameName);
    frame.SetWidth(static_cast<float>(form.TextWidth(text) + TailCap + PlainCap));
    frame.SetAppearance(0);
    frame.SetBackColor(Black);
    frame.SetBorderStyle(0);
    frame.SetAutoRedraw(true);
    frame.SetVisible(true);
    frame.SetContainer(form);
    // Placed and sized explicitly: a shorter frame would cut off the outline's bottom rows.
    frame.Move(0, 0);
    frame.SetHeight(form.Height());

    form.SetBackColor(White);

    OwnedRegion body;
    if (direction == 0 || direction == 1) {
        const Pieces p = direction == 0 ? Pieces { TailCapLeft, PlainCapRight, TailCap, textWidth + TailCap }
                                        : Pieces { PlainCapLeft, TailCapRight, PlainCap, textWidth + PlainCap };
        ProcessRGNForm(p.firstCap, form, RGN_SHAPE, 0, 0, vbFalse);
        ProcessRGNForm(p.secondCap, form, RGN_SHAPE, p.secondAt, 0, vbTrue);
        body = OwnedRegion(win32::CreateRectRgn(numbers::IntDiv(p.bodyLeft, tppx), BodyTopRow,
                                                numbers::IntDiv(textWidth, tppx) + numbers::IntDiv(TailCap, tppx),
                                                BodyBottomRow));
        ProcessRGNForm(OutlineOf(p.firstCap), frame, RGN_SHAPE, 0, 0, vbFalse);
        ProcessRGNForm(OutlineOf(p.secondCap), frame, RGN_SHAPE, p.secondAt, 0, vbTrue);
        // After the last piece on the form: each piece clears the form's drawing.
        const float left = static_cast<float>(p.bodyLeft);
        const float right = form.Width() - static_cast<float>(PlainCap);
        const float top = static_cast<float>(tppy);
        const float bottom = form.Height() - BottomLineRowsUp * static_cast<float>(tppy);
        form.Line(left, top, right, top, Black);
        form.Line(left, bottom, right, bottom, Black);
    }

    if (body.Get() != 0) {
        const OwnedRegion caps(win32::CreateRectRgn(0, 0, 0, 0));
        win32::GetWindowRgn(form.hWnd(), caps.Get());
        win32::CombineRgn(body.Get(), caps.Get(), body.Get(), win32::RGN_OR);
    }
    // Without a body the shaping comes off; a refused body is deleted and the caps stay.
    body.GiveToWindow(form.hWnd());

    if (direction == 1)
        x -= form.Width();

    form.SetForeColor(Black);
    form.SetCurrentY(TextTop);
    form.SetCurrentX(TextLeft);
    form.Print(text);

    form.Move(static_cast<float>(x), static_cast<float>(y));

    const win32::HWND previous = win32::GetForegroundWindow();
    form.Show();
    if (previous != 0)
        win32::SetForegroundWindow(keepFocus == vbTrue ? previous : form.hWnd());
    forms::DoEvents();
}

} // namespace mod_RGN_Proc
