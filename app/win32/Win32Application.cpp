#include "Win32Application.h"

#include "Handles.h"
#include "SystemFailures.h"
#include "WideText.h"
#include "Win32Form.h"

#include <EventDelivery.h>
#include <Failures.h>
#include <TApplication.h>
#include <TForm.h>
#include <WindowSystem.h>

#include <cstdlib>

namespace {

constexpr wchar_t ApplicationClass[] = L"TApplication";
constexpr UINT QuitRequest = WM_APP;
constexpr UINT PassActivation = WM_APP + 1;

UniqueWindow hiddenWindow;
UniqueIcon icons[2];
std::function<void()> endOfSession;

// Brings the windows back and activates the frontmost at once, before the window manager under
// Wine hands the focus to the hidden window: that cannot take it, and Wine gives the focus to
// the window that has the activation.
void RestoreProgram()
{
    ShowOwnedPopups(hiddenWindow.get(), TRUE);
    ShowWindow(hiddenWindow.get(), SW_SHOWNOACTIVATE);
    if (Application)
        Application->ActivateFrontWindow();
}

LRESULT HandleApplicationMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case QuitRequest:
        if (Application)
            Application->EndLoop();
        return 0;
    case WM_ACTIVATE:
        // The hidden window has nothing to show: the activation goes on to the program's
        // frontmost window once it can take it. The taskbar may activate the program while it is
        // still minimised; its restoring then hands the activation on.
        if (LOWORD(wParam) != WA_INACTIVE)
            PostMessageW(window, PassActivation, 0, 0);
        return 0;
    case PassActivation:
        if (GetActiveWindow() == window && !IsIconic(window) && Application)
            Application->ActivateFrontWindow();
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            MinimiseProgram();
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(window)) {
            RestoreProgram();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Close in the taskbar button's window menu closes the main window.
        if (Application && Application->MainForm)
            Application->MainForm->Close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The system ends the process once this notice returns: the exit sequence runs now.
        if (wParam && endOfSession) {
            endOfSession();
            if (Application)
                Application->DestroyForms();
            ExitProcess(0);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    Deliver([&] { result = HandleApplicationMessage(window, message, wParam, lParam); });
    return result;
}

bool UserInput(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        return true;
    }
    return false;
}

UniqueIcon LoadProgramIcon(int width, int height)
{
    UniqueIcon icon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, width, height, 0)));
    if (!icon)
        throw EResNotFound("Resource MAINICON not found");
    return icon;
}

class Win32Application : public ApplicationPeer
{
public:
    explicit Win32Application(const TApplication &application);
    ~Win32Application() override;

    void RunLoop() override;
    void ExitLoop() override;
    void PostQuitRequest() override;
};

Win32Application::Win32Application(const TApplication &application)
{
    icons[ICON_SMALL]
        = LoadProgramIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    icons[ICON_BIG] = LoadProgramIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));

    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icons[ICON_BIG].get();
    windowClass.hIconSm = icons[ICON_SMALL].get();
    windowClass.lpszClassName = ApplicationClass;
    Checked(RegisterClassExW(&windowClass));
    // No size: it is never seen, only its taskbar button is.
    hiddenWindow.reset(
        Checked(CreateWindowExW(0, ApplicationClass, WideOf(application.Title).c_str(),
            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
            nullptr, GetModuleHandleW(nullptr), nullptr)));
    const HMENU systemMenu = GetSystemMenu(hiddenWindow.get(), FALSE);
    for (const UINT command : { SC_MAXIMIZE, SC_SIZE, SC_MOVE })
        DeleteMenu(systemMenu, command, MF_BYCOMMAND);
    // Shown for its taskbar button only: taking the activation here would cost a round of focus
    // changes before the main window takes it anyway.
    ShowWindow(hiddenWindow.get(), SW_SHOWNA);
}

Win32Application::~Win32Application()
{
    // The icons outlive every window that shows them: the program's windows went with the exit
    // sequence, and the hidden window shows them through its class until it is gone.
    hiddenWindow.reset();
    for (UniqueIcon &icon : icons)
        icon.reset();
}

void Win32Application::RunLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (UserInput(message.message) && Application)
            Application->UserActed();
        if (message.message == WM_KEYDOWN) {
            Win32Form *form = Win32Form::FromWindow(GetAncestor(message.hwnd, GA_ROOT));
            if (form && form->HandleKey(message))
                continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Application::ExitLoop()
{
    // Also ends the loop of an error box that is open, which passes the request on to ours.
    PostQuitMessage(0);
}

void Win32Application::PostQuitRequest()
{
    PostMessageW(hiddenWindow.get(), QuitRequest, 0, 0);
}

} // namespace

std::unique_ptr<ApplicationPeer> MakeApplicationPeer(TApplication &application)
{
    return std::make_unique<Win32Application>(application);
}

HWND ApplicationWindow()
{
    return hiddenWindow.get();
}

HICON ProgramIcon(WPARAM size)
{
    return icons[size == ICON_SMALL ? ICON_SMALL : ICON_BIG].get();
}

void MinimiseProgram()
{
    // As each window leaves the screen the system activates another one: none of them is the
    // user's choice.
    if (Application)
        Application->Rearrange([] { ShowWindow(hiddenWindow.get(), SW_MINIMIZE); });
    else
        ShowWindow(hiddenWindow.get(), SW_MINIMIZE);
}

std::string ProgramFile()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return BytesOf(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string LowerCase(std::string_view text)
{
    std::wstring wide = WideOf(text);
    CharLowerBuffW(wide.data(), DWORD(wide.size()));
    return BytesOf(wide);
}

void CatchEndOfSession(std::function<void()> endSession)
{
    endOfSession = std::move(endSession);
}
