// SPDX-License-Identifier: BSD-3-Clause
// Checking a large single-plant project against reading it from its file. Every duplicate
// search compares the devices of one plant, so a naive search would grow with the square of
// the plant; the check must take at most as long as loading the project, and 20,000 devices at
// most 2.5 times as long as 10,000.

#include "RatioReporter.h"

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/LoadDeviceProperties.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/Validation/ConfigurationValidator.h>
#include <Devices/Validation/LightingAddressValidator.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace Velmar::Devices;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Devices::Validation::ConfigurationValidator;
using Velmar::Devices::Validation::LightingAddressValidator;
using Velmar::Devices::Validation::ValidationItem;
using Type = BaseDeviceProperties::DeviceType;

namespace {

// Points at main's temporary directory; it is set before the benchmarks run, which is when
// projectFile first writes a file.
QTemporaryDir* s_dir = nullptr;

// A plant of every kind of device. Addresses run through the ranges a real plant has, so a
// plant this large holds many devices per address, as the duplicate searches must expect.
BaseDeviceProperties* makeDevice(int index)
{
    const QString name = QStringLiteral("device %1").arg(index);
    // Area runs 0 to 10, and point advances once per full pass of areas.
    const int area = index % 11;
    const int point = (index / 11) % 16;
    // 176 is 11 areas times 16 points, so the level alternates between 3 and 4 after each full
    // area/point cycle.
    const int level = (index / 176) % 2 ? 4 : 3;
    // Interface runs 1 to 15, moving on every 352 devices; for example, index 400 gives area 4,
    // point 4, level 3 and interface 2.
    const int interface = (index / 352) % 15 + 1;
    const DeviceAddress address(area, point, level, interface, 0, {});
    // Zone addresses fold area and point into 0 to 9 and interface into 0 to 8, so area 10 becomes
    // 0.
    const DeviceAddress zone(area % 10, point % 10, -1, interface % 9, 0, {});
    // index % 16 picks the kind, one sixteenth of the devices each; on/off actuators and shutters
    // get two cases each.
    switch (index % 16) {
    case 0:
    case 1:
        return new ActuatorDeviceProperties(-1, Type::TypeOnOff, address, name);
    case 2:
        return new ActuatorDeviceProperties(-1, Type::TypeDimmer100, address, name);
    case 3:
    case 4:
        return new ShutterDeviceProperties(-1, Type::TypeUpDown, address, name);
    case 5:
        return new SensorDeviceProperties(-1, Type::TypeLightMovementSensor, address, name);
    case 6: {
        auto* scenario = new ScenarioDeviceProperties(-1, Type::TypeScenario, address, name);
        // Scenario numbers run 1 to 32.
        scenario->setScenarioNumber(index % 32 + 1);
        return scenario;
    }
    case 7: {
        auto* scenario = new ScenarioDeviceProperties(
            -1, Type::TypeScenarioPlus, DeviceAddress(index % 2048, -1, -1, -1, 0, {}), name);
        scenario->setLevel(1);
        return scenario;
    }
    case 8:
        return new ThermoregulationDeviceProperties(-1, Type::TypeZone99, zone, name);
    case 9:
        return new ThermoregulationDeviceProperties(-1, Type::TypeNotControlledProbe, zone, name);
    case 10:
        return new ThermoregulationDeviceProperties(-1, Type::TypeAirConditioningBasic, address,
                                                    name);
    case 11:
        return new EnergyDeviceProperties(-1,
                                          index % 32 < 16 ? Type::TypeElectricity : Type::TypeGas,
                                          EnergyDeviceProperties::MeasurementUnit(0),
                                          DeviceAddress(index % 255 + 1, -1, -1, -1, 0, {}), name);
    case 12:
        return new LoadDeviceProperties(-1, Type::TypeLoadAdvanced,
                                        DeviceAddress(index % 64 + 1, -1, -1, -1, 0, {}), false,
                                        name);
    case 13:
        return new SoundSourceDeviceProperties(
            -1, Type::TypeRadio, DeviceAddress(index % 8 + 1, -1, -1, -1, 0, {}), name);
    case 14:
        return new AmplifierDeviceProperties(-1, DeviceAddress(area % 10, point % 10, -2, 1, 0, {}),
                                             name);
    default:
        return new ActuatorDeviceProperties(
            -1, Type::TypeDimmer10,
            DeviceAddress(DeviceAddress::ADDRESS_GR, index % 255 + 1, 0, 1, 0, {}), name);
    }
}

/** The project file of @p count devices in one plant, written once per size. */
QString projectFile(int count)
{
    // Caches one path per device count, so every benchmark of one size reads the same file.
    static std::map<int, QString> s_files;
    const auto found = s_files.find(count);
    if (found != s_files.end())
        return found->second;
    Configuration configuration(true);
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("192.168.1.10"), QString(), 20000), true,
        QStringLiteral("plant")));
    // Id of the only gateway; every device goes into this one plant.
    const int plant = configuration.webServers().last()->id();
    for (int i = 0; i < count; ++i) {
        BaseDeviceProperties* device = makeDevice(i);
        // A refused device is deleted; BM_Validate's count check then skips that size.
        if (!configuration.addDevice(plant, device))
            delete device;
    }
    const QString path = s_dir->filePath(QStringLiteral("plant%1.wdprj").arg(count));
    // A failed write returns an empty path and caches nothing, so a later call tries again.
    if (!XmlSerializer::write(configuration, path))
        return QString();
    s_files[count] = path;
    return path;
}

// Times reading the file; main divides the validation time by this.
void BM_Load(benchmark::State& state)
{
    const QString path = projectFile(int(state.range(0)));
    for (auto _ : state) {
        QString error;
        std::unique_ptr<Configuration> configuration(XmlSerializer::read(path, &error));
        if (!configuration) {
            state.SkipWithError("the project could not be read");
            return;
        }
        benchmark::DoNotOptimize(configuration.get());
    }
}

void BM_Validate(benchmark::State& state)
{
    QString error;
    // The project is read once, outside the loop, so only validation is timed.
    const std::unique_ptr<Configuration> configuration(
        XmlSerializer::read(projectFile(int(state.range(0))), &error));
    // devices() also holds the gateway, so 10000 requested devices must read back as 10001.
    if (!configuration || configuration->devices().size() != state.range(0) + 1) {
        state.SkipWithError("the project could not be read whole");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        // A fresh list in each iteration keeps items from piling up across iterations.
        QList<ValidationItem> items;
        ConfigurationValidator::validate(configuration.get(), items);
        count = items.size();
        benchmark::DoNotOptimize(count);
    }
    // Reports the finding count of the last iteration.
    state.counters["items"] = count;
}

double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

/** The lighting search as the rule states it, every device with every later one: for scale. */
class EveryPairLighting : public LightingAddressValidator
{
protected:
    // Every device gets the same key, so all lights land in one bucket.
    AddressKey addressKey(const BaseDeviceProperties*) const override { return makeKey(0); }
    void findInBucket(const QList<BaseDeviceProperties*>& devices, const QVector<int>& members,
                      QList<QVector<int>>& groups) const override
    {
        // The base class's bucket search replaces the lighting one, so the single bucket covers
        // the whole plant.
        BaseAddressValidator::findInBucket(devices, members, groups);
    }
};

void BM_EveryPairLighting(benchmark::State& state)
{
    QString error;
    const std::unique_ptr<Configuration> configuration(
        XmlSerializer::read(projectFile(int(state.range(0))), &error));
    if (!configuration) {
        state.SkipWithError("the project could not be read");
        return;
    }
    QList<BaseDeviceProperties*> lights;
    // Lights of the first gateway, which is the only plant.
    configuration->getDevicesByGroup(lights, BaseDeviceProperties::GroupLighting,
                                     configuration->webServers().first()->id(), true);
    const EveryPairLighting validator;
    for (auto _ : state)
        benchmark::DoNotOptimize(validator.findDuplicates(lights).size());
}

BENCHMARK(BM_Load)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_Validate)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
// Only for scale: main prints its ratios but sets no target for them.
BENCHMARK(BM_EveryPairLighting)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The directory lives until main returns and is removed then.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    s_dir = &dir;

    // Other processes on the machine only ever add time: keep the fastest repetition.
    RatioReporter reporter("min");
    if (!reporter.run(argc, argv, 6))
        return 1;

    const double load = reporter.time("BM_Load/10000");
    const double small = reporter.time("BM_Validate/10000");
    const double large = reporter.time("BM_Validate/20000");
    // If any of the three times is not positive, the program prints nothing and still exits 0.
    if (load <= 0 || small <= 0 || large <= 0)
        return 0;
    // For example, validation at 80 ms against a load of 100 ms prints 0.80.
    std::printf("validate / load at 10000: %.2f (target <= 1)\n", small / load);
    // For example, 80 ms at 10000 devices and 180 ms at 20000 print 2.25, within 2.5.
    std::printf("validate 20000 / 10000: %.2f (target <= 2.5)\n", large / small);
    const double pairs = reporter.time("BM_EveryPairLighting/10000");
    const double pairsLarge = reporter.time("BM_EveryPairLighting/20000");
    // A search over every pair grows with the square of the plant, so its 20000 / 10000 ratio is
    // expected to come out near 4.
    if (pairs > 0 && pairsLarge > 0)
        std::printf("lighting search over every pair, for scale: %.2f of the whole check at "
                    "10000, 20000 / 10000: %.2f\n",
                    pairs / small, pairsLarge / pairs);
    return 0;
}
