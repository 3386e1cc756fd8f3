#pragma once

#include "ServerTable.h"

#include <string_view>

inline constexpr const char ClientLoginFileName[] = "login.cfg";

// Replaces the game client's login.cfg with a comment naming the server and its LoginServer line.
// The old file survives any failure byte for byte. Raises EInOutError (5 for a read-only file).
void WriteClientLogin(const ServerEntry &entry);

// The quick-start form: the same for an address and a port typed on the spot.
void WriteClientLogin(std::string_view address, std::string_view port);
