// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "SimulatorPlant.h"

#include <KelvoDriver/Message.h>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace Simulator {

/**
 * The energy management of the simulated installation (WHO 18): meters that
 * answer instant values, totals and hourly or daily series (each series as its
 * whole burst of frames, in the current and the old formats), automatic updates
 * of instant values, and load actuators with their counters.
 *
 * Readings are made up from the meter and the date, so that the same request
 * always gets the same answer.
 */
class EnergyPlant
{
public:
    EnergyPlant();

    /** Handles one WHO 18 frame of a command session. */
    SimulatorPlant::Result handle(const KelvoDriver::Message& frame, const QDateTime& now);
    /** The instant values due by @p now from the automatic updates that run. */
    QStringList dueUpdates(const QDateTime& now);
    bool hasUpdates() const { return !m_updates.isEmpty(); }

    static QString description();

private:
    struct Actuator
    {
        bool enabled = true;
        bool forced = false;
        int counters[2] = {0, 0};
        QDateTime resets[2];
    };
    struct Update
    {
        int interval = 0; // seconds
        QDateTime next;
    };

    SimulatorPlant::Result handleCommand(const KelvoDriver::Message& frame, const QDateTime& now);
    SimulatorPlant::Result handleRequest(const KelvoDriver::Message& frame, const QDateTime& now);
    SimulatorPlant::Result handleWrite(const KelvoDriver::Message& frame, const QDateTime& now);

    int reading(const QString& meter, int salt) const;
    QString instantFrame(const QString& meter, int type) const;
    QStringList series(const QString& meter, int command, int month, int day) const;

    QMap<QString, int> m_meters; // WHERE -> energy type
    QMap<QString, Actuator> m_actuators;
    QMap<QPair<QString, int>, Update> m_updates; // (WHERE, energy type)
};

} // namespace Simulator
} // namespace Velmar
