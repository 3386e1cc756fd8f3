// Opens the window menu of the program's window with the class and title given, as Alt+Space does
// in that window.
#include <windows.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    const HWND window = FindWindowW(argv[1], argv[2]);
    if (!window)
        return 1;
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');
    return 0;
}
