#pragma once

// The code address from which the most recent failure of this thread was raised, for the fatal
// report.
const void *LastThrowSite();

// Notes where a failure is being raised: each window system's hook into the C++ run-time calls it
// on every raise.
void NoteThrowSite(const void *site);
