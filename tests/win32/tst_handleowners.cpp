// What the class library makes of the system's goes with its owner: the application object's exit
// takes every window it made, their menu bar and the program icon, and the icon outlives every
// window that shows it. Run under Wine on a display (on_display.sh): Wine makes no window without
// one. The program's window classes exist once per process, and so does this one application.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <TApplication.h>
#include <TForm.h>
#include <Win32WindowSystem.h>

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using enum ControlKind;

// A main window with a control of each kind, one of them in the group box, and a menu bar.
constexpr ControlDesign Controls[] = {
    { "GroupBox1", GroupBox, nullptr, 8, 8, 180, 56, "Server" },
    { "Edit1", Edit, "GroupBox1", 8, 20, 100, 21, "Praha", 0 },
    { "Label1", Label, nullptr, 8, 72, 40, 13, "Port:" },
    { "Button1", PushButton, nullptr, 8, 92, 75, 25, "Uložit", 1 },
};
constexpr MenuItemDesign Menu[] = { { "Konec1", "&Konec" } };
constexpr FormDesign Design { "Form1", "Tarvelin", FrameKind::Single, 0, 0, 200, 125, Controls,
    "Button1", Menu };

class TForm1 : public TForm
{
public:
    explicit TForm1(FormHost &host)
        : TForm(Design, host)
    {
        MakeControls();
    }
};

bool IconExists(HICON icon)
{
    ICONINFO info {};
    if (!GetIconInfo(icon, &info))
        return false;
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return true;
}

HICON programIcons[2] {};
// Whether the program icon still existed as each window went.
std::vector<bool> iconAtDestruction;

LRESULT CALLBACK NoteIconAtDestruction(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_DESTROYWND) {
        iconAtDestruction.push_back(
            std::all_of(std::begin(programIcons), std::end(programIcons), IconExists));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK AddWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND> *>(windows)->push_back(window);
    return TRUE;
}

} // namespace

TEST_CASE("the application object takes its windows, their menu bar and the program icon with it, "
          "the icon last")
{
    Win32WindowSystem windowSystem;
    auto application = std::make_unique<TApplication>(windowSystem, "C:\\Hry\\TARVELIN.EXE");
    TForm1 *form1 = nullptr;
    application->CreateForm(form1);

    const HWND form = FindWindowExW(nullptr, nullptr, L"TForm", nullptr);
    REQUIRE(form);
    const HWND hidden = FindWindowExW(nullptr, nullptr, L"TApplication", nullptr);
    REQUIRE(hidden);
    std::vector<HWND> windows { hidden, form };
    EnumChildWindows(form, AddWindow, LPARAM(&windows));
    REQUIRE(windows.size() == 2 + std::size(Controls));
    const HMENU menuBar = GetMenu(form);
    REQUIRE(IsMenu(menuBar));
    // The main window shows the icon, as the hidden window's class does.
    programIcons[0] = HICON(GetClassLongPtrW(hidden, GCLP_HICON));
    programIcons[1] = HICON(GetClassLongPtrW(hidden, GCLP_HICONSM));
    REQUIRE(HICON(SendMessageW(form, WM_GETICON, ICON_BIG, 0)) == programIcons[0]);
    REQUIRE(HICON(SendMessageW(form, WM_GETICON, ICON_SMALL, 0)) == programIcons[1]);

    const HHOOK hook
        = SetWindowsHookExW(WH_CBT, NoteIconAtDestruction, nullptr, GetCurrentThreadId());
    application.reset();
    UnhookWindowsHookEx(hook);

    for (const HWND window : windows)
        CHECK_FALSE(IsWindow(window));
    CHECK_FALSE(IsMenu(menuBar));
    for (const HICON icon : programIcons)
        CHECK_FALSE(IconExists(icon));
    REQUIRE_FALSE(iconAtDestruction.empty());
    CHECK(std::ranges::count(iconAtDestruction, false) == 0);
}

// The class library's programs start at wmain: it links with -municode.
int wmain(int, wchar_t *[])
{
    return doctest::Context().run();
}
