#pragma once

// Maps a host errno value onto the Windows numbering: 2 missing file, 3 bad name, 4 too many open
// files, 5 refused access, 32 busy, 101 disk full. Any other error maps outside the message table,
// so an unrelated failure never reads as "File not found" or "File access denied". CheckStep and
// CheckCondition (Failures.h) raise the code it gives.
int IoCodeFromErrno(int error);
