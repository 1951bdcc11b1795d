// What a message box of another program says, as its own text control holds
// it: message_text_win TITLE waits, 10 s at most, for a message box titled
// TITLE whose text control has its text, prints that text in UTF-8 and ends
// with 0; with 1 when no such box shows.
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    constexpr int TextId = 0xFFFF; // a message box's text control
    const ULONGLONG end = GetTickCount64() + 10000;
    do {
        const HWND box = FindWindowW(L"#32770", argv[1]);
        const HWND control = box ? GetDlgItem(box, TextId) : nullptr;
        wchar_t text[1024] {};
        DWORD_PTR length = 0;
        // Asked of the box's own thread, which may be busy a moment.
        if (control && SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                           1000, &length) && length > 0) {
            std::string utf8(static_cast<std::size_t>(length) * 4, '\0');
            utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length),
                                                                     utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
            _setmode(_fileno(stdout), _O_BINARY);
            std::fwrite(utf8.data(), 1, utf8.size(), stdout);
            return 0;
        }
        Sleep(10);
    } while (GetTickCount64() < end);
    return 1;
}
