// A window's table and the outcome of its loads: no entry is given out before a load succeeded,
// and a load that fails later takes nothing back.

#include "FailureCode.h"
#include "Failures.h"
#include "FaultInjection.h"
#include "HostErrors.h"
#include "LoadedServerTable.h"
#include "SampleTables.h"
#include "ScratchFolder.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <new>
#include <string>

using FaultInjection::Step;

namespace {

std::string FileOf(const ServerTable &table)
{
    std::string bytes;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        bytes += table.Line(line) + "\r\n";
    return bytes;
}

// Disarms the fault injection however the test ends.
struct Faults
{
    ~Faults() { FaultInjection::Disarm(); }
};

// The message of the I/O failure that operation raises; empty when it raises none.
template <typename Operation> std::string FailureMessage(Operation operation)
{
    try {
        operation();
    } catch (const EInOutError &failure) {
        return failure.Message;
    }
    return {};
}

} // namespace

TEST_CASE("until a load succeeds, every entry raises the failure of the last load")
{
    const struct
    {
        const char *name;
        void (*cause)();
        int code;
        std::string message;
    } cases[] = {
        { "missing file", [] {}, 2, "File not found" },
        { "access refused",
            [] {
                WriteBytes("login.ini", FileOf(SampleTable()));
                FaultInjection::Arm(Step::Open, HostError::AccessDenied);
            },
            5, "File access denied" },
        { "a read that fails after the open",
            [] {
                WriteBytes("login.ini", FileOf(SampleTable()));
                FaultInjection::Arm(Step::Read, HostError::DeviceError);
            },
            CodeOf(HostError::DeviceError), "" },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            Faults faults;
            LoadedServerTable table;
            c.cause();
            CHECK(FailureCode([&] { table.Load(); }) == c.code);
            for (int entry = 1; entry <= ServerTable::EntryCount; ++entry) {
                CAPTURE(entry);
                CHECK(FailureCode([&] { table.Entry(entry); }) == c.code);
            }
            if (!c.message.empty())
                CHECK(FailureMessage([&] { table.Entry(1); }) == c.message);
        }
    }
}

TEST_CASE("of several failed loads, the last one's failure is raised")
{
    ScratchFolder folder;
    Faults faults;
    LoadedServerTable table;
    CHECK(FailureCode([&] { table.Load(); }) == 2);
    WriteBytes("login.ini", FileOf(SampleTable()));
    FaultInjection::Arm(Step::Open, HostError::AccessDenied);
    CHECK(FailureCode([&] { table.Load(); }) == 5);
    CHECK(FailureCode([&] { table.Entry(3); }) == 5);

    FaultInjection::ArmOutOfMemory(Step::Read);
    CHECK_THROWS_AS(table.Load(), std::bad_alloc);
    CHECK_THROWS_AS(table.Entry(3), std::bad_alloc);
}

TEST_CASE("once a load succeeded, the entries are the last successful load's, empty texts too")
{
    ScratchFolder folder;
    Faults faults;
    LoadedServerTable table;
    CHECK(FailureCode([&] { table.Load(); }) == 2);
    WriteBytes("login.ini", FileOf(SampleTable()));
    table.Load();
    CHECK(table.Entry(4) == SampleTable().Entry(4));

    // A failed load later leaves the table as the successful one left it.
    std::filesystem::remove("login.ini");
    CHECK(FailureCode([&] { table.Load(); }) == 2);
    CHECK(table.Entry(4) == SampleTable().Entry(4));
    WriteBytes("login.ini", FileOf(SampleTable()));
    FaultInjection::Arm(Step::Read, HostError::DeviceError);
    CHECK(FailureCode([&] { table.Load(); }) == CodeOf(HostError::DeviceError));
    CHECK(table.Entry(6) == SampleTable().Entry(6));

    // An empty file is a successful load: its empty texts are the entries.
    WriteBytes("login.ini", "");
    table.Load();
    CHECK(table.Entry(1) == ServerEntry {});
}
