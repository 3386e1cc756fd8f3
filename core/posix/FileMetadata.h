#pragma once

#include <string>
#include <sys/stat.h>

// Gives the open file the owner, permission bits, access control list and other extended
// attributes of the file at originalPath, whose status is original, so that it can take that
// file's place. Attributes the original lacks are removed, such as an ACL inherited from the
// folder. Only root can give a file to another user; anyone else keeps owning it. Raises the
// code of a step that fails; a file system without extended attributes has none to copy.
void CopyMetadata(const std::string &originalPath, const struct stat &original, int file);
