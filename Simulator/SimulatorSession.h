// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "GatewaySimulator.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTimer>

QT_BEGIN_NAMESPACE
class QTcpSocket;
QT_END_NAMESPACE

namespace Velmar {
namespace Simulator {

/**
 * The gateway side of one TCP connection: opening, connection type,
 * authentication, then commands (command session) or events (event session).
 */
class SimulatorSession : public QObject
{
    Q_OBJECT

public:
    enum State {
        StateAwaitingType,
        StateAwaitingPassword,
        StateAwaitingAlgorithmAnswer,
        StateAwaitingClientProof,
        StateAwaitingProofConfirmation,
        StateAuthenticated,
        StateClosed
    };

    /** Takes ownership of @p socket. */
    SimulatorSession(GatewaySimulator* gateway, QTcpSocket* socket, int id);
    ~SimulatorSession() override;

    int id() const { return m_id; }
    GatewaySimulator::SessionType type() const { return m_type; }
    State state() const { return m_state; }
    bool isAuthenticated() const { return m_state == StateAuthenticated; }
    QTcpSocket* socket() const { return m_socket; }
    /** Not read for now: the client has not read the answers already sent. */
    bool isHeldBack() const { return m_state != StateClosed && answersPiledUp(); }

    /** Sends the opening acknowledge. */
    void start();
    /** Queues @p bytes, @p repeat times, behind the events already waiting. */
    void queueEvents(const QByteArray& bytes, int repeat);
    /** Drops the connection at once, without reporting it. */
    void abort();

private:
    struct PendingEvents
    {
        QByteArray bytes;
        int repeat = 0;
    };
    struct DelayedAnswer
    {
        qint64 due = 0;
        QStringList frames;
        qint64 bytes = 0;
    };

    void onReadyRead();
    void onBytesWritten();
    void onDisconnected();
    void onDelayTimeout();
    /** Handles the whole frames in m_buffer; false when reading must pause or stop. */
    bool handleBufferedFrames();
    /** Whether answers the client has not read yet reach the high-water mark. */
    bool answersPiledUp() const;
    /** Ends a session that does not read: at once, without writing what waits. */
    void dropSession();
    /** Forgets everything waiting to be read or written; the session is closed. */
    void discardPending();

    void handleFrame(const QString& frame);
    void handleConnectionType();
    void handlePasswordAnswer(const QString& frame);
    void handleAlgorithmAnswer(const QString& frame);
    void handleClientProof(const QString& frame);
    void handleAuthenticated(const QString& frame);
    void authenticate();
    void send(const QString& frame);
    void answer(const QStringList& frames);
    void closeSession();
    void pumpEvents();
    /** Sends the recorded events that are due, as far as the client reads them. */
    void replayEvents();

    GatewaySimulator* m_gateway;
    QTcpSocket* m_socket;
    int m_id;
    GatewaySimulator::SessionType m_type = GatewaySimulator::SessionUnknown;
    State m_state = StateAwaitingType;
    QByteArray m_buffer;
    int m_framesReceived = 0;
    QString m_nonce;
    QString m_gatewayRandom;
    QString m_clientRandom;
    bool m_sha256 = false;
    QQueue<PendingEvents> m_events;
    qint64 m_pendingEventBytes = 0;
    QQueue<DelayedAnswer> m_delayed;
    qint64 m_delayedBytes = 0;
    QTimer m_delayTimer;
    QElapsedTimer m_clock;
    QTimer m_replayTimer;
    qint64 m_replayStart = 0;
    int m_replayIndex = -1;
};

} // namespace Simulator
} // namespace Velmar
