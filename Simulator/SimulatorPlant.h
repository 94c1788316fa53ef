#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace Simulator {

/**
 * The simulated installation behind the gateway: lights (WHO 1), shutters (WHO 2)
 * and the gateway's own data (WHO 13). It reads one whole frame at a time and
 * says what to answer; it knows nothing of sockets or sessions.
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
    };

    SimulatorPlant();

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
    Result handleStatusRequest(int who, const QString& where);
    Result handleDimensionRequest(int who, const QString& where, const QStringList& tokens,
                                  const QHostAddress& localAddress);
    Result handleDimensionWrite(int who, const QString& where, const QString& dimension,
                                const QStringList& values);
    QString gatewayDimension(int dimension, const QHostAddress& localAddress) const;

    QMap<QString, int> m_lights;
    QMap<QString, int> m_shutters;
    qint64 m_clockOffset = 0;
    QElapsedTimer m_uptime;
};

} // namespace Simulator
} // namespace Velmar
