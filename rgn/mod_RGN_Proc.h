// The shaped-window library: regions from shape tables, shaped and painted
// windows, shape canvases, talk balloons and window utilities.
//
// Positions are twips; a shape is placed at whole pixels, x \ TwipsPerPixelX.
// A region made here is released before the procedure returns, unless it is
// handed to a window, which then owns it.
#pragma once

#include "platform/forms.h"
#include "platform/winapi.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mod_RGN_Proc {

using forms::Boolean;
using forms::vbFalse;
using forms::vbTrue;

inline constexpr int RGN_RESIZE = 1;
inline constexpr int RGN_SHAPE = 2;
inline constexpr int RGN_PAINT = 4;

inline constexpr const char* RegionDataFailure = "It failed in reading of region data.";
inline constexpr const char* WindowShapeFailure = "It failed in plastic surgery of a window.";

// --- Regions from the shape tables -------------------------------------------
// A new region of the shape with its origin at (x, y) twips; never 0. An ID
// outside the tables is a range error; a slot that cannot be read shows the
// failure message and ends the process.
win32::HRGN CreateRGN(int shapeId, double x, double y);

// --- Shaped forms (a form or a picture box) -------------------------------------
void ProcessRGNForm(int shapeId, forms::DrawingWindow& form, int flags, double x, double y, Boolean combine);
void MakeRGNForm(int shapeId, forms::DrawingWindow& form, Boolean withPicture);
void ResizeRGNForm(int shapeId, forms::DrawingWindow& form);
void SetRGNWindow(int shapeId, forms::DrawingWindow& form, double x, double y, Boolean combine);
void PaintRGNPicture(int shapeId, forms::DrawingWindow& form, double x, double y);

// --- Shape canvas --------------------------------------------------------------
// The canvas keeps its state in the form's Tag: "<pending region>,<mode>".
void InitRGNCanvas(forms::Form& form, double mode, double width, double height);
// x and y are written back snapped to whole pixels.
void AddRGNCanvas(int shapeId, forms::Form& form, float& x, float& y, std::optional<forms::Colour> color = {});
void AddRGNCanvas(int shapeId, forms::Form& form, std::int32_t& x, std::int32_t& y,
                  std::optional<forms::Colour> color = {});
win32::HRGN MergeRGNCanvas(win32::HRGN accumulated, int shapeId, forms::Form& form, double x, double y);
void ApplyRGNCanvas(forms::Form& form);

// The number a text starts with: blanks skipped, a sign, digits and one
// decimal point; 0 when it starts with anything else.
double LeadingNumber(const std::string& text);

// --- Talk balloon ------------------------------------------------------------------
// direction 0: right of the anchor, tail at the lower left; 1: left of it,
// tail at the lower right; other values: a plain rectangle.
void MakeRGNTalkWindow(forms::Form& form, const std::string& text, double x, double y, int direction,
                       Boolean keepFocus);

// --- Window utilities ----------------------------------------------------------------
std::int32_t TwipToPixelX(double v);
std::int32_t TwipToPixelY(double v);
std::int32_t PixelToTwipX(double v);
std::int32_t PixelToTwipY(double v);
// The y of the work area's bottom edge, in twips.
std::int32_t GetWorkAreaHeight();
void SetTopMost(forms::DrawingWindow& form, Boolean noShow);
// Returns when the user lets go of the mouse button.
void DragForm(forms::DrawingWindow& form);
void WaitMS(double ms);
void UnloadFormsExcept(const std::string& name);

} // namespace mod_RGN_Proc
