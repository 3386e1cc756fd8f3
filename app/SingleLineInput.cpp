#include "SingleLineInput.h"

#include <Cp1250.h>

#include <algorithm>

namespace {

bool InWindows1250(char16_t c)
{
    // The codec turns every character it cannot hold into "?", surrogates included.
    return DecodeCp1250(EncodeCp1250(std::u16string_view(&c, 1))).front() == c;
}

} // namespace

std::u16string SingleLineInput(std::u16string_view typed)
{
    std::u16string line(typed.substr(0, typed.find_first_of(u"\r\n")));
    std::erase_if(line, [](char16_t c) { return c == u'\x1a' || !InWindows1250(c); });
    return line;
}
