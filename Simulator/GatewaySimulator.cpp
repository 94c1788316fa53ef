// SPDX-License-Identifier: BSD-3-Clause
#include "GatewaySimulator.h"
#include "ReplayTable.h"
#include "SimulatorPlant.h"
#include "SimulatorSession.h"

#include <Log/Logger.h>

#include <QTcpServer>
#include <QTcpSocket>

namespace Velmar {
namespace Simulator {

namespace {

// Links a fault flag to its text name. FAULT_NAMES is searched in both directions, so each flag
// and each name must appear once.
struct FaultName
{
    GatewaySimulator::Fault fault;
    const char* name;
};

const FaultName FAULT_NAMES[] = {
    {GatewaySimulator::FaultRefuseConnectionType, "refuse-connection-type"},
    {GatewaySimulator::FaultRejectPassword, "reject-password"},
    {GatewaySimulator::FaultNeverAcknowledge, "never-acknowledge"},
    {GatewaySimulator::FaultDelayAcknowledge, "delay-acknowledge"},
    {GatewaySimulator::FaultCloseAfterFrames, "close-after-frames"},
    {GatewaySimulator::FaultFloodWithoutTerminator, "flood-without-terminator"},
    {GatewaySimulator::FaultCloseDuringHandshake, "close-during-handshake"},
};

// The order must match the AuthMode values, because a position in this list is cast directly to
// AuthMode and back.
const char* const AUTH_MODE_NAMES[] = {"none", "password", "hmac-sha1", "hmac-sha256"};

// Pushed events are gathered into writes of about this size.
const int PUSH_CHUNK = 256 * 1024;

// How often the plant's own events (automatic updates) are looked for.
const int PLANT_TICK_MS = 1000;

// What a frame log entry holds: its text and the list node, date and header around it.
qint64 logEntryCost(const GatewaySimulator::FrameLogEntry& entry)
{
    // For example, a 20-character frame costs 128 + 40 = 168 bytes.
    return 128 + 2 * qint64(entry.text.size());
}

} // namespace

// Give the class constants storage, which they need whenever one is bound to a reference.
const int GatewaySimulator::DEFAULT_MAX_SESSIONS;
const int GatewaySimulator::MAX_LOG_ENTRIES;
const qint64 GatewaySimulator::MAX_LOG_BYTES;

// The server is a child of this object. The registered metatypes let entries and session types
// travel through queued connections. The plant timer is only configured here; plantChanged starts
// it.
GatewaySimulator::GatewaySimulator(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_plant(new SimulatorPlant)
{
    qRegisterMetaType<FrameLogEntry>();
    qRegisterMetaType<SessionType>();
    connect(m_server, &QTcpServer::newConnection, this, &GatewaySimulator::onNewConnection);
    m_plantTimer.setInterval(PLANT_TICK_MS);
    connect(&m_plantTimer, &QTimer::timeout, this, &GatewaySimulator::onPlantTimer);
}

// Sessions are closed without emitting sessionClosed, since the object is being destroyed.
GatewaySimulator::~GatewaySimulator()
{
    closeSessions(false);
}

// Any earlier listening socket is closed first. Open sessions are left alone. The error text is
// kept for errorString() and cleared on success.
bool GatewaySimulator::listen(const QHostAddress& address, quint16 port)
{
    if (m_server->isListening())
        m_server->close();
    if (!m_server->listen(address, port)) {
        m_errorString = m_server->errorString();
        return false;
    }
    m_errorString.clear();
    return true;
}

bool GatewaySimulator::isListening() const
{
    return m_server->isListening();
}

quint16 GatewaySimulator::port() const
{
    // Gives 0 while not listening, instead of a stale port.
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QHostAddress GatewaySimulator::address() const
{
    return m_server->serverAddress();
}

QString GatewaySimulator::errorString() const
{
    return m_errorString;
}

// New connections stop first, so that none arrive while the sessions are torn down.
void GatewaySimulator::close()
{
    m_server->close();
    closeSessions(true);
}

void GatewaySimulator::closeSessions(bool notify)
{
    // The list is copied and cleared before any abort. If a session reports closing meanwhile,
    // onSessionClosed does not find it, so it is neither announced nor deleted twice.
    const QList<SimulatorSession*> sessions = m_sessions;
    m_sessions.clear();
    for (SimulatorSession* session : sessions) {
        session->abort();
        if (notify)
            emit sessionClosed(session->id());
        // close() may run inside a session's own call chain (a frameLogged slot).
        session->deleteLater();
    }
}

GatewaySimulator::AuthMode GatewaySimulator::authMode() const
{
    return m_authMode;
}

void GatewaySimulator::setAuthMode(AuthMode mode)
{
    m_authMode = mode;
}

QString GatewaySimulator::password() const
{
    return m_password;
}

void GatewaySimulator::setPassword(const QString& password)
{
    m_password = password;
}

GatewaySimulator::Faults GatewaySimulator::faults() const
{
    return m_faults;
}

void GatewaySimulator::setFaults(Faults faults)
{
    m_faults = faults;
}

int GatewaySimulator::acknowledgeDelay() const
{
    return m_acknowledgeDelay;
}

void GatewaySimulator::setAcknowledgeDelay(int milliseconds)
{
    // Negative delays become 0.
    m_acknowledgeDelay = qMax(0, milliseconds);
}

int GatewaySimulator::closeAfterFrames() const
{
    return m_closeAfterFrames;
}

void GatewaySimulator::setCloseAfterFrames(int frames)
{
    // At least one frame is always allowed before closing.
    m_closeAfterFrames = qMax(1, frames);
}

QStringList GatewaySimulator::faultNames()
{
    QStringList names;
    for (const FaultName& entry : FAULT_NAMES)
        names << QString::fromLatin1(entry.name);
    return names;
}

// With a null `fault`, it only checks whether the name exists.
bool GatewaySimulator::faultFromName(const QString& name, Fault* fault)
{
    for (const FaultName& entry : FAULT_NAMES) {
        if (name == QLatin1String(entry.name)) {
            if (fault)
                *fault = entry.fault;
            return true;
        }
    }
    return false;
}

QString GatewaySimulator::faultName(Fault fault)
{
    for (const FaultName& entry : FAULT_NAMES) {
        if (entry.fault == fault)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

QStringList GatewaySimulator::authModeNames()
{
    QStringList names;
    for (const char* name : AUTH_MODE_NAMES)
        names << QString::fromLatin1(name);
    return names;
}

bool GatewaySimulator::authModeFromName(const QString& name, AuthMode* mode)
{
    // The position in the name list is the enum value.
    const int index = authModeNames().indexOf(name);
    if (index < 0)
        return false;
    if (mode)
        *mode = AuthMode(index);
    return true;
}

QString GatewaySimulator::authModeName(AuthMode mode)
{
    const QStringList names = authModeNames();
    // Values outside the list give an empty string.
    return mode >= 0 && mode < names.size() ? names.at(mode) : QString();
}

// Takes ownership of the table and drops any earlier one.
void GatewaySimulator::setReplay(std::unique_ptr<ReplayTable> table, bool replayEvents)
{
    m_replay = std::move(table);
    m_replayEvents = replayEvents;
}

void GatewaySimulator::pushEvent(const QString& frame)
{
    broadcastEvent(frame.toLatin1(), frame, 1);
}

// Frames are joined and sent in chunks of at least PUSH_CHUNK bytes. With 100-byte frames, the
// first chunk goes out after 2622 frames. The chunks carry no log text, so each frame is logged
// separately afterwards for each event session.
void GatewaySimulator::pushEvents(const QStringList& frames)
{
    QByteArray chunk;
    for (const QString& frame : frames) {
        chunk += frame.toLatin1();
        if (chunk.size() >= PUSH_CHUNK) {
            broadcastEvent(chunk, QString(), 1);
            chunk.clear();
        }
    }
    broadcastEvent(chunk, QString(), 1);
    if (!m_logEnabled)
        return;
    const QList<SimulatorSession*> sessions = m_sessions;
    for (SimulatorSession* session : sessions) {
        // Logging emits frameLogged, whose slots may close sessions, so each session is checked
        // again against the live list.
        if (m_sessions.contains(session) && session->isAuthenticated()
            && session->type() == SessionEvent) {
            for (const QString& frame : frames)
                logFrame(Sent, session, frame);
        }
    }
}

void GatewaySimulator::pushEventRepeated(const QString& frame, int count)
{
    if (count <= 0)
        return;
    // Repeated sends make one log entry, such as "frame (5 times)", instead of one entry per copy.
    broadcastEvent(frame.toLatin1(), count == 1 ? frame : QStringLiteral("%1 (%2 times)").arg(frame).arg(count),
                   count);
}

void GatewaySimulator::broadcastEvent(const QByteArray& bytes, const QString& logText, int repeat)
{
    if (bytes.isEmpty())
        return;
    // Copied: logging may run slots that close sessions.
    const QList<SimulatorSession*> sessions = m_sessions;
    for (SimulatorSession* session : sessions) {
        // Only authenticated event sessions receive pushed events. Command sessions and sessions
        // still in the handshake are skipped.
        if (!session->isAuthenticated() || session->type() != SessionEvent)
            continue;
        session->queueEvents(bytes, repeat);
        if (!logText.isEmpty())
            logFrame(Sent, session, logText);
    }
}

QString GatewaySimulator::plantDescription()
{
    return SimulatorPlant::description();
}

void GatewaySimulator::plantChanged()
{
    // A timer that is already running is left alone, so its phase is not reset. It stops as soon
    // as the plant has no timed events.
    if (m_plant->hasTimedEvents() && !m_plantTimer.isActive())
        m_plantTimer.start();
    else if (!m_plant->hasTimedEvents())
        m_plantTimer.stop();
}

void GatewaySimulator::onPlantTimer()
{
    // Each due event is sent and logged on its own.
    const QStringList events = m_plant->dueEvents();
    for (const QString& event : events)
        broadcastEvent(event.toLatin1(), event, 1);
}

bool GatewaySimulator::hasTimedEvents() const
{
    return m_plant->hasTimedEvents();
}

int GatewaySimulator::maxSessions() const
{
    return m_maxSessions;
}

void GatewaySimulator::setMaxSessions(int sessions)
{
    // At least one session is always allowed.
    m_maxSessions = qMax(1, sessions);
}

int GatewaySimulator::heldBackSessionCount() const
{
    int count = 0;
    for (const SimulatorSession* session : m_sessions)
        count += session->isHeldBack() ? 1 : 0;
    return count;
}

int GatewaySimulator::sessionCount() const
{
    return m_sessions.size();
}

int GatewaySimulator::authenticatedSessionCount(SessionType type) const
{
    int count = 0;
    for (const SimulatorSession* session : m_sessions) {
        if (session->isAuthenticated() && session->type() == type)
            ++count;
    }
    return count;
}

int GatewaySimulator::lightLevel(const QString& where) const
{
    return m_plant->lightLevel(where);
}

void GatewaySimulator::setLightLevel(const QString& where, int level)
{
    m_plant->setLightLevel(where, level);
}

int GatewaySimulator::shutterState(const QString& where) const
{
    return m_plant->shutterState(where);
}

void GatewaySimulator::setShutterState(const QString& where, int state)
{
    m_plant->setShutterState(where, state);
}

bool GatewaySimulator::isFrameLogEnabled() const
{
    return m_logEnabled;
}

void GatewaySimulator::setFrameLogEnabled(bool enabled)
{
    m_logEnabled = enabled;
}

QList<GatewaySimulator::FrameLogEntry> GatewaySimulator::frameLog() const
{
    return m_log;
}

void GatewaySimulator::clearFrameLog()
{
    m_log.clear();
    m_logBytes = 0;
}

QString GatewaySimulator::formatLogEntry(const FrameLogEntry& entry)
{
    // Multiple arguments fill %3, %4 and %5 at once. An event frame sent by session 3 reads
    // "09:05:01.250 #3 event -> " followed by its printable text.
    const char* type = entry.sessionType == SessionCommand ? "command"
                       : entry.sessionType == SessionEvent ? "event"
                                                           : "unknown";
    return QStringLiteral("%1 #%2 %3 %4 %5")
        .arg(entry.time.toString(QStringLiteral("HH:mm:ss.zzz")))
        .arg(entry.sessionId)
        .arg(QLatin1String(type), entry.direction == Received ? QLatin1String("<-")
                                                              : QLatin1String("->"),
             Log::Logger::printable(entry.text));
}

void GatewaySimulator::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Connections over the limit are aborted at once, logged, and reported with the peer as
        // "host:port". IPv6 peers are written "[::1]:50000".
        if (m_sessions.size() >= m_maxSessions) {
            const QString peer = socket->peerAddress().protocol() == QAbstractSocket::IPv6Protocol
                                     ? QStringLiteral("[%1]:%2")
                                     : QStringLiteral("%1:%2");
            const QString peerText
                = peer.arg(socket->peerAddress().toString()).arg(socket->peerPort());
            socket->abort();
            socket->deleteLater();
            Log::Logger(Log::Logger::Warning)
                << "Simulator: connection from " << peerText << " closed: session limit "
                << QString::number(m_maxSessions) << " reached";
            emit sessionRefused(peerText);
            continue;
        }
        // Ids only grow, so they are never reused. sessionOpened comes before start(), so
        // listeners know the id before the session logs any frame.
        auto session = new SimulatorSession(this, socket, m_nextSessionId++);
        m_sessions.append(session);
        emit sessionOpened(session->id());
        session->start();
    }
}

void GatewaySimulator::onSessionClosed(SimulatorSession* session)
{
    // Sessions already removed, for example by closeSessions, are ignored, so each close is
    // reported once.
    if (!m_sessions.removeOne(session))
        return;
    emit sessionClosed(session->id());
    // deleteLater keeps the session alive until control returns to the event loop.
    session->deleteLater();
}

void GatewaySimulator::logFrame(Direction direction, const SimulatorSession* session,
                                const QString& text)
{
    if (!m_logEnabled)
        return;
    FrameLogEntry entry;
    entry.direction = direction;
    entry.sessionType = session->type();
    entry.sessionId = session->id();
    entry.text = text;
    entry.time = QDateTime::currentDateTime();
    m_log.append(entry);
    m_logBytes += logEntryCost(entry);
    // The oldest entries are dropped while either limit is exceeded, but the newest entry always
    // stays, even when it alone exceeds MAX_LOG_BYTES.
    while (m_log.size() > 1 && (m_log.size() > MAX_LOG_ENTRIES || m_logBytes > MAX_LOG_BYTES))
        m_logBytes -= logEntryCost(m_log.takeFirst());
    // Emitted after trimming, so slots see the log within its limits.
    emit frameLogged(entry);
}

void GatewaySimulator::notifyAuthenticated(SimulatorSession* session)
{
    emit sessionAuthenticated(session->id(), session->type());
}

} // namespace Simulator
} // namespace Velmar
