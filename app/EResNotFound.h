#pragma once

#include <Failures.h>

// A resource of the program file (the icon MAINICON) could not be loaded.
class EResNotFound : public Exception
{
public:
    using Exception::Exception;
};
