#include "SingleLineInput.h"

#include <Cp1250.h>

#include <algorithm>

namespace {

bool InWindows1250(char16_t c)
{
    // The codec turns every character it cannot hold into "?", surrogates included.
    return DecodeCp1250(EncodeCp1250(std::u16string_view(&c, 1))).front() == c;
}

std::size_t CommonPrefix(std::u16string_view a, std::u16string_view b)
{
    return std::size_t(std::ranges::mismatch(a, b).in1 - a.begin());
}

std::size_t CommonSuffix(std::u16string_view a, std::u16string_view b)
{
    return std::size_t(
        std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

} // namespace

std::u16string SingleLineInput(std::u16string_view typed)
{
    std::u16string line(typed.substr(0, typed.find_first_of(u"\r\n")));
    std::erase_if(line, [](char16_t c) { return c == u'\x1a' || !InWindows1250(c); });
    return line;
}

FieldText UserChange(
    std::u16string_view before, std::u16string_view after, std::size_t caret, std::size_t maxLength)
{
    // The least change that turns `before` into `after` keeps `common` characters of it, the first
    // `from` and the rest at its end, and puts the `changed` characters between them. Where it
    // could stand in several places (a letter typed beside the same letter), it stands where the
    // caret ends it, as typing and pasting leave it.
    const std::size_t prefix = CommonPrefix(before, after);
    const std::size_t suffix = CommonSuffix(before, after);
    const std::size_t common = std::min(prefix + suffix, std::min(before.size(), after.size()));
    const std::size_t changed = after.size() - common;
    std::size_t from = std::min(prefix, common);
    if (caret >= changed && caret <= after.size() && caret - changed <= prefix
        && after.size() - caret <= suffix)
        from = caret - changed;

    std::u16string entered = SingleLineInput(after.substr(from, changed));
    // Where nothing of what came in may go in, nothing changes, as with a key that types nothing.
    if (entered.empty() && changed > 0)
        return { std::u16string(before), from };
    entered.resize(std::min(entered.size(), maxLength - std::min(maxLength, common)));
    FieldText result;
    result.text.reserve(common + entered.size());
    result.text.append(after.substr(0, from)).append(entered).append(after.substr(from + changed));
    result.caret = from + entered.size();
    return result;
}
