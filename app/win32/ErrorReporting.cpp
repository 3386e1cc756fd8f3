#include "TitledMessageBox.h"
#include "WideText.h"
#include "Win32Application.h"

#include <ErrorReporting.h>
#include <FailureTexts.h>
#include <TApplication.h>

#include <windows.h>

#include <vector>

namespace {

std::wstring Wide(const std::u16string &text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring ModuleName()
{
    wchar_t path[MAX_PATH] {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring_view full(path);
    return std::wstring(full.substr(full.find_last_of(L"\\/") + 1));
}

// Where the failure was raised, as an offset into the program file.
unsigned ModuleOffset(const void *where)
{
    HMODULE module = nullptr;
    if (!where
        || !GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(where), &module))
        return unsigned(reinterpret_cast<uintptr_t>(where));
    return unsigned(static_cast<const char *>(where) - reinterpret_cast<const char *>(module));
}

// Disables the program's windows that are shown and enabled; gives them. Found without a callback
// of the system's, through which no failure could travel.
std::vector<HWND> DisableWindows()
{
    std::vector<HWND> disabled;
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, nullptr));) {
        if (GetWindow(window, GW_OWNER) == ApplicationWindow() && IsWindowVisible(window)
            && IsWindowEnabled(window))
            disabled.push_back(window);
    }
    for (const HWND window : disabled)
        EnableWindow(window, FALSE);
    return disabled;
}

// The modal error box: stop icon and one OK button, owned by the hidden window. The program's
// windows are disabled while it is open; afterwards the window that was active, the program's
// frontmost, is in front and active again, which is no new activation: the focus note has not
// changed.
void ShowErrorBox(const std::wstring &text, const std::wstring &title)
{
    const bool programActive = GetActiveWindow() != nullptr;
    const std::vector<HWND> disabled = DisableWindows();
    TitledMessageBox(ApplicationWindow(), text, title, MB_ICONSTOP | MB_OK);
    for (const HWND window : disabled) {
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    }
    if (programActive && Application)
        Application->ActivateFrontWindow();
}

} // namespace

void ReportFailure(std::exception_ptr failure)
{
    if (const HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    const std::wstring title = Application ? WideOf(Application->Title) : ModuleName();
    ShowErrorBox(Wide(FailureMessage(failure)) + L".", title);
}

void ReportFatalFailure(std::exception_ptr failure, const void *where)
{
    const std::wstring module = ModuleName();
    const std::wstring text = Wide(
        FatalFailureText(FailureTypeName(failure), std::u16string(module.begin(), module.end()),
            ModuleOffset(where), FailureMessage(failure)));
    TitledMessageBox(nullptr, text, L"Application Error", MB_ICONSTOP | MB_OK | MB_TASKMODAL);
}
