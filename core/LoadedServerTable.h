#pragma once

#include "ServerTable.h"

#include <exception>

// A window's own server table together with what its loads of login.ini have given it, both for
// the whole run. Until a load has succeeded the table holds no server, only empty texts: taking
// an entry from it then raises the failure of the last load again, so that a placeholder never
// reaches login.cfg.
class LoadedServerTable
{
public:
    // Loads login.ini into the table (LoadServerTable, all or nothing). A failure is raised as
    // the load raised it; while no load has succeeded, it is also kept for Entry.
    void Load();

    // Entry 1 to 6 as the last successful load left it. While every load so far has failed,
    // raises the last one's failure again.
    const ServerEntry &Entry(int number) const;

private:
    ServerTable table;
    bool loaded = false;
    std::exception_ptr unloaded; // the last load's failure, while no load has succeeded
};
