// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Error.h>
#include <KelvoDriver/FrameSplitter.h>
#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/Protocol.h>

#include <Log/Logger.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace Velmar::KelvoDriver;
using Velmar::Log::Logger;

// One connection of the client, really connected over loopback, is handed the
// input as frames from its gateway, in whatever state they find it: handshake
// of each authentication mode, working state, waiting for an acknowledge.
//
// The first byte chooses the set-up:
//   bit 0     the client authenticates with HMAC
//   bit 1     event connection (else command connection)
//   bits 2-3  the password: none, "12345", "s3cret", "0"
//   bit 4     reconnect when an acknowledge does not come
//   bit 5     a command frame waits before the gateway says anything
//   bit 6     the acknowledge time-out strikes after the input
//   bit 7     a command frame is sent after every frame the gateway sends
// The rest is what the gateway sends, cut into frames as the link cuts them.
//
// Beyond not crashing, the connection must never answer a nonce of zeros (the
// answer would be the password itself), must be closed whenever it reports a
// failed handshake, and must not be connected while it says it is closed.

namespace {

const char* const PASSWORDS[] = {"", "12345", "s3cret", "0"};
const QString COMMAND = QStringLiteral("*1*1*21##");

QCoreApplication* s_app = nullptr;
QTcpServer* s_gateway = nullptr;
// Set while a nonce of zeros is handed to the connection.
bool s_zeroNonce = false;

void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    __builtin_trap();
}

void processEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    s_app = new QCoreApplication(*argc, *argv);
    s_gateway = new QTcpServer;
    if (!s_gateway->listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        std::abort();
    }
    // The gateway's side only swallows what the client writes.
    QObject::connect(s_gateway, &QTcpServer::newConnection, [] {
        while (QTcpSocket* socket = s_gateway->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket] { socket->readAll(); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // The connection's own frames of "*#" and digits are its password answers.
    Logger::setLineHandler([](Logger::Severity, const QString& line) {
        static const QRegularExpression answer(QStringLiteral(" Sent Q.: +\\*#\\d+##$"));
        if (s_zeroNonce && answer.match(line).hasMatch())
            fail("a nonce of zeros was answered with the password");
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t setup = data[0];
    const bool hmac = setup & 0x01;
    const KelvoEnums::ConnectionType type
        = (setup & 0x02) ? KelvoEnums::ConnectionTypeMonitor : KelvoEnums::ConnectionTypeAction;
    const QString password = QString::fromLatin1(PASSWORDS[(setup >> 2) & 3]);

    Protocol protocol(type);
    QObject::connect(&protocol, &Protocol::communicationError, [&protocol](const Error& error) {
        if ((error.errorType() == Error::ErrorHandshakeFailed
             || error.errorType() == Error::ErrorAccess)
            && protocol.status() != KelvoEnums::StatusClosed)
            fail("a failed handshake left the connection open");
    });
    protocol.setConnection(QStringLiteral("127.0.0.1"), s_gateway->serverPort(), hmac, type,
                           password);
    if (setup & 0x20)
        protocol.sendMessage(Message(COMMAND));
    protocol.open(false, setup & 0x10);
    processEventsUntil([&] { return protocol.isConnected(); });
    if (!protocol.isConnected())
        return 0;

    FrameSplitter splitter;
    const QStringList frames
        = splitter.feed(reinterpret_cast<const char*>(data + 1), int(size - 1));
    static const QRegularExpression zeros(QStringLiteral("^\\*#0+##$"));
    for (const QString& frame : frames) {
        s_zeroNonce = zeros.match(frame).hasMatch();
        QMetaObject::invokeMethod(&protocol, "onMessageReceived", Qt::DirectConnection,
                                  Q_ARG(QString, frame));
        s_zeroNonce = false;
        if (setup & 0x80)
            protocol.sendMessage(Message(COMMAND));
    }
    if (setup & 0x40)
        QMetaObject::invokeMethod(&protocol, "onWaitForResponseTick", Qt::DirectConnection);
    if (protocol.status() == KelvoEnums::StatusClosed && protocol.isConnected())
        fail("closed, yet the link is connected");
    return 0;
}
