// Fuzzes the reading of login.ini: any bytes must load without a crash or a sanitizer report, and
// a table saved and loaded again must come back unchanged. Also checks that Windows-1250 text
// survives decoding and encoding whole.

#include "Cp1250.h"
#include "ServerTable.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void EnterScratchFolder()
{
    char folder[] = "/tmp/tarvelin-fuzz-XXXXXX";
    if (!::mkdtemp(folder) || ::chdir(folder) != 0)
        std::abort();
    static const std::string path = folder;
    std::atexit([] {
        ::unlink((path + "/login.ini").c_str());
        ::rmdir(path.c_str());
    });
}

void WriteFile(const uint8_t *data, size_t size)
{
    const int fd = ::open("login.ini", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::close(fd) != 0)
        std::abort();
}

bool HoldsLineEndOrEndOfFile(const ServerTable &table)
{
    for (int line = 1; line <= ServerTable::LineCount; ++line) {
        if (table.Line(line).find_first_of("\r\x1A") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool entered = (EnterScratchFolder(), true);
    (void)entered;

    WriteFile(data, size);
    ServerTable loaded;
    LoadServerTable(loaded);
    if (HoldsLineEndOrEndOfFile(loaded))
        std::abort();

    SaveServerTable(loaded);
    ServerTable reloaded;
    LoadServerTable(reloaded);
    if (!(reloaded == loaded))
        std::abort();

    const std::string bytes(reinterpret_cast<const char *>(data), size);
    if (EncodeCp1250(DecodeCp1250(bytes)) != bytes)
        std::abort();
    return 0;
}
