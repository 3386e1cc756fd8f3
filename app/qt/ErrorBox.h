#pragma once

#include <ErrorReporting.h>

#include <QString>

#include <exception>

// The modal error box: stop icon and one OK button. The program's windows are disabled while it
// is open; afterwards the window that was active is active again, with no new activation.
void ShowErrorBox(const QString &text, const QString &title);

// The message of a failure as the user sees it (without the closing period).
QString FailureMessage(std::exception_ptr failure);

// The fatal report's text: "Exception <type> in module <file> at <address>.\n<message><period>".
QString FatalFailureText(
    const QString &typeName, const QString &moduleName, quint32 address, const QString &message);
