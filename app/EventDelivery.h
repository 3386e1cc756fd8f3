#pragma once

#include <QObject>

#include <functional>

// Every event reaches a window's handler through Deliver: the one place where failures are
// caught. A failure that leaves a handler is reported in the error box (ReportFailure) and the
// event counts as handled, so no failure ever travels into Qt's own frames.
void Deliver(const std::function<void()> &handler) noexcept;

// Connects a signal of a control to a handler of its window, through Deliver. The handler takes
// the event's sender, as every event handler of the program does.
template <class Sender, class Signal, class Form>
QMetaObject::Connection OnEvent(
    Sender *sender, Signal signal, Form *form, void (Form::*handler)(QObject *))
{
    return QObject::connect(sender, signal, form,
        [sender, form, handler] { Deliver([&] { (form->*handler)(sender); }); });
}
