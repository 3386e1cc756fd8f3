#include "ClientLogin.h"
#include "Failures.h"
#include "FaultInjection.h"
#include "HostErrors.h"
#include "ScratchFolder.h"
#include "ServerTable.h"

#include <doctest/doctest.h>
#include <functional>
#include <new>

using FaultInjection::Step;

namespace {

ServerTable TableNamed(const std::string &prefix)
{
    ServerTable table;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        table.Line(line) = prefix + std::to_string(line);
    return table;
}

// Runs operation with step armed to fail and returns the failure it raised.
EInOutError FailureOf(const std::function<void()> &operation, Step step, int error, int occurrence)
{
    FaultInjection::Arm(step, error, occurrence);
    try {
        operation();
    } catch (const EInOutError &failure) {
        FaultInjection::Disarm();
        return failure;
    }
    FaultInjection::Disarm();
    return EInOutError("no failure", 0);
}

// The steps of a replacement, each failing as the system would fail it, with the code it raises.
const struct
{
    const char *name;
    Step step;
    int error;
    int code;
} ReplacementSteps[] = {
    { "open", Step::Open, HostError::TooManyOpenFiles, 4 },
    { "write", Step::Write, HostError::DiskFull, DiskFullCode },
    { "flush", Step::Flush, HostError::DeviceError, CodeOf(HostError::DeviceError) },
    { "close", Step::Close, HostError::SpaceExhausted, SpaceExhaustedCode },
    { "rename", Step::Rename, HostError::NotSameDevice, CodeOf(HostError::NotSameDevice) },
};

} // namespace

TEST_CASE("a failed load leaves the table untouched")
{
    const struct
    {
        const char *name;
        Step step;
        int occurrence;
        int error;
        int code;
    } cases[] = {
        { "open", Step::Open, 1, HostError::TooManyOpenFiles, 4 },
        { "first read", Step::Read, 1, HostError::DeviceError, CodeOf(HostError::DeviceError) },
        { "a later read", Step::Read, 3, HostError::AccessDenied, 5 },
        { "close", Step::Close, 1, HostError::DeviceError, CodeOf(HostError::DeviceError) },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            // A first line longer than the first reads, so that a later read happens mid-table.
            ServerTable onDisk = TableNamed("new ");
            onDisk.Entry(1).name = std::string(100000, 'n');
            SaveServerTable(onDisk);

            const ServerTable before = TableNamed("old ");
            ServerTable table = before;
            const EInOutError failure
                = FailureOf([&] { LoadServerTable(table); }, c.step, c.error, c.occurrence);
            CHECK(failure.ErrorCode == c.code);
            CHECK(failure.Message == IoErrorMessage(c.code));
            CHECK(table == before);

            // The failed load released the file and left nothing to raise: the next one reads it.
            CHECK_NOTHROW(LoadServerTable(table));
            CHECK(table == onDisk);
        }
    }
}

TEST_CASE("a failed replacement keeps the old file")
{
    const struct
    {
        std::string name;
        std::function<void()> replace;
    } files[] = {
        { "login.ini", [] { SaveServerTable(TableNamed("new ")); } },
        { "login.cfg",
            [] {
                WriteClientLogin(ServerEntry { "n", "a", "p" });
            } },
    };
    for (const auto &file : files) {
        for (const auto &s : ReplacementSteps) {
            SUBCASE((file.name + " at " + s.name).c_str())
            {
                ScratchFolder folder;
                const std::string old("the old content\r\nstays\r\n");
                WriteBytes(file.name, old);

                const EInOutError failure = FailureOf(file.replace, s.step, s.error, 1);
                CHECK(failure.ErrorCode == s.code);
                CHECK(failure.Message == IoErrorMessage(s.code));
                CHECK(ReadBytes(file.name) == old);
                CHECK(folder.entries() == std::vector { file.name });

                // Nothing of the failure is left to raise at the next replacement.
                CHECK_NOTHROW(file.replace());
                CHECK(ReadBytes(file.name) != old);
                CHECK(folder.entries() == std::vector { file.name });
            }
        }
    }
}

TEST_CASE("while the file is missing, a failed save keeps the temporary files of earlier saves")
{
    // One of them may hold the only copy of the content last saved, which a replacement that lost
    // the old file left under its temporary name.
    for (const auto &s : ReplacementSteps) {
        SUBCASE(s.name)
        {
            ScratchFolder folder;
            const std::string earlier(".login.ini.tarvelin-earlier1");
            WriteBytes(earlier, "saved before\r\n");

            const EInOutError failure
                = FailureOf([] { SaveServerTable(TableNamed("new ")); }, s.step, s.error, 1);
            CHECK(failure.ErrorCode == s.code);
            CHECK(folder.entries() == std::vector { earlier });
            CHECK(ReadBytes(earlier) == "saved before\r\n");

            // Once a save's content has the name, the earlier ones are abandoned. On Windows, where
            // a rename that failed after the old file had gone may leave one as all that is left
            // of a save, they are kept under a visible name instead.
            SaveServerTable(TableNamed("new "));
#ifdef _WIN32
            CHECK(folder.entries()
                == std::vector<std::string> { "login.ini", "login.ini.tarvelin-kept" });
            CHECK(ReadBytes("login.ini.tarvelin-kept") == "saved before\r\n");
#else
            CHECK(folder.entries() == std::vector<std::string> { "login.ini" });
#endif
        }
    }
}

TEST_CASE("running out of memory loses nothing")
{
    const struct
    {
        const char *name;
        Step step;
    } cases[] = {
        { "load at a read", Step::Read },
        { "save at the write", Step::Write },
        { "save at the rename", Step::Rename },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            const ServerTable onDisk = TableNamed("disk ");
            SaveServerTable(onDisk);
            const std::string bytes = ReadBytes("login.ini");
            const ServerTable before = TableNamed("memory ");

            ServerTable table = before;
            FaultInjection::ArmOutOfMemory(c.step);
            CHECK_THROWS_AS(c.step == Step::Read ? LoadServerTable(table) : SaveServerTable(table),
                std::bad_alloc);
            FaultInjection::Disarm();
            CHECK(table == before);
            CHECK(ReadBytes("login.ini") == bytes);
            CHECK(folder.entries() == std::vector<std::string> { "login.ini" });

            // Nothing of the failure is left to raise at the next load.
            CHECK_NOTHROW(LoadServerTable(table));
            CHECK(table == onDisk);
        }
    }
}
