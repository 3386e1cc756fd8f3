#pragma once

#include <QString>

#include <exception>

// Reports a failure that has left an event handler: cancels a mouse capture and shows the
// failure's message with a period in the error box, titled with the application title.
void ReportFailure(std::exception_ptr failure);

// The modal error box: stop icon and one OK button. The program's windows are disabled while it
// is open; afterwards the window that was active is active again, with no new activation.
void ShowErrorBox(const QString &text, const QString &title);

// Reports a failure that no handler caught (start-up, or showing the main window) in the
// "Application Error" box. The caller then ends the program with exit code 1.
void ReportFatalFailure(std::exception_ptr failure, const void *where);

// The message of a failure as the user sees it (without the closing period).
QString FailureMessage(std::exception_ptr failure);

// The fatal report's text: "Exception <type> in module <file> at <address>.\n<message><period>".
QString FatalFailureText(
    const QString &typeName, const QString &moduleName, quint32 address, const QString &message);
