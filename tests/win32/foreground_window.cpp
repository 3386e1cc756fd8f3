// Prints the title of the window that Wine or Windows holds as the foreground window, the one
// that takes the keys, in UTF-8; nothing when there is none.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain()
{
    wchar_t title[256] = L"";
    if (const HWND window = GetForegroundWindow())
        GetWindowTextW(window, title, 256);
    std::string text(
        WideCharToMultiByte(CP_UTF8, 0, title, -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, title, -1, text.data(), int(text.size()), nullptr, nullptr);
    std::printf("%s\n", text.c_str());
    return 0;
}
