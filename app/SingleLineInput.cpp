#include "SingleLineInput.h"

#include <algorithm>

std::u16string SingleLineInput(std::u16string_view typed)
{
    std::u16string line(typed.substr(0, typed.find_first_of(u"\r\n")));
    std::erase(line, u'\x1a');
    return line;
}
