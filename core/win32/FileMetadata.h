#pragma once

#include "ReplaceSteps.h"

#include <cstddef>
#include <memory>
#include <windows.h>

// An access control list as a file's security descriptor holds it.
struct Dacl
{
    std::unique_ptr<std::byte[]> descriptor; // self-relative
    PACL list = nullptr; // inside descriptor; null for a list that grants everyone everything
    bool isProtected = false;
};

// What a replaced file keeps of the file it replaces: the attributes that describe the file
// rather than its content, its creation time and the access control list of its security
// descriptor. The owner is not kept: giving a file to another owner takes a privilege that a
// saver does not hold, so the new file is the saver's, as any file they write.
class FileMetadata
{
public:
    // Reads them from file, open with READ_CONTROL. Raises code 5 unless file is a regular file
    // that may be written: a directory, a device or a read-only file is never replaced.
    static FileMetadata Read(HANDLE file);

private:
    // Gives them to file, open with WRITE_DAC and FILE_WRITE_ATTRIBUTES.
    friend void CopyMetadata(const FileMetadata &original, const FileHandle &file);

    FileMetadata() = default;

    DWORD attributes = 0;
    LARGE_INTEGER creationTime {};
    Dacl dacl;
};
