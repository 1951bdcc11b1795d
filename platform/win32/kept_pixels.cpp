// Whether the system keeps a shown window's pixels (on_screen.h).
//
// Under wine the answer is wine's X11 driver's: it hands windows to an X
// window manager only in its managed mode, which its unmanaged mode
// (X11 Driver\Managed "N") and a virtual desktop turn off. Both are read as
// wine reads them, from the same keys, the program's own (AppDefaults)
// before the prefix's. What cannot be told for sure counts as a manager.
#include "platform/win32/on_screen.h"

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

namespace forms::backend {

namespace {

// wine's ntdll has this export; Windows' has not.
bool UnderWine()
{
    const ::HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

std::optional<std::wstring> UserString(const std::wstring& key, const wchar_t* name)
{
    wchar_t value[MAX_PATH] {};
    ::DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

std::wstring ProgramName()
{
    wchar_t path[MAX_PATH] {};
    const ::DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring whole(path, length < MAX_PATH ? length : 0);
    const std::size_t slash = whole.find_last_of(L"\\/");
    return slash == std::wstring::npos ? whole : whole.substr(slash + 1);
}

// A setting of wine's: the program's own, else the prefix's.
std::optional<std::wstring> WineSetting(const wchar_t* key, const wchar_t* name)
{
    if (auto own = UserString(L"Software\\Wine\\AppDefaults\\" + ProgramName() + L"\\" + key, name))
        return own;
    return UserString(std::wstring(L"Software\\Wine\\") + key, name);
}

bool SameName(const std::wstring& a, const wchar_t* b)
{
    return ::CompareStringOrdinal(a.c_str(), -1, b, -1, win32::TRUE) == CSTR_EQUAL;
}

// "WxH", both more than nothing.
bool IsSize(const std::wstring& text)
{
    unsigned width = 0, height = 0;
    wchar_t rest = 0;
    return std::swscanf(text.c_str(), L"%ux%u%lc", &width, &height, &rest) == 2 && width && height;
}

bool OnVirtualDesktop()
{
    // The desktop the program runs on is named by a command line
    // (explorer /desktop=NAME,WxH) or by Explorer\Desktop; "Default" may
    // still be a virtual one by the prefix's Explorer\Desktop (as winecfg
    // sets it).
    wchar_t buffer[MAX_PATH] {};
    const ::HDESK desk = ::GetThreadDesktop(::GetCurrentThreadId());
    if (!desk || !::GetUserObjectInformationW(desk, UOI_NAME, buffer, sizeof buffer, nullptr))
        return false;
    std::wstring name = buffer;
    bool bySettings = true;
    if (SameName(name, L"Default")) {
        const std::optional<std::wstring> prefix = UserString(L"Software\\Wine\\Explorer", L"Desktop");
        if (!prefix || prefix->empty())
            return false;
        name = *prefix;
    } else {
        const std::optional<std::wstring> setting = WineSetting(L"Explorer", L"Desktop");
        bySettings = setting && SameName(*setting, name.c_str());
    }
    if (SameName(name, L"root"))
        return false;
    // Named by the settings, a virtual desktop only with a size there; by a
    // command line, 800 x 600 without one.
    const std::optional<std::wstring> size = UserString(L"Software\\Wine\\Explorer\\Desktops", name.c_str());
    return size ? IsSize(*size) : !bySettings;
}

bool WineHandsWindowsToManager()
{
    if (OnVirtualDesktop())
        return false; // its windows are the desktop window's, drawn by wine
    // Managed unless the setting's first letter is none of wine's "yes".
    const std::optional<std::wstring> managed = WineSetting(L"X11 Driver", L"Managed");
    return !managed ||
           (!managed->empty() && std::wstring_view(L"yYtT1").find((*managed)[0]) != std::wstring_view::npos);
}

using CompositionCheck = ::HRESULT(WINAPI*)(::BOOL*);

// Windows' desktop compositor, where it is on (always from Windows 8 on).
bool Composited()
{
    static const CompositionCheck check = [] {
        const ::HMODULE dwm = ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<CompositionCheck>(reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmIsCompositionEnabled")))
                   : nullptr;
    }();
    ::BOOL on = win32::FALSE;
    return check && SUCCEEDED(check(&on)) && on;
}

} // namespace

bool SystemKeepsPixels()
{
    // wine's settings hold for the process's life; its compositor check
    // says yes whatever the X server does.
    static const bool wine = UnderWine();
    static const bool wineKeeps = wine && !WineHandsWindowsToManager();
    return wine ? wineKeeps : Composited();
}

} // namespace forms::backend
