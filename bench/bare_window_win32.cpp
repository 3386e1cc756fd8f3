// The Windows baseline: a bare Win32 program that shows one window with one button captioned
// "Server 1" in the program's window font, and ends when the window is closed. Nothing else: no
// common controls, no files, and no resources but, in its styled build, Tarvelin's manifest.
//
// Built with WITH_MAIN_WINDOWS_CONTROLS, it makes what the window system must do for Tarvelin's
// main window and no more: a hidden window for the taskbar button that owns the window, the menu
// bar, and the main window's fifteen controls in its two fonts. Against it, the rest of
// Tarvelin's start-up is the program's own.

#include <windows.h>

#include <initializer_list>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HFONT Font(int height)
{
    return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
        L"MS Sans Serif");
}

struct Child
{
    const wchar_t *windowClass;
    const wchar_t *text;
    DWORD style;
    int left, top, width, height;
    bool labelFont = false;
    DWORD exStyle = 0;
};

void Make(HWND window, const Child &child, HFONT font)
{
    const HWND made = CreateWindowExW(child.exStyle, child.windowClass, child.text,
        WS_CHILD | WS_VISIBLE | child.style, child.left, child.top, child.width, child.height,
        window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

#ifdef WITH_MAIN_WINDOWS_CONTROLS
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD Edit = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
const Child MainWindowsControls[] = {
    { L"BUTTON", L"Servery:", BS_GROUPBOX, 4, 0, 313, 113 },
    { L"BUTTON", L"Server 1", Button, 12, 16, 145, 25 },
    { L"BUTTON", L"Server 2", Button, 164, 16, 145, 25 },
    { L"BUTTON", L"Server 3", Button, 12, 48, 145, 25 },
    { L"BUTTON", L"Server 4", Button, 164, 48, 145, 25 },
    { L"BUTTON", L"Server 5", Button, 12, 80, 145, 25 },
    { L"BUTTON", L"Server 6", Button, 164, 80, 145, 25 },
    { L"BUTTON", L"Rychl\u00fd start:", BS_GROUPBOX, 4, 114, 313, 49 },
    { L"STATIC", L"IP adresa:", SS_LEFT, 12, 133, 61, 16, true },
    { L"STATIC", L"Port:", SS_LEFT, 155, 132, 27, 16, true },
    { L"BUTTON", L"OK", Button, 228, 128, 81, 25 },
    { L"EDIT", L"127.0.0.1", Edit, 76, 130, 73, 21, false, WS_EX_CLIENTEDGE },
    { L"EDIT", L"2593", Edit, 184, 130, 33, 21, false, WS_EX_CLIENTEDGE },
};
#endif

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);

    const HFONT font = Font(11);
#ifdef WITH_MAIN_WINDOWS_CONTROLS
    const HWND owner = CreateWindowExW(0, L"BareWindow", L"Bare", WS_POPUP | WS_CAPTION, 0, 0, 0, 0,
        nullptr, nullptr, instance, nullptr);
    ShowWindow(owner, SW_SHOWNA);
    const HMENU menu = CreateMenu();
    for (const wchar_t *item : { L"&Konec", L"&Nastaven\u00ed", L"O &programu" })
        AppendMenuW(menu, MF_STRING, 0, item);
    const HWND window
        = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME,
            CW_USEDEFAULT, CW_USEDEFAULT, 328, 214, owner, menu, instance, nullptr);
    const HFONT labelFont = Font(13);
    for (const Child &child : MainWindowsControls)
        Make(window, child, child.labelFont ? labelFont : font);
#else
    const HWND window = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW,
        CW_USEDEFAULT, CW_USEDEFAULT, 322, 187, nullptr, nullptr, instance, nullptr);
    Make(window, { L"BUTTON", L"Server 1", BS_PUSHBUTTON | WS_TABSTOP, 8, 16, 145, 25 }, font);
#endif
    ShowWindow(window, SW_SHOWNORMAL);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return 0;
}
