#pragma once

#include <Cp1250.h>

#include <string>
#include <string_view>

// Text crosses into the W functions here only: the program's Windows-1250 bytes become UTF-16
// through the program's own codec (WideOf, from the core's Cp1250.h), never through the system's
// ANSI code page.

std::string BytesOf(std::wstring_view text);
// The class library's UTF-16 text (char16_t) as the W functions take it (wchar_t), and back: on
// Windows both are UTF-16, and only the type changes.
std::wstring WideOf(std::u16string_view text);
std::u16string Utf16Of(std::wstring_view text);
// The text of an edit field. A Win32 edit ends its text at a NUL and a single-line one at a line
// break, so the 32 control characters below the space show as their pictures, U+2400 to U+241F
// (NUL as U+2400), and read back as the same bytes: a field keeps every byte it was given, and an
// edited one saves what it shows. A picture that the user puts in stands for its control
// character as well, and goes in by the fields' rule as that character.
std::wstring FieldTextOf(std::string_view cp1250);
std::string BytesOfFieldText(std::wstring_view text);
// The characters that an edit's text stands for, the pictures as their control characters.
std::u16string CharactersOfFieldText(std::wstring_view text);
// The design tables hold their texts in UTF-8.
std::wstring WideOfUtf8(std::string_view utf8);
