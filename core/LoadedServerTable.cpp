#include "LoadedServerTable.h"

void LoadedServerTable::Load()
{
    try {
        LoadServerTable(table);
    } catch (...) {
        // Only noted on its way: the failure goes on to the error box as it came.
        if (!loaded)
            unloaded = std::current_exception();
        throw;
    }
    loaded = true;
    unloaded = nullptr;
}

const ServerEntry &LoadedServerTable::Entry(int number) const
{
    if (unloaded)
        std::rethrow_exception(unloaded);
    return table.Entry(number);
}
