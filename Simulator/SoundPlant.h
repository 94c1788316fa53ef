// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "SimulatorPlant.h"

#include <KelvoDriver/Message.h>

#include <QMap>
#include <QString>

namespace Velmar {
namespace Simulator {

/**
 * The sound diffusion of the simulated installation (WHO 22): amplifiers
 * ("3#area#point") that are switched, set to a volume and to a source, and
 * sources ("2#N") that play a station or track and send RDS text.
 */
class SoundPlant
{
public:
    SoundPlant();

    /** Handles one WHO 22 frame of a command session. */
    SimulatorPlant::Result handle(const KelvoDriver::Message& frame);

    static QString description();

private:
    struct Amplifier
    {
        bool on = false;
        int volume = 10;
        int source = 1;
    };
    struct Source
    {
        int station = 1;
        QString rds;
        int frequency = 10150; // 10 kHz
    };

    SimulatorPlant::Result handleCommand(const KelvoDriver::Message& frame);
    SimulatorPlant::Result handleRequest(const KelvoDriver::Message& frame);
    QStringList amplifiersAt(const QString& where) const;
    QString amplifierState(const QString& where) const;
    static QString rdsCodes(const QString& text);

    QMap<QString, Amplifier> m_amplifiers;
    QMap<QString, Source> m_sources;
};

} // namespace Simulator
} // namespace Velmar
