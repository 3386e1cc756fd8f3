// Prints the edit fields of the active window, one a line: the left, top, width and height of the
// field inside its sunken edge on the screen, and the field's text.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

BOOL CALLBACK PrintField(HWND child, LPARAM)
{
    wchar_t kind[8] {};
    GetClassNameW(child, kind, 8);
    if (_wcsicmp(kind, L"Edit") != 0)
        return TRUE;
    RECT client {};
    GetWindowRect(child, &client);
    InflateRect(&client, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    // The text of another process's edit: WM_GETTEXT, which GetWindowText does not send there.
    wchar_t text[256] {};
    SendMessageW(child, WM_GETTEXT, 256, LPARAM(text));
    std::printf("%ld %ld %ld %ld %ls\n", client.left, client.top, client.right - client.left,
        client.bottom - client.top, text);
    return TRUE;
}

} // namespace

int main()
{
    // In Tarvelin.exe's pixels: Wine 10 gives a program that is not aware of the resolution
    // the coordinates of a screen of 96 dpi.
    SetProcessDPIAware();
    const HWND window = GetForegroundWindow();
    if (!window)
        return 1;
    EnumChildWindows(window, PrintField, 0);
}
