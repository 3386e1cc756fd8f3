// A paste into an edit that runs out of memory while it copies the clipboard's text: the failure
// is shown in the error box, and the clipboard is closed again, free for every other program. Run
// under Wine on a display (on_display.sh): Wine makes no window without one. The program's window
// classes exist once per process, and so does this one application.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <TApplication.h>
#include <TForm.h>
#include <Win32WindowSystem.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// While set, every allocation of a megabyte or more fails: the copy of a large clipboard text.
bool refuseLargeAllocations = false;
constexpr std::size_t Large = std::size_t(1) << 20;

} // namespace

void *operator new(std::size_t size)
{
    if (refuseLargeAllocations && size >= Large)
        throw std::bad_alloc();
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// Out of line: GCC would take a free() inlined into a caller for one of memory from new.
[[gnu::noinline]] void operator delete(void *memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

using enum ControlKind;

constexpr ControlDesign Controls[] = {
    { "Edit1", Edit, nullptr, 8, 8, 100, 21, "Praha", 0 },
};
constexpr FormDesign Design { "Form1", "Tarvelin", FrameKind::Single, 0, 0, 120, 40, Controls };

class TForm1 : public TForm
{
public:
    explicit TForm1(TForm *owner)
        : TForm(Design, owner)
    {
        MakeControls();
    }
};

// Puts a text of `length` letters on the clipboard, as another program would.
void PutTextOnClipboard(std::size_t length)
{
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(wchar_t));
    REQUIRE(memory);
    auto *chars = static_cast<wchar_t *>(GlobalLock(memory));
    std::wmemset(chars, L'x', length);
    chars[length] = L'\0';
    GlobalUnlock(memory);
    REQUIRE(SetClipboardData(CF_UNICODETEXT, memory));
    CloseClipboard();
}

// What the error box showed; empty when none opened.
std::wstring boxText;

// Runs in the error box's message loop: notes its text and dismisses it.
void CALLBACK DismissBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    const HWND box = FindWindowW(L"#32770", nullptr);
    if (!box)
        return;
    KillTimer(nullptr, timer);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[64] {};
        GetWindowTextW(child, text, int(std::size(text)));
        if (std::wstring(text) == L"Out of memory.")
            boxText = text;
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST_CASE("a paste that runs out of memory leaves the clipboard closed")
{
    Win32WindowSystem windowSystem;
    TApplication application(windowSystem, "C:\\Hry\\TARVELIN.EXE");
    TForm1 *form1 = nullptr;
    application.CreateForm(form1);
    const HWND form = FindWindowExW(nullptr, nullptr, L"TForm", nullptr);
    REQUIRE(form);
    const HWND edit = FindWindowExW(form, nullptr, L"EDIT", nullptr);
    REQUIRE(edit);
    PutTextOnClipboard(Large);

    SetTimer(nullptr, 0, 50, DismissBox);
    refuseLargeAllocations = true;
    SendMessageW(edit, WM_PASTE, 0, 0);
    refuseLargeAllocations = false;

    CHECK(boxText == L"Out of memory.");
    CHECK(GetOpenClipboardWindow() == nullptr);
    CHECK(OpenClipboard(nullptr));
    CloseClipboard();
    wchar_t text[16] {};
    GetWindowTextW(edit, text, int(std::size(text)));
    CHECK(std::wstring(text) == L"Praha");
}

// The class library's programs start at wmain: it links with -municode.
int wmain(int, wchar_t *[])
{
    return doctest::Context().run();
}
