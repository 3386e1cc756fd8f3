#pragma once

#include <string>
#include <string_view>

// Windows-1250, the code page of every text the program shows, reads or writes.
// Decoding is lossless for all 256 byte values: the five bytes that Windows-1250 leaves undefined
// become the C1 code points of the same number, and encoding turns them back.

std::u16string DecodeCp1250(std::string_view bytes);
#ifdef _WIN32
// The same text as the UTF-16 that the W functions of Windows take. The system's ANSI code page
// plays no part: a text, a file name among them, means the same whatever the user's locale.
std::wstring WideOf(std::string_view bytes);
#endif

// Characters that Windows-1250 cannot hold become "?" (one per character, surrogate pairs too).
std::string EncodeCp1250(std::u16string_view text);
