// Regions from the shape tables, and shaped, painted windows.
#include "common/numbers.h"
#include "rgn/frm_RGN_Picture.h"
#include "rgn/gdi_guards.h"
#include "rgn/mod_RGN_Data.h"
#include "rgn/mod_RGN_Proc.h"

#include <algorithm>
#include <cstdio>

namespace mod_RGN_Proc {

using namespace mod_RGN_Data;

namespace {

// Writes to stderr before the modal message box opens, so the text is out while the box waits. It
// never returns, so callers need no path for going on after a failure.
[[noreturn]] void Fail(const char* message)
{
    std::fprintf(stderr, "ruvelka: %s\n", message);
    forms::MsgBox(message);
    forms::End(1);
}

template <typename Slot>
win32::HRGN FromSlot(const Slot& slot)
{
    // The byte count comes from the slot itself; it never reaches past the slot.
    const std::uint64_t declared = std::uint64_t { slot.rdh.dwSize } + slot.rdh.nRgnSize;
    // The filled car slot declares 32 + 8 x 16 = 160 of its 176 bytes, leaving out the unused
    // ninth rectangle; a slot never filled declares 0.
    const auto bytes = static_cast<win32::DWORD>(std::min<std::uint64_t>(declared, sizeof slot));
    return win32::ExtCreateRegion(&win32::IdentityXform, bytes, &slot);
}

// IntDiv rounds both operands, then truncates toward zero: at 15 twips per pixel an x of 3014
// moves the region 200 pixels and -20 moves it -1.
void OffsetToPixels(win32::HRGN region, double x, double y)
{
    win32::OffsetRgn(region, numbers::IntDiv(x, forms::Screen::TwipsPerPixelX()),
                     numbers::IntDiv(y, forms::Screen::TwipsPerPixelY()));
}

} // namespace

// Reads the tables as they stand and loads neither, so the matching Load...Once must have run
// before. The caller owns the returned handle.
win32::HRGN CreateRGN(int shapeId, double x, double y)
{
    const bool system = shapeId >= SystemShapeBase;
    // 10003 becomes system slot 3, while a negative ID stays negative and is refused by the range
    // check below.
    const long slot = system ? long { shapeId } - SystemShapeBase : shapeId;
    const std::size_t slots = system ? SystemShapeTable.size() : UserShapeTable.size();
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots)
        throw forms::RuntimeError(9, "Subscript out of range (shape " + std::to_string(shapeId) + ")");
    const win32::HRGN region = system ? FromSlot(SystemShapeTable[static_cast<std::size_t>(slot)])
                                      : FromSlot(UserShapeTable[static_cast<std::size_t>(slot)]);
    if (region == 0)
        Fail(RegionDataFailure);
    if (x != 0 || y != 0)
        OffsetToPixels(region, x, y);
    return region;
}

void ProcessRGNForm(int shapeId, forms::DrawingWindow& form, int flags, double x, double y, Boolean combine)
{
    LoadUserRGNDataOnce(); // whatever the shape: the system table is the balloon's to fill
    if (!form.AutoRedraw())
        form.SetAutoRedraw(true);
    if (flags & RGN_RESIZE)
        ResizeRGNForm(shapeId, form);
    if (flags & RGN_SHAPE)
        SetRGNWindow(shapeId, form, x, y, combine);
    // Clearing comes before painting, since afterwards it would wipe the picture just drawn. It
    // also happens when no flag is set.
    form.Cls();
    if (flags & RGN_PAINT)
        PaintRGNPicture(shapeId, form, x, y);
}

void MakeRGNForm(int shapeId, forms::DrawingWindow& form, Boolean withPicture)
{
    const int flags = withPicture == vbTrue ? RGN_RESIZE | RGN_SHAPE | RGN_PAINT : RGN_RESIZE | RGN_SHAPE;
    ProcessRGNForm(shapeId, form, flags, 0, 0, vbFalse);
}

void ResizeRGNForm(int shapeId, forms::DrawingWindow& form)
{
    // Fixed twips: at other densities the window is larger than the car, and cut away.
    if (shapeId == 0) {
        // At 15 twips per pixel this is 17 by 11 pixels, enough for the car's region, which ends
        // at column 15 and row 11. Other shapes keep the window's present size.
        form.SetHeight(165);
        form.SetWidth(255);
    }
}

void SetRGNWindow(int shapeId, forms::DrawingWindow& form, double x, double y, Boolean combine)
{
    OwnedRegion region(CreateRGN(shapeId, x, y));
    if (combine == vbTrue) {
        // GetWindowRgn copies into a region that must already exist, hence the empty one. The
        // union is then written back into the new region, which is the one the window receives.
        OwnedRegion current(win32::CreateRectRgn(0, 0, 0, 0));
        win32::GetWindowRgn(form.hWnd(), current.Get());
        win32::CombineRgn(region.Get(), current.Get(), region.Get(), win32::RGN_OR);
    }
    if (region.GiveToWindow(form.hWnd()) == 0)
        Fail(WindowShapeFailure);
}

void PaintRGNPicture(int shapeId, forms::DrawingWindow& form, double x, double y)
{
    OwnedRegion region(CreateRGN(shapeId, 0, 0));
    OffsetToPixels(region.Get(), x, y);
    // Lasts until the function returns, so the picture's rectangle is painted only where the shape
    // covers it. Declared after the region, it is undone before the region is deleted.
    ClipSelection clip(form.hDC(), region.Get());
    const forms::Picture& picture =
        forms::Ref<frm_RGN_Picture>().pPicture(static_cast<std::int16_t>(shapeId)).PictureRef();
    form.PaintPicture(picture, static_cast<float>(x), static_cast<float>(y), win32::SRCCOPY);
}

} // namespace mod_RGN_Proc
