#include "ThrowSite.h"

namespace {

// Per thread: a failure raised on another thread never names the place of the GUI thread's own.
thread_local const void *lastThrowSite = nullptr;

} // namespace

const void *LastThrowSite()
{
    return lastThrowSite;
}

void NoteThrowSite(const void *site)
{
    lastThrowSite = site;
}
