// The system's own headers, for the backend's files only. <windows.h> spells
// many of the neutral headers' names as macros (TRUE, ERROR, RGN_OR, RGB,
// SWP_NOSIZE, and the A/W pairs MessageBox, DrawText, CreateWindow ...), which
// would rewrite our declarations; they go here, so a backend file can see
// both. The backend hands the neutral values (namespace win32) to the system
// as they are, so each is checked below against the system's own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

// Taken before their macros go: what the checks below compare with.
namespace forms::backend::system {
inline constexpr long long Values[] = {
    FALSE, TRUE, RDH_RECTANGLES, BS_SOLID, ERROR, NULLREGION, SIMPLEREGION, COMPLEXREGION,
    RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY, SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER,
    SWP_NOACTIVATE, SWP_SHOWWINDOW, SWP_HIDEWINDOW, SM_CXSCREEN, SM_CYSCREEN, SM_CYCAPTION,
    SM_CYFULLSCREEN, SPI_SETDRAGFULLWINDOWS, SPI_GETDRAGFULLWINDOWS, SPIF_UPDATEINIFILE,
    SPIF_SENDCHANGE, WM_NCLBUTTONDOWN, HTCAPTION, SRCCOPY,
};
// The special places of SetWindowPos, which are handles to the system.
inline const ::HWND InsertTop = HWND_TOP;
inline const ::HWND InsertTopmost = HWND_TOPMOST;
inline const ::HWND InsertNotTopmost = HWND_NOTOPMOST;
} // namespace forms::backend::system

#undef FALSE
#undef TRUE
#undef RDH_RECTANGLES
#undef BS_SOLID
#undef ERROR
#undef NULLREGION
#undef SIMPLEREGION
#undef COMPLEXREGION
#undef RGN_AND
#undef RGN_OR
#undef RGN_XOR
#undef RGN_DIFF
#undef RGN_COPY
#undef HWND_TOP
#undef HWND_TOPMOST
#undef HWND_NOTOPMOST
#undef SWP_NOSIZE
#undef SWP_NOMOVE
#undef SWP_NOZORDER
#undef SWP_NOACTIVATE
#undef SWP_SHOWWINDOW
#undef SWP_HIDEWINDOW
#undef SM_CXSCREEN
#undef SM_CYSCREEN
#undef SM_CYCAPTION
#undef SM_CYFULLSCREEN
#undef SPI_SETDRAGFULLWINDOWS
#undef SPI_GETDRAGFULLWINDOWS
#undef SPIF_UPDATEINIFILE
#undef SPIF_SENDCHANGE
#undef WM_NCLBUTTONDOWN
#undef HTCAPTION
#undef SRCCOPY
#undef RGB
#undef MessageBox
#undef DrawText
#undef CreateWindow

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/winapi.h"

#include <iterator>

namespace forms::backend::system {
inline constexpr long long Neutral[] = {
    win32::FALSE, win32::TRUE, win32::RDH_RECTANGLES, win32::BS_SOLID, win32::ERROR, win32::NULLREGION,
    win32::SIMPLEREGION, win32::COMPLEXREGION, win32::RGN_AND, win32::RGN_OR, win32::RGN_XOR, win32::RGN_DIFF,
    win32::RGN_COPY, win32::SWP_NOSIZE, win32::SWP_NOMOVE, win32::SWP_NOZORDER, win32::SWP_NOACTIVATE,
    win32::SWP_SHOWWINDOW, win32::SWP_HIDEWINDOW, win32::SM_CXSCREEN, win32::SM_CYSCREEN, win32::SM_CYCAPTION,
    win32::SM_CYFULLSCREEN, win32::SPI_SETDRAGFULLWINDOWS, win32::SPI_GETDRAGFULLWINDOWS,
    win32::SPIF_UPDATEINIFILE, win32::SPIF_SENDCHANGE, win32::WM_NCLBUTTONDOWN, win32::HTCAPTION, win32::SRCCOPY,
};
constexpr bool SameValues()
{
    static_assert(std::size(Values) == std::size(Neutral));
    for (std::size_t i = 0; i < std::size(Values); ++i)
        if (Values[i] != Neutral[i])
            return false;
    return true;
}
static_assert(SameValues(), "a neutral constant differs from the system's");
} // namespace forms::backend::system
