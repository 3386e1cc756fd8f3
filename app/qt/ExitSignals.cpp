/*
 * Carries a signal into the event loop through a socket pair: the signal handler writes one byte,
 * and a notifier on the other end reads it and runs the stored function as ordinary code.
 */
#include "ExitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };
std::function<void()> onExitSignal;

void NoteSignal(int)
{
    // Only write() is called here, as little else is allowed inside a signal handler.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void CatchExitSignals(std::function<void()> handler)
{
    onExitSignal = std::move(handler);
    // A later call just replaces the function.
    if (signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier
        = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        if (onExitSignal)
            onExitSignal();
    });

    // Installed last, when the sockets and notifier are ready to take a signal.
    struct sigaction action
    { };
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}
