#pragma once

#include "FileSteps.h"

#include <string>
#include <sys/stat.h>

// The POSIX file steps that only the POSIX side of the file layer uses.

// Maps a host errno value onto the Windows numbering: 2 missing file, 3 bad name, 4 too many open
// files, 5 refused access, 32 busy, 101 disk full. Any other error maps outside the message table,
// so an unrelated failure never reads as "File not found" or "File access denied".
int IoCodeFromErrno(int error);

// Raises code 5 unless st describes a regular file: directories, FIFOs, sockets and devices are
// never read or replaced.
void RequireRegularFile(const struct stat &st);

// The file that name stands for, after every symbolic link on the way, in folders too. A link is
// followed only when its owner is this program's effective user or root; any other link raises
// code 5, so that a link planted in someone else's folder never leads a load or a save to a file
// the link's owner could not touch.
std::string FollowTrustedLinks(const std::string &name);
