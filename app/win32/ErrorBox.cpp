#include "ErrorBox.h"
#include "TitledMessageBox.h"
#include "WideText.h"

#include <FailureTexts.h>
#include <ThrowSite.h>

namespace {

// Where the failure was raised, as an offset into the program file.
unsigned ModuleOffset(const void *where)
{
    HMODULE module = nullptr;
    if (!where
        || !GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(where), &module))
        return unsigned(reinterpret_cast<uintptr_t>(where));
    // With the module loaded at 0x400000, an address of 0x401234 gives 0x1234, which does not
    // depend on where the module was loaded.
    return unsigned(static_cast<const char *>(where) - reinterpret_cast<const char *>(module));
}

} // namespace

void ShowErrorBox(HWND owner, const std::wstring &text, const std::wstring &title, HICON icon)
{
    if (const HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
    TitledMessageBox(owner, text, title, MB_ICONSTOP | MB_OK, icon);
}

void ShowFatalReport(std::exception_ptr failure, std::wstring_view programFile)
{
    const std::wstring text
        = WideOf(FatalReportText(failure, Utf16Of(programFile), ModuleOffset(LastThrowSite())));
    TitledMessageBox(
        nullptr, text, L"Application Error", MB_ICONSTOP | MB_OK | MB_TASKMODAL, nullptr);
}
