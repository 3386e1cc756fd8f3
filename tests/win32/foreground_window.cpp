// Prints the title of the window that Wine or Windows holds as the foreground window, the one
// that takes the keys, in UTF-8; nothing when there is none. With "x11", prints instead the X
// window that Wine shows it in, in decimal as xdotool prints windows, or 0: a title may be
// shared by two windows (the main window and the error box), the X window never is.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t **argv)
{
    const HWND window = GetForegroundWindow();
    if (argc > 1 && std::wcscmp(argv[1], L"x11") == 0) {
        // Wine's X11 driver keeps each top-level window's X window in this property.
        const HANDLE shown = window ? GetPropW(window, L"__wine_x11_whole_window") : nullptr;
        std::printf(
            "%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(shown)));
        return 0;
    }
    wchar_t title[256] = L"";
    if (window)
        GetWindowTextW(window, title, 256);
    std::string text(
        WideCharToMultiByte(CP_UTF8, 0, title, -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, title, -1, text.data(), int(text.size()), nullptr, nullptr);
    std::printf("%s\n", text.c_str());
    return 0;
}
