// The system's own headers, for the backend's files only. <windows.h> spells
// many of the neutral headers' names as macros (TRUE, ERROR, RGN_OR, RGB,
// SWP_NOSIZE, ...), which would rewrite our declarations; they go here, so a
// backend file can see both. Those names keep their system values in
// namespace win32, which is where the backend takes them from.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

#include "platform/forms.h"
#include "platform/win32.h"

// The system's values, under the names the backend's code spells them with.
namespace forms {
using win32::FALSE;
using win32::RGN_COPY;
using win32::RGN_OR;
using win32::SRCCOPY;
using win32::SWP_NOACTIVATE;
using win32::SWP_NOMOVE;
using win32::SWP_NOSIZE;
using win32::SWP_NOZORDER;
using win32::TRUE;
} // namespace forms
