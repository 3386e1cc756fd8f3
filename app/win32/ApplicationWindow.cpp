#include "ApplicationWindow.h"

#include "SystemFailures.h"
#include "UnderWine.h"
#include "WideText.h"

#include <EResNotFound.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr wchar_t ApplicationClass[] = L"TApplication";
constexpr UINT QuitRequest = WM_APP;
constexpr UINT PassActivation = WM_APP + 1;

HICON LoadProgramIcon(int width, int height)
{
    const HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, width, height, 0));
    if (!icon)
        throw EResNotFound("Resource MAINICON not found");
    return icon;
}

// Every pixel transparent, in colour: an icon of a mask alone (a monochrome one) Wine does not hand
// on.
HICON MakeBlankIcon()
{
    const int width = GetSystemMetrics(SM_CXICON);
    const int height = GetSystemMetrics(SM_CYICON);
    const std::vector<std::uint32_t> clear(size_t(width) * size_t(height), 0);
    const std::vector<BYTE> keepScreen(size_t((width + 15) / 16 * 2) * size_t(height), 0xFF);
    const UniqueBitmap colour(Checked(CreateBitmap(width, height, 1, 32, clear.data())));
    const UniqueBitmap mask(Checked(CreateBitmap(width, height, 1, 1, keepScreen.data())));
    ICONINFO info { TRUE, 0, 0, mask.get(), colour.get() };
    return Checked(CreateIconIndirect(&info));
}

struct OwnedWindows
{
    HWND owner;
    std::vector<HWND> shown;
};

BOOL CALLBACK AddIfShownAndOwned(HWND window, LPARAM found)
{
    OwnedWindows &owned = *reinterpret_cast<OwnedWindows *>(found);
    if (GetWindow(window, GW_OWNER) == owned.owner && IsWindowVisible(window))
        owned.shown.push_back(window);
    return TRUE;
}

// The windows on the screen that the window owns, from front to back.
std::vector<HWND> ShownWindowsOwned(HWND owner)
{
    OwnedWindows owned { owner, {} };
    EnumThreadWindows(GetCurrentThreadId(), AddIfShownAndOwned, reinterpret_cast<LPARAM>(&owned));
    return owned.shown;
}

} // namespace

ApplicationWindow::ApplicationWindow(ApplicationEvents &application, const std::string &title)
    : application(application)
    , caption(WideOf(title))
{
    icons[ICON_SMALL].reset(
        LoadProgramIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
    icons[ICON_BIG].reset(
        LoadProgramIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    if (UnderWine())
        blankIcon.reset(MakeBlankIcon());

    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PeerWindowProc<ApplicationWindow>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = Icon(ICON_BIG);
    windowClass.hIconSm = Icon(ICON_SMALL);
    windowClass.lpszClassName = ApplicationClass;
    Checked(RegisterClassExW(&windowClass));
    // No size: it is never seen, only its taskbar button is.
    Checked(CreateWindowExW(0, ApplicationClass, caption.c_str(),
        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
        nullptr, GetModuleHandleW(nullptr), this));
    const HMENU systemMenu = GetSystemMenu(Window(), FALSE);
    for (const UINT command : { SC_MAXIMIZE, SC_SIZE, SC_MOVE })
        DeleteMenu(systemMenu, command, MF_BYCOMMAND);
    // Shown for its taskbar button only: taking the activation here would cost a round of focus
    // changes before the main window takes it anyway. Under Wine the main window's caption tells
    // when (MainWindowExStyle).
    if (!UnderWine())
        ShowWindow(Window(), SW_SHOWNA);
}

DWORD ApplicationWindow::MainWindowExStyle(std::wstring_view mainCaption)
{
    if (!MainWindowCarriesTaskbarEntry(caption, mainCaption)) {
        if (UnderWine())
            ShowWindow(Window(), SW_SHOWNA);
        return 0;
    }
    SetWindowLongPtrW(
        Window(), GWL_EXSTYLE, GetWindowLongPtrW(Window(), GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    return WS_EX_APPWINDOW;
}

void ApplicationWindow::MainWindowShown(HWND main)
{
    if (mainWithEntry || !(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW))
        return;
    mainWithEntry = main;
    // After the main window, so that KWin numbers this one, which it shows nowhere: the main
    // window keeps its title also as it comes and goes with the program.
    ShowWindow(Window(), SW_SHOWNA);
}

LRESULT ApplicationWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case QuitRequest:
        application.QuitRequestTaken();
        return 0;
    case WM_ACTIVATE:
        // The hidden window has nothing to show: the activation goes on to the program's
        // frontmost window once it can take it. The taskbar may activate the program while it is
        // still minimised; its restoring then hands the activation on.
        if (LOWORD(wParam) != WA_INACTIVE)
            PostMessageW(Window(), PassActivation, 0, 0);
        return 0;
    case PassActivation:
        if (GetActiveWindow() == Window() && !IsIconic(mainWithEntry ? mainWithEntry : Window()))
            application.CameBack();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            Minimise();
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(Window())) {
            BringBack();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Close in the taskbar button's window menu closes the main window.
        application.CloseRequested();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The system ends the process once this notice returns: it ends here, after the exit
        // sequence.
        if (wParam)
            ExitProcess(UINT(application.SessionEnded()));
        return 0;
    case WM_NCDESTROY:
        // Its last message, also when its making fails: the system frees it.
        return DefWindowProcW(window.release(), message, wParam, lParam);
    }
    return DefWindowProcW(Window(), message, wParam, lParam);
}

// Brings the windows back and activates the frontmost at once, before the window manager under
// Wine hands the focus to the hidden window: that cannot take it, and Wine gives the focus to
// the window that has the activation. The restore is the user's act (a click on the taskbar
// button, which the window manager keeps to itself): what a window manager activates after it is
// the user's too.
void ApplicationWindow::BringBack()
{
    if (!mainWithEntry) {
        ShowOwnedPopups(Window(), TRUE);
        ShowWindow(Window(), SW_SHOWNOACTIVATE);
    } else {
        // The window manager restored the main window already, and activates each window that maps
        // after it: the windows map again from back to front, the main window in its place, as
        // they do when the hidden window is restored.
        ShowWindow(mainWithEntry, SW_HIDE);
        for (auto window = minimised.rbegin(); window != minimised.rend(); ++window)
            ShowWindow(*window, SW_SHOWNOACTIVATE);
        minimised.clear();
    }
    application.CameBack();
    application.UserActed();
}

void ApplicationWindow::Minimise()
{
    // As each window leaves the screen the system activates another one: none of them is the
    // user's choice.
    application.Minimising([this] {
        if (!mainWithEntry) {
            ShowWindow(Window(), SW_MINIMIZE);
            return;
        }
        // The main window stays, minimised, with the taskbar entry, and the others leave: the
        // window manager would restore a main window that maps again while the hidden window
        // shows.
        minimised = ShownWindowsOwned(Window());
        // The window that was active last comes back last, in front.
        const HWND front = GetLastActivePopup(Window());
        if (const auto found = std::ranges::find(minimised, front); found != minimised.end())
            std::rotate(minimised.begin(), found, found + 1);
        for (const HWND window : minimised) {
            if (window != mainWithEntry)
                ShowWindow(window, SW_HIDE);
        }
        ShowWindow(mainWithEntry, SW_MINIMIZE);
    });
}

void ApplicationWindow::PostQuitRequest()
{
    PostMessageW(Window(), QuitRequest, 0, 0);
}
