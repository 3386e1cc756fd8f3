#pragma once

#include <string>
#include <string_view>

// What a text typed or pasted into an edit field becomes: the fields hold one line, so the text
// ends before its first CR or LF, as a native single-line edit takes a pasted text, and 0x1A, the
// end-of-file mark of login.ini, is dropped. Texts the program sets are not passed through here.
std::u16string SingleLineInput(std::u16string_view typed);
