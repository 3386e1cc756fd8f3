// The settings dialog of Tarvelin.exe with six 1 MB server names, under Wine on a display:
//   first opening / LoadServerTable of the same file                     (target <= 1.5)
//   processor time while the open dialog idles 5 s, against short names  (near 1)
//   time until a key typed into a long name has been handled
// The first opening runs from the menu command to the dialog active and painted, activation's
// load included; its steps are noted on the way. A bare dialog of the same 29 controls, made with
// the plain Win32 calls and without the program, shows what the windows alone cost under Wine.
// Every opening must be a first one, and the program's window classes exist once per process, so
// each round is a process of its own: this program started again in a scratch folder with
// "--round", which writes its figures into that folder. Rounds with long and with short names
// take turns, and the medians are compared.
//
//   bench_settings_win32 [rounds]     (default 9)

#include <Controls.h>
#include <Forms.h>
#include <ServerTable.h>
#include <TApplication.h>
#include <Unit1.h>
#include <Unit3.h>
#include <Win32WindowSystem.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int LongName = 1 << 20;
constexpr DWORD IdleMilliseconds = 5000;

struct Figures
{
    double open = 0, plainLoad = 0, key = 0, idle = 0; // milliseconds, seconds for idle
    // The steps of the opening, in milliseconds: the window and its controls made and shown until
    // the activation handler starts, login.ini loaded, the 18 fields given their texts, and the
    // rest of showing with the first paint. For the bare dialog: made, then shown and painted.
    double made = 0, load = 0, texts = 0, painted = 0;
};

void WriteServerList(const std::filesystem::path &folder, int nameLength)
{
    std::ofstream list(folder / "login.ini", std::ios::binary);
    for (int line = 1; line <= ServerTable::LineCount; ++line) {
        if (line <= ServerTable::EntryCount)
            list << std::string(nameLength, char('A' + line));
        else
            list << (line <= 12 ? "10.0.0." : "259") << line % 6;
        list << "\r\n";
    }
}

double Now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return double(count.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double ProcessorSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](FILETIME t) {
        return double(ULARGE_INTEGER { { t.dwLowDateTime, t.dwHighDateTime } }.QuadPart) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Handles every message that is waiting, paints included.
void Settle()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Handles messages as they come until `done`; activation goes through the X server.
void WaitUntil(const std::function<bool()> &done, const char *what)
{
    const double start = Now();
    while (Settle(), !done()) {
        if (Now() - start > 10000) {
            std::fprintf(stderr, "%s did not happen\n", what);
            std::exit(1);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    Settle();
}

// When the steps of the dialog's activation began.
struct Marks
{
    double activation = 0, loaded = 0, textsSet = 0;
    HHOOK firstMessage = nullptr;
};
Marks marks;

// Loading sends no message: the first one that the activation sends goes to the first field.
LRESULT CALLBACK NoteLoaded(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && marks.firstMessage) {
        marks.loaded = Now();
        UnhookWindowsHookEx(std::exchange(marks.firstMessage, nullptr));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Opens the dialog by its menu command, noting the steps of its activation; the hook that notes
// the end of the load watches a single message, so that it costs the opening nothing.
void Open(Figures &figures)
{
    Form3->OnActivate = [activate = Form3->OnActivate](TObject *sender) {
        marks.firstMessage
            = SetWindowsHookExW(WH_CALLWNDPROC, NoteLoaded, nullptr, GetCurrentThreadId());
        marks.activation = Now();
        activate(sender);
        marks.textsSet = Now();
    };
    const double start = Now();
    Form1->Component<TMenuItem>("Nastaven1")->Click();
    WaitUntil([] { return Application->FocusedWindow == Form3; }, "the dialog's activation");
    figures.open = Now() - start;
    figures.made = marks.activation - start;
    figures.load = marks.loaded - marks.activation;
    figures.texts = marks.textsSet - marks.loaded;
    figures.painted = start + figures.open - marks.textsSet;
}

// The dialog's 29 controls as plain Win32 windows in the dialog's font, without the program: a
// row of three headings, six rows of a label and three fields, two buttons. Returns the dialog.
HWND MakeBareDialog()
{
    const HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
        L"MS Sans Serif");
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    RECT frame { 0, 0, 298, 193 };
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const HWND dialog = CreateWindowExW(exStyle, L"#32770", L"Nastavení serverů", style, 190, 136,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    auto add = [&](const wchar_t *kind, const wchar_t *text, DWORD style, DWORD exStyle, int left,
                   int top, int width, int height) {
        const HWND control
            = CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                left, top, width, height, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
    };
    const int columns[][2] = { { 48, 105 }, { 156, 97 }, { 256, 37 } };
    for (const auto &[left, width] : columns)
        add(L"STATIC", L"Název serveru:", SS_LEFT, 0, left, 0, width, 13);
    for (int row = 0; row < ServerTable::EntryCount; ++row) {
        const int top = 16 + 24 * row;
        add(L"STATIC", L"Server 1:", SS_LEFT, 0, 0, top + 4, 43, 13);
        for (const auto &[left, width] : columns) {
            add(L"EDIT", L"Server 1", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, left,
                top, width, 21);
        }
    }
    add(L"BUTTON", L"Uložit", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 8, 164, 137, 25);
    add(L"BUTTON", L"Zrušit", BS_PUSHBUTTON | WS_TABSTOP, 0, 152, 164, 137, 25);
    return dialog;
}

// One round, in the working folder: the main window shown, then the dialog opened, or with `bare`
// a bare dialog of the same controls.
Figures Round(bool bare, bool idle)
{
    Win32WindowSystem windowSystem;
    TApplication application(windowSystem, windowSystem.ProgramFile());
    CreateForms(application);
    application.ShowMainWindow();
    WaitUntil([] { return Application->FocusedWindow == Form1; }, "the main window's activation");

    Figures figures;
    ServerTable table;
    double start = Now();
    LoadServerTable(table);
    figures.plainLoad = Now() - start;

    if (bare) {
        start = Now();
        const HWND dialog = MakeBareDialog();
        figures.made = Now() - start;
        ShowWindow(dialog, SW_SHOW);
        WaitUntil([dialog] { return GetActiveWindow() == dialog; }, "the bare dialog's activation");
        figures.open = Now() - start;
        figures.painted = figures.open - figures.made;
        return figures;
    }
    Open(figures);

    Form3->Component<TEdit>("Edit4")->SetFocus();
    Settle();
    start = Now();
    SendMessageW(GetFocus(), WM_CHAR, L'x', 1);
    Settle();
    figures.key = Now() - start;

    if (idle) {
        const double before = ProcessorSeconds();
        const double until = Now() + IdleMilliseconds;
        for (double now = Now(); now < until; now = Now()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(until - now) + 1, QS_ALLINPUT);
            Settle();
        }
        figures.idle = ProcessorSeconds() - before;
    }
    return figures;
}

// Starts this program with "--round" in a fresh folder and reads the figures it wrote.
Figures RunRound(int nameLength, bool bare, bool idle = false)
{
    static int made = 0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("bench_settings_" + std::to_string(GetCurrentProcessId()) + "_"
            + std::to_string(++made));
    std::filesystem::create_directories(folder);
    WriteServerList(folder, nameLength);

    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    std::wstring command
        = L"\"" + self + L"\" --round " + (bare ? L"bare" : L"dialog") + (idle ? L" idle" : L"");
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
            folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start a round\n");
        std::exit(1);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    Figures figures;
    std::ifstream written(folder / "figures");
    if (code != 0
        || !(written >> figures.open >> figures.plainLoad >> figures.key >> figures.idle
            >> figures.made >> figures.load >> figures.texts >> figures.painted)) {
        std::fprintf(stderr, "a round failed\n");
        std::exit(1);
    }
    written.close();
    std::filesystem::remove_all(folder);
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> Column(const std::vector<Figures> &rounds, double Figures::*figure)
{
    std::vector<double> values;
    for (const Figures &round : rounds)
        values.push_back(round.*figure);
    return values;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc > 2 && std::wstring(argv[1]) == L"--round") {
        const Figures figures = Round(std::wstring(argv[2]) == L"bare", argc > 3);
        std::ofstream("figures") << figures.open << ' ' << figures.plainLoad << ' ' << figures.key
                                 << ' ' << figures.idle << ' ' << figures.made << ' '
                                 << figures.load << ' ' << figures.texts << ' ' << figures.painted
                                 << '\n';
        return 0;
    }
    const int rounds = argc > 1 ? std::max(3, _wtoi(argv[1])) : 9;
    std::vector<Figures> longNames, shortNames, bare;
    for (int round = 0; round < rounds; ++round) {
        longNames.push_back(RunRound(LongName, false));
        shortNames.push_back(RunRound(0, false));
        bare.push_back(RunRound(0, true));
    }
    const double idleLong = RunRound(LongName, false, true).idle;
    const double idleShort = RunRound(0, false, true).idle;

    const double open = Median(Column(longNames, &Figures::open));
    const double load = Median(Column(longNames, &Figures::plainLoad));
    std::printf(
        "Tarvelin.exe's settings dialog with six 1 MB names, median of %d rounds\n", rounds);
    std::printf("  %-52s %7.1f ms / %.1f ms (short names %.1f ms)\n",
        "first opening / LoadServerTable", open, load, Median(Column(shortNames, &Figures::open)));
    const std::pair<const char *, double Figures::*> steps[] = {
        { "  made, 29 controls, and shown until activated", &Figures::made },
        { "  activation: login.ini loaded", &Figures::load },
        { "  activation: the 18 fields given their texts", &Figures::texts },
        { "  rest of showing, and the first paint", &Figures::painted },
    };
    for (const auto &[step, figure] : steps) {
        std::printf("  %-52s %7.1f ms (short names %.1f ms)\n", step,
            Median(Column(longNames, figure)), Median(Column(shortNames, figure)));
    }
    std::printf("  %-52s %7.1f ms\n", "bare Win32 dialog, same 29 controls, first opening",
        Median(Column(bare, &Figures::open)));
    std::printf("  %-52s %7.1f ms\n", "  made, 29 controls", Median(Column(bare, &Figures::made)));
    std::printf("  %-52s %7.1f ms\n", "  shown until activated and painted",
        Median(Column(bare, &Figures::painted)));
    std::printf("  %-52s %7.2f ms (short names %.2f ms)\n", "key typed into a name until handled",
        Median(Column(longNames, &Figures::key)), Median(Column(shortNames, &Figures::key)));
    std::printf("  %-52s %7.3f s (short names %.3f s)\n", "processor time over 5 s open and idle",
        idleLong, idleShort);
    const double ratio = open / load;
    std::printf("  %-52s %7.2f (target <= 1.5, %s)\n",
        "first opening / LoadServerTable of the same file", ratio, ratio <= 1.5 ? "met" : "MISSED");
    std::printf("  %-52s %7.2f (near 1)\n", "idle processor time / with short names",
        idleLong / std::max(idleShort, 1e-3));
    return 0;
}
