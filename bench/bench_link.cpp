// SPDX-License-Identifier: BSD-3-Clause
// Receive path of the gateway link against the least any reader must do with the
// same bytes: read them from a plain TCP socket, cut them at "##" and copy each
// frame into a QString. Both read a burst of frames that an in-process peer
// writes over a loopback connection; the burst is sent at 4 MiB and at 8 MiB so
// that the growth with the burst size shows too.

#include "RatioReporter.h"

#include <KelvoDriver/Socket.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::PhysicalLayer;
using Velmar::KelvoDriver::Socket;

namespace {

const int MIB = 1024 * 1024;

struct Burst
{
    QByteArray bytes;
    int frames = 0;
};

// What a gateway sends during a busy session: acknowledges, events, dimension
// answers, a non-ASCII description and now and then a long handshake frame.
Burst makeBurst(int size)
{
    const char* const frames[] = {
        "*#*1##",
        "*1*1*21##",
        "*1*0*1234#4#01##",
        "*1*1#300#50*21##",
        "*2*1*#5#3##",
        "*#1*21##",
        "*#4*1*0*0215##",
        "*#4*1*14*0225*3##",
        "*#4*1*15#1*0215*1##",
        "*#4*1*22*1*0220*2*0##",
        "*#18*51*113*1234##",
        "*#18*51*513#5*1*15*4*0##",
        "*#13**10*192*168*1*35##",
        "*#13**27*K\xc3\xbc" "che##",
        "*15*21*1234##",
        "*25*21#3*23##",
        "*#*0##",
    };
    QByteArray handshake = "*#";
    for (int i = 0; i < 128; ++i)
        handshake += char('0' + (i * 7) % 10);
    handshake += "##";

    Burst burst;
    burst.bytes.reserve(size + 256);
    while (burst.bytes.size() < size) {
        for (const char* frame : frames) {
            burst.bytes += frame;
            ++burst.frames;
        }
        burst.bytes += handshake;
        ++burst.frames;
    }
    return burst;
}

const Burst& burst(int mebibytes)
{
    static std::map<int, Burst> bursts;
    auto it = bursts.find(mebibytes);
    if (it == bursts.end())
        it = bursts.emplace(mebibytes, makeBurst(mebibytes * MIB)).first;
    return it->second;
}

template<typename Done>
bool waitUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

/** A loopback server whose peer socket writes the bursts. */
struct Peer
{
    QTcpServer server;
    QTcpSocket* socket = nullptr;

    Peer() { server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return server.serverPort(); }
    bool accept()
    {
        waitUntil([this] { return server.hasPendingConnections(); });
        socket = server.nextPendingConnection();
        return socket != nullptr;
    }
};

void BM_PlainSocketSplit(benchmark::State& state)
{
    const Burst& data = burst(int(state.range(0)));
    Peer peer;
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, peer.port());
    peer.accept();
    waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState; });

    int received = 0;
    QByteArray buffer;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] {
        buffer += client.readAll();
        const char* bytes = buffer.constData();
        int start = 0;
        for (int i = 1; i < buffer.size(); ++i) {
            if (bytes[i] == '#' && bytes[i - 1] == '#') {
                QString frame = QString::fromUtf8(bytes + start, i + 1 - start);
                benchmark::DoNotOptimize(frame);
                ++received;
                start = i + 1;
            }
        }
        buffer.remove(0, start);
    });

    for (auto _ : state) {
        received = 0;
        peer.socket->write(data.bytes);
        waitUntil([&] { return received == data.frames; });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.bytes.size());
}

void BM_LinkReceive(benchmark::State& state)
{
    const Burst& data = burst(int(state.range(0)));
    Peer peer;
    Socket link(QStringLiteral("127.0.0.1"), peer.port(), KelvoEnums::ConnectionTypeMonitor);
    link.open();
    peer.accept();
    waitUntil([&] { return link.isConnected(); });

    int received = 0;
    QObject::connect(&link, &PhysicalLayer::messageReceived, [&](const QString& frame) {
        benchmark::DoNotOptimize(frame);
        ++received;
    });

    for (auto _ : state) {
        received = 0;
        peer.socket->write(data.bytes);
        waitUntil([&] { return received == data.frames; });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.bytes.size());
}

// Both ends of the connection run in this thread, so its CPU time (the kernel's
// copies included) is the whole cost, and unlike wall time it stays steady while
// other processes load the machine.
BENCHMARK(BM_PlainSocketSplit)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkReceive)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    // Other processes on the machine disturb single runs; the median of
    // interleaved repetitions keeps the ratios steady.
    RatioReporter reporter("median");
    if (!reporter.run(argc, argv, 8))
        return 1;

    const double baseline4 = reporter.time("BM_PlainSocketSplit/4");
    const double link4 = reporter.time("BM_LinkReceive/4");
    const double link8 = reporter.time("BM_LinkReceive/8");
    if (baseline4 > 0 && link4 > 0)
        std::printf("ratio link/plain socket at 4 MiB: %.2f (target <= 2.0)\n", link4 / baseline4);
    if (link4 > 0 && link8 > 0)
        std::printf("link time 8 MiB / 4 MiB: %.2f (target <= 2.3)\n", link8 / link4);
    return 0;
}
