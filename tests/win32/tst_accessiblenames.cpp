// What a screen reader is told of the program's three windows through the system's accessibility
// interface, asked as a reader asks: AccessibleObjectFromWindow for the client area of a window or
// control, then its name, role and description. Under Wine only the program's own process gets an
// answer, so the windows are made here, by the class library on Win32, and asked from another
// thread with a COM apartment of its own, while the windows' thread, which like the program's has
// none, takes its messages. Run under Wine on a display (on_display.sh): Wine makes no window
// without one.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <Controls.h>
#include <Forms.h>
#include <TApplication.h>
#include <Unit1.h>
#include <Unit2.h>
#include <Unit3.h>
#include <WideText.h>
#include <Win32Controls.h>
#include <Win32WindowSystem.h>

#include <windows.h>

#include <oleacc.h>

#include <atomic>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

// A text that differs is shown in UTF-8.
template <> struct doctest::StringMaker<std::wstring>
{
    static String convert(const std::wstring &text)
    {
        std::string utf8(text.size() * 3, '\0');
        utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(),
            int(utf8.size()), nullptr, nullptr));
        return ('"' + utf8 + '"').c_str();
    }
};

namespace {

struct Answer
{
    HRESULT found = E_FAIL;
    std::wstring name;
    std::wstring description;
    LONG role = 0;
};

std::wstring Taken(BSTR text)
{
    std::wstring copy = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return copy;
}

// What a screen reader hears of a window or control. Asked from another thread, which checks
// nothing itself: the test's checks are made in the test's thread.
Answer Ask(HWND window)
{
    Answer answer;
    IAccessible *accessible = nullptr;
    answer.found = AccessibleObjectFromWindow(
        window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&accessible));
    if (answer.found != S_OK)
        return answer;
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &text)))
        answer.name = Taken(text);
    text = nullptr;
    if (SUCCEEDED(accessible->get_accDescription(self, &text)))
        answer.description = Taken(text);
    VARIANT role {};
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        answer.role = role.lVal;
    accessible->Release();
    return answer;
}

struct Spoken
{
    const char *control;
    const char *name; // UTF-8
    LONG role;
};

constexpr LONG Text = ROLE_SYSTEM_TEXT;
// A button's role is the system's own: a push button on Windows, a client area under Wine 8, whose
// oleacc knows no button class.
constexpr LONG Button = 0;

// The quick-start fields are named by their labels; the buttons by their captions.
constexpr Spoken MainWindow[] = {
    { "Button2", "Server 1", Button },
    { "Button7", "Server 6", Button },
    { "Button13", "OK", Button },
    { "QuickIP", "IP adresa", Text },
    { "QuickPORT", "Port", Text },
};

// Each field is named by its row's label and its column's heading.
constexpr Spoken SettingsDialog[] = {
    { "Edit1", "Server 1: Název serveru", Text },
    { "Edit2", "Server 1: IP adresa serveru", Text },
    { "Edit3", "Server 1: Port", Text },
    { "Edit4", "Server 2: Název serveru", Text },
    { "Edit5", "Server 2: IP adresa serveru", Text },
    { "Edit6", "Server 2: Port", Text },
    { "Edit7", "Server 3: Název serveru", Text },
    { "Edit8", "Server 3: IP adresa serveru", Text },
    { "Edit9", "Server 3: Port", Text },
    { "Edit10", "Server 4: Název serveru", Text },
    { "Edit11", "Server 4: IP adresa serveru", Text },
    { "Edit12", "Server 4: Port", Text },
    { "Edit13", "Server 5: Název serveru", Text },
    { "Edit14", "Server 5: IP adresa serveru", Text },
    { "Edit15", "Server 5: Port", Text },
    { "Edit16", "Server 6: Název serveru", Text },
    { "Edit17", "Server 6: IP adresa serveru", Text },
    { "Edit18", "Server 6: Port", Text },
    { "Button1", "Uložit", Button },
    { "Button2", "Zrušit", Button },
};

HWND WindowOf(TForm *form, const char *control)
{
    return static_cast<NativeControl &>(form->Component<TControl>(control)->Peer()).Window.get();
}

void CheckControls(std::span<const Spoken> controls, std::span<const Answer> answers)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::string name = controls[i].control;
        CAPTURE(name);
        CHECK(answers[i].found == S_OK);
        CHECK(answers[i].name == WideOfUtf8(controls[i].name));
        if (controls[i].role)
            CHECK(answers[i].role == controls[i].role);
    }
}

struct SpokenWindow
{
    const char *title;
    LONG role;
    const char *description;
};

// The main window is the program's client area, as any window is to the system; a dialog is
// read as one. The about dialog, whose focus no control takes, is described by its texts.
constexpr SpokenWindow Windows[] = {
    { "Tarvelin", ROLE_SYSTEM_CLIENT, "" },
    { "O programu Tarvelin", ROLE_SYSTEM_DIALOG,
        "Tarvelin v. 2.0 Druhé vylepšené vydání Tarvelinu s možností nastavování serverů. "
        "Tým Tarvelinu tym@example.org Web: example.org © 2026 Tým Tarvelinu" },
    { "Nastavení serverů", ROLE_SYSTEM_DIALOG, "" },
};

// Asks about each window in a thread of its own, with a COM apartment of its own, as a screen
// reader asks from outside; meanwhile this thread, which has none, dispatches its messages, as the
// program's message loop does.
std::vector<Answer> AskFromOutside(const std::vector<HWND> &windows)
{
    std::vector<Answer> answers;
    std::atomic<bool> done = false;
    std::thread reader([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        for (const HWND window : windows)
            answers.push_back(Ask(window));
        CoUninitialize();
        done = true;
    });
    while (!done) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    reader.join();
    return answers;
}

void AddWindows(std::vector<HWND> &windows, TForm *form, std::span<const Spoken> controls)
{
    for (const Spoken &control : controls)
        windows.push_back(WindowOf(form, control.control));
}

} // namespace

TEST_CASE("a screen reader is told each window's role and a name for every edit and button")
{
    Win32WindowSystem windowSystem;
    TApplication application(windowSystem, "C:\\Hry\\Tarvelin.exe");
    CreateForms(application);
    Form2->MakeControls();
    std::vector<HWND> windows;
    AddWindows(windows, Form1, MainWindow);
    AddWindows(windows, Form3, SettingsDialog);
    for (const SpokenWindow &window : Windows)
        windows.push_back(FindWindowW(L"TForm", WideOfUtf8(window.title).c_str()));

    const std::vector<Answer> answers = AskFromOutside(windows);
    const std::span<const Answer> answered(answers);
    CheckControls(MainWindow, answered.first(std::size(MainWindow)));
    CheckControls(
        SettingsDialog, answered.subspan(std::size(MainWindow), std::size(SettingsDialog)));
    const std::span<const Answer> windowAnswers = answered.last(std::size(Windows));
    for (std::size_t i = 0; i < std::size(Windows); ++i) {
        const std::string title = Windows[i].title;
        CAPTURE(title);
        CHECK(windowAnswers[i].found == S_OK);
        CHECK(windowAnswers[i].name == WideOfUtf8(Windows[i].title));
        CHECK(windowAnswers[i].role == Windows[i].role);
        CHECK(windowAnswers[i].description == WideOfUtf8(Windows[i].description));
    }
}

// The class library's programs start at wmain: it links with -municode.
int wmain(int, wchar_t *[])
{
    return doctest::Context().run();
}
