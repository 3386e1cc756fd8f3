#pragma once

#include <string>
#include <string_view>

// Text crosses into the W functions here only: the program's Windows-1250 bytes become UTF-16
// through the program's own codec, never through the system's ANSI code page.

std::wstring WideOf(std::string_view cp1250);
std::string BytesOf(std::wstring_view text);
// The design tables hold their texts in UTF-8.
std::wstring WideOfUtf8(std::string_view utf8);
