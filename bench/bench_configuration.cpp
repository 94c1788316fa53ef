// SPDX-License-Identifier: BSD-3-Clause
// Building a large project with addDevice and looking every device up by id and by type.
// The cost per device must stay flat: 20,000 devices may take at most 2.3 times as long as
// 10,000.

#include "RatioReporter.h"

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/WebServerDeviceProperties.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Velmar::Devices;
using Type = BaseDeviceProperties::DeviceType;

namespace {

// Times building a configuration of 10 gateways plus N devices spread over them, then finding
// every device again by id and by type, for N of 10,000 and 20,000. Each benchmark iteration
// builds a fresh Configuration, so building and lookup are both inside the timed loop. The fastest
// repetition of each size is kept as a "min" statistic. main reads those two times back through
// RatioReporter and prints the cost per device and the ratio between the sizes.
const int GATEWAYS = 10;
const Type TYPES[]
    = {Type::TypeOnOff,     Type::TypeDimmer100,   Type::TypeDimmer10,       Type::TypeUpDown,
       Type::TypeOpenClose, Type::TypeLightSensor, Type::TypeMovementSensor, Type::TypeZone99};

// Returns a heap device the caller owns until addDevice accepts it. The type cycles through the 8
// entries of TYPES, so index 10 gives TYPES[2], TypeDimmer10, with address fields 10 % 10 + 1 = 1
// and 10 % 16 = 10.
BaseDeviceProperties* makeDevice(int index)
{
    const Type type = TYPES[index % (sizeof(TYPES) / sizeof(TYPES[0]))];
    const DeviceAddress address(index % 10 + 1, index % 16, 3, 1, 0, {});
    const QString description = QStringLiteral("device");
    // The device group of the type picks the properties class; any group other than lighting,
    // automation and sensors falls to the thermoregulation class.
    switch (BaseDeviceProperties::deviceGroup(type)) {
    case BaseDeviceProperties::GroupLighting:
        return new ActuatorDeviceProperties(-1, type, address, description);
    case BaseDeviceProperties::GroupAutomation:
        return new ShutterDeviceProperties(-1, type, address, description);
    case BaseDeviceProperties::GroupSensors:
        return new SensorDeviceProperties(-1, type, address, description);
    default:
        return new ThermoregulationDeviceProperties(-1, type, address, description);
    }
}

void BM_BuildAndLookUp(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        // Built anew on each iteration, so the timing includes every addDevice call and not only
        // the lookups.
        Configuration configuration(true);
        QList<int> servers;
        for (int g = 0; g < GATEWAYS; ++g) {
            configuration.addDevice(WebServerDeviceProperties(-1, DeviceNetworkAddress(), true,
                                                              QStringLiteral("gateway")));
            // The gateway is added by value, so its id is taken from the last entry of devices()
            // rather than from the object passed in.
            servers << configuration.devices().last()->id();
        }
        QList<int> ids;
        ids.reserve(count);
        for (int i = 0; i < count; ++i) {
            BaseDeviceProperties* device = makeDevice(i);
            // Devices go round-robin to the gateways, so with 10,000 devices each gateway gets
            // 1,000.
            if (!configuration.addDevice(servers.at(i % GATEWAYS), device)) {
                // A refused device is still owned here and is freed before the benchmark stops.
                delete device;
                state.SkipWithError("addDevice refused a device");
                return;
            }
            // Read only after addDevice, since the device was created with -1 as its id.
            ids << device->id();
        }

        int found = 0;
        for (int id : qAsConst(ids))
            found += configuration.getDeviceById(id) ? 1 : 0;
        // getDevicesByType appends to this list and it is never cleared, so after all 10 × 8 calls
        // it should hold each device exactly once: every device sits under one gateway and has one
        // of the 8 types.
        QList<BaseDeviceProperties*> byType;
        for (int server : qAsConst(servers)) {
            for (Type type : TYPES)
                configuration.getDevicesByType(byType, type, server);
        }
        if (found != count || byType.size() != count) {
            state.SkipWithError("a device was not found");
            return;
        }
        // Keeps the lookup results from being optimised away.
        benchmark::DoNotOptimize(byType.constFirst());
    }
    // Counting every device of every iteration makes the reported rate a per-device figure.
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

// Used as the "min" aggregate over the repetitions of one benchmark.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_BuildAndLookUp)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv)
{
    // Other processes on the machine only ever add time: keep the fastest repetition.
    // Times are in milliseconds (the unit of the benchmark).
    RatioReporter reporter("min");
    if (!reporter.run(argc, argv, 6))
        return 1;

    const double small = reporter.time("BM_BuildAndLookUp/10000");
    const double large = reporter.time("BM_BuildAndLookUp/20000");
    // A missing or zero time means one size was not measured, so no ratio is printed and the run
    // still succeeds.
    if (small <= 0 || large <= 0)
        return 0;
    // Milliseconds over devices, times 1,000, gives microseconds: 150 ms at 10,000 is 15 µs per
    // device, and 330 ms at 20,000 is 16.5 µs, a ratio of 2.2.
    std::printf("per device: %.2f us at 10000, %.2f us at 20000\n", small / 10000 * 1e3,
                large / 20000 * 1e3);
    std::printf("ratio: %.2f (target <= 2.3)\n", large / small);
    return 0;
}
