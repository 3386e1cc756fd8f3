// Saves generated tables to login.ini in the working folder, one after another, as fast as it
// can: save_loop WRITER COUNT (COUNT 0: until killed). Exits 1 at the first failed save.
// Prints one line before the first save.

#include "Failures.h"
#include "SampleTables.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const int writer = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    // Tells a waiting test that saving begins now, past the start-up of the process.
    std::puts("saving");
    std::fflush(stdout);
    try {
        for (int generation = 1; count == 0 || generation <= count; ++generation)
            SaveServerTable(GeneratedTable(writer, generation));
    } catch (const EInOutError &failure) {
        std::fprintf(stderr, "save failed: %s (%d)\n", failure.what(), failure.ErrorCode);
        return 1;
    }
    return 0;
}
