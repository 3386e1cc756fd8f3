#include "WorkingFolder.h"

#include "Cp1250.h"
#include "Win32Paths.h"

std::string ResolveFileName(const std::string &name)
{
    // Windows matches file names ignoring case itself, so the name already reaches the file the
    // game client reads, whatever the case of its letters.
    return name;
}

bool FileMissing(const std::string &name)
{
    return PathMissing(WideOf(name));
}
