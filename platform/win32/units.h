// The backend's own state and the conversions every file of it shares: the
// factor chosen at start-up (a forms pixel is factor x factor device pixels),
// forms pixels to device pixels and back, UTF-8 to the system's UTF-16 and
// back, and the one line a failed system call leaves on stderr.
#pragma once

#include "platform/win32/windows_api.h"

#include <string>

namespace forms::backend {

int Factor();
void SetFactor(int factor);

inline int ToDevice(int px) { return px * Factor(); }
// Division rounding down, for negative positions too.
int FloorDiv(int a, int b);
// A device length in forms pixels: a partly covered forms pixel counts.
int FromDevice(int device);

std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& text);

// "ruvelka: <what> failed (system error N)" on stderr, for a call that has no
// result to give the layer.
void ReportFailure(const char* what);

} // namespace forms::backend
