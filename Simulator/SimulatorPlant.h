// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace Velmar {
namespace Simulator {

class EnergyPlant;
class SoundPlant;
class ThermoregulationPlant;

/**
 * The simulated installation behind the gateway: lights (WHO 1) with their lux
 * and presence sensors, shutters (WHO 2), scenarios (WHO 0 and 25), CEN buttons
 * (WHO 15 and 25), the gateway's own data (WHO 13), and through their own
 * classes thermoregulation (WHO 4), energy (WHO 18) and sound (WHO 22). It
 * reads one whole frame at a time and says what to answer; it knows nothing of
 * sockets or sessions.
 */
class SimulatorPlant
{
public:
    /**
     * The most points (lights and shutters together) the plant holds. A client
     * adds a point by naming it; beyond this, frames naming a new point are refused.
     */
    static const int MAX_POINTS = 10000;
    /** The longest WHERE the plant takes; a point address is short. */
    static const int MAX_WHERE_LENGTH = 16;

    struct Result
    {
        /** Frames to send back, in order; the acknowledge or not-acknowledge is last. */
        QStringList answers;
        /** The frame changed the plant and is reported on the event sessions. */
        bool report = false;
        /** Further frames reported on the event sessions, after the frame itself. */
        QStringList events;
    };

    static const QString ACK;
    static const QString NACK;

    SimulatorPlant();
    ~SimulatorPlant();

    /** What the plant holds, one line per kind of device, for the simulator's help. */
    static QString description();
    /** A short run of decimal digits (at most nine) as a number. */
    static bool toNumber(const QString& text, int* value);
    /** Every text of @p texts as a number (toNumber()); false when one is not. */
    static bool toNumbers(const QStringList& texts, QList<int>* values);
    static Result ack(bool report);
    static Result nack();

    /** Events due by now from timed activity (automatic energy updates). */
    QStringList dueEvents();
    /** Whether anything will produce events on its own: dueEvents() is worth asking. */
    bool hasTimedEvents() const;

    /**
     * Handles one frame of an authenticated command session. @p localAddress is
     * the gateway's own address on that session, used for the IP answer.
     */
    Result handle(const QString& frame, const QHostAddress& localAddress);

    int lightLevel(const QString& where) const;
    /** Sets a light, adding it when it is new: the owner's call, not capped. */
    void setLightLevel(const QString& where, int level);
    int shutterState(const QString& where) const;
    void setShutterState(const QString& where, int state);
    /** The number of lights and shutters. */
    int pointCount() const;

    /** The gateway clock: local time plus whatever offset a client has set. */
    QDateTime currentDateTime() const;

private:
    enum TargetKind { TargetInvalid, TargetPoint, TargetArea, TargetGeneral };
    struct Target
    {
        TargetKind kind = TargetInvalid;
        int area = -1;
    };

    static Target parseWhere(const QString& where);
    static int areaOf(const QString& pointWhere);
    QStringList matching(const QMap<QString, int>& devices, const QString& where,
                         const Target& target) const;
    /** Adds a point named by a client when it is new and the plant has room; false when full. */
    bool addPoint(QMap<QString, int>& devices, const QString& where);

    Result handleCommand(const QStringList& tokens);
    Result handleButtons(int who, int what, const QString& whatText, const QString& where);
    Result handleSensorRequest(int who, const QString& where, const QStringList& tokens);
    Result handleStatusRequest(int who, const QString& where);
    Result handleDimensionRequest(int who, const QString& where, const QStringList& tokens,
                                  const QHostAddress& localAddress);
    Result handleDimensionWrite(int who, const QString& where, const QString& dimension,
                                const QStringList& values);
    QString gatewayDimension(int dimension, const QHostAddress& localAddress) const;

    std::unique_ptr<ThermoregulationPlant> m_thermoregulation;
    std::unique_ptr<EnergyPlant> m_energy;
    std::unique_ptr<SoundPlant> m_sound;
    QMap<QString, int> m_lights;
    QMap<QString, int> m_shutters;
    qint64 m_clockOffset = 0;
    QElapsedTimer m_uptime;
};

} // namespace Simulator
} // namespace Velmar
