// The settings dialog of Tarvelin.exe with six 1 MB server names, under Wine on a display:
//   first opening / LoadServerTable of the same file                     (target <= 1.5)
//   processor time while the open dialog idles 5 s, against short names  (near 1)
//   time until a key typed into a long name has been handled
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

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int LongName = 1 << 20;
constexpr DWORD IdleMilliseconds = 5000;

struct Figures
{
    double open = 0, plainLoad = 0, key = 0, idle = 0; // milliseconds, seconds for idle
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

// One round, in the working folder: the main window shown, then the dialog opened.
Figures Round(bool idle)
{
    TApplication application(ProgramFile());
    CreateForms(application);
    application.ShowMainWindow();
    WaitUntil([] { return Application->FocusedWindow == Form1; }, "the main window's activation");

    Figures figures;
    ServerTable table;
    double start = Now();
    LoadServerTable(table);
    figures.plainLoad = Now() - start;

    start = Now();
    Form1->Component<TMenuItem>("Nastaven1")->Click();
    WaitUntil([] { return Application->FocusedWindow == Form3; }, "the dialog's activation");
    figures.open = Now() - start;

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
Figures RunRound(int nameLength, bool idle)
{
    static int made = 0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("bench_settings_" + std::to_string(GetCurrentProcessId()) + "_"
            + std::to_string(++made));
    std::filesystem::create_directories(folder);
    WriteServerList(folder, nameLength);

    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    std::wstring command = L"\"" + self + L"\" --round" + (idle ? L" idle" : L"");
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
        || !(written >> figures.open >> figures.plainLoad >> figures.key >> figures.idle)) {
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
    if (argc > 1 && std::wstring(argv[1]) == L"--round") {
        const Figures figures = Round(argc > 2);
        std::ofstream("figures") << figures.open << ' ' << figures.plainLoad << ' ' << figures.key
                                 << ' ' << figures.idle << '\n';
        return 0;
    }
    const int rounds = argc > 1 ? std::max(3, _wtoi(argv[1])) : 9;
    std::vector<Figures> longNames, shortNames;
    for (int round = 0; round < rounds; ++round) {
        longNames.push_back(RunRound(LongName, false));
        shortNames.push_back(RunRound(0, false));
    }
    const double idleLong = RunRound(LongName, true).idle;
    const double idleShort = RunRound(0, true).idle;

    const double open = Median(Column(longNames, &Figures::open));
    const double load = Median(Column(longNames, &Figures::plainLoad));
    std::printf(
        "Tarvelin.exe's settings dialog with six 1 MB names, median of %d rounds\n", rounds);
    std::printf("  %-52s %7.1f ms / %.1f ms (short names %.1f ms)\n",
        "first opening / LoadServerTable", open, load, Median(Column(shortNames, &Figures::open)));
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
