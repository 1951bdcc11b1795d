// Another program for the tests: one plain window titled "another program" at
// the (x, y) its command line gives, until it is closed or ended.
#include <windows.h>

#include <cstdlib>

namespace {

LRESULT CALLBACK Procedure(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, message, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int x = argc > 1 ? _wtoi(argv[1]) : 0;
    const int y = argc > 2 ? _wtoi(argv[2]) : 0;
    LocalFree(argv);

    WNDCLASSW type {};
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    type.lpszClassName = L"another program";
    RegisterClassW(&type);
    const HWND window = CreateWindowExW(0, type.lpszClassName, L"another program", WS_OVERLAPPEDWINDOW, x, y, 200,
                                        100, nullptr, nullptr, instance, nullptr);
    // Like another client's window that maps: seen, but the foreground stays put.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
