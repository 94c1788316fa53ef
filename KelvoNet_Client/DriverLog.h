// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <KelvoDriver/Listener.h>

#include <QObject>
#include <QPointer>

namespace Velmar {
namespace KelvoDriver {
class OpenDriver;
}
namespace Tester {

class LogModel;

/**
 * Writes what a driver receives into a log, as a tester tab writes it: an event as it
 * came, an answer followed by the frame it answers. Every sender on the driver (the live
 * session, the controls, the energy chart, the probe) is logged alike.
 */
class DriverLog : public QObject, public KelvoDriver::Listener
{
    Q_OBJECT

public:
    /** Logs into @p log, which must outlive this object, what @p driver receives. */
    DriverLog(KelvoDriver::OpenDriver* driver, LogModel* log, QObject* parent = nullptr);
    ~DriverLog() override;

    void messageReceived(const KelvoDriver::Driver* driver, const KelvoDriver::Message& message,
                         const KelvoDriver::Message& source, bool monitor) override;

private:
    QPointer<KelvoDriver::OpenDriver> m_driver;
    LogModel* m_log;
};

} // namespace Tester
} // namespace Velmar
