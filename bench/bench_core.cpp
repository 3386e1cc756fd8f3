// Prints how the file layer compares with the plainest code that does the same system work:
//   load of a 100 MB single line   / read() of the same file into memory     (target <= 1.5)
//   load of 18 lines + 1 GB tail    / load of the same 18 lines alone        (target <= 1.1)
//   save of login.ini               / write + fsync + rename of the same bytes (target <= 1.5)
//   on Windows also: save            / new file + WriteFile + FlushFileBuffers + one replacing
//                                      MoveFileExW, what a save does at the least (target <= 1.3)
// Each ratio is of median times, the two sides measured alternately in one run.
// Usage: bench_core [scratch folder]   (default: a new folder in the temporary folder)

#include "ServerTable.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef _WIN32
#include <filesystem>
#include <io.h>
#include <windows.h>
#endif

namespace {

// The plain baselines in the C library's terms. Windows' C library opens files as text unless
// told otherwise, and has no fsync, no mkdtemp and no rename over an existing file.
#ifdef _WIN32
constexpr int Binary = O_BINARY;

int SyncFile(int fd)
{
    return ::_commit(fd);
}

int MakeFolder(const char *path)
{
    return ::mkdir(path);
}

int ReplaceName(const char *from, const char *to)
{
    return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

std::string MakeScratchRoot()
{
    const auto root = std::filesystem::temp_directory_path()
        / ("tarvelin-bench-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directory(root);
    return root.string();
}
#else
constexpr int Binary = 0;

int SyncFile(int fd)
{
    return ::fsync(fd);
}

int MakeFolder(const char *path)
{
    return ::mkdir(path, 0755);
}

int ReplaceName(const char *from, const char *to)
{
    return ::rename(from, to);
}

std::string MakeScratchRoot()
{
    char made[] = "/tmp/tarvelin-bench-XXXXXX";
    return ::mkdtemp(made);
}
#endif

using Clock = std::chrono::steady_clock;

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::perror(what);
        std::exit(1);
    }
}

void WriteFile(const char *name, const std::string &bytes, off_t sparseTail = 0)
{
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | Binary, 0644);
    Require(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()), name);
    if (sparseTail > 0)
        Require(::ftruncate(fd, off_t(bytes.size()) + sparseTail) == 0, "ftruncate");
    ::close(fd);
}

double Seconds(const std::function<void()> &work, int repeat)
{
    const auto start = Clock::now();
    for (int i = 0; i < repeat; ++i)
        work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the two sides alternately and returns the ratio of their medians.
double Ratio(const std::function<void()> &measured, const std::function<void()> &baseline,
    int rounds, int repeat)
{
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        a.push_back(Seconds(measured, repeat));
        b.push_back(Seconds(baseline, repeat));
    }
    return Median(a) / Median(b);
}

std::string EighteenLines()
{
    std::string text;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        text += "Server text " + std::to_string(line) + "\r\n";
    return text;
}

void LoadFrom(const char *folder)
{
    Require(::chdir(folder) == 0, folder);
    ServerTable table;
    LoadServerTable(table);
}

// A plain read() loop that keeps the file's bytes, as a loader must.
void ReadWholeFile(const char *name)
{
    const int fd = ::open(name, O_RDONLY | Binary);
    Require(fd >= 0, name);
    std::string bytes(size_t(::lseek(fd, 0, SEEK_END)), '\0');
    ::lseek(fd, 0, SEEK_SET);
    size_t done = 0;
    while (ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done)) {
        Require(n > 0, "read");
        done += size_t(n);
    }
    ::close(fd);
}

void PlainReplace(const std::string &bytes)
{
    const int fd = ::open("plain.tmp", O_WRONLY | O_CREAT | O_TRUNC | Binary, 0644);
    Require(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()), "write");
    Require(SyncFile(fd) == 0 && ::close(fd) == 0, "fsync");
    Require(ReplaceName("plain.tmp", "plain.ini") == 0, "rename");
}

#ifdef _WIN32
void LikeForLikeReplace(const std::string &bytes)
{
    const HANDLE file = ::CreateFileW(
        L"plain.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    Require(file != INVALID_HANDLE_VALUE
            && ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr)
            && written == bytes.size(),
        "WriteFile");
    Require(::FlushFileBuffers(file) && ::CloseHandle(file), "FlushFileBuffers");
    Require(::MoveFileExW(
                L"plain.tmp", L"plain.ini", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
        "MoveFileExW");
}
#endif

} // namespace

int main(int argc, char **argv)
{
    const std::string root = argc > 1 ? argv[1] : MakeScratchRoot();
    const std::string longLine = root + "/long", tail = root + "/tail", plain = root + "/plain";
    for (const std::string &folder : { longLine, tail, plain })
        Require(MakeFolder(folder.c_str()) == 0 || errno == EEXIST, folder.c_str());

    Require(::chdir(longLine.c_str()) == 0, "chdir");
    WriteFile("login.ini", std::string(100 << 20, 'x'));
    const double longRatio
        = Ratio([&] { LoadFrom(longLine.c_str()); }, [] { ReadWholeFile("login.ini"); }, 11, 1);

    Require(::chdir(tail.c_str()) == 0, "chdir");
    WriteFile("login.ini", EighteenLines(), off_t(1) << 30);
    Require(::chdir(plain.c_str()) == 0, "chdir");
    WriteFile("login.ini", EighteenLines());
    const double tailRatio
        = Ratio([&] { LoadFrom(tail.c_str()); }, [&] { LoadFrom(plain.c_str()); }, 31, 200);

    ServerTable table;
    LoadServerTable(table);
    std::string saved;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        saved += table.Line(line) + "\r\n";
    const double saveRatio
        = Ratio([&] { SaveServerTable(table); }, [&] { PlainReplace(saved); }, 31, 5);

    std::printf("load 100 MB line / read() of the file:   %.2f (target <= 1.5)\n", longRatio);
    std::printf("load with 1 GB tail / without the tail: %.2f (target <= 1.1)\n", tailRatio);
    std::printf("save / write + fsync + rename:          %.2f (target <= 1.5)\n", saveRatio);
#ifdef _WIN32
    const double likeRatio
        = Ratio([&] { SaveServerTable(table); }, [&] { LikeForLikeReplace(saved); }, 31, 5);
    std::printf("save / temporary file + WriteFile + FlushFileBuffers + MoveFileExW: %.2f "
                "(target <= 1.3)\n",
        likeRatio);
#endif

    for (const std::string &file : { longLine + "/login.ini", tail + "/login.ini",
             plain + "/login.ini", plain + "/plain.ini" })
        ::unlink(file.c_str());
    for (const std::string &folder : { longLine, tail, plain })
        ::rmdir(folder.c_str());
    if (argc <= 1)
        ::rmdir(root.c_str());
    return 0;
}
