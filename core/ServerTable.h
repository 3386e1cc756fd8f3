#pragma once

#include <array>
#include <string>

// Tarvelin keeps six named servers in login.ini and writes the chosen one into the game client's
// login.cfg. Both files live in the working folder, which is the game client's folder.
//
// login.ini holds 18 lines, column by column: the six names, the six addresses, the six ports.
// Texts are 8-bit Windows-1250 bytes, stored without conversion, trimming or checks.

inline constexpr const char ServerListFileName[] = "login.ini";

struct ServerEntry
{
    std::string name;
    std::string address;
    std::string port;

    bool operator==(const ServerEntry &) const = default;
};

class ServerTable
{
public:
    static constexpr int EntryCount = 6;
    static constexpr int LineCount = 3 * EntryCount;

    // Entries are numbered 1 to 6 in button order.
    ServerEntry &Entry(int number) { return entries.at(number - 1); }
    const ServerEntry &Entry(int number) const { return entries.at(number - 1); }

    // The text that line 1 to 18 of login.ini holds.
    std::string &Line(int line);
    const std::string &Line(int line) const;

    bool operator==(const ServerTable &) const = default;

private:
    std::array<ServerEntry, EntryCount> entries;
};

// Reads login.ini into table. All or nothing: table changes only when the whole file was read and
// closed without failure. Raises EInOutError (2 when the file is missing, 5 when it is not a
// regular file).
void LoadServerTable(ServerTable &table);

// True when there is no login.ini, as a load would find it with code 2.
bool ServerListMissing();

// Replaces login.ini with the table's 18 lines, each ending in CR LF. The old file survives any
// failure byte for byte. Raises EInOutError (5 for a read-only file).
void SaveServerTable(const ServerTable &table);
