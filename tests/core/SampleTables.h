#pragma once

#include "ServerTable.h"

#include <cstdio>
#include <optional>
#include <string>

// Eighteen different texts.
inline ServerTable SampleTable()
{
    ServerTable table;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        table.Line(line) = "text " + std::to_string(line);
    return table;
}

// Tables that a saving process writes, each recognisable from its first line alone, so that a
// reader can tell a whole table written by someone from a mix or a truncation.
inline ServerTable GeneratedTable(int writer, int generation)
{
    ServerTable table;
    for (int line = 1; line <= ServerTable::LineCount; ++line) {
        const size_t padding = size_t(generation * 37 + line * 11 + writer * 5) % 3000;
        table.Line(line) = "w" + std::to_string(writer) + " g" + std::to_string(generation) + " L"
            + std::to_string(line) + " " + std::string(padding, char('a' + line));
    }
    return table;
}

// The writer and generation of a generated table, when table is one whole.
inline std::optional<std::pair<int, int>> GeneratedBy(const ServerTable &table)
{
    int writer = 0, generation = 0;
    if (std::sscanf(table.Line(1).c_str(), "w%d g%d", &writer, &generation) != 2
        || !(table == GeneratedTable(writer, generation)))
        return std::nullopt;
    return std::make_pair(writer, generation);
}
