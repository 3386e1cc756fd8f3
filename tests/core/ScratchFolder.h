#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh temporary folder made the working folder for one test, as the game client's folder is
// for the program. The previous working folder is restored and the folder removed afterwards.
// Built on the standard library alone, so that the same tests run on every platform.
class ScratchFolder
{
public:
    ScratchFolder()
        : previous(std::filesystem::current_path())
        , folder(MakeFolder())
    {
        std::filesystem::current_path(folder);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        // Read-only files are left by some tests; Windows removes none of them.
        using Entries = std::filesystem::recursive_directory_iterator;
        for (Entries entry(folder, ignored); entry != Entries(); entry.increment(ignored))
            std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_write,
                std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    const std::filesystem::path &path() const { return folder; }

    // Every entry of the folder, hidden ones included, sorted by name.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

private:
    static std::filesystem::path MakeFolder()
    {
        std::random_device random;
        for (;;) {
            const auto candidate = std::filesystem::temp_directory_path()
                / ("tarvelin-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                return candidate;
        }
    }

    std::filesystem::path previous;
    std::filesystem::path folder;
};

inline void WriteBytes(const std::filesystem::path &name, const std::string &bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    if (!file.write(bytes.data(), std::streamsize(bytes.size())) || !file.flush())
        throw std::runtime_error("cannot write " + name.string());
}

inline std::string ReadBytes(const std::filesystem::path &name)
{
    std::ifstream file(name, std::ios::binary);
    if (!file)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(file), {});
}
