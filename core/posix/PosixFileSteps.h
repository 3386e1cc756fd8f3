#pragma once

#include <sys/stat.h>

// The POSIX file steps that only the POSIX side of the file layer uses.

// Raises code 5 unless st describes a regular file: directories, FIFOs, sockets and devices are
// never read or replaced.
void RequireRegularFile(const struct stat &st);
