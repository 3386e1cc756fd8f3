#pragma once

#include <ErrorReporting.h>

#include <QString>

#include <exception>

// The modal error box: stop icon and one OK button. The program's windows are disabled while it
// is open; afterwards the window that was active is active again, with no new activation.
void ShowErrorBox(const QString &text, const QString &title);
