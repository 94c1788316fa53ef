// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <signal.h>

namespace Velmar {
namespace Cli {

/**
 * Turns SIGINT and SIGTERM into a Qt signal for a command that runs until it is
 * stopped, so that it can finish its work in the event loop (close sessions,
 * publish a last status) instead of dying inside a signal handler. The previous
 * handlers are restored when the object goes. One instance at a time.
 */
class StopSignals : public QObject
{
    Q_OBJECT

public:
    StopSignals();
    ~StopSignals() override;

    /** Whether the handlers are installed; false when the process is out of descriptors. */
    bool isValid() const { return m_notifier != nullptr; }

signals:
    /** The first SIGINT or SIGTERM arrived; later ones are not reported. */
    void stopRequested();

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldInt = {};
    struct sigaction m_oldTerm = {};
};

} // namespace Cli
} // namespace Velmar
