// SPDX-License-Identifier: BSD-3-Clause
// What probing a project costs against the least any probe can cost: the same
// request frames as bare stop-and-wait round trips on one socket, measured in
// the same run against the same simulated plant. Then the probe's peak memory,
// as a program, at 1,000 and 10,000 devices above a probe of no device.

#include "RatioReporter.h"
#include "SimulatorThread.h"

#include <Commissioning/DeviceFactory.h>
#include <Commissioning/GatewayDevices.h>
#include <Commissioning/ProjectProbe.h>
#include <Commissioning/StateQuery.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <KelvoDriver/OpenDriver.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// posix_spawn is handed this environment, so the spawned program sees the same environment
// variables as the benchmark.
extern char** environ;

namespace {

using namespace Velmar;
using Devices::BaseDeviceProperties;
using Devices::Configuration;
using Devices::DeviceAddress;

// The device count of the timed cases. The memory runs build their own projects of 0, 1,000 and
// 10,000 devices.
const int DEVICES = 1000;

// A project of one gateway and @p count devices of mixed kinds, each asked with one
// frame, at WHEREs that all differ.
std::unique_ptr<Configuration> makeProject(int count, quint16 port)
{
    std::unique_ptr<Configuration> project(new Configuration(true, QSet<int>()));
    project->addDevice(Devices::WebServerDeviceProperties(
        -1, Devices::DeviceNetworkAddress(QStringLiteral("127.0.0.1"), QString(), port), true,
        QStringLiteral("Gateway")));
    const int gateway = project->webServers().first()->id();
    // The five types take turns, so n = i / 5 counts the devices of one type. For example, i = 12
    // is type 20001 with n = 2.
    const int types[] = {2003, 3001, 20001, 7051, 18002};
    for (int i = 0; i < count; ++i) {
        const int type = types[i % 5];
        const int n = i / 5;
        DeviceAddress address;
        // These two types are given an address with only its first field set to n + 1, so each one
        // differs from the others of its type.
        if (type == 7051 || type == 18002) {
            address = DeviceAddress(n + 1, -1, -1, -1, 0, {});
        } else {
            // 10 areas, 15 points, the private riser and 15 local bus interfaces.
            const int bus = n / 150;
            address = DeviceAddress(n % 10 + 1, n / 10 % 15 + 1, bus == 0 ? 3 : 4,
                                    bus == 0 ? 1 : bus, 0, {});
        }
        auto device = Commissioning::DeviceFactory::create(type, address,
                                                           QStringLiteral("Device %1").arg(i));
        // Ownership passes to the project only when addDevice accepts the device. A rejected one
        // is deleted when device goes out of scope.
        if (project->addDevice(gateway, device.get()))
            device.release();
    }
    return project;
}

QList<const BaseDeviceProperties*> devicesOf(const Configuration& project)
{
    return Commissioning::GatewayDevices::inPageOrder(project, project.webServers().first()->id());
}

// The benchmark functions take only their state, so main sets these before running them.
BenchSupport::SimulatorThread* s_simulator = nullptr;
Configuration* s_project = nullptr;

void BM_Probe(benchmark::State& state)
{
    const QList<const BaseDeviceProperties*> devices = devicesOf(*s_project);
    for (auto _ : state) {
        // A fresh driver and probe in every iteration, so each run includes opening its own action
        // connection.
        KelvoDriver::OpenDriver driver;
        Commissioning::ProjectProbe probe(&driver);
        // The loop quits on either finished or failed. A failed probe is then caught by the count
        // check below.
        QEventLoop loop;
        QObject::connect(&probe, &Commissioning::ProjectProbe::finished, &loop, &QEventLoop::quit);
        QObject::connect(&probe, &Commissioning::ProjectProbe::failed, &loop, &QEventLoop::quit);
        probe.start(devices);
        driver.setActionConnection(QStringLiteral("127.0.0.1"), s_simulator->port(), false,
                                   QString(), KelvoDriver::KelvoEnums::ConnectionTypeAction);
        driver.openActionConnection(false, false);
        loop.exec();
        if (probe.count(Commissioning::ProbeResult::Answered) != devices.size()) {
            state.SkipWithError("not every device answered");
            return;
        }
    }
}

// The same frames, each written once its predecessor's acknowledge has come.
void BM_StopAndWait(benchmark::State& state)
{
    // The request frames of every device, in page order, are built once before timing, as Latin-1
    // bytes.
    QList<QByteArray> frames;
    for (const BaseDeviceProperties* device : devicesOf(*s_project)) {
        for (const KelvoDriver::Message& request : Commissioning::StateQuery::requests(*device))
            frames << request.text.toLatin1();
    }
    for (auto _ : state) {
        QTcpSocket socket;
        QByteArray pending;
        // Reads until the ending appears, then clears the whole buffer, including any bytes after
        // that ending. It gives up when no data arrives within LOOP_GUARD_MS.
        const auto waitFor = [&](const QByteArray& ending) {
            while (!pending.contains(ending)) {
                if (!socket.waitForReadyRead(BenchSupport::LOOP_GUARD_MS))
                    return false;
                pending += socket.readAll();
            }
            pending.clear();
            return true;
        };
        socket.connectToHost(QStringLiteral("127.0.0.1"), s_simulator->port());
        // The first acknowledge must arrive before anything is written.
        bool ok = socket.waitForConnected() && waitFor("*#*1##");
        socket.write("*99*0##");
        ok = ok && waitFor("*#*1##");
        for (const QByteArray& frame : qAsConst(frames)) {
            socket.write(frame);
            // Once ok turns false, && skips waitFor, so the remaining frames are written without
            // waiting and the failure is reported after the loop.
            ok = ok && waitFor("*#*1##");
        }
        if (!ok) {
            state.SkipWithError("the simulator stopped answering");
            return;
        }
    }
}

// Each repetition is one complete probe of all devices, timed on the wall clock.
BENCHMARK(BM_Probe)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_StopAndWait)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", RatioReporter::fastest);

// The peak resident size in KiB of "kelvonet project probe" on a project of @p count
// devices, against a plant of the same devices; -1 when the probe failed.
long probePeakKiB(const QTemporaryDir& dir, int count)
{
    // The simulator is given this project's devices as its plant before the program is started
    // against it.
    const std::unique_ptr<Configuration> project = makeProject(count, s_simulator->port());
    s_simulator->setProjectPlant(devicesOf(*project));
    const QString path = dir.filePath(QStringLiteral("probe-%1.wdprj").arg(count));
    if (!Devices::Serialization::XmlSerializer::write(*project, path))
        return -1;
    // posix_spawn takes this as a path and does not search PATH.
    const QByteArray program = KELVONET;
    const QByteArray file = path.toLocal8Bit();
    const QByteArray host = QStringLiteral("127.0.0.1:%1").arg(s_simulator->port()).toLatin1();
    const char* argv[] = {program.constData(), "project", "probe", file.constData(), "--host",
                          host.constData(),    "--json",  nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to /dev/null, so the JSON the program prints does not mix into this
    // report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr,
                                    const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 returns the child's resource usage. A failed wait, a death by signal or a non-zero
    // exit status all give -1.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // ru_maxrss is counted in kilobytes on Linux.
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchSupport::SimulatorThread simulator;
    s_simulator = &simulator;
    // The 1,000-device project is built once and becomes the simulator's plant before the timed
    // cases run.
    const std::unique_ptr<Configuration> project = makeProject(DEVICES, simulator.port());
    s_project = project.get();
    simulator.setProjectPlant(devicesOf(*project));

    // The simulator and the other processes on the machine only ever add time.
    RatioReporter reporter("min");
    if (!reporter.run(argc, argv, 21))
        return 1;
    // Both wait on the simulator's thread: the wall clock is what a user waits.
    const double probe = reporter.realTime("BM_Probe");
    const double bare = reporter.realTime("BM_StopAndWait");
    if (probe > 0 && bare > 0) {
        std::printf("%d devices: probe %.1f ms, bare stop-and-wait round trips %.1f ms "
                    "(client CPU %.1f ms and %.1f ms)\n",
                    DEVICES, probe, bare, reporter.time("BM_Probe"),
                    reporter.time("BM_StopAndWait"));
        std::printf("ratio: %.2f (target <= 1.3)\n", probe / bare);
    }

    QTemporaryDir dir;
    // The run with no device measures the program's own fixed size, which is subtracted from the
    // larger runs.
    const long none = probePeakKiB(dir, 0);
    const long thousand = probePeakKiB(dir, 1000);
    const long tenThousand = probePeakKiB(dir, 10000);
    if (none < 0 || thousand < 0 || tenThousand < 0) {
        std::printf("peak memory: a probe failed\n");
        return 1;
    }
    // For example, 2,000 KiB above the empty run is 2,000 * 1024 / 1000 = 2,048 bytes per device.
    const double perDevice1k = (thousand - none) * 1024.0 / 1000;
    const double perDevice10k = (tenThousand - none) * 1024.0 / 10000;
    std::printf("probe peak memory: no device %ld KiB, 1,000 devices %ld KiB (+%ld), "
                "10,000 devices %ld KiB (+%ld)\n",
                none, thousand, thousand - none, tenThousand, tenThousand - none);
    std::printf("per device above no device: %.0f bytes at 1,000, %.0f bytes at 10,000; "
                "growth %.2f (target <= 2: results per device, no per-device sessions)\n",
                perDevice1k, perDevice10k, perDevice1k > 0 ? perDevice10k / perDevice1k : 0.0);
    return 0;
}
