#pragma once

#include <string>

// File names in the working folder are matched ignoring ASCII case, as the game client's own
// platform does: a "Login.cfg" written by the client's installer is the file the client reads.

// The entry of the working folder that stands for name: name itself when an entry has exactly that
// name or when none matches it ignoring case; otherwise the matching entry (the first in byte
// order when several match).
std::string ResolveFileName(const std::string &name);

// True only when the system reports that no file of that name exists, as an open would find it
// with code 2; a file it cannot even tell about counts as there.
bool FileMissing(const std::string &name);
