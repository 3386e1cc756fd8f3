#pragma once

#include "FileSteps.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>

// The POSIX file steps that only the POSIX side of the file layer uses.

// Maps a host errno value onto the Windows numbering: 2 missing file, 3 bad name, 4 too many open
// files, 5 refused access, 32 busy, 101 disk full. Any other error maps outside the message table,
// so an unrelated failure never reads as "File not found" or "File access denied".
int IoCodeFromErrno(int error);

// Raises the pending code when failed, with the code of errno.
void CheckStep(bool failed);

// Raises code 5 unless st describes a regular file: directories, FIFOs, sockets and devices are
// never read or replaced.
void RequireRegularFile(const struct stat &st);

void WriteStep(int fd, const char *data, size_t size);
void FsyncStep(int fd);
void RenameStep(const std::string &from, const std::string &to);
