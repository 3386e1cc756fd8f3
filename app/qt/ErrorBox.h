#pragma once

#include <QString>

#include <exception>

class QWidget;

// Cancels a mouse capture and shows the modal error box: stop icon, the text and one OK button,
// as wide as its title needs, centred over `over` (on the screen when nullptr) and following it
// until the user moves the box.
void ShowErrorBox(const QString &text, const QString &title, QWidget *over);

// The "Application Error" box for a failure that no handler caught, with the program file and
// the offset in it where the failure was raised.
void ShowFatalReport(std::exception_ptr failure);
