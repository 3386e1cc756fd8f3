#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a text typed, pasted, dropped or composed into an edit field becomes. The fields hold one
// line of Windows-1250 text, which is what login.ini stores: so the text ends before its first CR
// or LF, as a native single-line edit takes a pasted text, and 0x1A, the end-of-file mark of
// login.ini, and every character that Windows-1250 cannot hold are left out, rather than saved as
// a "?" that the field never showed. Texts the program sets are not passed through here.
std::u16string SingleLineInput(std::u16string_view typed);

// A field's text and where its caret stands.
struct FieldText
{
    std::u16string text;
    std::size_t caret = 0;
};

// What a field holds after a change that the program did not make, from `before` to `after`
// (typing, any paste, a drop, an input method, an assistive tool, another program), with the
// caret left at `caret`: what the change put in goes in by SingleLineInput, and no further than
// `maxLength` characters in all; what the field held before stays as it was, whatever it holds.
// A change of which nothing may go in leaves the field as it was. The change ends at the caret,
// where typing, pasting and a text set whole leave it, unless what follows the caret is not the
// end of `before`. The caret is left after what went in.
FieldText UserChange(std::u16string_view before, std::u16string_view after, std::size_t caret,
    std::size_t maxLength);
