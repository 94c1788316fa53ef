// SPDX-License-Identifier: BSD-3-Clause
// Loading and saving project files against the least the format requires: extracting the
// document and parsing it into a DOM tree, and writing a document's text into the archive.

#include "RatioReporter.h"

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Utilities/PathProvider.h>
#include <Utilities/Zip/Unzipper.h>
#include <Utilities/Zip/Zipper.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace Velmar::Devices;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Zip::Unzipper;
using Velmar::Utilities::Zip::Zipper;
using Type = BaseDeviceProperties::DeviceType;

namespace {

// Number of gateways in every generated project; makeProject deals device i to gateway i %
// GATEWAYS, so 10000 devices give each gateway 1000.
const int GATEWAYS = 10;

// A plant as installers build them: mostly lights and shutters, some probes, meters and
// scenarios, spread over ten gateways.
std::unique_ptr<Configuration> makeProject(int devices)
{
    // The gateways are added to this empty configuration first, so every device below has a server
    // id to attach to.
    auto configuration = std::make_unique<Configuration>(true, QSet<int>());
    QList<int> servers;
    for (int g = 0; g < GATEWAYS; ++g) {
        WebServerDeviceProperties server(
            -1, DeviceNetworkAddress(QStringLiteral("192.168.1.%1").arg(10 + g), "12345", 20000),
            g % 2 == 0, QStringLiteral("Gateway %1").arg(g));
        configuration->addDevice(server);
        // The id is read back from the configuration's last web server rather than from the local
        // object, whose id was given as -1.
        servers.append(configuration->webServers().last()->id());
    }
    for (int i = 0; i < devices; ++i) {
        // Devices are dealt round-robin over the gateways: device 23 goes to servers.at(3).
        const int server = servers.at(i % GATEWAYS);
        // The two leading fields cycle independently, with i % 10 and i % 15, so device 23 gets 4
        // and 9; the pair repeats every 30 devices, which gives large projects many devices
        // sharing one address.
        const DeviceAddress address(1 + i % 10, 1 + i % 15, 3, 1, 0, {});
        const QString description = QStringLiteral("Device %1 in room %2").arg(i).arg(i / 20);
        BaseDeviceProperties* device = nullptr;
        // The last digit of i picks the kind: 0 to 3 are actuators (four in ten), 4 and 5
        // shutters, 6 thermoregulation, 7 energy, 8 scenario, and 9 an on/off actuator in the
        // ADDRESS_GEN area.
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            // Type(2001 + i % 3) is one of three consecutive DeviceType values: i = 10 gives 2002,
            // and i = 11 gives 2003.
            device = new ActuatorDeviceProperties(-1, Type(2001 + i % 3), address, description);
            break;
        case 4:
        case 5:
            device = new ShutterDeviceProperties(-1, Type::TypeUpDown, address, description);
            break;
        case 6:
            device
                = new ThermoregulationDeviceProperties(-1, Type::TypeZone99, address, description);
            break;
        case 7:
            device = new EnergyDeviceProperties(-1, Type::TypeElectricity,
                                                EnergyDeviceProperties::MeasurementUnit(0), address,
                                                description);
            break;
        case 8:
            device = new ScenarioDeviceProperties(-1, Type::TypeScenario, address, description);
            break;
        default:
            device = new ActuatorDeviceProperties(
                -1, Type::TypeOnOff, address.cloneWithAreaId(DeviceAddress::ADDRESS_GEN),
                description);
            break;
        }
        // When addDevice returns false, the device is deleted here and the project has fewer
        // devices than requested; BM_Read then reports that size as an error.
        if (!configuration->addDevice(server, device))
            delete device;
    }
    return configuration;
}

// Caches one written project file per device count in a temporary directory, so each size is
// generated and serialized only once for all benchmarks that use it.
struct Fixture
{
    QTemporaryDir dir;
    // Maps a device count to the path of its written file.
    std::map<int, QString> files;

    // Returns a reference into the map; std::map references stay valid when later sizes are
    // inserted, so callers may keep the reference.
    const QString& file(int devices)
    {
        auto it = files.find(devices);
        if (it == files.end()) {
            const QString path = dir.filePath(QStringLiteral("project-%1.wdprj").arg(devices));
            // The configuration from makeProject is destroyed at the end of this statement, after
            // the file has been written.
            XmlSerializer::write(*makeProject(devices), path);
            it = files.emplace(devices, path).first;
        }
        return it->second;
    }
};

Fixture& fixture()
{
    // Function-local static: it is built on first use, which happens inside a benchmark after main
    // has created the application. It is destroyed at exit, which removes the temporary directory.
    static Fixture f;
    return f;
}

// Times the floor of loading, which is unzipping the configuration entry and parsing it into a DOM
// without building any device; main divides BM_Read by this.
void BM_ExtractAndParse(benchmark::State& state)
{
    // On the first call for a size, the project is generated and written here, before the timed
    // loop.
    const QString& path = fixture().file(int(state.range(0)));
    for (auto _ : state) {
        Unzipper unzipper;
        QByteArray bytes;
        unzipper.loadBytes(path, PathProvider::CONFIG_FILE_NAME, bytes);
        QDomDocument document;
        document.setContent(bytes);
        benchmark::DoNotOptimize(document);
    }
}

// Times the full load; a null result or fewer devices than the argument marks the run as failed,
// so a broken load cannot pass as a fast one.
void BM_Read(benchmark::State& state)
{
    const QString& path = fixture().file(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<Configuration> configuration(XmlSerializer::read(path, nullptr));
        if (!configuration || configuration->devices().size() < state.range(0))
            state.SkipWithError("the project did not load");
    }
}

// The DOM is built once outside the loop, so each iteration times only its text with indent 4 plus
// zipping; this is the baseline for BM_Write.
void BM_TextAndZip(benchmark::State& state)
{
    const std::unique_ptr<Configuration> configuration = makeProject(int(state.range(0)));
    const QDomDocument document = XmlSerializer::buildDocument(*configuration);
    const QString path = fixture().dir.filePath(QStringLiteral("baseline.wdprj"));
    for (auto _ : state)
        Zipper::zip(PathProvider::CONFIG_FILE_NAME, document.toByteArray(4), path);
}

// Times a full save of the same kind of project; each iteration overwrites the one path.
void BM_Write(benchmark::State& state)
{
    const std::unique_ptr<Configuration> configuration = makeProject(int(state.range(0)));
    const QString path = fixture().dir.filePath(QStringLiteral("saved.wdprj"));
    for (auto _ : state) {
        if (!XmlSerializer::write(*configuration, path))
            state.SkipWithError("the project was not written");
    }
}

// Statistic over repetitions that keeps the smallest time; it expects a non-empty list.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// The name "min" is the statistic that the RatioReporter in main is constructed with.
BENCHMARK(BM_ExtractAndParse)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_Read)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
// Saving is measured only at 10000 devices, the one size main compares.
BENCHMARK(BM_TextAndZip)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_Write)->Arg(10000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// Prints value / baseline only when both times are positive; for example, a read of 15 ms against
// an extract-and-parse of 10 ms prints 1.50.
void printRatio(const char* what, double value, double baseline, double target)
{
    if (value > 0 && baseline > 0)
        std::printf("%s: %.2f (target <= %.1f)\n", what, value / baseline, target);
}

} // namespace

int main(int argc, char** argv)
{
    // The application lives for the whole run, around every benchmark that uses Qt.
    QCoreApplication app(argc, argv);
    // Other processes on the machine only ever add time: keep the fastest repetition.
    RatioReporter reporter("min");
    // A false result ends the program with status 1 and prints no ratios.
    if (!reporter.run(argc, argv, 5))
        return 1;

    // Benchmark names take the form "function/argument". The target 1.5 lets a full load take at
    // most half again the bare extract and parse.
    printRatio("load, 10000 devices against extract and parse", reporter.time("BM_Read/10000"),
               reporter.time("BM_ExtractAndParse/10000"), 1.5);
    // Doubling the device count may cost up to 2.3 times, a little above linear.
    printRatio("load, 20000 devices against 10000", reporter.time("BM_Read/20000"),
               reporter.time("BM_Read/10000"), 2.3);
    printRatio("save, 10000 devices against text and zip", reporter.time("BM_Write/10000"),
               reporter.time("BM_TextAndZip/10000"), 1.5);
    return 0;
}
