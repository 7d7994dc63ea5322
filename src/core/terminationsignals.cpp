/*
 * Carries SIGTERM, SIGINT and SIGHUP out of the signal handler and into the Qt event loop through
 * a socket pair. The constructor opens the sockets and the notifier before it installs the
 * handler; the destructor undoes this in reverse. The sockets are global because a signal handler
 * receives no object pointer, so two instances would share them.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

constexpr int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int watchedCount = int(sizeof(watchedSignals) / sizeof(watchedSignals[0]));

// [0] is written by the handler, [1] read by the notifier. -1 while no instance exists.
int signalSockets[2] = {-1, -1};
struct sigaction previousActions[watchedCount];
bool installed[watchedCount] = {};

extern "C" void writeSignalNumber(int signalNumber)
{
    // Only async-signal-safe calls here. A full socket drops the byte: one pending is enough.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    // The interrupted code may be about to check errno, which write() can change.
    errno = savedErrno;
}

bool openSockets()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0)
        return false;
    for (const int socket : signalSockets) {
        // Not inherited by the game, and never blocking the handler or the reader.
        ::fcntl(socket, F_SETFD, FD_CLOEXEC);
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

} // namespace
#endif

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    Q_ASSERT(signalSockets[0] < 0);
    // On failure no handler is installed and the notifier stays null, so the destructor has
    // nothing to undo.
    if (!openSockets())
        return;
    notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);

    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < watchedCount; ++i) {
        struct sigaction &previous = previousActions[i];
        // The null action only queries. A skipped signal keeps installed[i] false, so the
        // destructor leaves it alone.
        if (::sigaction(watchedSignals[i], nullptr, &previous) != 0
            || previous.sa_handler == SIG_IGN)
            continue;
        installed[i] = ::sigaction(watchedSignals[i], &action, nullptr) == 0;
    }
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    // Handlers go first, so that none writes to a closed socket.
    for (int i = 0; i < watchedCount; ++i) {
        if (installed[i])
            ::sigaction(watchedSignals[i], &previousActions[i], nullptr);
        installed[i] = false;
    }
    delete notifier;
    for (int &socket : signalSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
#endif
}

void TerminationSignals::readSignals()
{
#ifdef Q_OS_UNIX
    unsigned char byte = 0;
    // Drains the pending bytes: 2 then 15 emits received(2), received(15). The non-blocking socket
    // ends the loop when empty.
    while (::read(signalSockets[1], &byte, 1) == 1)
        emit received(byte);
#endif
}
