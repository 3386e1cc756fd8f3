#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <windows.h>

// What a Windows test running under Wine does on the Linux side of it: Wine shows a Unix symbolic
// link as the file it leads to and matches names ignoring case, so links and names that differ
// only in case can be made from there alone.

inline bool UnderWine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The Linux path of a Windows path.
inline std::string HostPath(const std::filesystem::path &path)
{
    using UnixName = char *(__cdecl *)(const wchar_t *);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void *>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char *name = unixName ? unixName(std::filesystem::absolute(path).c_str()) : nullptr;
    if (!name)
        throw std::runtime_error("no Linux path for " + path.string());
    std::string result(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// Runs a shell command on the Linux side, in the working folder, and waits until it has run.
// Wine starts a Linux program without a handle to wait on, so the command leaves a mark that is
// waited for instead.
inline void RunOnHost(const std::string &command)
{
    const std::filesystem::path mark = std::filesystem::temp_directory_path()
        / ("tarvelin-host-" + std::to_string(::GetTickCount64()));
    const std::string line = "/bin/sh -c \"cd '" + HostPath(".") + "' && " + command + "; touch '"
        + HostPath(mark.parent_path()) + "/" + mark.filename().string() + "'\"";
    std::wstring wide(line.begin(), line.end());
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!::CreateProcessW(L"Z:\\bin\\sh", wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
            &startup, &process))
        throw std::runtime_error("cannot run " + command);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(mark)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("no end of " + command);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::filesystem::remove(mark);
}

// Removes a folder from the Linux side, links and all, when it goes out of scope: Wine loses
// sight of a link whose file is gone, and std::filesystem would follow a link to a folder.
class HostRemoval
{
public:
    explicit HostRemoval(const std::filesystem::path &folder)
        : folder(HostPath(folder))
    { }
    HostRemoval(const HostRemoval &) = delete;
    HostRemoval &operator=(const HostRemoval &) = delete;
    ~HostRemoval()
    {
        try {
            RunOnHost("rm -rf '" + folder + "'");
        } catch (const std::exception &) {
            // Left for the scratch folder's own removal.
        }
    }

private:
    std::string folder;
};
