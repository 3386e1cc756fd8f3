#pragma once

#include <string>
#include <string_view>

// Replaces the file name of the working folder (matched ignoring case) with content, so that a
// failure at any step leaves the old file byte for byte: the content goes to a new file beside
// the target, which is flushed to disk and then renamed over it. The target keeps its permission
// bits. On POSIX systems a symbolic link keeps pointing to the replaced file; on Windows the link
// itself is replaced, and the file it led to keeps its content. A target without its owner's write
// bit is read-only for everyone and fails with code 5 before anything is written. Where the folder
// refuses new files but the target may be written, the target is rewritten in place, its space
// reserved first: a full disk still leaves it whole, a later failure may not.
void ReplaceFile(const std::string &name, std::string_view content);
