#include <ThrowSite.h>

#include <dlfcn.h>

#include <typeinfo>

// Every raise passes through here on its way to the C++ run-time, which notes where it came from.
extern "C" [[noreturn]] void __cxa_throw(
    void *failure, std::type_info *type, void (*destroy)(void *))
{
    NoteThrowSite(__builtin_return_address(0));
    using Throw = void (*)(void *, std::type_info *, void (*)(void *));
    static const auto runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    runtimeThrow(failure, type, destroy);
    __builtin_unreachable();
}
