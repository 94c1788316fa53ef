// SPDX-License-Identifier: BSD-3-Clause
#include <Simulator/GatewaySimulator.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

using Velmar::Simulator::GatewaySimulator;

// A client connects to the simulator and sends the input as it is: junk, half
// frames, handshakes of every kind, commands, floods of requests.
//
// The first byte chooses how the simulator runs:
//   bits 0-1  authentication: none, password "12345", HMAC SHA-1, HMAC SHA-256
//   bit 2     the client reads nothing the simulator sends
//   bit 3     commands are never acknowledged
//   bit 4     answers come 1 ms late
//   bit 5     the session closes at its fourth frame
//   bit 6     the connection type is refused
//   bit 7     the password is refused
// The rest is the client's bytes, written in one go.
//
// Beyond not crashing, the simulator must keep serving: once the client has
// gone, its session must end, and a new client must get its opening acknowledge.

namespace {

QCoreApplication* s_app = nullptr;
GatewaySimulator* s_simulator = nullptr;

void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    __builtin_trap();
}

bool processEventsUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    s_app = new QCoreApplication(*argc, *argv);
    s_simulator = new GatewaySimulator;
    if (!s_simulator->listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        std::abort();
    }
    s_simulator->setPassword(QStringLiteral("12345"));
    s_simulator->setAcknowledgeDelay(1);
    s_simulator->setCloseAfterFrames(4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t setup = data[0];
    s_simulator->setAuthMode(GatewaySimulator::AuthMode(setup & 3));
    GatewaySimulator::Faults faults;
    if (setup & 0x08)
        faults |= GatewaySimulator::FaultNeverAcknowledge;
    if (setup & 0x10)
        faults |= GatewaySimulator::FaultDelayAcknowledge;
    if (setup & 0x20)
        faults |= GatewaySimulator::FaultCloseAfterFrames;
    if (setup & 0x40)
        faults |= GatewaySimulator::FaultRefuseConnectionType;
    if (setup & 0x80)
        faults |= GatewaySimulator::FaultRejectPassword;
    s_simulator->setFaults(faults);
    const bool reads = !(setup & 0x04);

    {
        QTcpSocket client;
        if (!reads)
            client.setReadBufferSize(1);
        else
            QObject::connect(&client, &QTcpSocket::readyRead, [&client] { client.readAll(); });
        client.connectToHost(QHostAddress::LocalHost, s_simulator->port());
        if (!processEventsUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }))
            return 0;
        client.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
        processEventsUntil([&] {
            return client.bytesToWrite() == 0 || client.state() != QAbstractSocket::ConnectedState;
        });
        // Time for the simulator to read it and answer (late answers included).
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        client.abort();
    }
    if (!processEventsUntil([] { return s_simulator->sessionCount() == 0; }))
        fail("the session outlived its client");

    // The next client is served.
    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, s_simulator->port());
    if (!processEventsUntil([&] { return next.bytesAvailable() >= 6; }))
        fail("a new client got no opening acknowledge");
    if (next.read(6) != "*#*1##")
        fail("a new client got something else than the opening acknowledge");
    next.abort();
    if (!processEventsUntil([] { return s_simulator->sessionCount() == 0; }))
        fail("the session outlived its client");
    s_simulator->clearFrameLog();
    return 0;
}
