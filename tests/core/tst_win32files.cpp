#include "ClientLogin.h"
#include "FailureCode.h"
#include "FaultInjection.h"
#include "HostErrors.h"
#include "IoError.h"
#include "SampleTables.h"
#include "ScratchFolder.h"
#include "ServerTable.h"

#include <doctest/doctest.h>
#include <functional>
#include <windows.h>

// The file layer's rules for what only Windows has: sharing modes of open files, file
// attributes, and folders that refuse new files to a user who may still write the files in them.

using Names = std::vector<std::string>;

namespace {

// The file held open by another program for as long as it lives.
class HeldFile
{
public:
    HeldFile(const wchar_t *name, DWORD access, DWORD sharing)
        : handle(::CreateFileW(
            name, access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        REQUIRE(handle != INVALID_HANDLE_VALUE);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
    ~HeldFile() { ::CloseHandle(handle); }

private:
    HANDLE handle;
};

DWORD Attributes(const wchar_t *name)
{
    return ::GetFileAttributesW(name);
}

} // namespace

TEST_CASE("a file held open by another program obeys the sharing rules")
{
    constexpr DWORD Read = GENERIC_READ, Write = GENERIC_WRITE;
    constexpr DWORD ShareRead = FILE_SHARE_READ, ShareWrite = FILE_SHARE_WRITE,
                    ShareDelete = FILE_SHARE_DELETE;
    // A load lets others write but not read; a save or a write lets others read only.
    const struct
    {
        const char *name;
        DWORD access, sharing;
        int loadCode, replaceCode;
    } holders[] = {
        { "reader sharing nothing", Read, 0, 32, 32 },
        { "writer sharing nothing", Write, 0, 32, 32 },
        { "reader sharing reading", Read, ShareRead, 32, 32 },
        { "writer sharing reading and writing", Write, ShareRead | ShareWrite, 0, 32 },
        { "reader sharing everything", Read, ShareRead | ShareWrite | ShareDelete, 32, 0 },
    };
    const std::string old("LoginServer=old,1\r\n");
    for (const auto &h : holders) {
        SUBCASE(h.name)
        {
            ScratchFolder folder;
            const std::function<void()> operations[] = {
                [] { SaveServerTable(SampleTable()); },
                [] {
                    WriteClientLogin(ServerEntry { "n", "a", "p" });
                },
                [] { WriteClientLogin("1.2.3.4", "5"); },
            };
            const char *files[] = { "login.ini", "login.cfg", "login.cfg" };
            const wchar_t *wideFiles[] = { L"login.ini", L"login.cfg", L"login.cfg" };
            for (int i = 0; i < 3; ++i) {
                CAPTURE(files[i]);
                WriteBytes(files[i], old);
                int code;
                {
                    const HeldFile held(wideFiles[i], h.access, h.sharing);
                    code = FailureCode(operations[i]);
                }
                CHECK(code == h.replaceCode);
                if (code != 0)
                    CHECK(IoErrorMessage(code) == "I/O error 32");
                // A refused replacement leaves the file byte for byte.
                CHECK((ReadBytes(files[i]) == old) == (code != 0));
            }
            const HeldFile held(L"login.ini", h.access, h.sharing);
            ServerTable table;
            CHECK(FailureCode([&] { LoadServerTable(table); }) == h.loadCode);
            CHECK(folder.entries() == Names { "login.cfg", "login.ini" });
        }
    }
}

TEST_CASE("the read-only attribute refuses a save and a write with code 5")
{
    for (const char *name : { "login.ini", "login.cfg" }) {
        SUBCASE(name)
        {
            ScratchFolder folder;
            WriteBytes(name, "kept\r\n");
            const std::wstring wide(name, name + std::string_view(name).size());
            REQUIRE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
            const DWORD attributes = Attributes(wide.c_str());
            const int code = FailureCode([&] {
                std::string(name) == "login.ini" ? SaveServerTable(SampleTable())
                                                 : WriteClientLogin("h", "1");
            });
            CHECK(code == 5);
            CHECK(ReadBytes(name) == "kept\r\n");
            CHECK(Attributes(wide.c_str()) == attributes);
            CHECK(folder.entries() == Names { name });
        }
    }
}

TEST_CASE("a save keeps the attributes of the file it replaces")
{
    for (const DWORD set : { DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
             DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), DWORD(FILE_ATTRIBUTE_ARCHIVE),
             DWORD(FILE_ATTRIBUTE_NORMAL) }) {
        CAPTURE(set);
        ScratchFolder folder;
        WriteBytes("login.ini", "old\r\n");
        REQUIRE(::SetFileAttributesW(L"login.ini", set));
        // As the system keeps them: Wine, for one, marks every file for archiving.
        const DWORD attributes = Attributes(L"login.ini");
        SaveServerTable(SampleTable());
        CHECK(Attributes(L"login.ini") == attributes);
        ServerTable loaded;
        LoadServerTable(loaded);
        CHECK(loaded == SampleTable());
    }
}

TEST_CASE("a folder that refuses new files gets the content written in place")
{
    using FaultInjection::Step;
    ScratchFolder folder;
    const struct
    {
        const char *name;
        std::string old;
    } cases[] = {
        { "shorter old file", "old\r\n" },
        { "longer old file", std::string(5000, 'o') },
    };
    for (const auto &c : cases) {
        CAPTURE(c.name);
        WriteBytes("login.ini", c.old);
        FaultInjection::Arm(Step::Open, HostError::AccessDenied);
        SaveServerTable(SampleTable());
        FaultInjection::Disarm();
        ServerTable loaded;
        LoadServerTable(loaded);
        CHECK(loaded == SampleTable());
        std::string expected;
        for (int line = 1; line <= ServerTable::LineCount; ++line)
            expected += SampleTable().Line(line) + "\r\n";
        CHECK(ReadBytes("login.ini") == expected);
        CHECK(folder.entries() == Names { "login.ini" });
    }

    // Without a file to write into, the refusal stands.
    std::filesystem::remove("login.ini");
    FaultInjection::Arm(Step::Open, HostError::AccessDenied);
    CHECK(FailureCode([] { WriteClientLogin("h", "1"); }) == 5);
    FaultInjection::Disarm();
    CHECK(folder.entries().empty());
}
