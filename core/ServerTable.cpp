/*
 * Loads and saves the server table line by line through Line, so both directions share one mapping
 * from line number to field. A load fills a separate table and hands it over last; a save builds
 * the whole text in memory before ReplaceFile touches the disk.
 */
#include "ServerTable.h"

#include "FileSteps.h"
#include "LineReader.h"
#include "ReplaceFile.h"
#include "WorkingFolder.h"

#include <stdexcept>

namespace {

// Lines 1-6 hold the names, 7-12 the addresses, 13-18 the ports.
template <typename Table> auto &FieldOfLine(Table &entries, int line)
{
    if (line < 1 || line > ServerTable::LineCount)
        throw std::out_of_range("login.ini has no line " + std::to_string(line));
    auto &entry = entries.Entry((line - 1) % ServerTable::EntryCount + 1);
    switch ((line - 1) / ServerTable::EntryCount) {
    case 0:
        return entry.name;
    case 1:
        return entry.address;
    default:
        return entry.port;
    }
}

} // namespace

std::string &ServerTable::Line(int line)
{
    return FieldOfLine(*this, line);
}

const std::string &ServerTable::Line(int line) const
{
    return FieldOfLine(*this, line);
}

void LoadServerTable(ServerTable &table)
{
    FileHandle file = OpenForReading(ResolveFileName(ServerListFileName));
    ServerTable loaded;
    LineReader reader(file);
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        loaded.Line(line) = reader.ReadLine();
    // A failed close raises here, while table is still unchanged.
    CloseStep(file);
    table = std::move(loaded);
}

bool ServerListMissing()
{
    return FileMissing(ResolveFileName(ServerListFileName));
}

void SaveServerTable(const ServerTable &table)
{
    size_t size = 0;
    // The 2 is for the CR LF, so the appends below fit the reserved space.
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        size += table.Line(line).size() + 2;
    std::string content;
    content.reserve(size);
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        content.append(table.Line(line)).append("\r\n");
    ReplaceFile(ServerListFileName, content);
}
