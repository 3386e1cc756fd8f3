/*
 * Checks that the server table is read from and written to login.ini by exact byte rules.
 * ReferenceLines works out the expected lines one byte at a time, LinesOf flattens a loaded table
 * into the same shape, and the small builders make both file contents and expectations, so most
 * checks are plain comparisons of line lists. File names are relative, so a ScratchFolder is set
 * up first in each run, before any file is written. The remaining tests cover failures: code and
 * message, an unchanged table or file, and no extra names left in the folder.
 */
#include "FailureCode.h"
#include "Failures.h"
#include "FaultInjection.h"
#include "HostErrors.h"
#include "ScratchFolder.h"
#include "ServerTable.h"

#include <doctest/doctest.h>
#include <filesystem>
#include <random>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using Lines = std::vector<std::string>;

namespace {

// The reading rules written out byte by byte, as a reference for the buffered reader.
Lines ReferenceLines(const std::string &file)
{
    Lines lines;
    // Once ended is set it stays set, so each later pass adds an empty line and the result has
    // exactly LineCount lines, even for an empty file.
    size_t pos = 0;
    bool ended = false;
    while (lines.size() < ServerTable::LineCount) {
        std::string line;
        while (!ended && pos < file.size() && file[pos] != '\r' && file[pos] != '\x1A')
            line += file[pos++];
        // The end is tested before the CR, so a file that stops in the middle of a line still
        // yields that text. For a CR, pos moves past it whether or not an LF follows: in "a\rb"
        // the next line starts at b.
        if (pos >= file.size() || file[pos] == '\x1A')
            ended = true;
        else if (file[pos] == '\r' && ++pos < file.size() && file[pos] == '\n')
            ++pos;
        lines.push_back(line);
    }
    return lines;
}

Lines LinesOf(const ServerTable &table)
{
    Lines lines;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        lines.push_back(table.Line(line));
    return lines;
}

ServerTable TableOf(const Lines &lines)
{
    ServerTable table;
    // Line numbers start at 1 and list indexes at 0. A shorter list leaves the remaining table
    // lines as they were constructed, and a longer one is cut at LineCount.
    for (int line = 1; line <= ServerTable::LineCount && line <= int(lines.size()); ++line)
        table.Line(line) = lines[line - 1];
    return table;
}

Lines Padded(Lines lines)
{
    lines.resize(ServerTable::LineCount);
    return lines;
}

Lines Numbered(const std::string &prefix, int count)
{
    Lines lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(prefix + std::to_string(i));
    return lines;
}

Lines operator+(Lines a, const Lines &b)
{
    // The left list is taken by value, so appending to it leaves the caller's list alone and the
    // operator can be chained.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Joined(const Lines &lines, const std::string &lineEnd)
{
    std::string file;
    // The last line gets a line end too, as in a saved file.
    for (const std::string &line : lines)
        file += line + lineEnd;
    return file;
}

ServerTable SampleTable()
{
    return TableOf(Numbered("Server ", 6) + Numbered("10.0.0.", 6) + Numbered("259", 6));
}

} // namespace

TEST_CASE("loads the lines by the reading rules")
{
    const Lines eighteen = Numbered("N", 6) + Numbered("A", 6) + Numbered("P", 6);
    // After 4095 bytes of text the CR is byte 4096 and its LF the first one behind it, so reading
    // in blocks of 4096 bytes would split the pair.
    const std::string x4095(4095, 'x'), x300000(300000, 'x'), x1000(1000, 'x');
    // The literal with 0x1A is written in two pieces because c and d are hexadecimal digits and
    // would otherwise be taken into the escape.
    const struct
    {
        const char *name;
        std::string file;
        Lines lines;
    } cases[] = {
        { "CR LF line ends", Joined(eighteen, "\r\n"), eighteen },
        { "lone CR line ends", Joined(eighteen, "\r"), eighteen },
        { "LF alone is text: one single line", Joined(eighteen, "\n"),
            Padded({ Joined(eighteen, "\n") }) },
        { "CR CR LF is two line ends", "a\r\r\nb\r\n", Padded({ "a", "", "b" }) },
        { "0x1A inside line 3 ends the file",
            "1\r\n2\r\nab\x1A"
            "cd\r\n4\r\n",
            Padded({ "1", "2", "ab" }) },
        { "0x1A right after a line end", "1\r\n\x1A\r\n3\r\n", Padded({ "1" }) },
        { "last line without line end", "1\r\n2\r\nlast", Padded({ "1", "2", "last" }) },
        { "empty file", "", Padded({}) },
        { "six lines: names only", Joined(Numbered("Server ", 6), "\r\n"),
            Padded(Numbered("Server ", 6)) },
        { "lines after 18 are ignored", Joined(Numbered("L", 25), "\r\n"), Numbered("L", 18) },
        { "NUL bytes and 8-bit bytes are text", std::string("a\0b\r\n\xE1\xF8\x81\r\n", 9),
            Padded({ std::string("a\0b", 3), "\xE1\xF8\x81" }) },
        { "blanks are kept", "  x  \r\n\t\r\n", Padded({ "  x  ", "\t" }) },
        { "LF CR: the LF is text", "a\n\rb\r", Padded({ "a\n", "b" }) },
        { "line of 1000 bytes", x1000 + "\r\ny", Padded({ x1000, "y" }) },
        { "line of 300000 bytes between short ones", "a\r\n" + x300000 + "\r\nb\r\n",
            Padded({ "a", x300000, "b" }) },
        { "LF of a CR LF at the start of the next read", x4095 + "\r\nb\r\n",
            Padded({ x4095, "b" }) },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            WriteBytes("login.ini", c.file);
            ServerTable table;
            LoadServerTable(table);
            // The result is compared with lines written by hand and with the reference. This also
            // tests the reference, which the random test relies on alone.
            CHECK(LinesOf(table) == c.lines);
            CHECK(LinesOf(table) == ReferenceLines(c.file));
        }
    }
}

TEST_CASE("loads like the reference across read boundaries")
{
    ScratchFolder folder;
    // A fixed seed and a plain remainder give the same files on every run and platform, so the
    // round number is enough to repeat a failure.
    std::mt19937 random(1250);
    const auto bounded = [&](int limit) { return int(random() % unsigned(limit)); };
    const char alphabet[] = { 'a', 'b', '\r', '\r', '\n', '\n', '\x1A', '\0' };
    for (int round = 0; round < 300; ++round) {
        // Mostly text with some line ends, long enough to span several reads.
        std::string file(bounded(20000), 'x');
        // About 3 bytes in 100 come from the alphabet, and 2 of its 8 entries are CR, so a CR
        // comes roughly every 133 bytes and 18 lines take about 2400 bytes.
        for (char &byte : file)
            byte = bounded(100) < 97 ? 'x' : alphabet[bounded(int(sizeof alphabet))];
        // A 0x1A turns up about every 270 bytes and would end most files after a few lines. Half
        // of the rounds drop it to get further into the file.
        if (bounded(2))
            std::ranges::replace(file, '\x1A', 'z');
        WriteBytes("login.ini", file);
        ServerTable table;
        LoadServerTable(table);
        CAPTURE(round);
        REQUIRE(LinesOf(table) == ReferenceLines(file));
    }
}

TEST_CASE("never reads past line 18")
{
    ScratchFolder folder;
    const Lines lines = Numbered("line ", 18);
    // The 18 lines take 153 bytes together, and a megabyte of text follows that a load has no
    // reason to fetch.
    WriteBytes("login.ini", Joined(lines, "\r\n") + std::string(1 << 20, 'T'));
    // A second read would fail: the lines are all within the first one.
    FaultInjection::Arm(FaultInjection::Step::Read, HostError::DeviceError, 2);
    ServerTable table;
    LoadServerTable(table);
    FaultInjection::Disarm();
    CHECK(LinesOf(table) == lines);
}

TEST_CASE("a missing file raises code 2 and keeps the table")
{
    ScratchFolder folder;
    // The table starts out filled, so a load that cleared it before failing would be noticed.
    ServerTable table = SampleTable();
    try {
        LoadServerTable(table);
        // FAIL leaves the block with an exception of doctest's own, which the handler for
        // EInOutError does not catch.
        FAIL("a missing file loaded");
    } catch (const EInOutError &failure) {
        CHECK(failure.ErrorCode == 2);
        CHECK(failure.Message == "File not found");
    }
    CHECK(table == SampleTable());
    CHECK(!std::filesystem::exists("login.ini"));

    // Nothing of the failure is left to raise at the next step: a save makes the file.
    CHECK_NOTHROW(SaveServerTable(table));
    CHECK(std::filesystem::exists("login.ini"));
}

TEST_CASE("a directory is neither read nor replaced")
{
    ScratchFolder folder;
    std::filesystem::create_directory("login.ini");
    ServerTable table = SampleTable();
    CHECK(FailureCode([&] { LoadServerTable(table); }) == 5);
    CHECK(table == SampleTable());
    CHECK(FailureCode([] { SaveServerTable(SampleTable()); }) == 5);
    CHECK(folder.entries() == Lines { "login.ini" });
    CHECK(std::filesystem::is_directory("login.ini"));
}

TEST_CASE("finds the file ignoring case")
{
    ScratchFolder folder;
    WriteBytes("LOGIN.Ini", "upper\r\n");
    ServerTable table;
    LoadServerTable(table);
    CHECK(table.Entry(1).name == "upper");

    // Where case matters this makes a second file and the exact name must win; elsewhere it
    // overwrites the first. Both ways the load has to give "exact".
    WriteBytes("login.ini", "exact\r\n");
    LoadServerTable(table);
    CHECK(table.Entry(1).name == "exact");
}

TEST_CASE("a save writes 18 lines byte for byte")
{
    ScratchFolder folder;
    ServerTable table = SampleTable();
    // Outer blanks, 8-bit bytes, an empty field and a NUL are the values that trimming or C string
    // handling would damage.
    table.Entry(3).name = "  Dvojka \xE1&\x81 ";
    table.Entry(5).port = "";
    table.Entry(6).address = std::string("a\0b", 3);
    SaveServerTable(table);

    std::string expected;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        expected += table.Line(line) + "\r\n";
    CHECK(ReadBytes("login.ini") == expected);
    CHECK(folder.entries() == Lines { "login.ini" });
}

TEST_CASE("a save and a load give back the table")
{
    ScratchFolder folder;
    WriteBytes("login.ini", "old content that is longer than the new one\r\n");
    ServerTable table = SampleTable();
    table.Entry(2).address = std::string(100000, '7');
    SaveServerTable(table);
    ServerTable loaded;
    LoadServerTable(loaded);
    CHECK(loaded == table);
}

TEST_CASE("a save over a read-only file raises code 5 and keeps it")
{
    ScratchFolder folder;
    WriteBytes("login.ini", "kept\r\n");
    using std::filesystem::perms;
    // On POSIX a rename over a file needs write permission for the folder, not for the file, so
    // the refusal has to come from looking at the file itself.
    std::filesystem::permissions("login.ini",
        perms::owner_write | perms::group_write | perms::others_write,
        std::filesystem::perm_options::remove);
    try {
        SaveServerTable(SampleTable());
        FAIL("a read-only file was replaced");
    } catch (const EInOutError &failure) {
        CHECK(failure.ErrorCode == 5);
        CHECK(failure.Message == "File access denied");
    }
    CHECK(ReadBytes("login.ini") == "kept\r\n");
    CHECK(folder.entries() == Lines { "login.ini" });
}

TEST_CASE("a save replaces the file of any case and keeps its name")
{
    ScratchFolder folder;
    WriteBytes("Login.INI", "old\r\n");
    SaveServerTable(SampleTable());
    CHECK(folder.entries() == Lines { "Login.INI" });
    ServerTable loaded;
    LoadServerTable(loaded);
    CHECK(loaded == SampleTable());
}

TEST_CASE("a save removes only abandoned temporary files")
{
    ScratchFolder folder;
    // Both temporary names have eight characters after the last dash, so only the hold on the
    // second one tells it from the abandoned one.
    WriteBytes(".login.ini.tarvelin-abandon1", "left by a killed save");
    WriteBytes(".login.ini.tarvelin-inuse001", "a save in progress");
    WriteBytes(".login.ini.backup", "the user's own");
    // A live save holds its temporary file: locked on POSIX, open without shared deletion on
    // Windows.
#ifdef _WIN32
    const HANDLE inUse = ::CreateFileW(L".login.ini.tarvelin-inuse001", GENERIC_WRITE, 0, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(inUse != INVALID_HANDLE_VALUE);
#else
    // A flock lock belongs to this one open of the file, so another open conflicts with it even
    // within the same process, and the test can play the other program.
    const int inUse = ::open(".login.ini.tarvelin-inuse001", O_RDONLY);
    REQUIRE(::flock(inUse, LOCK_EX) == 0);
#endif

    SaveServerTable(SampleTable());
#ifdef _WIN32
    ::CloseHandle(inUse);
#else
    ::close(inUse);
#endif
    // On Windows, one found once a missing login.ini has been saved is kept under a visible name.
#ifdef _WIN32
    CHECK(folder.entries()
        == Lines { ".login.ini.backup", ".login.ini.tarvelin-inuse001", "login.ini",
            "login.ini.tarvelin-kept" });
#else
    CHECK(folder.entries()
        == Lines { ".login.ini.backup", ".login.ini.tarvelin-inuse001", "login.ini" });
#endif
}
