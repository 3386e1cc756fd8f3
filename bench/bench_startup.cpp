// Start-up time and peak memory of Tarvelin against a bare Qt Widgets window, and of a start with
// six 1 MB names in login.ini against a normal start. The programs run alternately, each in its
// own process; the medians are compared.
//
//   bench_startup [rounds [PROBE BARE_WINDOW]]
//     (default 20 rounds, of the programs as built; QT_QPA_PLATFORM defaults to offscreen)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run
{
    double seconds;
    long peakKb;
};

// What a started program says goes to a file of its own, shown only when it fails: the platform's
// notices would otherwise stand between the figures.
Run Start(const char *program, const std::filesystem::path &folder, const char *option = nullptr)
{
    const std::filesystem::path messages = folder.parent_path() / "messages.txt";
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int log = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log < 0 || dup2(log, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0)
            _exit(127);
        execl(program, program, option, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed in %s\n", program, folder.c_str());
        std::ifstream said(messages);
        std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(said), {}).c_str());
        std::exit(1);
    }
    return { elapsed.count(), usage.ru_maxrss };
}

void WriteServerList(const std::filesystem::path &folder, std::size_t nameLength)
{
    std::filesystem::create_directories(folder);
    std::ofstream list(folder / "login.ini", std::ios::binary);
    for (int line = 1; line <= 18; ++line) {
        if (line <= 6)
            list << std::string(nameLength ? nameLength : 6, char('A' + line));
        else
            list << (line <= 12 ? "10.0.0." : "259") << line % 6;
        list << "\r\n";
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Series
{
    std::vector<double> seconds, peakKb;
    void Add(const Run &run)
    {
        seconds.push_back(run.seconds);
        peakKb.push_back(double(run.peakKb));
    }
};

void Report(const char *what, const Series &measured, const Series &baseline, double timeTarget,
    double memoryTarget)
{
    const double time = Median(measured.seconds) / Median(baseline.seconds);
    const double memory = Median(measured.peakKb) / Median(baseline.peakKb);
    std::printf("%-34s wall %.3f", what, time);
    if (timeTarget > 0)
        std::printf(" (target <= %.2f, %s)", timeTarget, time <= timeTarget ? "met" : "MISSED");
    std::printf("   peak memory %.3f", memory);
    if (memoryTarget > 0)
        std::printf(
            " (target <= %.2f, %s)", memoryTarget, memory <= memoryTarget ? "met" : "MISSED");
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 20;
    // Copies of the two, stripped as the package ships the program, where the platform reads
    // each program file whole as it connects (KWin's Wayland session).
    const char *probe = argc > 3 ? argv[2] : STARTUP_PROBE;
    const char *bareWindow = argc > 3 ? argv[3] : BARE_WINDOW;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto scratch
        = std::filesystem::temp_directory_path() / ("tarvelin-bench-" + std::to_string(getpid()));
    // A runtime folder of the benchmark's own, private as Qt wants it, so no run warns.
    std::filesystem::create_directories(scratch / "runtime");
    std::filesystem::permissions(scratch / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    WriteServerList(scratch / "normal", 0);
    WriteServerList(scratch / "large", 1 << 20);

    Series bare, empty, normal, large;
    Start(bareWindow, scratch / "normal"); // warm the caches
    Start(probe, scratch / "normal");
    const std::function<void()> starts[] = {
        [&] { bare.Add(Start(bareWindow, scratch / "normal")); },
        [&] { empty.Add(Start(bareWindow, scratch / "normal", "--no-text")); },
        [&] { normal.Add(Start(probe, scratch / "normal")); },
        [&] { large.Add(Start(probe, scratch / "large")); },
    };
    // Each round starts with another program, so that none always follows the same one (the
    // large start leaves megabytes for the system to reclaim, for instance).
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 4; ++i)
            starts[(round + i) % 4]();
    }
    std::filesystem::remove_all(scratch);

    std::printf(
        "start-up until the main window shows its captions, median of %d runs each\n", rounds);
    const auto show = [](const char *what, const Series &series) {
        std::printf("  %-34s %6.1f ms %8ld KB\n", what, Median(series.seconds) * 1000,
            long(Median(series.peakKb)));
    };
    show("bare window with one button", bare);
    show("bare window without any text", empty);
    show("Tarvelin", normal);
    show("Tarvelin, six 1 MB names", large);
    Report("Tarvelin / bare Qt window", normal, bare, 1.10, 1.15);
    Report("Tarvelin / window without text", normal, empty, 0, 0);
    Report("six 1 MB names / normal start", large, normal, 1.5, 0);
    return 0;
}
