#pragma once

#include <cstddef>
#include <string>

// Reads the lines of login.ini from an open file. A line ends at CR, and an LF right after that
// CR belongs to the line end; a lone LF is text. The file ends at its first 0x1A byte or at its
// physical end, after which every line reads as empty. Every other byte, NUL included, is text.
//
// Reads only as far as the lines asked for: a tail after the last line wanted is never read.
class FileHandle;

class LineReader
{
public:
    explicit LineReader(const FileHandle &file);

    std::string ReadLine();

private:
    bool TakeBuffered(std::string &line);
    bool ReadInto(std::string &line);
    void Grow(std::string &line, size_t extra) const;
    void EndLine(char terminator);

    const FileHandle &file;
    size_t fileSize = 0;
    size_t bytesRead = 0;
    size_t readSize;
    // Bytes read past the end of a line, waiting for the lines after it.
    std::string pending;
    size_t pendingPos = 0;
    bool skipLineFeed = false;
    bool ended = false;
};
