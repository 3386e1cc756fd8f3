#include "ClientLogin.h"

#include "ReplaceFile.h"

namespace {

// Line 1 is the comment and the name after it, line 2 the server; each ends in CR LF. The parts
// go straight into the content, since a name may be very long.
void WriteLogin(std::string_view comment, std::string_view name, std::string_view address,
    std::string_view port)
{
    constexpr std::string_view LineEnd = "\r\n", Server = "LoginServer=", Separator = ",";
    std::string content;
    content.reserve(comment.size() + name.size() + Server.size() + address.size() + Separator.size()
        + port.size() + 2 * LineEnd.size());
    content.append(comment).append(name).append(LineEnd);
    content.append(Server).append(address).append(Separator).append(port).append(LineEnd);
    ReplaceFile(ClientLoginFileName, content);
}

} // namespace

void WriteClientLogin(const ServerEntry &entry)
{
    WriteLogin(";Nastaveni pro server:", entry.name, entry.address, entry.port);
}

void WriteClientLogin(std::string_view address, std::string_view port)
{
    // "Zadáno" with the á as the single Windows-1250 byte the game client expects.
    WriteLogin(";Zad\xE1"
               "no quick startem z Tarvelin",
        {}, address, port);
}
