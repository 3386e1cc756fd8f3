#include <ThrowSite.h>

#include <typeinfo>

// The program is linked with --wrap=__cxa_throw: every raise passes through here on its way to
// the C++ run-time, which notes where it came from.

extern "C" [[noreturn]] void __real___cxa_throw(
    void *failure, std::type_info *type, void (*destroy)(void *));

extern "C" [[noreturn]] void __wrap___cxa_throw(
    void *failure, std::type_info *type, void (*destroy)(void *))
{
    NoteThrowSite(__builtin_return_address(0));
    __real___cxa_throw(failure, type, destroy);
}
