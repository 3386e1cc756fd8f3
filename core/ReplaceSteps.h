#pragma once

#include "FileHandle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The steps of a replacement that each platform takes in its own way (posix/, win32/), in the
// order that ReplaceFile.cpp gives them. Names are in the platform's own form: bytes on POSIX,
// UTF-16 on Windows, as the system reports the entries of a folder.

#ifdef _WIN32
using NativeName = std::wstring;
#else
using NativeName = std::string;
#endif

// What the new file keeps of the file it replaces; each platform has its own (FileMetadata.h).
class FileMetadata;

// The file that a save replaces.
struct ReplaceTarget
{
    // Ends in a separator; on POSIX empty for the working folder, on Windows in the "\\?\" form.
    NativeName folder;
    NativeName fileName; // as the folder spells it when the file exists
    std::shared_ptr<const FileMetadata> metadata; // null when there is no file to replace

    NativeName Path() const { return folder + fileName; }
};

// Raises the code of the open when the target may not be replaced: anything but a regular file, a
// read-only file, one that this user may not write, one behind an untrusted link (POSIX) or one
// that another program holds open in a way that excludes a writer (Windows).
ReplaceTarget InspectTarget(const std::string &name);

// The names of folder's entries that begin with prefix (on Windows ignoring case, as the system
// matches names); none when the folder cannot be read.
std::vector<NativeName> EntriesStartingWith(const NativeName &folder, const NativeName &prefix);
// Removes target's temporary file entry when a killed save left it: only a plain file with no
// other name, which no save in progress holds. Best effort. On Windows, where a rename that failed
// after the old file had gone can leave a temporary file as all that is left of a save, one found
// once a missing target has been saved is kept under a visible name instead.
void RemoveIfAbandoned(const ReplaceTarget &target, const NativeName &entry);

// The host's error number for a name that is taken, raised when no name that a save tries is free.
extern const int NameTakenError;

// The new content's file beside the target. Removed on destruction unless it took the target's
// name, or holds the only copy of the new content left.
class TemporaryFile
{
public:
    enum class Creation { Done, NameTaken, Refused };

    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile();

    // Makes the file under name, beside target. NameTaken when something else has that name;
    // Refused when the folder refuses new files while the target exists, which may then still be
    // written in place. Raises any other failure.
    Creation Create(const ReplaceTarget &target, const NativeName &name);
    FileHandle &File() { return file; }
    // Renames the file over the target in one step, so that the target's name always stands for
    // the old content or the new.
    void RenameOver(const ReplaceTarget &target);

private:
    NativeName path; // empty when the file is not to be removed
    FileHandle file; // written and closed before the rename
    // Held from the creation until the end, so that no other save takes the file for abandoned:
    // it keeps the file locked on POSIX and open without shared deletion on Windows, where the
    // rename and the removal go through it to the very file that was written.
    FileHandle holder;
};

// Gives file what the new content's file keeps of the original: raises the system's code when it
// refuses.
void CopyMetadata(const FileMetadata &original, const FileHandle &file);

// The in-place write, for a folder that refuses new files while the target may be written: the
// target opened for writing, its space for size bytes reserved (or a raise with the file as it
// was), and its end set after the new content.
FileHandle OpenInPlace(const ReplaceTarget &target);
void ReserveStep(const FileHandle &file, size_t size);
void TruncateStep(const FileHandle &file, size_t size);
