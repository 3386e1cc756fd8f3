#pragma once

#include <string>

class QLineEdit;

// The Windows-1250 text of an edit that may hold megabytes. The edit itself gets no more than the
// first ShownLength characters, more than any screen shows in one line: Qt lays out an edit's
// whole text on every change, paint and caret blink. The rest stays beside the edit as the bytes
// it came as, and EditText gives the whole text back byte for byte.
//
// Editing the shown part keeps the rest after it. Replacing or deleting the shown text while all
// of it is selected (as after Tab, which selects it) replaces the whole text; undoing that brings
// the rest back.

inline constexpr std::size_t ShownLength = 1024;

void SetEditText(QLineEdit *edit, const std::string &text);
std::string EditText(const QLineEdit *edit);
