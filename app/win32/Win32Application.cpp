#include "Win32Application.h"

#include "Win32Form.h"

#include <windows.h>

namespace {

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

} // namespace

Win32Application::Win32Application(ApplicationEvents &application, const std::string &title)
    : application(application)
    , window(application, title)
{ }

void Win32Application::RunLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (UserInput(message.message))
            application.UserActed();
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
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
