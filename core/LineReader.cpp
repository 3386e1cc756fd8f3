#include "LineReader.h"

#include "FileSteps.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads start small, since login.ini is a few hundred bytes and whatever follows line 18 is
// never wanted, and grow for long lines.
constexpr size_t FirstReadSize = 4096;
constexpr size_t MaxReadSize = size_t(1) << 16;
// Room reserved for a line costs only address space until it is read into. A line is given room
// for up to LongLine bytes at once, and a line longer than that for up to MaxReservation.
constexpr size_t LongLine = size_t(1) << 20;
constexpr size_t MaxReservation = size_t(1) << 30;

constexpr size_t PrefaultSize = size_t(1) << 16;

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFile = '\x1A';

// The offset of the first CR or 0x1A in [data, data + size), or size when there is none.
size_t FindLineEnd(const char *data, size_t size)
{
    const auto *cr = static_cast<const char *>(std::memchr(data, CarriageReturn, size));
    const size_t limit = cr ? size_t(cr - data) : size;
    const auto *eof = static_cast<const char *>(std::memchr(data, EndOfFile, limit));
    return eof ? size_t(eof - data) : limit;
}

} // namespace

LineReader::LineReader(const FileHandle &file)
    : file(file)
    , fileSize(FileSize(file))
    , readSize(FirstReadSize)
{ }

std::string LineReader::ReadLine()
{
    std::string line;
    bool complete = ended || TakeBuffered(line);
    while (!complete)
        complete = ReadInto(line);
    return line;
}

// Moves buffered bytes into line; true when they held the line's end.
bool LineReader::TakeBuffered(std::string &line)
{
    if (skipLineFeed && pendingPos < pending.size()) {
        skipLineFeed = false;
        pendingPos += pending[pendingPos] == LineFeed;
    }
    const char *data = pending.data() + pendingPos;
    const size_t size = pending.size() - pendingPos;
    const size_t end = FindLineEnd(data, size);
    if (end == size)
        Grow(line, size + readSize); // the line goes on into the next read
    line.append(data, end);
    if (end == size) {
        pending.clear();
        pendingPos = 0;
        return false;
    }
    EndLine(data[end]);
    pendingPos += end + 1;
    return true;
}

// Reads the next piece of the file straight into line; true when the line is complete.
bool LineReader::ReadInto(std::string &line)
{
    const size_t start = line.size();
    Grow(line, readSize);
    if (readSize >= PrefaultSize)
        PrefaultMemory(line.data() + start, readSize);
    line.resize(start + readSize);
    const size_t count = ReadStep(file, line.data() + start, readSize);
    line.resize(start + count);
    bytesRead += count;
    readSize = std::min(readSize * 2, MaxReadSize);
    if (count == 0) {
        ended = true;
        return true;
    }
    if (skipLineFeed) {
        skipLineFeed = false;
        if (line[start] == LineFeed)
            line.erase(start, 1);
    }
    const size_t end = start + FindLineEnd(line.data() + start, line.size() - start);
    if (end == line.size())
        return false;
    EndLine(line[end]);
    pending.assign(line, end + 1);
    pendingPos = 0;
    line.resize(end);
    return true;
}

// Makes room in line for extra more bytes.
void LineReader::Grow(std::string &line, size_t extra) const
{
    const size_t needed = line.size() + extra;
    if (needed <= line.capacity())
        return;
    size_t room = needed;
    if (needed > FirstReadSize) {
        // The line goes on past a read: take room for the rest of the file at once (plus the
        // last read, which finds the end), rather than copying the line at every doubling.
        const size_t rest = fileSize > bytesRead ? fileSize - bytesRead : 0;
        const size_t limit = line.size() < LongLine ? LongLine + MaxReadSize : MaxReservation;
        room = std::max(room, std::min(needed + rest, limit));
    }
    line.reserve(room);
}

void LineReader::EndLine(char terminator)
{
    if (terminator == EndOfFile)
        ended = true;
    else
        skipLineFeed = true;
}
