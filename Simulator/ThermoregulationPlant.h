// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "SimulatorPlant.h"

#include <KelvoDriver/Message.h>

#include <QMap>
#include <QString>

namespace Velmar {
namespace Simulator {

/**
 * The heating and cooling of the simulated installation (WHO 4): zones with a
 * temperature, a set-point, a mode, a fan coil and a local offset, one zone with
 * an air conditioner, external probes, and the central unit ("#0") whose mode
 * and lock apply to every zone.
 */
class ThermoregulationPlant
{
public:
    ThermoregulationPlant();

    /** Handles one WHO 4 frame of a command session. */
    SimulatorPlant::Result handle(const KelvoDriver::Message& frame);

    /** One line per device, for the simulator's help. */
    static QString description();

private:
    struct Zone
    {
        int temperature = 0; // tenths of °C
        int setpoint = 0;    // tenths of °C
        int mode = 3;        // 0 off, 1 protection, 2 manual, 3 automatic
        int fancoil = 0;
        int offset = 0;
        bool airConditioner = false;
        int acMode = 0;
        int acSpeed = 0;
        int acSwing = 0;
    };

    SimulatorPlant::Result handleCommand(const KelvoDriver::Message& frame);
    SimulatorPlant::Result handleStatus(const QString& where);
    SimulatorPlant::Result handleRequest(const KelvoDriver::Message& frame);
    SimulatorPlant::Result handleWrite(const KelvoDriver::Message& frame);

    static QString code(int tenths);
    static bool decode(const QString& text, int* tenths);
    static int modeCommand(int mode);
    QString temperatureFrame(const QString& where) const;
    QString setpointFrame(const QString& where) const;
    QString airConditionerFrame(const QString& where) const;

    QMap<QString, Zone> m_zones;
    QMap<QString, int> m_probes; // tenths of °C
    int m_centralMode = 3;
    bool m_centralLocked = false;
};

} // namespace Simulator
} // namespace Velmar
