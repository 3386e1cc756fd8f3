#include "ErrorBox.h"
#include "TitledMessageBox.h"

#include <FailureTexts.h>
#include <ThrowSite.h>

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

} // namespace

void ShowErrorBox(HWND owner, const std::wstring &text, const std::wstring &title, HICON icon)
{
    if (const HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    TitledMessageBox(owner, text, title, MB_ICONSTOP | MB_OK, icon);
}

void ShowFatalReport(std::exception_ptr failure)
{
    const std::wstring module = ModuleName();
    const std::wstring text = Wide(
        FatalFailureText(FailureTypeName(failure), std::u16string(module.begin(), module.end()),
            ModuleOffset(LastThrowSite()), FailureMessage(failure)));
    TitledMessageBox(
        nullptr, text, L"Application Error", MB_ICONSTOP | MB_OK | MB_TASKMODAL, nullptr);
}
