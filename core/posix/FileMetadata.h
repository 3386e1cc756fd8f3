#pragma once

#include <string>
#include <sys/stat.h>

// What the new file keeps of the file at path, whose status is status: its owner, permission bits,
// access control list and other extended attributes. Attributes the original lacks are removed
// from the new file, such as an ACL inherited from the folder. Only root can give a file to another
// user; anyone else keeps owning it. A file system without extended attributes has none to copy.
class FileMetadata
{
public:
    std::string path;
    struct stat status;
};
