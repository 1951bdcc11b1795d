// The entries the game calls; each hands its arguments on unchanged.
#pragma once

#include "rgn/mod_RGN_Proc.h"

namespace mod_RGN_UserFunction {

using forms::Boolean;

inline std::int32_t TwipToPixelX(double v) { return mod_RGN_Proc::TwipToPixelX(v); }
inline std::int32_t TwipToPixelY(double v) { return mod_RGN_Proc::TwipToPixelY(v); }
inline std::int32_t PixelToTwipX(double v) { return mod_RGN_Proc::PixelToTwipX(v); }
inline std::int32_t PixelToTwipY(double v) { return mod_RGN_Proc::PixelToTwipY(v); }
inline void SetTopMost(forms::DrawingWindow& form, Boolean noShow) { mod_RGN_Proc::SetTopMost(form, noShow); }
inline void DragForm(forms::DrawingWindow& form) { mod_RGN_Proc::DragForm(form); }
inline void WaitMS(double ms) { mod_RGN_Proc::WaitMS(ms); }
inline void UnloadFormsExcept(const std::string& name) { mod_RGN_Proc::UnloadFormsExcept(name); }

// form, x and y go on as copies; text, direction and keepFocus as they are.
inline void MakeRGNTalkWindow(forms::Form& form, const std::string& text, double x, double y, int direction,
                              Boolean keepFocus)
{
    mod_RGN_Proc::MakeRGNTalkWindow(form, text, x, y, direction, keepFocus);
}

} // namespace mod_RGN_UserFunction
