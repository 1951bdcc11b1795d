// The factor, unit and text conversions, and the failure line (units.h).
#include "platform/win32/units.h"

#include <cstdio>

namespace forms::backend {

namespace {
int g_factor = 1; // set once by Start
} // namespace

int Factor() { return g_factor; }
void SetFactor(int factor) { g_factor = factor < 1 ? 1 : factor; }

// Rounds toward negative infinity, where plain division rounds toward zero: FloorDiv(-3, 2) is
// -((3 + 1) / 2) = -2, not -1. `b` must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Rounds up by adding factor - 1 before the floor: at factor 2, device 3 gives FloorDiv(4, 2) = 2
// and device -3 gives FloorDiv(-2, 2) = -1.
int FromDevice(int device) { return FloorDiv(device + g_factor - 1, g_factor); }

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    // The first call only measures. The explicit length keeps a terminator out of the count, and a
    // result of 0 (failure) leaves the string empty.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void ReportFailure(const char* what)
{
    std::fprintf(stderr, "ruvelka: %s failed (system error %lu)\n", what, static_cast<unsigned long>(::GetLastError()));
}

} // namespace forms::backend
