// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end, then write end; -1 while no SignalClose holds the pipe. It is global because a signal
// handler receives no object.
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request to close; losing this one is fine.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

SignalClose::SignalClose(std::function<void()> onSignalCall, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignalCall))
{
    // A second object, or a failed pipe, leaves m_notifier null and signal handling unchanged.
    // O_NONBLOCK keeps the handler from blocking and ends the drain loop in readSignals().
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalClose::readSignals);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
}

SignalClose::~SignalClose()
{
    if (!m_notifier)
        return;
    // Handlers go first, so none writes to a closed descriptor.
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SignalClose::readSignals()
{
    char buf[64];
    // Emptied even during a running call, otherwise the notifier would keep firing in a nested
    // event loop.
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    if (m_running)
        return;
    m_running = true;
    m_onSignal();
    m_running = false;
}
