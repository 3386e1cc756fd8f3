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
    // The change put after[from, to) in place of what lay between the first `from` characters of
    // `before` and its last after.size() - to. Typing and pasting leave the caret where what they
    // put in ends, and a text set whole leaves it at the end of the text: so the change ends at
    // the caret wherever what follows it is the end of `before`, and is otherwise the least change
    // that turns `before` into `after`.
    const std::size_t prefix = CommonPrefix(before, after);
    const std::size_t suffix
        = std::min(CommonSuffix(before, after), std::min(before.size(), after.size()));
    std::size_t to
        = after.size() - std::min(suffix, before.size() - std::min(prefix, before.size()));
    if (caret <= after.size() && after.size() - caret <= suffix)
        to = caret;
    const std::size_t kept = after.size() - to;
    const std::size_t from = std::min({ prefix, to, before.size() - kept });

    std::u16string entered = SingleLineInput(after.substr(from, to - from));
    // Where nothing of what came in may go in, nothing changes, as with a key that types nothing.
    if (entered.empty() && to > from)
        return { std::u16string(before), from };
    const std::size_t held = from + kept;
    entered.resize(std::min(entered.size(), maxLength - std::min(maxLength, held)));
    FieldText result;
    result.text.reserve(held + entered.size());
    result.text.append(after.substr(0, from)).append(entered).append(after.substr(to));
    result.caret = from + entered.size();
    return result;
}
