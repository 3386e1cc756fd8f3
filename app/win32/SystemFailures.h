#pragma once

#include <Failures.h>

// The window system refused something the program needs: a window, a control or a font.
class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

// Raises EOutOfResources unless the system gave what was asked for.
template <class Handle> Handle Checked(Handle handle)
{
    if (!handle)
        throw EOutOfResources("Out of system resources");
    return handle;
}
