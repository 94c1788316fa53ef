// SPDX-License-Identifier: BSD-3-Clause
#include "DriverLog.h"

#include "LogModel.h"

#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/OpenDriver.h>

#include <QCoreApplication>

namespace Velmar {
namespace Tester {

using KelvoDriver::KelvoEnums;

// Registers through the Listener base, the interface this object implements for the driver; a null
// driver leaves the log empty.
DriverLog::DriverLog(KelvoDriver::OpenDriver* driver, LogModel* log, QObject* parent)
    : QObject(parent), m_driver(driver), m_log(log)
{
    if (driver)
        driver->registerListener(static_cast<KelvoDriver::Listener*>(this));
}

DriverLog::~DriverLog()
{
    // The QPointer turns null once the driver is destroyed, so a driver deleted first is never
    // called from here.
    if (m_driver)
        m_driver->unregisterListener(static_cast<KelvoDriver::Listener*>(this));
}

void DriverLog::messageReceived(const KelvoDriver::Driver*, const KelvoDriver::Message& message,
                                const KelvoDriver::Message& source, bool monitor)
{
    // The words a tester tab uses for its rows.
    if (monitor) {
        // Monitor traffic is logged at priority 0 and never flagged, showing only the received
        // frame's text.
        m_log->appendEntry(QCoreApplication::translate("Velmar::Tester::KelvoTab", "Event"), 0,
                           message.text, false, message);
        return;
    }
    // An answer takes the priority of the frame it answers. Its text is the answer, "===", the
    // sent frame, "===". The flag argument is true only for a NACK.
    m_log->appendEntry(QCoreApplication::translate("Velmar::Tester::ProjectWindow", "Command"),
                       int(source.priority),
                       message.text + QStringLiteral("===") + source.text + QStringLiteral("==="),
                       message.messageType == KelvoEnums::MessageNack, message);
}

} // namespace Tester
} // namespace Velmar
