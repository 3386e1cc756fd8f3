// Start-up time of Tarvelin.exe against a bare Win32 window with one captioned button, until the
// main window shows its captions, against the same bare window carrying Tarvelin's manifest
// (visual styles and DPI awareness), which tells the manifest's own share, and against bare
// windows and controls like those of Tarvelin's main window, with the manifest, which tell what
// the window system itself costs for them. The programs run
// unchanged, in turn, in a scratch folder whose login.ini names the first server "Server 1", the
// bare window's caption and the main window's designed one: a start ends when a visible window
// of the new process has a child captioned so, which is when the call that shows the window
// returns. The window is then closed and the process must end with exit code 0. The medians are
// compared.
//
//   bench_startup_win32 TARVELIN-EXE BARE-WINDOW-EXE STYLED-BARE-WINDOW-EXE BARE-MAIN-WINDOW-EXE
//                       [rounds]  (default 20)

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr wchar_t FirstCaption[] = L"Server 1";

[[noreturn]] void Fail(const char *what, const std::wstring &program)
{
    std::fprintf(stderr, "%s: %ls\n", what, program.c_str());
    std::exit(1);
}

void WriteServerList(const std::filesystem::path &folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream list(folder / "login.ini", std::ios::binary);
    for (int line = 1; line <= 18; ++line) {
        if (line <= 6)
            list << "Server " << line;
        else
            list << (line <= 12 ? "10.0.0." : "259") << line % 6;
        list << "\r\n";
    }
}

struct Search
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK IsFirstCaption(HWND child, LPARAM lParam)
{
    wchar_t text[16] {};
    GetWindowTextW(child, text, 16);
    if (wcscmp(text, FirstCaption) != 0)
        return TRUE;
    reinterpret_cast<Search *>(lParam)->found = GetAncestor(child, GA_ROOT);
    return FALSE;
}

BOOL CALLBACK SearchTopWindow(HWND window, LPARAM lParam)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == reinterpret_cast<Search *>(lParam)->process && IsWindowVisible(window))
        EnumChildWindows(window, IsFirstCaption, lParam);
    return reinterpret_cast<Search *>(lParam)->found == nullptr;
}

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// Seconds from the start of the program until its first caption shows.
double Start(const std::wstring &program, const std::filesystem::path &folder)
{
    const double begin = Now();
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
            folder.c_str(), &startup, &process))
        Fail("cannot start", program);
    Search search { process.dwProcessId, nullptr };
    for (int poll = 0; !search.found; ++poll) {
        if (poll == 30000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            Fail("no window showed its captions", program);
        Sleep(1);
        EnumWindows(SearchTopWindow, reinterpret_cast<LPARAM>(&search));
    }
    const double seconds = Now() - begin;

    PostMessageW(search.found, WM_CLOSE, 0, 0);
    DWORD exitCode = 1;
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0
        || !GetExitCodeProcess(process.hProcess, &exitCode) || exitCode != 0)
        Fail("did not end with exit code 0 when closed", program);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Fastest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

struct Program
{
    const wchar_t *file;
    const char *label;
    std::vector<double> seconds;
};

void PrintRatio(const char *label, const Program &over, const Program &under, const char *verdict)
{
    std::printf("%-50s wall %.3f%s, fastest runs %.3f\n", label,
        Median(over.seconds) / Median(under.seconds), verdict,
        Fastest(over.seconds) / Fastest(under.seconds));
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr,
            "usage: bench_startup_win32 TARVELIN-EXE BARE-WINDOW-EXE STYLED-BARE-WINDOW-EXE "
            "BARE-MAIN-WINDOW-EXE [rounds]\n");
        return 2;
    }
    Program programs[] = {
        { argv[1], "Tarvelin.exe", {} },
        { argv[2], "bare Win32 window with one button", {} },
        { argv[3], "the same with Tarvelin's manifest", {} },
        { argv[4], "bare windows as the main window's", {} },
    };
    const int rounds = argc > 5 ? std::max(3, _wtoi(argv[5])) : 20;
    const auto folder = std::filesystem::temp_directory_path()
        / ("tarvelin-bench-" + std::to_string(GetCurrentProcessId()));
    WriteServerList(folder);

    // One start each to warm the caches, then rounds that take turns at which program goes first.
    for (const Program &program : programs)
        Start(program.file, folder);
    const int count = int(std::size(programs));
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < count; ++turn) {
            Program &program = programs[(round + turn) % count];
            program.seconds.push_back(Start(program.file, folder));
        }
    }
    std::filesystem::remove_all(folder);

    // The fastest runs are shown beside the medians: on a busy machine they vary the least.
    std::printf("start-up until the main window shows its captions, %d runs each\n", rounds);
    for (const Program &program : programs)
        std::printf("  %-34s median %6.1f ms, fastest %6.1f ms\n", program.label,
            Median(program.seconds) * 1000, Fastest(program.seconds) * 1000);
    const double ratio = Median(programs[0].seconds) / Median(programs[2].seconds);
    PrintRatio("Tarvelin.exe / bare window with its manifest", programs[0], programs[2],
        ratio <= 1.15 ? " (target <= 1.15, met)" : " (target <= 1.15, MISSED)");
    PrintRatio("Tarvelin.exe / bare Win32 window", programs[0], programs[1], "");
    PrintRatio("bare window with the manifest / without", programs[2], programs[1], "");
    PrintRatio("bare windows as the main window's / bare", programs[3], programs[2], "");
    // What is left beside the window system's own cost for the same windows and controls.
    const double own = Median(programs[0].seconds) / Median(programs[3].seconds);
    PrintRatio("Tarvelin.exe / bare windows as the main window's", programs[0], programs[3],
        own <= 1.15 ? " (its own part, <= 1.15, met)" : " (its own part, <= 1.15, MISSED)");
    return 0;
}
