/*
 * Runs the real load, save and write operations on login.ini and login.cfg and compares the
 * failure code, the bytes and the names left in the folder. Trouble comes from handles that the
 * test holds itself (HeldFile, BriefHold), from faults armed at a step through FaultInjection, and
 * from shell commands run on the Linux side of Wine. A hook set with OnFailure before arming
 * changes or inspects the folder at the moment of the fault, and the fault is disarmed before the
 * files are checked. File names are mostly relative, so the working folder decides which files are
 * touched, and tests that change it put it back through a guard or by hand.
 */
#include "ClientLogin.h"
#include "FailureCode.h"
#include "Failures.h"
#include "FaultInjection.h"
#include "HostErrors.h"
#include "SampleTables.h"
#include "ScratchFolder.h"
#include "ServerTable.h"
#include "WineHost.h"

#include <aclapi.h>
#include <atomic>
#include <chrono>
#include <cwctype>
#include <doctest/doctest.h>
#include <functional>
#include <sddl.h>
#include <thread>
#include <windows.h>
#include <winternl.h>

// The file layer's rules for what only Windows has: sharing modes of open files, file
// attributes, security descriptors, folders that refuse new files to a user who may still write
// the files in them, names that the system reads as devices or finds too long, and what Wine
// makes of Unix links and of names that differ only in case.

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
        // Without this check a failed open would leave the file free, and a test could go on
        // without the conflict it is about.
        REQUIRE(handle != INVALID_HANDLE_VALUE);
    }
    // A copy would close the same handle a second time.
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

std::string IniBytes(const ServerTable &table)
{
    // An empty line still gets its CR LF, so the text has 18 line ends whatever the table holds.
    std::string bytes;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        bytes += table.Line(line) + "\r\n";
    return bytes;
}

// Of the entry that Click writes, the name n goes into the comment line and the address a and port
// p into LoginServer.
const std::string ClickBytes = ";Nastaveni pro server:n\r\nLoginServer=a,p\r\n";

void Click()
{
    WriteClientLogin(ServerEntry { "n", "a", "p" });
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
        // Sharing is checked both ways: each side must share the access the other one has. A
        // writer that shares reading and writing passes a load, which reads and tolerates writers,
        // so the code is 0; it stops a save, which tolerates readers only, so the code is 32. A
        // reader that shares reading still stops a load, because the load does not share reading.
        int loadCode, replaceCode;
    } holders[] = {
        { "reader sharing nothing", Read, 0, 32, 32 },
        { "writer sharing nothing", Write, 0, 32, 32 },
        { "reader sharing reading", Read, ShareRead, 32, 32 },
        { "writer sharing reading and writing", Write, ShareRead | ShareWrite, 0, 32 },
        // Windows replaces a file held open while sharing its deletion; Wine refuses to rename
        // anything over a file that is open, and a replacement in one step is all there is.
        { "reader sharing everything", Read, ShareRead | ShareWrite | ShareDelete, 32,
            UnderWine() ? 5 : 0 },
    };
    const std::string old("LoginServer=old,1\r\n");
    for (const auto &h : holders) {
        SUBCASE(h.name)
        {
            ScratchFolder folder;
            // The operations and the two name lists below run in parallel by index: one save of
            // login.ini and both ways of writing login.cfg.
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
                // The old content has to be written before the hold starts, since most of the
                // holders would refuse this write as well.
                WriteBytes(files[i], old);
                int code;
                {
                    // The inner block ends the hold before the bytes are read back; a holder that
                    // shares nothing would refuse the test's own reading too.
                    const HeldFile held(wideFiles[i], h.access, h.sharing);
                    code = FailureCode(operations[i]);
                }
                CHECK(code == h.replaceCode);
                if (code == 32)
                    CHECK(IoErrorMessage(code) == "I/O error 32");
                // A refused replacement leaves the file byte for byte.
                CHECK((ReadBytes(files[i]) == old) == (code != 0));
            }
            // The load is tried last, on the login.ini that the first operation left, and the
            // folder is listed to show that no temporary file stayed behind.
            const HeldFile held(L"login.ini", h.access, h.sharing);
            ServerTable table;
            CHECK(FailureCode([&] { LoadServerTable(table); }) == h.loadCode);
            CHECK(folder.entries() == Names { "login.cfg", "login.ini" });
        }
    }
}

namespace {

// The file held by another program from now for a while, in a thread of its own; deleting, the
// holder marks it for deletion, and it goes when the hold ends.
class BriefHold
{
public:
    // Marking a file for deletion through a handle requires DELETE access on that handle, so it is
    // asked for only when deleting.
    BriefHold(const wchar_t *name, DWORD access, DWORD sharing, bool deleting, DWORD milliseconds)
        : handle(::CreateFileW(name, access | (deleting ? DELETE : 0), sharing, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        REQUIRE(handle != INVALID_HANDLE_VALUE);
        // The mark is set before the thread starts. When the constructor returns, the hold and the
        // pending deletion are both in force, and the operation under test cannot slip in ahead of
        // them.
        if (deleting) {
            FILE_DISPOSITION_INFO deletion { TRUE };
            REQUIRE(::SetFileInformationByHandle(
                handle, FileDispositionInfo, &deletion, sizeof deletion));
        }
        // The thread keeps a pointer to this object and closes its handle, so the object has to
        // stay in place until the thread is done; copying is ruled out below.
        release = std::thread([this, milliseconds] {
            ::Sleep(milliseconds);
            ::CloseHandle(handle);
        });
    }
    BriefHold(const BriefHold &) = delete;
    BriefHold &operator=(const BriefHold &) = delete;
    // Waiting here means that the file is released, or gone, once the scope ends. Destroying a
    // thread that was not joined would end the program.
    ~BriefHold() { release.join(); }

private:
    HANDLE handle;
    std::thread release;
};

} // namespace

TEST_CASE("a file held by another program for a moment is waited for")
{
    // The holds last 100 to 300 ms, short enough that each operation is expected to outlast them
    // and succeed.
    const struct
    {
        const char *name;
        DWORD access, sharing;
        bool deleting;
        DWORD milliseconds;
    } holders[] = {
        { "reader sharing nothing for 100 ms", GENERIC_READ, 0, false, 100 },
        { "writer sharing reading for 300 ms", GENERIC_WRITE, FILE_SHARE_READ, false, 300 },
        { "reader sharing reading for 200 ms", GENERIC_READ, FILE_SHARE_READ, false, 200 },
        // Sharing everything, so that only the pending deletion refuses the open.
        { "a program deleting the file, for 200 ms", GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true, 200 },
    };
    const struct
    {
        const char *name;
        const wchar_t *file;
        std::function<void()> operation;
        std::string content; // what the file holds after the operation; empty for a load
    } operations[] = {
        { "load", L"login.ini",
            [] {
                ServerTable table;
                LoadServerTable(table);
            },
            {} },
        { "save", L"login.ini", [] { SaveServerTable(SampleTable()); }, IniBytes(SampleTable()) },
        { "click", L"login.cfg", Click, ClickBytes },
    };
    for (const auto &h : holders) {
        for (const auto &o : operations) {
            SUBCASE((std::string(o.name) + ", " + h.name).c_str())
            {
                ScratchFolder folder;
                // Each wide character is narrowed by itself, which is right for the plain ASCII
                // names used here.
                const std::string name(o.file, o.file + wcslen(o.file));
                WriteBytes(name, IniBytes(SampleTable()));
                int code;
                {
                    // The operation runs while the other thread still holds the file. Leaving the
                    // block waits for the release, so the checks below see the final state.
                    const BriefHold hold(o.file, h.access, h.sharing, h.deleting, h.milliseconds);
                    code = FailureCode(o.operation);
                }
                // A load of a file that its deleter removed finds none; a save makes it anew.
                CHECK(code == (h.deleting && o.content.empty() ? 2 : 0));
                // ReadBytes gives "<missing>" for a file that is not there. After a load the file
                // is unchanged or, with a deleting holder, gone; after a save or a click it has
                // the new content in each case, even if the old file was deleted in between.
                CHECK(ReadBytes(name)
                    == (o.content.empty() ? (h.deleting ? "<missing>" : IniBytes(SampleTable()))
                                          : o.content));
            }
        }
    }
}

TEST_CASE("a refusal from a file about to be deleted is waited out, a plain refusal is not")
{
    // Windows refuses an open of a file whose deletion is pending with access denied, which only
    // the status beside it tells from a refusal for good. Wine answers with a sharing violation.
    using FaultInjection::Step;
    constexpr NTSTATUS DeletePending = NTSTATUS(0xC0000056), Denied = NTSTATUS(0xC0000022);
    // It keeps the status it translates as the thread's last one.
    const auto keepStatus = reinterpret_cast<ULONG(NTAPI *)(NTSTATUS)>(reinterpret_cast<void *>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError")));
    // The function is looked up in ntdll at run time, so a missing export shows up here and not as
    // a call through a null pointer.
    REQUIRE(bool(keepStatus));
    for (const bool pending : { true, false }) {
        CAPTURE(pending);
        ScratchFolder folder;
        WriteBytes("login.ini", IniBytes(SampleTable()));
        // The hook runs at each injected failure and leaves the chosen status as the thread's last
        // one, so the same access denied error comes with a different reason beside it.
        FaultInjection::OnFailure([&] { keepStatus(pending ? DeletePending : Denied); });
        // The first three opens are refused and the fourth goes through. With the pending status
        // the load keeps trying and ends with code 0; with the plain one it gives up at the first
        // refusal with code 5.
        FaultInjection::Arm(Step::Open, ERROR_ACCESS_DENIED, 1, 3);
        ServerTable loaded;
        const int code = FailureCode([&] { LoadServerTable(loaded); });
        FaultInjection::Disarm();
        CHECK(code == (pending ? 0 : 5));
        // A refused load leaves the new table empty, so it equals the sample only in the pending
        // case.
        CHECK((loaded == SampleTable()) == pending);
    }
}

TEST_CASE("a file held for good fails with its code after the wait, byte for byte")
{
    const std::string old("LoginServer=old,1\r\n");
    const struct
    {
        const char *name;
        const wchar_t *file;
        std::function<void()> operation;
    } operations[] = {
        { "load", L"login.ini",
            [] {
                ServerTable table;
                LoadServerTable(table);
            } },
        { "save", L"login.ini", [] { SaveServerTable(SampleTable()); } },
        { "click", L"login.cfg", Click },
        { "quick start", L"login.cfg", [] { WriteClientLogin("1.2.3.4", "5"); } },
    };
    for (const auto &o : operations) {
        SUBCASE(o.name)
        {
            ScratchFolder folder;
            const std::string name(o.file, o.file + wcslen(o.file));
            WriteBytes(name, old);
            // The steady clock is not moved by changes of the system time, so the difference is
            // the real waiting time.
            const auto start = std::chrono::steady_clock::now();
            int code;
            {
                // The hold covers the whole call and shares nothing, so no amount of waiting helps
                // and the sharing violation itself has to come out as code 32.
                const HeldFile held(o.file, GENERIC_READ, 0);
                code = FailureCode(o.operation);
            }
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            // The time is only reported. No limit is checked, so a slow machine does not fail the
            // test.
            MESSAGE(std::string(o.name) << " gave up after " << waited.count() << " ms");
            CHECK(code == 32);
            CHECK(ReadBytes(name) == old);
            CHECK(folder.entries() == Names { name });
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
            // The attributes are read back because the system may keep others beside the one that
            // was set; the refused call has to leave this exact value.
            const DWORD attributes = Attributes(wide.c_str());
            const int code = FailureCode([&] {
                // SaveServerTable takes login.ini and WriteClientLogin login.cfg, so one body
                // serves both names.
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
        // A replacement puts a new file in place of the old one, and a new file starts with
        // attributes of its own. They match afterwards only if the save carries them over.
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
        // The new content is 156 bytes long. Over the file of 5000 bytes it must also cut the rest
        // off, or 4844 old bytes would follow it; over the 5 bytes of the short one the file has
        // to grow.
        std::string old;
    } cases[] = {
        { "shorter old file", "old\r\n" },
        { "longer old file", std::string(5000, 'o') },
    };
    for (const auto &c : cases) {
        CAPTURE(c.name);
        WriteBytes("login.ini", c.old);
        // The injected refusal plays the part of a folder that takes no new files, while login.ini
        // itself can still be opened and written.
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
        // Writing in place must not leave a temporary file either.
        CHECK(folder.entries() == Names { "login.ini" });
    }

    // Without a file to write into, the refusal stands.
    std::filesystem::remove("login.ini");
    // There is no login.cfg in this folder, so the way round through the old file is closed and
    // the write has to report code 5 without making anything.
    FaultInjection::Arm(Step::Open, HostError::AccessDenied);
    CHECK(FailureCode([] { WriteClientLogin("h", "1"); }) == 5);
    FaultInjection::Disarm();
    CHECK(folder.entries().empty());
}

namespace {

// A chain of folders below the working folder that only the "\\?\" form of a path reaches (a
// name the system reads as a device, a path longer than MAX_PATH), made the working folder for
// as long as it lives.
class ExtendedFolder
{
public:
    // At least one name has to be given, because the other members take the last element of made.
    explicit ExtendedFolder(const std::vector<std::wstring> &names)
        : previous(std::filesystem::current_path())
    {
        // The prefix switches off the usual reading of names and the length limit, so CON becomes
        // an ordinary folder and a path may go past MAX_PATH.
        std::wstring path = L"\\\\?\\" + previous.wstring();
        for (const std::wstring &name : names) {
            path += L"\\" + name;
            REQUIRE(::CreateDirectoryW(path.c_str(), nullptr));
            // Each folder is noted as soon as it exists, outermost first, which gives the
            // destructor its order.
            made.push_back(path);
        }
        REQUIRE(::SetCurrentDirectoryW((path + L"\\").c_str()));
    }
    ExtendedFolder(const ExtendedFolder &) = delete;
    ExtendedFolder &operator=(const ExtendedFolder &) = delete;
    ~ExtendedFolder()
    {
        // Windows does not remove a folder that is some process's working folder, so the working
        // folder goes back first. The clean-up then uses full paths.
        std::filesystem::current_path(previous);
        // Files are deleted in the innermost folder alone, the one the tests write into. The
        // folders then go from the inside out, since RemoveDirectoryW takes only empty ones.
        for (const std::string &entry : Entries()) {
            const std::wstring name(entry.begin(), entry.end());
            ::DeleteFileW((made.back() + L"\\" + name).c_str());
        }
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
            ::RemoveDirectoryW(folder->c_str());
    }

    // The 4 characters taken off are the prefix, so this is the length of the ordinary path that
    // the limit is about.
    size_t PathLength() const { return made.back().size() - 4; }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW entry;
        // The search goes through the prefixed path, because the ordinary one may be read as a
        // device or be too long.
        const HANDLE search = ::FindFirstFileW((made.back() + L"\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFileW has already filled in the first entry, so it is handled before the next
        // one is asked for.
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..")
                names.emplace_back(name.begin(), name.end());
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
        // The order of a folder listing is up to the file system; sorting lets the result be
        // compared with a fixed list.
        std::ranges::sort(names);
        return names;
    }

private:
    std::filesystem::path previous;
    std::vector<std::wstring> made;
};

// Both files exist, so that each is replaced rather than made; a load then reads what was saved.
void SavesAndWritesOverOldFiles(const ExtendedFolder &game)
{
    WriteBytes("login.ini", "old\r\n");
    WriteBytes("login.cfg", "old\r\n");
    SaveServerTable(SampleTable());
    Click();
    ServerTable loaded;
    LoadServerTable(loaded);
    CHECK(loaded == SampleTable());
    CHECK(ReadBytes("login.cfg") == ClickBytes);
    // The list shows both that the two files are there and that their temporary files are gone.
    CHECK(game.Entries() == Names { "login.cfg", "login.ini" });
}

// The access control list of a file in the security descriptor string format.
std::wstring DaclOf(const wchar_t *name)
{
    // The system allocates both the descriptor and its text, and each has to be given back with
    // LocalFree. The text is copied into a string before that.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    REQUIRE(::GetNamedSecurityInfoW(name, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                nullptr, nullptr, nullptr, &descriptor)
        == ERROR_SUCCESS);
    wchar_t *text = nullptr;
    REQUIRE(::ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    const std::wstring dacl = text;
    ::LocalFree(text);
    ::LocalFree(descriptor);
    return dacl;
}

// Under Wine, the list of a file with the bits 0600.
std::wstring OwnersAloneDacl()
{
    // The list is taken from a real file with these bits, so the test does not have to spell out
    // how Wine describes the owner.
    WriteBytes("owners.txt", "");
    RunOnHost("chmod 600 owners.txt");
    const std::wstring dacl = DaclOf(L"owners.txt");
    // The helper file has to go again, or it would show up when the test lists its folder.
    std::filesystem::remove("owners.txt");
    return dacl;
}

} // namespace

TEST_CASE("a save keeps the access control list of the file it replaces")
{
    // The P protects a list from inheriting entries of the folder. A new file would not get such a
    // list by itself, so it is there after a save only if the save sets it.
    for (const wchar_t *dacl : { L"D:P(A;;FA;;;WD)", L"D:P(A;;FA;;;WD)(A;;FR;;;BU)" }) {
        CAPTURE(std::string(dacl, dacl + wcslen(dacl)));
        ScratchFolder folder;
        WriteBytes("login.ini", "old\r\n");
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        REQUIRE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            dacl, SDDL_REVISION_1, &descriptor, nullptr));
        REQUIRE(::SetFileSecurityW(L"login.ini", DACL_SECURITY_INFORMATION, descriptor));
        ::LocalFree(descriptor);
        // The list is read back after it was set, so both sides of the comparison are in the
        // system's own wording.
        const std::wstring before = DaclOf(L"login.ini");
        SaveServerTable(SampleTable());
        // Wine makes these lists into the bits 0777, which a save keeps narrower: the owner's.
        CHECK(DaclOf(L"login.ini") == (UnderWine() ? OwnersAloneDacl() : before));
        CHECK(ReadBytes("login.ini") == IniBytes(SampleTable()));
    }
}

namespace {

// The file's Unix permission bits, as the Linux side of Wine sees them.
unsigned UnixMode(const std::string &name)
{
    // The shell gets the name without quotes, so it has to be free of blanks and special
    // characters. The answer comes back through a file in the working folder, which is removed
    // again.
    RunOnHost("stat -c %a " + name + " > mode.txt");
    // The command prints octal digits, hence base 8: "644" becomes 420, and the number ends at the
    // line feed.
    const unsigned mode = std::stoul(ReadBytes("mode.txt"), nullptr, 8);
    std::filesystem::remove("mode.txt");
    return mode;
}

std::string Octal(unsigned mode)
{
    char text[8];
    // Mode 0600 gives "600". The buffer has room for seven digits, and a longer number would be
    // cut rather than overrun it.
    std::snprintf(text, sizeof text, "%o", mode);
    return text;
}

void SetDacl(const wchar_t *name, const wchar_t *dacl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    REQUIRE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        dacl, SDDL_REVISION_1, &descriptor, nullptr));
    REQUIRE(::SetFileSecurityW(name, DACL_SECURITY_INFORMATION, descriptor));
    ::LocalFree(descriptor);
}

} // namespace

TEST_CASE("under Wine a save never lets anyone read or write the file who could not before")
{
    if (!UnderWine()) {
        MESSAGE("Unix permission bits only under Wine");
        return;
    }
    // Wine makes a file's list from its bits and its bits from a list set on it, the group's bits
    // from the owner's entry. No list shows the group's bits, so none can be kept: 604 reads as
    // 644, and a new file made under a umask of 002 is 0664 (the test also runs so).
    const struct
    {
        const char *name;
        // Exactly one of chmod and dacl is set in a row, and this one decides which way the old
        // file gets its permissions.
        const char *chmod; // null: the list below is set
        const wchar_t *dacl;
    } cases[] = {
        { "600", "600", nullptr },
        { "640", "640", nullptr },
        { "644", "644", nullptr },
        { "604: others may read, the group may not", "604", nullptr },
        { "664", "664", nullptr },
        { "660", "660", nullptr },
        { "a list set by a Windows program", nullptr,
            L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)(A;;FA;;;WD)" },
    };
    const struct
    {
        const char *name;
        std::function<void()> replace;
    } files[] = {
        { "login.ini", [] { SaveServerTable(SampleTable()); } },
        { "login.cfg", Click },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            // Both files go through the same folder one after the other, each with the permissions
            // of this case.
            for (const auto &file : files) {
                CAPTURE(std::string(file.name));
                WriteBytes(file.name, "old\r\n");
                const std::wstring wide(file.name, file.name + strlen(file.name));
                if (c.chmod)
                    RunOnHost(std::string("chmod ") + c.chmod + " " + file.name);
                else
                    SetDacl(wide.c_str(), c.dacl);
                // The bits are read back after they were set, because for the row with a list Wine
                // works them out by itself.
                const unsigned before = UnixMode(file.name);
                file.replace();
                const unsigned after = UnixMode(file.name);
                const std::string bits = Octal(before) + " became " + Octal(after);
                CAPTURE(bits);
                // What remains of the expression are the bits gained by the save. From 604 to 644
                // it would be 0644 & ~0604 = 0040, reading for the group, and the check would
                // fail; from 644 to 600 it is 0.
                CHECK((after & ~before) == 0);
                // The result is the same for each row: reading and writing for the owner, nothing
                // for anyone else.
                CHECK(after == 0600);
                // An operation that did nothing would gain no bits either, so the content has to
                // have changed.
                CHECK(ReadBytes(file.name) != "old\r\n");
            }
        }
    }
}

TEST_CASE("the new file has the old one's attributes and access control list when it is flushed")
{
    // The flush puts them on the disk together with the content only when they are there already.
    using FaultInjection::Step;
    ScratchFolder folder;
    WriteBytes("login.ini", "old\r\n");
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    REQUIRE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;FA;;;WD)(A;;FR;;;BU)", SDDL_REVISION_1, &descriptor, nullptr));
    REQUIRE(::SetFileSecurityW(L"login.ini", DACL_SECURITY_INFORMATION, descriptor));
    ::LocalFree(descriptor);
    REQUIRE(::SetFileAttributesW(L"login.ini", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    const DWORD attributes = Attributes(L"login.ini");
    const std::wstring dacl = DaclOf(L"login.ini");

    // The starting value differs from real attributes, so the test fails if the hook never runs or
    // finds no temporary file.
    DWORD flushedAttributes = INVALID_FILE_ATTRIBUTES;
    std::wstring flushedDacl;
    // The hook runs at the failing flush, while the temporary file still exists under its own
    // name. After the call it would be too late to look at it.
    FaultInjection::OnFailure([&] {
        for (const std::string &entry : folder.entries()) {
            const std::wstring name(entry.begin(), entry.end());
            // login.ini is in the folder as well and has the wanted attributes anyway, so it has
            // to be passed over.
            if (!name.starts_with(L".login.ini.tarvelin-"))
                continue;
            flushedAttributes = Attributes(name.c_str());
            flushedDacl = DaclOf(name.c_str());
        }
    });
    FaultInjection::Arm(Step::Flush, ERROR_IO_DEVICE);
    const int code = FailureCode([] { SaveServerTable(SampleTable()); });
    FaultInjection::Disarm();
    // An error without a meaning of its own for the caller comes out with its system number.
    CHECK(code == ERROR_IO_DEVICE);
    CHECK(flushedAttributes == attributes);
    CHECK(flushedDacl == (UnderWine() ? OwnersAloneDacl() : dacl));
    // The failed flush comes before the replacement, so the old file is untouched and the
    // temporary one has been removed.
    CHECK(ReadBytes("login.ini") == "old\r\n");
    CHECK(folder.entries() == Names { "login.ini" });
}

TEST_CASE("the name stands for the old or the new content throughout a replacement")
{
    const struct
    {
        const char *name;
        const wchar_t *wideName;
        // The round number goes into the content, so each replacement writes something different
        // from the one before.
        std::function<void(int)> replace;
    } files[] = {
        { "login.ini", L"login.ini",
            [](int round) {
                ServerTable table = SampleTable();
                table.Line(1) = std::to_string(round);
                SaveServerTable(table);
            } },
        { "login.cfg", L"login.cfg",
            [](int round) { WriteClientLogin(std::to_string(round), "1"); } },
    };
    for (const auto &file : files) {
        SUBCASE(file.name)
        {
            ScratchFolder folder;
            // The file is made before the watcher starts; otherwise the time before the first save
            // would be counted as missing.
            file.replace(0);
            // The flag and the counter are shared between two threads and are atomic for that
            // reason.
            std::atomic<bool> done = false;
            std::atomic<int> missing = 0;
            std::thread watcher([&] {
                // The watcher asks without a pause. It notices a gap only if one of its questions
                // falls into it, which is why the replacement is repeated a hundred times.
                while (!done)
                    if (::GetFileAttributesW(file.wideName) == INVALID_FILE_ATTRIBUTES)
                        ++missing;
            });
            for (int round = 1; round <= 100; ++round)
                file.replace(round);
            done = true;
            // The counter is final only after the watcher has ended, and the watcher uses local
            // variables that must outlive it.
            watcher.join();
            CHECK(missing == 0);
            CHECK(folder.entries() == Names { file.name });
        }
    }
}

TEST_CASE("a rename refused for a moment is tried again")
{
    using FaultInjection::Step;
    const struct
    {
        const char *name;
        // After times refusals the rename goes through. Three are outlasted by trying again, so
        // the code is 0; a thousand are more than the save waits for, so the sharing violation
        // stays and gives 32.
        int error, times, code;
    } cases[] = {
        { "held by a scanner three times", ERROR_SHARING_VIOLATION, 3, 0 },
        { "refused three times", ERROR_ACCESS_DENIED, 3, 0 },
        { "held for good", ERROR_SHARING_VIOLATION, 1000, 32 },
        { "a failure that stays is not tried again", ERROR_WRITE_PROTECT, 2, ERROR_WRITE_PROTECT },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            WriteBytes("login.ini", "old\r\n");
            FaultInjection::Arm(Step::Rename, c.error, 1, c.times);
            const int code = FailureCode([] { SaveServerTable(SampleTable()); });
            FaultInjection::Disarm();
            CHECK(code == c.code);
            // There is no state in between: code 0 goes with the complete new content, any other
            // code with the old file as it was.
            CHECK(ReadBytes("login.ini") == (code == 0 ? IniBytes(SampleTable()) : "old\r\n"));
            CHECK(folder.entries() == Names { "login.ini" });
        }
    }
}

TEST_CASE("a replacement that lost the old file keeps the new content")
{
    // As ReplaceFileW documents its ERROR_UNABLE_TO_MOVE_REPLACEMENT: the old file is gone and the
    // new content is still under its temporary name.
    using FaultInjection::Step;
    // doctest runs the whole case again for each subcase, so every one of them starts with a fresh
    // folder and the old file.
    ScratchFolder folder;
    WriteBytes("login.ini", "old\r\n");
    // The hook makes the injected error true by taking the old file away. When a second or third
    // rename fails the file is already gone, and remove then simply returns false.
    FaultInjection::OnFailure([] { std::filesystem::remove("login.ini"); });

    SUBCASE("the new content takes the name")
    {
        // Only the first rename fails. The next attempt gives the content its proper name, so the
        // save succeeds as a whole.
        FaultInjection::Arm(Step::Rename, ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        SaveServerTable(SampleTable());
        FaultInjection::Disarm();
        CHECK(ReadBytes("login.ini") == IniBytes(SampleTable()));
        CHECK(folder.entries() == Names { "login.ini" });
    }

    SUBCASE("or is kept under a visible name that no later save deletes")
    {
        // Two renames fail: the replacement and the attempt to take the free name. The third, to
        // the visible name, goes through, but the save still reports the error because login.ini
        // is gone.
        FaultInjection::Arm(Step::Rename, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 1, 2);
        const int code = FailureCode([] { SaveServerTable(SampleTable()); });
        FaultInjection::Disarm();
        CHECK(code == ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        CHECK(folder.entries() == Names { "login.ini.tarvelin-kept" });
        CHECK(ReadBytes("login.ini.tarvelin-kept") == IniBytes(SampleTable()));

        // A save that fails while the file is missing leaves it, and so does one that succeeds.
        ServerTable next = SampleTable();
        // A different first line lets the two kept contents be told apart further down.
        next.Line(1) = "next";
        FaultInjection::Arm(Step::Write, ERROR_DISK_FULL);
        CHECK(FailureCode([&] { SaveServerTable(next); }) == DiskFullCode);
        FaultInjection::Disarm();
        // The empty table differs from the sample, so the kept file would show it if this save had
        // written over it.
        SaveServerTable(ServerTable());
        CHECK(folder.entries() == Names { "login.ini", "login.ini.tarvelin-kept" });
        CHECK(ReadBytes("login.ini.tarvelin-kept") == IniBytes(SampleTable()));

        // Another content kept takes a name of its own.
        FaultInjection::OnFailure([] { std::filesystem::remove("login.ini"); });
        FaultInjection::Arm(Step::Rename, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 1, 2);
        CHECK(FailureCode([&] { SaveServerTable(next); }) == ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        FaultInjection::Disarm();
        // The first kept file is not overwritten; the second content gets a number added to its
        // name.
        CHECK(folder.entries() == Names { "login.ini.tarvelin-kept", "login.ini.tarvelin-kept-2" });
        CHECK(ReadBytes("login.ini.tarvelin-kept") == IniBytes(SampleTable()));
        CHECK(ReadBytes("login.ini.tarvelin-kept-2") == IniBytes(next));
    }

    SUBCASE("or, in a folder that refuses every new name, stays until a save can keep it")
    {
        // With the third rename failing too, the visible name is also out of reach, and the
        // content stays under its temporary name as the only copy.
        FaultInjection::Arm(Step::Rename, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 1, 3);
        const int code = FailureCode([] { SaveServerTable(SampleTable()); });
        FaultInjection::Disarm();
        CHECK(code == ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        const Names left = folder.entries();
        REQUIRE(left.size() == 1);
        CHECK(left[0].starts_with(".login.ini.tarvelin-"));
        CHECK(ReadBytes(left[0]) == IniBytes(SampleTable()));

        FaultInjection::Arm(Step::Write, ERROR_DISK_FULL);
        CHECK(FailureCode([] { SaveServerTable(ServerTable()); }) == DiskFullCode);
        FaultInjection::Disarm();
        // The save that fails on the full disk removes its own temporary file but must not take
        // the leftover for an abandoned one.
        CHECK(folder.entries() == left);

        // login.ini is missing before this save, which marks the leftover as possibly the only
        // copy. It is therefore renamed to the visible name and not deleted.
        SaveServerTable(ServerTable());
        CHECK(folder.entries() == Names { "login.ini", "login.ini.tarvelin-kept" });
        CHECK(ReadBytes("login.ini.tarvelin-kept") == IniBytes(SampleTable()));
        // This save finds login.ini in place, and the kept file still has to survive its clean-up.
        SaveServerTable(ServerTable());
        CHECK(ReadBytes("login.ini.tarvelin-kept") == IniBytes(SampleTable()));
    }
}

TEST_CASE("of two spellings of a name, a save and a write replace the one a load reads")
{
    if (!UnderWine()) {
        MESSAGE("only under Wine does a folder hold names that differ only in case");
        return;
    }
    const struct
    {
        std::string name, otherSpelling;
        std::function<void()> replace;
        std::string content;
    } files[] = {
        { "login.ini", "Login.ini", [] { SaveServerTable(SampleTable()); },
            IniBytes(SampleTable()) },
        { "login.cfg", "LOGIN.CFG", Click, ClickBytes },
    };
    for (const auto &file : files) {
        SUBCASE(file.name.c_str())
        {
            ScratchFolder folder;
            WriteBytes(file.name, "old\r\n");
            // The second spelling is made by the shell, because an open through Wine ignores case
            // and would find the file that is already there.
            RunOnHost("printf other > " + file.otherSpelling);
            file.replace();
            CHECK(ReadBytes(file.name) == file.content);
            CHECK(ReadBytes(file.otherSpelling) == "other");
            // Capital letters sort before small ones, so the other spelling comes first in the
            // list.
            CHECK(folder.entries() == Names { file.otherSpelling, file.name });
            if (file.name == "login.ini") {
                ServerTable loaded;
                LoadServerTable(loaded);
                CHECK(loaded == SampleTable());
            }
        }
    }
}

namespace {

// What an open of name reads, as the game client opens it.
std::string ReadThroughOpen(const wchar_t *name)
{
    const HANDLE file = ::CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    // A single read of up to 4096 bytes is enough, as the files here are much shorter: a saved
    // sample table has 156 bytes. The buffer is cut to the count afterwards.
    std::string content(4096, '\0');
    DWORD count = 0;
    REQUIRE(::ReadFile(file, content.data(), DWORD(content.size()), &count, nullptr));
    ::CloseHandle(file);
    content.resize(count);
    return content;
}

} // namespace

TEST_CASE("of spellings none of which is exact, a save and a write replace the one an open reads")
{
    if (!UnderWine()) {
        MESSAGE("only under Wine does a folder hold names that differ only in case");
        return;
    }
    const struct
    {
        const char *name;
        const wchar_t *wideName;
        // None of the spellings equals name, so no exact match can settle which file is meant.
        std::vector<std::string> spellings;
        std::function<void()> replace;
        std::string content;
    } files[] = {
        { "login.ini, two spellings", L"login.ini", { "LOGIN.INI", "Login.ini" },
            [] { SaveServerTable(SampleTable()); }, IniBytes(SampleTable()) },
        { "login.ini, three spellings", L"login.ini", { "LOGIN.INI", "Login.ini", "login.INI" },
            [] { SaveServerTable(SampleTable()); }, IniBytes(SampleTable()) },
        { "login.cfg, two spellings", L"login.cfg", { "LOGIN.CFG", "Login.cfg" }, Click,
            ClickBytes },
        { "login.cfg, three spellings", L"login.cfg", { "LOGIN.CFG", "Login.cfg", "login.CFG" },
            Click, ClickBytes },
    };
    for (const auto &file : files) {
        SUBCASE(file.name)
        {
            // Made in every order, so that the folder lists them in more than one.
            std::vector<std::string> order = file.spellings;
            // next_permutation starts from the order it is given and stops after the last one, so
            // only a sorted start goes through all: 2 orders for two spellings, 6 for three.
            std::ranges::sort(order);
            do {
                ScratchFolder folder;
                // The command true does nothing and succeeds, so every spelling can be added in
                // the same way with && in front.
                std::string make = "true";
                // Each file contains its own spelling, so the content that an open returns tells
                // which of the files it reached.
                for (const std::string &spelling : order)
                    make += " && printf '" + spelling + "\\r\\n' > " + spelling;
                RunOnHost(make);
                // Which spelling is opened depends on the folder, so it is asked for here, before
                // the replacement, and the expectation is built on the answer.
                const std::string read = ReadThroughOpen(file.wideName);
                // Both names in the table have 9 characters. Only login.ini can be loaded as a
                // table, and the load must pick the same file as the open.
                if (std::string(file.wideName, file.wideName + 9) == "login.ini") {
                    ServerTable loaded;
                    LoadServerTable(loaded);
                    REQUIRE(loaded.Line(1) + "\r\n" == read);
                }
                file.replace();
                // Just one spelling may get the new content; the others must still contain their
                // own names.
                for (const std::string &spelling : file.spellings) {
                    CAPTURE(spelling);
                    CHECK(ReadBytes(spelling)
                        == (spelling + "\r\n" == read ? file.content : spelling + "\r\n"));
                }
                CHECK(ReadThroughOpen(file.wideName) == file.content);
                Names sorted = file.spellings;
                std::ranges::sort(sorted);
                CHECK(folder.entries() == sorted);
            } while (std::ranges::next_permutation(order).found);
        }
    }
}

TEST_CASE("a save through a link touches no file but the link and the file it leads to")
{
    if (!UnderWine()) {
        MESSAGE("links are made on the Linux side of Wine");
        return;
    }
    const struct
    {
        const char *name;
        std::string link, target;
        std::function<void()> replace;
        std::string content;
    } cases[] = {
        { "login.ini to a file in another folder", "login.ini", "../other/shared.ini",
            [] { SaveServerTable(SampleTable()); }, IniBytes(SampleTable()) },
        { "login.cfg to another folder's login.ini", "login.cfg", "../other/login.ini", Click,
            ClickBytes },
        { "login.cfg to a file of another name", "login.cfg", "../other/real.cfg", Click,
            ClickBytes },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            // Declared after the folder, this is destroyed before it, so it runs while the scratch
            // folder's own clean-up is still to come.
            const HostRemoval removal(folder.path());
            std::filesystem::create_directory("game");
            std::filesystem::create_directory("other");
            std::filesystem::current_path("game");
            WriteBytes(c.target, "linked\r\n");
            // When the link is login.cfg, an ordinary login.ini is put beside it. It would be hit
            // if the operation took the target's name, which is login.ini in one case, into the
            // game folder.
            if (c.link != "login.ini")
                WriteBytes("login.ini", "the game folder's own\r\n");
            RunOnHost("ln -s " + c.target + " " + c.link);
            // This confirms that the link was made and leads to the target before anything is
            // replaced through it.
            REQUIRE(ReadBytes(c.link) == "linked\r\n");

            c.replace();
            CHECK(ReadBytes(c.link) == c.content);
            const std::string linked = ReadBytes(c.target);
            // Both outcomes are accepted: the link was followed and the target has the new
            // content, or the link was replaced by a file and the target is as before. A damaged
            // or missing target is not.
            CHECK((linked == "linked\r\n" || linked == c.content));
            if (c.link != "login.ini")
                CHECK(ReadBytes("login.ini") == "the game folder's own\r\n");
        }
    }
}

TEST_CASE("the clean-up of abandoned temporary files removes nothing a save did not make")
{
    if (!UnderWine()) {
        MESSAGE("links are made on the Linux side of Wine");
        return;
    }
    ScratchFolder folder;
    const HostRemoval removal(folder.path());
    std::filesystem::create_directory("game");
    std::filesystem::create_directory("other");
    WriteBytes("other/victim.txt", "someone else's\r\n");
    std::filesystem::current_path("game");
    WriteBytes("precious.txt", "the user's own\r\n");
    WriteBytes("login.ini", "old\r\n");
    // This is a real leftover and has to disappear, which proves that the clean-up did run.
    WriteBytes(".login.ini.tarvelin-abandon1", "left by a killed save");
    // All five names fit the pattern of a temporary file, with eight characters after the last
    // dash, so only the kind of entry can save them: links to files, a second hard link, a link to
    // a folder and a folder.
    RunOnHost("ln -s ../other/victim.txt .login.ini.tarvelin-linkaway"
              " && ln -s precious.txt .login.ini.tarvelin-linkhere"
              " && ln precious.txt .login.ini.tarvelin-hardlink"
              " && ln -s ../other .login.ini.tarvelin-foldlink"
              " && mkdir .login.ini.tarvelin-folder01");

    SaveServerTable(SampleTable());
    CHECK(ReadBytes("../other/victim.txt") == "someone else's\r\n");
    CHECK(ReadBytes("precious.txt") == "the user's own\r\n");
    // Reading through the link shows that the link itself is still there as well as its target.
    CHECK(ReadBytes(".login.ini.tarvelin-linkaway") == "someone else's\r\n");
    Names entries;
    // The working folder is now game, below the scratch folder, so its entries are listed
    // directly.
    for (const auto &entry : std::filesystem::directory_iterator("."))
        entries.push_back(entry.path().filename().string());
    std::ranges::sort(entries);
    std::string listed;
    for (const std::string &entry : entries)
        listed += entry + " ";
    CHECK(listed
        == ".login.ini.tarvelin-folder01 .login.ini.tarvelin-foldlink "
           ".login.ini.tarvelin-hardlink .login.ini.tarvelin-linkaway "
           ".login.ini.tarvelin-linkhere login.ini precious.txt ");
}

TEST_CASE("in the Windows folder or a system folder, every load, save and write is refused")
{
    wchar_t windows[MAX_PATH], system[MAX_PATH];
    REQUIRE(::GetWindowsDirectoryW(windows, MAX_PATH));
    REQUIRE(::GetSystemDirectoryW(system, MAX_PATH));
    std::wstring upper = windows;
    for (wchar_t &c : upper)
        c = wchar_t(::towupper(c));
    const std::filesystem::path previous = std::filesystem::current_path();
    // The same folders are given in several spellings: in capitals, by way of the system folder's
    // parent, and with the prefix for long paths. A plain comparison of the text would miss these.
    for (const std::wstring &folder : { std::wstring(windows), std::wstring(system), upper,
             std::wstring(system) + L"\\..", std::wstring(L"\\\\?\\") + windows }) {
        SUBCASE(std::string(folder.begin(), folder.end()).c_str())
        {
            REQUIRE(::SetCurrentDirectoryW(folder.c_str()));
            // This guards the machine the test runs on: the files are removed at the end, so it
            // must not go on if there are real ones.
            for (const char *name : { "login.ini", "login.cfg" })
                REQUIRE(ReadBytes(name) == "<missing>");
            ServerTable table;
            CHECK(FailureCode([&] { LoadServerTable(table); }) == 5);
            CHECK(FailureCode([] { SaveServerTable(SampleTable()); }) == 5);
            CHECK(FailureCode(Click) == 5);
            CHECK(FailureCode([] { WriteClientLogin("1.2.3.4", "5"); }) == 5);
            CHECK(IoErrorMessage(5) == "File access denied");
            // The answer is stored before the clean-up, which removes whatever a failed refusal
            // would have left behind.
            const bool written
                = ReadBytes("login.ini") != "<missing>" || ReadBytes("login.cfg") != "<missing>";
            CHECK(!written);
            std::filesystem::remove("login.ini");
            std::filesystem::remove("login.cfg");
            // The working folder goes back after each subcase, so nothing that runs later works in
            // a system folder.
            std::filesystem::current_path(previous);
        }
    }
}

TEST_CASE("started where Wine cannot follow, a save writes nothing into the Windows folder")
{
    if (!UnderWine()) {
        MESSAGE("only Wine starts a program elsewhere than in the folder it was started from");
        return;
    }
    // Wine starts the program in the Windows folder instead, saying so only on its error output.
    for (const char *name : { "game.", "game ", "ga\\me" }) {
        // A final dot, a final blank and a backslash are allowed in Linux file names, but Windows
        // paths cannot express them as they stand.
        SUBCASE(name)
        {
            ScratchFolder folder;
            const HostRemoval removal(folder.path());
            // The quotes keep the blank and the backslash in the name. Output and exit code go to
            // the parent, the scratch folder, where the test can read them without entering the
            // odd folder.
            RunOnHost(std::string("mkdir '") + name + "' && cd '" + name
                + "' && wine '" SAVE_LOOP "' 1 1 > ../out.txt 2>&1; echo $? > ../code.txt");
            // The started program has to fail with exit code 1 and name the reason in its output,
            // rather than seem to succeed while saving elsewhere.
            CHECK(ReadBytes("code.txt") == "1\n");
            CHECK(ReadBytes("out.txt").find("save failed: File access denied (5)")
                != std::string::npos);
            wchar_t windows[MAX_PATH];
            REQUIRE(::GetWindowsDirectoryW(windows, MAX_PATH));
            const std::filesystem::path written = std::filesystem::path(windows) / "login.ini";
            CHECK(!std::filesystem::exists(written));
            // If the check above failed, the stray file is removed here, so it does not spoil the
            // next name or later runs.
            std::filesystem::remove(written);
        }
    }
}

TEST_CASE("a save removes abandoned temporary files of any case and read-only ones")
{
    ScratchFolder folder;
    WriteBytes("login.ini", "old\r\n");
    // Different names under Windows; under Wine they differ from each other in more than case.
    const char *abandoned[] = { ".LOGIN.INI.tarvelin-upper001", ".Login.Ini.TARVELIN-mixed001",
        ".login.ini.tarvelin-readonly" };
    for (const char *name : abandoned)
        WriteBytes(name, "left by a killed save");
    // Windows refuses to delete a read-only file, so the clean-up has to deal with the attribute
    // first.
    REQUIRE(::SetFileAttributesW(L".login.ini.tarvelin-readonly", FILE_ATTRIBUTE_READONLY));
    // These two miss the pattern by little: nine characters after the last dash instead of eight,
    // and no dot in front. Both have to stay.
    WriteBytes(".login.ini.tarvelin-toolong01", "the user's own");
    WriteBytes("login.ini.tarvelin-noleading", "the user's own");

    SaveServerTable(SampleTable());
    CHECK(folder.entries()
        == Names { ".login.ini.tarvelin-toolong01", "login.ini", "login.ini.tarvelin-noleading" });
    CHECK(ReadBytes("login.ini") == IniBytes(SampleTable()));
}

TEST_CASE("a folder renamed away during a save keeps nothing of the new content")
{
    if (!UnderWine()) {
        MESSAGE("Windows refuses to rename a folder that holds an open file");
        return;
    }
    // Wine deletes a file by the path it was opened by, which no longer leads to it; the folder is
    // renamed from the Linux side between the flush and the rename.
    using FaultInjection::Step;
    ScratchFolder folder;
    const HostRemoval removal(folder.path());
    std::filesystem::create_directory("game");
    std::filesystem::current_path("game");
    WriteBytes("login.ini", "old\r\n");
    // The first line alone has a megabyte, so the temporary file holds a large content when the
    // folder moves.
    ServerTable large = SampleTable();
    large.Line(1) = std::string(1 << 20, 'n');
    // The hook runs at the failing rename, when the temporary file is complete. The working folder
    // is inside the one being moved, so both names start from the parent.
    FaultInjection::OnFailure([] { RunOnHost("mv ../game ../moved"); });
    FaultInjection::Arm(Step::Rename, ERROR_PATH_NOT_FOUND);
    const int code = FailureCode([&] { SaveServerTable(large); });
    FaultInjection::Disarm();
    CHECK(code == 3);
    CHECK(IoErrorMessage(code) == "Invalid filename");
    // The test follows the folder to its new name, as the old path no longer exists.
    std::filesystem::current_path("../moved");
    Names entries;
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator("."))
        entries.push_back(entry.path().filename().string());
    // Only the old file may be left; the temporary one has to be gone although its path stopped
    // being valid.
    CHECK(entries == Names { "login.ini" });
    CHECK(ReadBytes("login.ini") == "old\r\n");
}

TEST_CASE("a game folder named like a device is saved and written like any other")
{
    for (const wchar_t *name : { L"CON", L"NUL", L"AUX", L"COM1", L"LPT1", L"con.txt" }) {
        const std::string narrow(name, name + wcslen(name));
        SUBCASE(narrow.c_str())
        {
            ScratchFolder scratch;
            // The inner folder is destroyed before the scratch one. It leaves and removes the
            // specially named folder, which ordinary paths do not reach.
            ExtendedFolder game({ name });
            SavesAndWritesOverOldFiles(game);
        }
    }
}

TEST_CASE("a game folder with a long path is saved and written")
{
    // The temporary file's path is 29 characters longer than the folder's: at 252 it is past
    // MAX_PATH while the folder's own files are within it; at 400 nothing is.
    for (const size_t length : { size_t(252), size_t(400) }) {
        SUBCASE(std::to_string(length).c_str())
        {
            ScratchFolder scratch;
            std::vector<std::wstring> names;
            for (size_t path = scratch.path().wstring().size(); path < length;) {
                // Each pass adds a name and its separator. From a scratch path of 40 characters to
                // 252, four names of 50 give 91, 142, 193 and 244, and a last one of 252 - 244 - 1
                // = 7 ends exactly at 252.
                const size_t name = std::min<size_t>(50, length - path - 1);
                // If just one character is missing, the name would be empty; it gets one letter
                // instead and the path ends one longer than asked.
                names.emplace_back(std::max<size_t>(name, 1), L'f');
                path += names.back().size() + 1;
            }
            ExtendedFolder game(names);
            // This makes sure that the limit is really passed, as a shorter path would pass the
            // test without proving anything.
            REQUIRE(game.PathLength() >= length);
            SavesAndWritesOverOldFiles(game);
        }
    }
}

TEST_CASE("a full disk leaves the file written in place whole")
{
    // The folder of a small file system that with_small_disk.sh mounts for this test.
    const char *disk = std::getenv("TARVELIN_SMALL_DISK");
    if (!disk) {
        MESSAGE("no small file system: run by with_small_disk.sh");
        return;
    }
    using FaultInjection::Step;
    // No ScratchFolder is used here, so the working folder and the files have to be put back by
    // hand at the end.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(disk);
    WriteBytes("login.ini", "old\r\n");
    {
        std::ofstream filler("filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Every block is flushed at once, so a full disk stops the loop at the block that no
        // longer fits and not only when the stream is closed.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) { }
    }
    // Nearly full: a file made longer without its space fits, its content does not.
    std::filesystem::resize_file("filler", std::filesystem::file_size("filler") - 8192);
    ULARGE_INTEGER free;
    REQUIRE(::GetDiskFreeSpaceExW(L".", &free, nullptr, nullptr));
    // Less than 16384 bytes free is far below the 65536 of the line written next, so the save
    // cannot fit.
    REQUIRE(free.QuadPart < 16384);
    ServerTable large = SampleTable();
    large.Line(1) = std::string(64 * 1024, 'n');

    // The refused open forces the content to be written into the old file, the way that could
    // destroy it if the space ran out halfway.
    FaultInjection::Arm(Step::Open, HostError::AccessDenied);
    // Any failure code will do here; what counts is that the old bytes are still complete
    // afterwards.
    CHECK(FailureCode([&] { SaveServerTable(large); }) != 0);
    FaultInjection::Disarm();
    CHECK(ReadBytes("login.ini") == "old\r\n");

    // With the space back, the same save has to succeed, which shows that the lack of space was
    // what stopped the first one.
    std::filesystem::remove("filler");
    FaultInjection::Arm(Step::Open, HostError::AccessDenied);
    SaveServerTable(large);
    FaultInjection::Disarm();
    CHECK(ReadBytes("login.ini") == IniBytes(large));
    std::filesystem::remove("login.ini");
    std::filesystem::current_path(previous);
}
