// SPDX-License-Identifier: BSD-3-Clause
// What one received frame costs a live session of a plant of 1,000 devices
// against a plant of 10, measured in the same run: finding the device a state
// frame is about must not grow with the plant. Each frame changes its light's
// state, so the whole path (lookup, reading, state words, change signal) runs.

#include "RatioReporter.h"

#include <Commissioning/DeviceFactory.h>
#include <Commissioning/PlantSession.h>
#include <Commissioning/StateQuery.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/WebServerDeviceProperties.h>
#include <KelvoDriver/Message.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Velmar;
using Commissioning::PlantSession;
using Devices::Configuration;
using KelvoDriver::Message;

std::unique_ptr<Configuration> makeProject(int lights, int* gateway)
{
    std::unique_ptr<Configuration> project(new Configuration(true, QSet<int>()));
    project->addDevice(Devices::WebServerDeviceProperties(
        -1, Devices::DeviceNetworkAddress(QStringLiteral("127.0.0.1"), QString(), 1), true,
        QStringLiteral("Gateway")));
    *gateway = project->webServers().first()->id();
    for (int i = 0; i < lights; ++i) {
        // Areas 1 to 9, points 1 to 99, then the same on the local buses 4#1 to 4#9.
        const int area = i % 9 + 1;
        const int point = (i / 9) % 99 + 1;
        const int bus = i / (9 * 99);
        const Devices::DeviceAddress address(area, point, bus ? 4 : 0, bus, 0, {});
        project->addDevice(
            *gateway,
            Commissioning::DeviceFactory::create(2003, address, QStringLiteral("light")).release());
    }
    return project;
}

void BM_StateFrame(benchmark::State& state)
{
    const int lights = int(state.range(0));
    int gateway = -1;
    const auto project = makeProject(lights, &gateway);
    PlantSession session(*project, gateway);
    // The frames of every light, on then off, so that each one changes a state.
    std::vector<Message> frames;
    for (const Devices::BaseDeviceProperties* device : project->devices()) {
        const QString where = Commissioning::StateQuery::where(*device);
        if (where.isEmpty())
            continue;
        frames.emplace_back(QStringLiteral("*1*1*%1##").arg(where));
        frames.emplace_back(QStringLiteral("*1*0*%1##").arg(where));
    }
    if (int(frames.size()) != 2 * lights) {
        state.SkipWithError("a light has no WHERE");
        return;
    }
    long changes = 0;
    QObject::connect(&session, &PlantSession::stateChanged, [&changes] { ++changes; });
    const Message none;
    size_t next = 0;
    for (auto _ : state) {
        session.messageReceived(nullptr, frames[next], none, true);
        next = (next + 1) % frames.size();
    }
    if (changes < long(state.iterations()) - 1)
        state.SkipWithError("a frame did not change its light's state");
    state.SetItemsProcessed(int64_t(state.iterations()));
}

double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_StateFrame)->Arg(10)->Arg(1000)->ComputeStatistics("min", fastest);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    RatioReporter reporter("min");
    if (!reporter.run(argc, argv, 6))
        return 1;
    const double small = reporter.time("BM_StateFrame/10");
    const double large = reporter.time("BM_StateFrame/1000");
    if (small <= 0 || large <= 0)
        return 0;
    std::printf("per frame: %.2f us with 10 devices, %.2f us with 1000\n", small / 1e3,
                large / 1e3);
    std::printf("ratio: %.2f (target <= 1.5)\n", large / small);
    return 0;
}
