#include "ApplicationWindow.h"

#include "SystemFailures.h"
#include "UnderWine.h"
#include "WideText.h"

#include <EResNotFound.h>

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

} // namespace

ApplicationWindow::ApplicationWindow(ApplicationEvents &application, const std::string &title)
    : application(application)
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
    Checked(CreateWindowExW(0, ApplicationClass, WideOf(title).c_str(),
        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
        nullptr, GetModuleHandleW(nullptr), this));
    const HMENU systemMenu = GetSystemMenu(Window(), FALSE);
    for (const UINT command : { SC_MAXIMIZE, SC_SIZE, SC_MOVE })
        DeleteMenu(systemMenu, command, MF_BYCOMMAND);
    // Shown for its taskbar button only: taking the activation here would cost a round of focus
    // changes before the main window takes it anyway.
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
        if (GetActiveWindow() == Window() && !IsIconic(Window()))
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
    ShowOwnedPopups(Window(), TRUE);
    ShowWindow(Window(), SW_SHOWNOACTIVATE);
    application.CameBack();
    application.UserActed();
}

void ApplicationWindow::Minimise()
{
    // As each window leaves the screen the system activates another one: none of them is the
    // user's choice.
    application.Minimising([this] { ShowWindow(Window(), SW_MINIMIZE); });
}

void ApplicationWindow::PostQuitRequest()
{
    PostMessageW(Window(), QuitRequest, 0, 0);
}
