#pragma once

#include <exception>

// Reports a failure that has left an event handler: cancels a mouse capture and shows the
// failure's message with a period in the error box, titled with the application title.
void ReportFailure(std::exception_ptr failure);

// Reports a failure that no handler caught (start-up, or showing the main window) in the
// "Application Error" box. The caller then ends the program with exit code 1.
void ReportFatalFailure(std::exception_ptr failure, const void *where);
