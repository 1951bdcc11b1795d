// Window utilities: units, the work area, the topmost band, dragging, waiting
// and unloading. Nothing is cached: each call reads what it needs afresh.
#include "common/numbers.h"
#include "rgn/mod_RGN_Proc.h"

#include <algorithm>

namespace mod_RGN_Proc {

std::int32_t TwipToPixelX(double v) { return numbers::TwipToPixel(v, forms::Screen::TwipsPerPixelX()); }
std::int32_t TwipToPixelY(double v) { return numbers::TwipToPixel(v, forms::Screen::TwipsPerPixelY()); }
std::int32_t PixelToTwipX(double v) { return numbers::PixelToTwip(v, forms::Screen::TwipsPerPixelX()); }
std::int32_t PixelToTwipY(double v) { return numbers::PixelToTwip(v, forms::Screen::TwipsPerPixelY()); }

std::int32_t GetWorkAreaHeight()
{
    const float tppy = forms::Screen::TwipsPerPixelY();
    return numbers::WorkAreaTwips(win32::GetSystemMetrics(win32::SM_CYFULLSCREEN),
                                  win32::GetSystemMetrics(win32::SM_CYCAPTION), tppy);
}

void SetTopMost(forms::DrawingWindow& form, Boolean noShow)
{
    const win32::UINT flags = noShow == vbFalse ? win32::SWP_NOSIZE | win32::SWP_NOMOVE | win32::SWP_SHOWWINDOW
                                                : win32::SWP_NOSIZE | win32::SWP_NOMOVE;
    win32::SetWindowPos(form.hWnd(), win32::HWND_TOPMOST, 0, 0, 0, 0, flags);
}

void DragForm(forms::DrawingWindow& form)
{
    constexpr win32::UINT broadcast = win32::SPIF_UPDATEINIFILE | win32::SPIF_SENDCHANGE;
    std::int32_t remembered = 0; // stays 0 if the read fails: the setting then goes off afterwards
    std::int32_t zero = 0;
    win32::SystemParametersInfoA(win32::SPI_GETDRAGFULLWINDOWS, 0, &remembered, 0);
    win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, 1, &zero, broadcast);
    win32::ReleaseCapture();
    win32::SendMessageA(form.hWnd(), win32::WM_NCLBUTTONDOWN, win32::HTCAPTION, 0);
    win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, static_cast<win32::UINT>(remembered), &zero, broadcast);
}

void WaitMS(double ms)
{
    forms::DoEvents();
    win32::Sleep(static_cast<win32::DWORD>(std::max(0, numbers::CInt(ms))));
}

void UnloadFormsExcept(const std::string& name)
{
    // QueryUnload handlers may unload forms themselves: walk a snapshot and
    // skip what is already gone, so each form is unloaded once.
    for (forms::Form* form : forms::Forms())
        if (form->Name() != name && form->IsLoaded())
            forms::Unload(*form);
}

} // namespace mod_RGN_Proc
