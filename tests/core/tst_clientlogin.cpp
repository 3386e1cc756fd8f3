/*
 * Runs WriteClientLogin in an empty working folder and compares the resulting login.cfg byte for
 * byte. One overload takes a ServerEntry and the other an address and a port; they differ in the
 * comment line they write first. Failures are read through FailureCode, which gives the code of a
 * raised EInOutError and 0 for success. A ScratchFolder must exist before any file is touched,
 * because the names are relative and it sets the working folder.
 */
#include "ClientLogin.h"
#include "FailureCode.h"
#include "ScratchFolder.h"

#include <doctest/doctest.h>
#include <filesystem>

using Names = std::vector<std::string>;

TEST_CASE("writes a saved server")
{
    const struct
    {
        const char *name;
        ServerEntry entry;
        std::string file;
    } cases[] = {
        { "initial texts", { "Server 1", "IP 1", "Port 1" },
            ";Nastaveni pro server:Server 1\r\nLoginServer=IP 1,Port 1\r\n" },
        { "empty entry: 39 bytes", {}, ";Nastaveni pro server:\r\nLoginServer=,\r\n" },
        { "blanks, letters and 8-bit bytes unchanged",
            { "M\xEC\x9Ao & spol.", " 10.0.0.1 ", "port" },
            ";Nastaveni pro server:M\xEC\x9Ao & spol.\r\nLoginServer= 10.0.0.1 ,port\r\n" },
    };
    for (const auto &c : cases) {
        // doctest enters one subcase per run of the test case, so every row gets a new
        // ScratchFolder.
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            WriteClientLogin(c.entry);
            CHECK(ReadBytes("login.cfg") == c.file);
            // No temporary or backup file may stay beside the result.
            CHECK(folder.entries() == Names { "login.cfg" });
        }
    }
}

// The byte E1 is á in Windows-1250, so the comment line must be written in that code page and not
// in UTF-8.
TEST_CASE("writes a quick start")
{
    const struct
    {
        const char *name;
        std::string address, port, file;
    } cases[] = {
        { "initial texts", "127.0.0.1", "2593",
            ";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=127.0.0.1,2593\r\n" },
        { "both empty", "", "", ";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=,\r\n" },
    };
    for (const auto &c : cases) {
        SUBCASE(c.name)
        {
            ScratchFolder folder;
            WriteClientLogin(c.address, c.port);
            CHECK(ReadBytes("login.cfg") == c.file);
        }
    }
}

// The file is written anew, not merged: Account and Music disappear along with the old LoginServer
// line.
TEST_CASE("replaces every old line")
{
    ScratchFolder folder;
    WriteBytes(
        "login.cfg", "; client settings\r\nLoginServer=old,1\r\nAccount=me\r\nMusic=off\r\n");
    WriteClientLogin("1.2.3.4", "5");
    CHECK(ReadBytes("login.cfg")
        == ";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=1.2.3.4,5\r\n");
}

TEST_CASE("a read-only file raises code 5 and keeps it")
{
    using std::filesystem::perm_options;
    using std::filesystem::perms;
    ScratchFolder folder;
    WriteBytes("login.cfg", "LoginServer=old,1\r\n");
    std::filesystem::permissions("login.cfg",
        perms::owner_write | perms::group_write | perms::others_write, perm_options::remove);
    CHECK(FailureCode([] { WriteClientLogin(ServerEntry { "a", "b", "c" }); }) == 5);
    // A refused write must leave the old bytes whole, and the next check allows no leftover file
    // either.
    CHECK(ReadBytes("login.cfg") == "LoginServer=old,1\r\n");
    CHECK(folder.entries() == Names { "login.cfg" });

    // With the write permission back, the same call succeeds, which shows that the permission
    // alone caused code 5.
    std::filesystem::permissions("login.cfg", perms::owner_write, perm_options::add);
    CHECK(FailureCode([] { WriteClientLogin(ServerEntry { "a", "b", "c" }); }) == 0);
    CHECK(ReadBytes("login.cfg") == ";Nastaveni pro server:a\r\nLoginServer=b,c\r\n");
}

TEST_CASE("replaces the file of any case")
{
    ScratchFolder folder;
    WriteBytes("Login.cfg", "from the installer\r\n");
    WriteClientLogin("h", "1");
    // Where names are case-sensitive, writing plainly to login.cfg would leave two files. The
    // existing one must be reused and keep its spelling.
    CHECK(folder.entries() == Names { "Login.cfg" });
    CHECK(ReadBytes("Login.cfg") == ";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=h,1\r\n");
}

TEST_CASE("a directory of the name raises code 5")
{
    ScratchFolder folder;
    std::filesystem::create_directory("login.cfg");
    CHECK(FailureCode([] { WriteClientLogin(ServerEntry {}); }) == 5);
    // The directory is empty and so could be removed without error, yet it must survive the failed
    // write.
    CHECK(std::filesystem::is_directory("login.cfg"));
    CHECK(folder.entries() == Names { "login.cfg" });
}
