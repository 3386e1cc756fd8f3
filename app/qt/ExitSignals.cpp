#include "ExitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Writer = 0;
constexpr int Reader = 1;
int notices[2] = { -1, -1 };
std::function<void()> onExitSignal;
QSocketNotifier *listener = nullptr;

void NoteSignal(int)
{
    // Never waits: when the socket is full, notices are already pending and the loop will see
    // them, so one more is not needed. A blocked write here would stop the very thread that reads.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::send(notices[Writer], &byte, 1, MSG_DONTWAIT);
    errno = savedErrno;
}

void TakeNotices()
{
    char bytes[256];
    while (::recv(notices[Reader], bytes, sizeof bytes, MSG_DONTWAIT) > 0) { }
    if (onExitSignal)
        onExitSignal();
}

} // namespace

void HoldExitSignals()
{
    if (notices[Writer] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, notices) != 0)
        return;
    struct sigaction action
    { };
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void CatchExitSignals(std::function<void()> handler)
{
    HoldExitSignals();
    onExitSignal = std::move(handler);
    if (listener || notices[Reader] < 0)
        return;
    listener
        = new QSocketNotifier(notices[Reader], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(listener, &QSocketNotifier::activated, listener, TakeNotices);
}
