#include "WideText.h"

#include <windows.h>

std::string BytesOf(std::wstring_view text)
{
    return EncodeCp1250(Utf16Of(text));
}

std::wstring WideOf(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

std::u16string Utf16Of(std::wstring_view text)
{
    return std::u16string(text.begin(), text.end());
}

namespace {

constexpr wchar_t ControlPictures = 0x2400;

} // namespace

std::wstring FieldTextOf(std::string_view cp1250)
{
    std::wstring text = WideOf(cp1250);
    for (wchar_t &c : text) {
        // A tab, 9, becomes U+2409.
        if (c < L' ')
            c += ControlPictures;
    }
    return text;
}

std::string BytesOfFieldText(std::wstring_view text)
{
    return EncodeCp1250(CharactersOfFieldText(text));
}

std::u16string CharactersOfFieldText(std::wstring_view text)
{
    std::u16string plain(text.begin(), text.end());
    for (char16_t &c : plain) {
        if (c >= ControlPictures && c < ControlPictures + u' ')
            c -= ControlPictures;
    }
    return plain;
}

std::wstring WideOfUtf8(std::string_view utf8)
{
    // The explicit length keeps a terminator out of the count; empty input makes the call return
    // 0, which gives an empty text.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), size);
    return text;
}
