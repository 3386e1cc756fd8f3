#include "ClientLogin.h"

#include "ReplaceFile.h"

namespace {

void WriteLogin(std::string_view comment, std::string_view address, std::string_view port)
{
    std::string content;
    content.reserve(comment.size() + address.size() + port.size() + 20);
    content.append(comment).append("\r\n");
    content.append("LoginServer=").append(address).append(",").append(port).append("\r\n");
    ReplaceFile(ClientLoginFileName, content);
}

} // namespace

void WriteClientLogin(const ServerEntry &entry)
{
    WriteLogin(";Nastaveni pro server:" + entry.name, entry.address, entry.port);
}

void WriteClientLogin(std::string_view address, std::string_view port)
{
    // "Zadáno" with the á as the single Windows-1250 byte the game client expects.
    WriteLogin(";Zad\xE1"
               "no quick startem z Tarvelin",
        address, port);
}
