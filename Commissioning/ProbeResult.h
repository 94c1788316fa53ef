// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "StateQuery.h"

#include <Devices/BaseDevice.h>

#include <QStringList>

#include <memory>

namespace Velmar {
namespace Commissioning {

/** What asking one device for its state gave. */
struct ProbeResult
{
    enum Outcome {
        /** Not asked yet. */
        Pending,
        /** At least one state frame came for the device's WHERE. */
        Answered,
        /** Acknowledged, or not answered within the time-out, and no state frame came. */
        Silent,
        /** The gateway refused a request ("*#*0##"). */
        Refused,
        /** The device has no state to ask. */
        Skipped
    };

    Outcome outcome = Pending;
    int deviceId = -1;
    int typeId = 0;
    StateQuery::Kind kind = StateQuery::KindSkipped;
    QString where;
    /** The request frames sent. */
    QStringList requests;
    /** The state frames received for the device, within the bounds of ProjectProbe. */
    QStringList answers;
    /** State frames that came beyond those bounds and were only counted. */
    int droppedAnswers = 0;
    /** The device's time-out ended it. */
    bool timedOut = false;
    /** The live device, holding what the answers reported; null for a skipped one. */
    std::shared_ptr<Devices::BaseDevice> device;

    /** "answered", "silent", "refused", "skipped" (or "pending"). */
    static QString outcomeName(Outcome outcome)
    {
        static const char* const NAMES[] = {"pending", "answered", "silent", "refused", "skipped"};
        return QString::fromLatin1(NAMES[outcome]);
    }
};

} // namespace Commissioning
} // namespace Velmar
