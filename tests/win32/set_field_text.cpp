// Sets the text of an edit field of the active window from this other process, as a screen
// reader or UI Automation's ValuePattern.SetValue does: WM_SETTEXT. The field is the one that shows
// the text given first; the new text is the second argument, in which "\r", "\n" and "\x1a" stand
// for CR, LF and 0x1A.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

struct Search
{
    const wchar_t *shown;
    HWND found;
};

BOOL CALLBACK FindField(HWND child, LPARAM lParam)
{
    auto &search = *reinterpret_cast<Search *>(lParam);
    wchar_t kind[8] {};
    GetClassNameW(child, kind, 8);
    // The text of another process's edit: WM_GETTEXT, which GetWindowText does not send there.
    wchar_t text[256] {};
    SendMessageW(child, WM_GETTEXT, 256, LPARAM(text));
    if (_wcsicmp(kind, L"Edit") == 0 && std::wcscmp(text, search.shown) == 0)
        search.found = child;
    return search.found ? FALSE : TRUE;
}

std::wstring Unescaped(const wchar_t *text)
{
    std::wstring plain;
    for (const wchar_t *c = text; *c; ++c) {
        if (c[0] == L'\\' && (c[1] == L'r' || c[1] == L'n')) {
            plain += c[1] == L'r' ? L'\r' : L'\n';
            ++c;
        } else if (std::wcsncmp(c, L"\\x1a", 4) == 0) {
            plain += wchar_t(0x1A);
            c += 3;
        } else {
            plain += *c;
        }
    }
    return plain;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    Search search { argv[1], nullptr };
    EnumChildWindows(GetForegroundWindow(), FindField, LPARAM(&search));
    if (!search.found)
        return 1;
    const std::wstring text = Unescaped(argv[2]);
    return SendMessageW(search.found, WM_SETTEXT, 0, LPARAM(text.c_str())) ? 0 : 1;
}
