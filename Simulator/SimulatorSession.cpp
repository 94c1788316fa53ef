// SPDX-License-Identifier: BSD-3-Clause
#include "SimulatorSession.h"
#include "ReplayTable.h"
#include "SimulatorPlant.h"

#include <KelvoDriver/Encrypter.h>
#include <KelvoDriver/HandshakeHash.h>
#include <KelvoDriver/HexStringConverter.h>

#include <QRandomGenerator>
#include <QTcpSocket>

#include <limits>

namespace Velmar {
namespace Simulator {

using KelvoDriver::Encrypter;
using KelvoDriver::HandshakeHash;
using KelvoDriver::HexStringConverter;

static const QString ACK = QStringLiteral("*#*1##");
static const QString NACK = QStringLiteral("*#*0##");
static const QString COMMAND_SESSION = QStringLiteral("*99*0##");
static const QString EVENT_SESSION = QStringLiteral("*99*1##");
static const QString CLIENT_CONSTANT_A = QStringLiteral("736F70653E");
static const QString CLIENT_CONSTANT_B = QStringLiteral("636F70653E");

// A peer that sends this much without "##" is not speaking the protocol.
static const int MAX_UNTERMINATED = 64 * 1024;
static const int READ_CHUNK = 16 * 1024;
// Events are written in chunks of about this size while the socket has less than
// EVENT_HIGH_WATER waiting, so a long push never sits in memory all at once.
static const int EVENT_CHUNK = 256 * 1024;
static const qint64 EVENT_HIGH_WATER = 1024 * 1024;
static const int FLOOD_SIZE = 1024 * 1024;
// A client that sends requests but does not read the answers is not read either,
// so that TCP flow control holds it back instead of our write buffer growing. It
// is checked after every frame: one frame's answers (at most one per plant point)
// is all that can overshoot it.
static const qint64 ANSWER_HIGH_WATER = 1024 * 1024;
// An event session that stops reading is dropped once the events waiting for it
// hold this much memory (the write buffer included).
static const qint64 MAX_PENDING_EVENTS = 4 * 1024 * 1024;
// What a queued entry costs beyond its bytes: the queue's node, the byte array's
// header and the allocator's share.
static const qint64 EVENT_ENTRY_COST = 96;
// The kernel send buffer of a session; plenty for a gateway on the same network.
static const int KERNEL_SEND_BUFFER = 256 * 1024;
// How long a closed session may take to hand over what it still has to write.
static const int CLOSE_GRACE = 10000;

SimulatorSession::SimulatorSession(GatewaySimulator* gateway, QTcpSocket* socket, int id)
    : QObject(gateway)
    , m_gateway(gateway)
    , m_socket(socket)
    , m_id(id)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(4 * READ_CHUNK);
    // Frames are small and answered one by one: no waiting for Nagle's algorithm.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The kernel's share of what waits for a client that does not read stays modest
    // too (it would grow to megabytes), so the bounds below are felt soon.
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, KERNEL_SEND_BUFFER);
    m_delayTimer.setSingleShot(true);
    m_clock.start();
    connect(m_socket, &QTcpSocket::readyRead, this, &SimulatorSession::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &SimulatorSession::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &SimulatorSession::onDisconnected);
    connect(&m_delayTimer, &QTimer::timeout, this, &SimulatorSession::onDelayTimeout);
    m_replayTimer.setSingleShot(true);
    m_replayTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_replayTimer, &QTimer::timeout, this, &SimulatorSession::replayEvents);
}

SimulatorSession::~SimulatorSession() = default;

void SimulatorSession::start()
{
    send(ACK);
}

void SimulatorSession::queueEvents(const QByteArray& bytes, int repeat)
{
    if (m_state == StateClosed || bytes.isEmpty() || repeat <= 0)
        return;
    // A repeated event is written from the one copy queued: it holds its bytes once.
    m_pendingEventBytes += EVENT_ENTRY_COST + bytes.size();
    const qint64 held = m_pendingEventBytes + m_socket->bytesToWrite();
    if (held > MAX_PENDING_EVENTS) {
        m_gateway->logFrame(GatewaySimulator::Sent, this,
                            QStringLiteral("(%1 bytes of events not read: closing)").arg(held));
        dropSession();
        return;
    }
    m_events.enqueue(PendingEvents{bytes, repeat});
    pumpEvents();
}

void SimulatorSession::abort()
{
    discardPending();
    m_socket->disconnect(this);
    m_socket->abort();
}

void SimulatorSession::discardPending()
{
    m_state = StateClosed;
    m_delayTimer.stop();
    m_replayTimer.stop();
    m_events.clear();
    m_pendingEventBytes = 0;
    m_delayed.clear();
    m_delayedBytes = 0;
    m_buffer.clear();
}

bool SimulatorSession::answersPiledUp() const
{
    return m_socket->bytesToWrite() + m_delayedBytes >= ANSWER_HIGH_WATER;
}

void SimulatorSession::onReadyRead()
{
    if (m_state == StateClosed)
        return;
    // Frames already read wait too while the client does not read our answers.
    if (!handleBufferedFrames())
        return;
    while (m_state != StateClosed && m_socket->bytesAvailable() > 0 && !answersPiledUp()) {
        m_buffer += m_socket->read(READ_CHUNK);
        if (!handleBufferedFrames())
            return;
        if (m_buffer.size() > MAX_UNTERMINATED) {
            m_gateway->logFrame(GatewaySimulator::Received, this,
                                QStringLiteral("(%1 bytes without \"##\": closing)")
                                    .arg(m_buffer.size()));
            m_buffer.clear();
            closeSession();
        }
    }
}

bool SimulatorSession::handleBufferedFrames()
{
    int start = 0;
    bool more = true;
    for (int end = m_buffer.indexOf("##"); end >= 0; end = m_buffer.indexOf("##", start)) {
        if (answersPiledUp()) {
            more = false;
            break;
        }
        const QString frame
            = QString::fromLatin1(m_buffer.constData() + start, end + 2 - start).trimmed();
        start = end + 2;
        handleFrame(frame);
        if (m_state == StateClosed)
            return false;
    }
    m_buffer.remove(0, start);
    return more;
}

void SimulatorSession::onBytesWritten()
{
    pumpEvents();
    if (m_replayIndex >= 0 && !m_replayTimer.isActive())
        replayEvents();
    if (m_state != StateClosed && !answersPiledUp())
        onReadyRead();
}

void SimulatorSession::onDisconnected()
{
    discardPending();
    m_gateway->onSessionClosed(this);
}

void SimulatorSession::onDelayTimeout()
{
    const qint64 now = m_clock.elapsed();
    while (m_state != StateClosed && !m_delayed.isEmpty() && m_delayed.head().due <= now) {
        const DelayedAnswer answer = m_delayed.dequeue();
        m_delayedBytes -= answer.bytes;
        for (const QString& frame : answer.frames)
            send(frame);
    }
    if (m_state != StateClosed && !m_delayed.isEmpty())
        m_delayTimer.start(int(qMax<qint64>(0, m_delayed.head().due - now)));
}

void SimulatorSession::handleFrame(const QString& frame)
{
    ++m_framesReceived;
    // Known before logging, so that the connection-type frame shows the session's type.
    if (m_state == StateAwaitingType) {
        if (frame == COMMAND_SESSION)
            m_type = GatewaySimulator::SessionCommand;
        else if (frame == EVENT_SESSION)
            m_type = GatewaySimulator::SessionEvent;
    }
    m_gateway->logFrame(GatewaySimulator::Received, this, frame);
    if (m_gateway->m_faults.testFlag(GatewaySimulator::FaultCloseAfterFrames)
        && m_framesReceived >= m_gateway->m_closeAfterFrames) {
        closeSession();
        return;
    }

    // The session state decides what a frame means: the client's HMAC answer,
    // for one, looks just like a status request.
    switch (m_state) {
    case StateAwaitingType:
        handleConnectionType();
        break;
    case StateAwaitingPassword:
        handlePasswordAnswer(frame);
        break;
    case StateAwaitingAlgorithmAnswer:
        handleAlgorithmAnswer(frame);
        break;
    case StateAwaitingClientProof:
        handleClientProof(frame);
        break;
    case StateAwaitingProofConfirmation:
        if (frame == NACK) {
            closeSession();
            break;
        }
        authenticate();
        // A client may go straight on with its first command instead of confirming.
        if (frame != ACK)
            handleAuthenticated(frame);
        break;
    case StateAuthenticated:
        handleAuthenticated(frame);
        break;
    case StateClosed:
        break;
    }
}

void SimulatorSession::handleConnectionType()
{
    const GatewaySimulator::Faults faults = m_gateway->m_faults;
    if (faults.testFlag(GatewaySimulator::FaultCloseDuringHandshake)) {
        closeSession();
        return;
    }
    if (m_type == GatewaySimulator::SessionUnknown
        || faults.testFlag(GatewaySimulator::FaultRefuseConnectionType)) {
        send(NACK);
        closeSession();
        return;
    }

    switch (m_gateway->m_authMode) {
    case GatewaySimulator::AuthNone:
        send(ACK);
        authenticate();
        break;
    case GatewaySimulator::AuthPassword:
        m_nonce = QString::number(QRandomGenerator::system()->bounded(100000000u, 999999999u));
        m_state = StateAwaitingPassword;
        send(QStringLiteral("*#%1##").arg(m_nonce));
        break;
    case GatewaySimulator::AuthHmacSha1:
    case GatewaySimulator::AuthHmacSha256:
        m_sha256 = m_gateway->m_authMode == GatewaySimulator::AuthHmacSha256;
        m_state = StateAwaitingAlgorithmAnswer;
        send(m_sha256 ? QStringLiteral("*98*2##") : QStringLiteral("*98*1##"));
        break;
    }
}

void SimulatorSession::handlePasswordAnswer(const QString& frame)
{
    const QString expected
        = QStringLiteral("*#%1##").arg(Encrypter::Encrypt(m_nonce, m_gateway->m_password));
    if (frame != expected || m_gateway->m_faults.testFlag(GatewaySimulator::FaultRejectPassword)) {
        send(NACK);
        closeSession();
        return;
    }
    send(ACK);
    authenticate();
}

void SimulatorSession::handleAlgorithmAnswer(const QString& frame)
{
    if (frame != ACK) {
        if (frame != NACK)
            send(NACK);
        closeSession();
        return;
    }
    const int size = m_sha256 ? 32 : 20;
    QByteArray random(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        random[i] = char(QRandomGenerator::system()->bounded(256));
    m_gatewayRandom = QString::fromLatin1(random.toHex());
    m_state = StateAwaitingClientProof;
    send(QStringLiteral("*#%1##").arg(HexStringConverter::HexToIntString(random)));
}

void SimulatorSession::handleClientProof(const QString& frame)
{
    const int hexLength = m_sha256 ? 64 : 40;
    HandshakeHash hash(m_sha256);
    hash.setKey(m_gateway->m_password);
    bool accepted = false;
    if (frame.startsWith(QLatin1String("*#")) && frame.endsWith(QLatin1String("##"))) {
        const QStringList fields = frame.mid(2, frame.size() - 4).split(QLatin1Char('*'));
        if (fields.size() == 2) {
            m_clientRandom = HexStringConverter::IntStringToHex(fields.at(0));
            const QString proof = HexStringConverter::IntStringToHex(fields.at(1));
            if (m_clientRandom.size() == hexLength && proof.size() == hexLength) {
                hash.addData(m_gatewayRandom);
                hash.addData(m_clientRandom);
                hash.addData(CLIENT_CONSTANT_A);
                hash.addData(CLIENT_CONSTANT_B);
                accepted = proof == HexStringConverter::HexToHexString(hash.result());
            }
        }
    }
    if (!accepted || m_gateway->m_faults.testFlag(GatewaySimulator::FaultRejectPassword)) {
        send(NACK);
        closeSession();
        return;
    }
    hash.clearData();
    hash.addData(m_gatewayRandom);
    hash.addData(m_clientRandom);
    m_state = StateAwaitingProofConfirmation;
    send(QStringLiteral("*#%1##").arg(HexStringConverter::HexToIntString(hash.result())));
}

void SimulatorSession::handleAuthenticated(const QString& frame)
{
    // Keep-alives and stray acknowledges need no answer.
    if (frame == ACK || frame == NACK)
        return;
    if (m_type != GatewaySimulator::SessionCommand) {
        send(NACK);
        return;
    }
    if (ReplayTable* replay = m_gateway->m_replay.get()) {
        const QStringList answers = replay->answersFor(frame);
        if (!m_gateway->m_faults.testFlag(GatewaySimulator::FaultNeverAcknowledge))
            answer(answers);
        return;
    }
    const SimulatorPlant::Result result = m_gateway->m_plant->handle(frame, m_socket->localAddress());
    if (!m_gateway->m_faults.testFlag(GatewaySimulator::FaultNeverAcknowledge))
        answer(result.answers);
    if (result.report)
        m_gateway->broadcastEvent(frame.toLatin1(), frame, 1);
    for (const QString& event : result.events)
        m_gateway->broadcastEvent(event.toLatin1(), event, 1);
    m_gateway->plantChanged();
}

void SimulatorSession::authenticate()
{
    m_state = StateAuthenticated;
    m_gateway->notifyAuthenticated(this);
    if (m_state == StateAuthenticated && m_type == GatewaySimulator::SessionEvent
        && m_gateway->replaysEvents()) {
        m_replayIndex = 0;
        m_replayStart = m_clock.elapsed();
        replayEvents();
    }
    if (m_state == StateAuthenticated
        && m_gateway->m_faults.testFlag(GatewaySimulator::FaultFloodWithoutTerminator)) {
        static const QByteArray PATTERN("*1*1*21#");
        m_socket->write(PATTERN.repeated(FLOOD_SIZE / PATTERN.size()));
        m_gateway->logFrame(GatewaySimulator::Sent, this,
                            QStringLiteral("%1... (%2 bytes without \"##\")")
                                .arg(QString::fromLatin1(PATTERN.repeated(4)))
                                .arg(FLOOD_SIZE));
    }
}

void SimulatorSession::send(const QString& frame)
{
    m_socket->write(frame.toLatin1());
    m_gateway->logFrame(GatewaySimulator::Sent, this, frame);
}

void SimulatorSession::answer(const QStringList& frames)
{
    const int delay = m_gateway->m_acknowledgeDelay;
    if (!m_gateway->m_faults.testFlag(GatewaySimulator::FaultDelayAcknowledge) || delay <= 0) {
        for (const QString& frame : frames)
            send(frame);
        return;
    }
    qint64 bytes = EVENT_ENTRY_COST;
    for (const QString& frame : frames)
        bytes += EVENT_ENTRY_COST + 2 * frame.size();
    m_delayedBytes += bytes;
    m_delayed.enqueue(DelayedAnswer{m_clock.elapsed() + delay, frames, bytes});
    if (!m_delayTimer.isActive())
        m_delayTimer.start(delay);
}

void SimulatorSession::closeSession()
{
    if (m_state == StateClosed)
        return;
    discardPending();
    // Writes what is already queued (a final "*#*0##") before the connection ends;
    // onDisconnected() follows, possibly before this returns. A client that reads
    // nothing does not hold the session for ever.
    QTimer::singleShot(CLOSE_GRACE, this, [this] {
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            dropSession();
    });
    m_socket->disconnectFromHost();
}

void SimulatorSession::dropSession()
{
    // Not the orderly close: what waits to be written would wait for a client that
    // does not read.
    abort();
    m_gateway->onSessionClosed(this);
}

void SimulatorSession::replayEvents()
{
    const ReplayTable* replay = m_gateway->m_replay.get();
    if (!replay || m_replayIndex < 0)
        return;
    const QList<ReplayTable::Event>& events = replay->events();
    const qint64 now = m_clock.elapsed() - m_replayStart;
    while (m_state == StateAuthenticated && m_replayIndex < events.size()
           && events.at(m_replayIndex).offsetMs <= now) {
        // A client that reads slowly gets the rest as it reads (onBytesWritten).
        if (m_socket->bytesToWrite() >= EVENT_HIGH_WATER)
            return;
        send(events.at(m_replayIndex++).frame);
    }
    if (m_state != StateAuthenticated || m_replayIndex >= events.size()) {
        m_replayIndex = -1;
        return;
    }
    const qint64 wait = events.at(m_replayIndex).offsetMs - now;
    m_replayTimer.start(int(qBound<qint64>(0, wait, std::numeric_limits<int>::max())));
}

void SimulatorSession::pumpEvents()
{
    while (m_state != StateClosed && !m_events.isEmpty()
           && m_socket->bytesToWrite() < EVENT_HIGH_WATER) {
        PendingEvents& head = m_events.head();
        const int count = qMin(head.repeat, qMax(1, EVENT_CHUNK / head.bytes.size()));
        m_socket->write(count == 1 ? head.bytes : head.bytes.repeated(count));
            head.repeat -= count;
        if (head.repeat <= 0) {
            m_pendingEventBytes -= EVENT_ENTRY_COST + head.bytes.size();
            m_events.dequeue();
        }
    }
}

} // namespace Simulator
} // namespace Velmar
