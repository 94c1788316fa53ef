// SPDX-License-Identifier: BSD-3-Clause
#include "StopSignals.h"

#include <sys/socket.h>
#include <unistd.h>

namespace Velmar {
namespace Cli {

namespace {

// Written by the signal handler, read by a QSocketNotifier in the event loop:
// the handler itself may do nothing but write(2).
int s_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    const ssize_t written = ::write(s_signalPipe[1], &byte, 1);
    Q_UNUSED(written)
}

} // namespace

StopSignals::StopSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_signalPipe) != 0) {
        s_signalPipe[0] = s_signalPipe[1] = -1;
        return;
    }
    m_notifier.reset(new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read));
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        m_notifier->setEnabled(false);
        char byte;
        const ssize_t count = ::read(s_signalPipe[0], &byte, 1);
        Q_UNUSED(count)
        emit stopRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &m_oldInt);
    sigaction(SIGTERM, &action, &m_oldTerm);
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    sigaction(SIGINT, &m_oldInt, nullptr);
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    m_notifier.reset();
    ::close(s_signalPipe[0]);
    ::close(s_signalPipe[1]);
    s_signalPipe[0] = s_signalPipe[1] = -1;
}

} // namespace Cli
} // namespace Velmar
