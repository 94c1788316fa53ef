// SPDX-License-Identifier: BSD-3-Clause
// Throughput of the driver against a bare QTcpSocket client, both talking to the
// same in-process gateway simulator.
//
// The simulator runs in its own thread with its own event loop, so that its work
// overlaps with the client's as a real gateway's would, and both clients meet
// exactly the same peer. Each pair of cases prints its ratio (driver / bare) at
// the end; the flood cases also report their peak memory, each measured in a fresh
// child process (the bench re-runs itself with --flood-memory).

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/Listener.h>
#include <KelvoDriver/Message.h>

#include "SimulatorThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::Error;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Listener;
using Velmar::KelvoDriver::Message;
using BenchSupport::LOOP_GUARD_MS;
using BenchSupport::runUntil;
using BenchSupport::SimulatorThread;
using BenchSupport::threadCpuNanoseconds;

namespace {

// Measures frames per second and client-thread CPU per frame for the driver and for a bare socket,
// in a round-trip case and an event-flood case. Each case waits through runUntil, which is handed
// a lambda that starts the work and gives a done callback to whichever handler sees the last
// frame. On finishing, each benchmark stores its figures through recordRate under a fixed name,
// and main reads them back by that same name after all benchmarks have run to print the ratios.
// The peak memory of each flood kind comes from a child process started with --flood-memory.
const QString HOST = QStringLiteral("127.0.0.1");
const QString COMMAND_FRAME = QStringLiteral("*1*1*21##");
const QString EVENT_FRAME = QStringLiteral("*1*1*21##");
// Each benchmark iteration is a batch of this many sequential round trips, timed as one.
const int ROUND_TRIPS_PER_BATCH = 500;
const int FLOOD_FRAMES = 200000;

// Filled by recordRate and read by printRatio; the names used in the two places must match
// exactly.
QMap<QString, double> s_framesPerSecond;
// CPU time of the client's thread per frame: less at the mercy of other load than the wall clock.
QMap<QString, double> s_cpuNanosecondsPerFrame;

/** Counts what the driver reports and calls back when a target is reached. */
class CountingListener : public Listener
{
public:
    // Set afresh for each phase; an empty function makes the event a no-op.
    std::function<void()> onAuthenticated;
    std::function<void(const Message&)> onMessage;

    void authenticated(const Driver*, bool) override
    {
        if (onAuthenticated)
            onAuthenticated();
    }
    void messageReceived(const Driver*, const Message& message, const Message&, bool) override
    {
        if (onMessage)
            onMessage(message);
    }
    // Errors are only printed and do not end a wait, so a broken link shows up as a stalled
    // runUntil.
    void communicationError(const Driver*, bool, const Error& error) override
    {
        std::fprintf(stderr, "communication error: %s\n", qPrintable(error.errorMessage()));
    }
    void connectionError(const Driver*, bool, const Error& error) override
    {
        std::fprintf(stderr, "connection error: %s\n", qPrintable(error.errorMessage()));
    }
};

/** A bare client: connects, declares its connection type and splits what it reads at "##". */
class BareClient
{
public:
    std::function<void(const QString&)> onFrame;

    // The first MSG_ACK from the peer triggers sending the connection-type frame, and the second
    // ends the wait; other frames are ignored. The readyRead connection is made on each call, so
    // open is called once per client.
    bool open(quint16 port, const QByteArray& typeFrame)
    {
        int acknowledges = 0;
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { read(); });
        return runUntil([&](const std::function<void()>& done) {
            onFrame = [&, done](const QString& frame) {
                if (frame != Message::MSG_ACK)
                    return;
                if (++acknowledges == 1)
                    write(typeFrame);
                else
                    done();
            };
            m_socket.connectToHost(HOST, port);
        });
    }

    // Written at once, as the driver's link does, rather than on the next loop turn.
    void write(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

private:
    // Complete frames are cut from the buffer, each including its trailing "##", and any partial
    // frame is kept for the next read. For the buffer "x##yz##w" this yields "x##" and then
    // "yz##", and leaves "w".
    void read()
    {
        m_buffer += m_socket.readAll();
        int start = 0;
        for (int end = m_buffer.indexOf("##", start); end >= 0;
             end = m_buffer.indexOf("##", start)) {
            const QString frame = QString::fromUtf8(m_buffer.constData() + start, end + 2 - start);
            start = end + 2;
            onFrame(frame);
        }
        m_buffer.remove(0, start);
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

void recordRate(benchmark::State& state, const char* name, qint64 frames, qint64 nanoseconds,
                qint64 cpuNanoseconds)
{
    // 500 frames in 25,000,000 ns give 500 × 1e9 / 25e6 = 20,000 frames/s; a zero time or frame
    // count records 0 rather than dividing by zero.
    const double rate = nanoseconds > 0 ? double(frames) * 1e9 / double(nanoseconds) : 0.0;
    s_framesPerSecond[QLatin1String(name)] = rate;
    s_cpuNanosecondsPerFrame[QLatin1String(name)]
        = frames > 0 ? double(cpuNanoseconds) / double(frames) : 0.0;
    // frames is already the total over all iterations, so the item count covers the whole run.
    state.SetItemsProcessed(frames);
    state.counters["frames/s"] = rate;
}

void BM_RoundTrip_Driver(benchmark::State& state)
{
    SimulatorThread simulator;
    Driver driver;
    CountingListener listener;
    driver.registerListener(&listener);
    driver.setActionConnection(HOST, simulator.port(), false, QString(),
                               KelvoEnums::ConnectionTypeAction);
    // The wait ends when the driver reports authentication on the command connection.
    const bool opened = runUntil([&](const std::function<void()>& done) {
        listener.onAuthenticated = done;
        driver.openActionConnection(false, false);
    });
    if (!opened) {
        state.SkipWithError("the command connection did not open");
        return;
    }
    const Message frame(COMMAND_FRAME);
    qint64 frames = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    const qint64 cpuStart = threadCpuNanoseconds();
    // Only one frame is in flight at a time: the next is sent when the acknowledgement of the
    // previous one arrives, so the batch measures latency-bound throughput.
    for (auto _ : state) {
        clock.start();
        int remaining = ROUND_TRIPS_PER_BATCH;
        // The handler is installed before the first send so that no acknowledgement can be missed.
        // Messages other than acknowledgements do not count toward the 500.
        const bool finished = runUntil([&](const std::function<void()>& done) {
            listener.onMessage = [&](const Message& message) {
                if (message.messageType != KelvoEnums::MessageAck)
                    return;
                if (--remaining == 0)
                    done();
                else
                    driver.sendMessage(frame);
            };
            driver.sendMessage(frame);
        });
        // Only the time inside runUntil is added, whereas the CPU time runs from cpuStart across
        // the whole loop.
        elapsed += clock.nsecsElapsed();
        if (!finished) {
            state.SkipWithError("round trips stalled");
            return;
        }
        frames += ROUND_TRIPS_PER_BATCH;
    }
    recordRate(state, "round trip driver", frames, elapsed, threadCpuNanoseconds() - cpuStart);
}

void BM_RoundTrip_BareSocket(benchmark::State& state)
{
    SimulatorThread simulator;
    BareClient client;
    // The same handshake as the driver's command connection, done by hand with the action-socket
    // frame.
    if (!client.open(simulator.port(), Message::MSG_BEGIN_ACTION_SOCKET.toLatin1())) {
        state.SkipWithError("the bare connection did not open");
        return;
    }
    const QByteArray frame = COMMAND_FRAME.toLatin1();
    qint64 frames = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    const qint64 cpuStart = threadCpuNanoseconds();
    for (auto _ : state) {
        clock.start();
        int remaining = ROUND_TRIPS_PER_BATCH;
        const bool finished = runUntil([&](const std::function<void()>& done) {
            client.onFrame = [&](const QString& text) {
                if (text != Message::MSG_ACK)
                    return;
                if (--remaining == 0)
                    done();
                else
                    client.write(frame);
            };
            client.write(frame);
        });
        elapsed += clock.nsecsElapsed();
        if (!finished) {
            state.SkipWithError("round trips stalled");
            return;
        }
        frames += ROUND_TRIPS_PER_BATCH;
    }
    recordRate(state, "round trip bare", frames, elapsed, threadCpuNanoseconds() - cpuStart);
}

/** One flood through a Listener; returns false when it did not complete. */
bool floodDriverOnce(Driver& driver, CountingListener& listener, SimulatorThread& simulator)
{
    int received = 0;
    // Every message counts, whatever its type, and the wait ends at exactly FLOOD_FRAMES. The
    // handler is set before the simulator is asked to push, so early frames are counted too.
    return runUntil([&](const std::function<void()>& done) {
        listener.onMessage = [&](const Message&) {
            if (++received == FLOOD_FRAMES)
                done();
        };
        simulator.pushEvents(EVENT_FRAME, FLOOD_FRAMES);
    });
}

// Only a monitor connection is opened; the wait ends on the driver's authentication report.
bool openMonitor(Driver& driver, CountingListener& listener, SimulatorThread& simulator)
{
    driver.setMonitorConnection(HOST, simulator.port(), false, QString());
    return runUntil([&](const std::function<void()>& done) {
        listener.onAuthenticated = done;
        driver.openMonitorConnection(false, false);
    });
}

bool floodBareOnce(BareClient& client, SimulatorThread& simulator)
{
    int received = 0;
    return runUntil([&](const std::function<void()>& done) {
        client.onFrame = [&](const QString&) {
            if (++received == FLOOD_FRAMES)
                done();
        };
        simulator.pushEvents(EVENT_FRAME, FLOOD_FRAMES);
    });
}

void BM_EventFlood_Driver(benchmark::State& state)
{
    SimulatorThread simulator;
    Driver driver;
    CountingListener listener;
    driver.registerListener(&listener);
    if (!openMonitor(driver, listener, simulator)) {
        state.SkipWithError("the event connection did not open");
        return;
    }
    qint64 frames = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    const qint64 cpuStart = threadCpuNanoseconds();
    for (auto _ : state) {
        clock.start();
        const bool finished = floodDriverOnce(driver, listener, simulator);
        elapsed += clock.nsecsElapsed();
        if (!finished) {
            state.SkipWithError("the flood stalled");
            return;
        }
        frames += FLOOD_FRAMES;
    }
    recordRate(state, "event flood driver", frames, elapsed, threadCpuNanoseconds() - cpuStart);
}

void BM_EventFlood_BareSocket(benchmark::State& state)
{
    SimulatorThread simulator;
    BareClient client;
    if (!client.open(simulator.port(), Message::MSG_BEGIN_MONITOR_SOCKET.toLatin1())) {
        state.SkipWithError("the bare connection did not open");
        return;
    }
    qint64 frames = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    const qint64 cpuStart = threadCpuNanoseconds();
    for (auto _ : state) {
        clock.start();
        const bool finished = floodBareOnce(client, simulator);
        elapsed += clock.nsecsElapsed();
        if (!finished) {
            state.SkipWithError("the flood stalled");
            return;
        }
        frames += FLOOD_FRAMES;
    }
    recordRate(state, "event flood bare", frames, elapsed, threadCpuNanoseconds() - cpuStart);
}

// Wall-clock time drives the iteration count because the client mostly waits in its event loop
// while the simulator thread works.
BENCHMARK(BM_RoundTrip_Driver)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RoundTrip_BareSocket)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EventFlood_Driver)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EventFlood_BareSocket)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reads the VmHWM line of the Linux /proc status file: "VmHWM:    12345 kB" gives 12345. Returns
// -1 when the file cannot be opened or the line is absent.
long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

/** Child mode: one flood of one kind, then the peak resident memory in KiB on stdout. */
int floodMemoryChild(const char* kind)
{
    // Only one kind of client runs in this process, so the high-water mark covers that client and
    // the simulator alone.
    SimulatorThread simulator;
    bool finished = false;
    if (std::strcmp(kind, "driver") == 0) {
        Driver driver;
        CountingListener listener;
        driver.registerListener(&listener);
        finished = openMonitor(driver, listener, simulator)
                   && floodDriverOnce(driver, listener, simulator);
    } else {
        BareClient client;
        finished = client.open(simulator.port(), Message::MSG_BEGIN_MONITOR_SOCKET.toLatin1())
                   && floodBareOnce(client, simulator);
    }
    // A non-zero exit makes the parent report -1 for this kind.
    if (!finished)
        return 1;
    std::printf("%ld\n", peakMemoryKiB());
    return 0;
}

long floodMemoryOf(const QString& program, const char* kind)
{
    QProcess child;
    child.start(program, {QStringLiteral("--flood-memory"), QLatin1String(kind)});
    // A child that times out or fails gives -1; otherwise its stdout, including a -1 it printed
    // itself, is parsed as the figure.
    if (!child.waitForFinished(LOOP_GUARD_MS) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

void printRatio(const char* title, const QString& driverKey, const QString& bareKey,
                double target)
{
    // Names never recorded, such as a case that was skipped or filtered out, read as 0 and print
    // "not measured".
    const double driverRate = s_framesPerSecond.value(driverKey);
    const double bareRate = s_framesPerSecond.value(bareKey);
    if (driverRate <= 0 || bareRate <= 0) {
        std::printf("%s: not measured\n", title);
        return;
    }
    // Driver over bare, so a target of 0.7 asks the driver to reach at least 70% of the bare
    // socket's frame rate.
    const double ratio = driverRate / bareRate;
    std::printf("%s: driver %.0f frames/s, bare socket %.0f frames/s, ratio %.3f (target >= %.2f: "
                "%s)\n",
                title, driverRate, bareRate, ratio, target, ratio >= target ? "met" : "MISSED");
    const double driverCpu = s_cpuNanosecondsPerFrame.value(driverKey);
    const double bareCpu = s_cpuNanosecondsPerFrame.value(bareKey);
    if (driverCpu > 0)
        std::printf("%s: client thread CPU per frame: driver %.0f ns, bare socket %.0f ns "
                    "(ratio %.3f)\n",
                    title, driverCpu, bareCpu, bareCpu / driverCpu);
}

} // namespace

int main(int argc, char* argv[])
{
    // Child mode is checked before benchmark::Initialize, which would otherwise report
    // --flood-memory as an unrecognized argument.
    if (argc == 3 && std::strcmp(argv[1], "--flood-memory") == 0) {
        QCoreApplication app(argc, argv);
        return floodMemoryChild(argv[2]);
    }

    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n");
    printRatio("Round trip", QStringLiteral("round trip driver"), QStringLiteral("round trip bare"),
               0.7);
    printRatio("Event flood", QStringLiteral("event flood driver"),
               QStringLiteral("event flood bare"), 0.45);
    // Peak memory is measured in fresh child processes after the benchmarks, so the peaks the
    // parent reached during the timed runs do not enter the figures.
    const QString program = QCoreApplication::applicationFilePath();
    const long driverPeak = floodMemoryOf(program, "driver");
    const long barePeak = floodMemoryOf(program, "bare");
    std::printf("Event flood peak memory (VmHWM, fresh process each, %d frames): driver %ld KiB, "
                "bare socket %ld KiB\n",
                FLOOD_FRAMES, driverPeak, barePeak);
    return 0;
}
