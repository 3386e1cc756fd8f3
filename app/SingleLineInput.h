#pragma once

#include <string>
#include <string_view>

// What a text typed, pasted, dropped or composed into an edit field becomes. The fields hold one
// line of Windows-1250 text, which is what login.ini stores: so the text ends before its first CR
// or LF, as a native single-line edit takes a pasted text, and 0x1A, the end-of-file mark of
// login.ini, and every character that Windows-1250 cannot hold are left out, rather than saved as
// a "?" that the field never showed. Texts the program sets are not passed through here.
std::u16string SingleLineInput(std::u16string_view typed);
