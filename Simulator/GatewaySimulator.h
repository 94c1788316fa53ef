// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "SimulatorGlobal.h"

#include <QDateTime>
#include <QFlags>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

QT_BEGIN_NAMESPACE
class QTcpServer;
QT_END_NAMESPACE

namespace Velmar {
namespace Simulator {

class ReplayTable;
class SimulatorPlant;
class SimulatorSession;

/**
 * A KelvoNet gateway that runs in-process, for tests, the command line and
 * trying the tester without hardware.
 *
 * It listens on a TCP port, opens command ("*99*0##") and event ("*99*1##")
 * sessions, authenticates them (none, numeric password or HMAC), answers a small
 * plant of lights, shutters and the gateway's own data, reports every command
 * as an event on the open event sessions, and can inject faults.
 *
 * Everything runs on the event loop of the thread that owns the object.
 */
class SIMULATOR_EXPORT GatewaySimulator : public QObject
{
    Q_OBJECT

public:
    enum AuthMode {
        AuthNone,        ///< the connection-type frame is acknowledged at once
        AuthPassword,    ///< numeric nonce, answered with Encrypter
        AuthHmacSha1,    ///< HMAC handshake offered with "*98*1##"
        AuthHmacSha256   ///< HMAC handshake offered with "*98*2##"
    };
    Q_ENUM(AuthMode)

    enum Fault {
        FaultNone = 0,
        /// "*#*0##" to every connection-type frame, then close.
        FaultRefuseConnectionType = 0x01,
        /// The password or HMAC proof is refused whatever its value.
        FaultRejectPassword = 0x02,
        /// Commands and requests get no answer at all; the plant still changes and
        /// the events are still reported.
        FaultNeverAcknowledge = 0x04,
        /// Every answer to a command or request is sent acknowledgeDelay() ms late
        /// (the handshake is not delayed).
        FaultDelayAcknowledge = 0x08,
        /// The session is closed, without an answer, when it receives its
        /// closeAfterFrames()-th frame (handshake frames count).
        FaultCloseAfterFrames = 0x10,
        /// As soon as a session is authenticated (right after the acknowledge that
        /// completes it, or after the client's confirmation with HMAC), one
        /// mebibyte of frame-like text without any "##" is sent.
        FaultFloodWithoutTerminator = 0x20,
        /// The session is closed as soon as its connection-type frame arrives.
        FaultCloseDuringHandshake = 0x40
    };
    Q_DECLARE_FLAGS(Faults, Fault)
    Q_FLAG(Faults)

    enum Direction { Received, Sent };
    Q_ENUM(Direction)

    enum SessionType { SessionUnknown, SessionCommand, SessionEvent };
    Q_ENUM(SessionType)

    /** One frame received or sent by a session. */
    struct FrameLogEntry
    {
        Direction direction = Received;
        SessionType sessionType = SessionUnknown;
        int sessionId = 0;   ///< 1 for the simulator's first session, then 2, ...
        QString text;        ///< the whole frame, "##" included (or the flood, abridged)
        QDateTime time;      ///< local time when it was received or written
    };

    /** The most entries frameLog() keeps; older ones are dropped first. */
    static const int MAX_LOG_ENTRIES = 10000;
    /**
     * The most memory the entries of frameLog() hold together (their texts and
     * their bookkeeping); older ones are dropped first, so that long frames cannot
     * make a log of MAX_LOG_ENTRIES large.
     */
    static const qint64 MAX_LOG_BYTES = 8 * 1024 * 1024;

    /**
     * Sessions open at once by default; a connection beyond the limit is closed as
     * soon as it is accepted, so that clients cannot make the simulator hold an
     * unbounded number of sessions.
     */
    static const int DEFAULT_MAX_SESSIONS = 64;

    explicit GatewaySimulator(QObject* parent = nullptr);
    ~GatewaySimulator() override;

    /**
     * Starts listening; port 0 picks any free port (see port()).
     * Returns false and sets errorString() when the address cannot be bound.
     */
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 20000);
    /** Whether listen() succeeded and close() was not called since. */
    bool isListening() const;
    /** The port listened on, or 0 when not listening. */
    quint16 port() const;
    QHostAddress address() const;
    /** Why the last listen() failed. */
    QString errorString() const;
    /** Stops listening and closes every session. The plant keeps its state. */
    void close();

    AuthMode authMode() const;
    void setAuthMode(AuthMode mode);
    /** The gateway password: digits for AuthPassword, any text for the HMAC modes. */
    QString password() const;
    void setPassword(const QString& password);

    Faults faults() const;
    void setFaults(Faults faults);
    int acknowledgeDelay() const;
    /** Delay for FaultDelayAcknowledge, in milliseconds (default 1000). */
    void setAcknowledgeDelay(int milliseconds);
    int closeAfterFrames() const;
    /** Frame count for FaultCloseAfterFrames (default 1). */
    void setCloseAfterFrames(int frames);

    /** The command-line names of the faults ("refuse-type", "reject-password", ...). */
    static QStringList faultNames();
    /** Finds the fault for a command-line name; returns false for an unknown name. */
    static bool faultFromName(const QString& name, Fault* fault);
    static QString faultName(Fault fault);
    /** "none", "password", "hmac-sha1", "hmac-sha256". */
    static QStringList authModeNames();
    static bool authModeFromName(const QString& name, AuthMode* mode);
    static QString authModeName(AuthMode mode);

    /**
     * Answers every command frame from @p table (see ReplayTable) instead of the
     * plant, which then neither changes nor reports events; null goes back to the
     * plant. With @p replayEvents, each event session is sent the recorded events
     * from its authentication on, with their recorded spacing. Authentication and
     * faults apply as usual.
     */
    void setReplay(std::unique_ptr<ReplayTable> table, bool replayEvents = false);
    bool isReplaying() const { return m_replay != nullptr; }
    bool replaysEvents() const { return m_replay && m_replayEvents; }

    /** Sends one frame on every authenticated event session. */
    void pushEvent(const QString& frame);
    /** Sends the frames, in order, on every authenticated event session, in large writes. */
    void pushEvents(const QStringList& frames);
    /**
     * Sends the frame @p count times on every authenticated event session, in large
     * writes; logs it once with the count, so that big runs stay cheap.
     */
    void pushEventRepeated(const QString& frame, int count);

    int maxSessions() const;
    /** The most sessions open at once (at least 1; DEFAULT_MAX_SESSIONS by default). */
    void setMaxSessions(int sessions);

    /** Whether the plant will report anything on its own (automatic energy updates). */
    bool hasTimedEvents() const;

    /** Sessions currently open, of any type and state. */
    int sessionCount() const;
    /**
     * Open sessions the simulator has stopped reading because their client does
     * not read the answers already sent (they resume when it does).
     */
    int heldBackSessionCount() const;
    /** Open sessions of one type that have passed authentication. */
    int authenticatedSessionCount(SessionType type) const;

    /**
     * Level of the light at a point address (e.g. "21"): 0 off, 1 on,
     * 2..10 dimmer level; -1 when the plant has no such light.
     */
    int lightLevel(const QString& where) const;
    /** Sets a light, adding it to the plant when it is new; no event is sent. */
    void setLightLevel(const QString& where, int level);
    /** Shutter at a point address: 0 stopped, 1 going up, 2 going down; -1 when unknown. */
    int shutterState(const QString& where) const;
    void setShutterState(const QString& where, int state);

    /**
     * What the simulated installation holds, one line per kind of device: the
     * addresses that answer and what they do.
     */
    static QString plantDescription();

    /** Whether received and sent frames are logged (default true). */
    bool isFrameLogEnabled() const;
    void setFrameLogEnabled(bool enabled);
    /** The last frames (within MAX_LOG_ENTRIES and MAX_LOG_BYTES), oldest first. */
    QList<FrameLogEntry> frameLog() const;
    void clearFrameLog();

    /**
     * "12:00:00.123 #1 command <- *1*1*21##", as the command line prints it. Control
     * characters in the frame are escaped: a client cannot add lines to the trace.
     */
    static QString formatLogEntry(const FrameLogEntry& entry);

signals:
    void frameLogged(const Velmar::Simulator::GatewaySimulator::FrameLogEntry& entry);
    void sessionOpened(int sessionId);
    void sessionClosed(int sessionId);
    /**
     * A connection from @p peer ("address:port") was closed at once because
     * maxSessions() sessions were open.
     */
    void sessionRefused(const QString& peer);
    /** A session passed authentication (for AuthNone: got its opening acknowledge). */
    void sessionAuthenticated(int sessionId, Velmar::Simulator::GatewaySimulator::SessionType type);

private:
    friend class SimulatorSession;

    void onNewConnection();
    void onSessionClosed(SimulatorSession* session);
    void logFrame(Direction direction, const SimulatorSession* session, const QString& text);
    void broadcastEvent(const QByteArray& bytes, const QString& logText, int repeat);
    void closeSessions(bool notify);
    void notifyAuthenticated(SimulatorSession* session);
    /** Runs the timer of the plant's own events while the plant has any. */
    void plantChanged();
    void onPlantTimer();

    QTcpServer* m_server = nullptr;
    std::unique_ptr<SimulatorPlant> m_plant;
    std::unique_ptr<ReplayTable> m_replay;
    bool m_replayEvents = false;
    QTimer m_plantTimer;
    QList<SimulatorSession*> m_sessions;
    QList<FrameLogEntry> m_log;
    qint64 m_logBytes = 0;
    QString m_errorString;
    QString m_password;
    AuthMode m_authMode = AuthNone;
    Faults m_faults = FaultNone;
    int m_acknowledgeDelay = 1000;
    int m_closeAfterFrames = 1;
    int m_nextSessionId = 1;
    int m_maxSessions = DEFAULT_MAX_SESSIONS;
    bool m_logEnabled = true;
};

} // namespace Simulator
} // namespace Velmar

Q_DECLARE_OPERATORS_FOR_FLAGS(Velmar::Simulator::GatewaySimulator::Faults)
Q_DECLARE_METATYPE(Velmar::Simulator::GatewaySimulator::FrameLogEntry)
