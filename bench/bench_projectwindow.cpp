// SPDX-License-Identifier: BSD-3-Clause
// The tester's project window on a large project, offscreen. Opening a project into the
// window (tree, findings, details) is held to reading the file alone; checking the project
// again after one edit (the edited plant, the kinds of finding its system takes part in) to a
// check of the whole project.

#include "RatioReporter.h"

#include <KelvoNet_Client/DeviceCopy.h>
#include <KelvoNet_Client/FindingsModel.h>
#include <KelvoNet_Client/ProjectDocument.h>
#include <KelvoNet_Client/ProjectTreeModel.h>
#include <KelvoNet_Client/ProjectWindow.h>

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/ShutterDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>
#include <Devices/Validation/ConfigurationValidator.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace Velmar::Devices;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Devices::Validation::ConfigurationValidator;
using Velmar::Devices::Validation::ValidationItem;
using Velmar::Tester::DeviceCopy;
using Velmar::Tester::FindingsModel;
using Velmar::Tester::ProjectDocument;
using Velmar::Tester::ProjectWindow;
using Type = BaseDeviceProperties::DeviceType;

namespace {

QTemporaryDir* s_dir = nullptr;

// A building: @p gateways gateways sharing @p count devices of four kinds, at addresses that
// run through their ranges (so there are duplicates to report, as in a real large plant).
QString projectFile(int count, int gateways)
{
    static std::map<std::pair<int, int>, QString> s_files;
    const auto key = std::make_pair(count, gateways);
    auto found = s_files.find(key);
    if (found != s_files.end())
        return found->second;
    Configuration project(true, {});
    QList<int> servers;
    for (int g = 0; g < gateways; ++g) {
        project.addDevice(WebServerDeviceProperties(
            -1, DeviceNetworkAddress(QStringLiteral("10.0.%1.1").arg(g), QString(), 20000), false,
            QStringLiteral("gateway %1").arg(g)));
        servers << project.devices().last()->id();
    }
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("device %1").arg(i);
        const int area = i % 10 + 1;
        const int point = (i / 10) % 16;
        const DeviceAddress address(area, point, 3, 1, 0, {});
        BaseDeviceProperties* device = nullptr;
        switch (i % 4) {
        case 0:
            device = new ActuatorDeviceProperties(-1, Type::TypeOnOff, address, name);
            break;
        case 1:
            device = new ShutterDeviceProperties(-1, Type::TypeUpDown, address, name);
            break;
        case 2:
            device = new ThermoregulationDeviceProperties(
                -1, Type::TypeZone99, DeviceAddress(area % 10, point % 10, -1, -1, 0, {}), name);
            break;
        default:
            device = new EnergyDeviceProperties(
                -1, Type::TypeElectricity, EnergyDeviceProperties::MeasurementUnit(0),
                DeviceAddress(i % 200 + 1, -1, -1, -1, 0, {}), name);
            break;
        }
        project.addDevice(servers.at(i % gateways), device);
    }
    const QString path
        = s_dir->filePath(QStringLiteral("project-%1-%2.wdprj").arg(count).arg(gateways));
    if (!XmlSerializer::write(project, path))
        return QString();
    s_files[key] = path;
    return path;
}

void BM_FromFile(benchmark::State& state)
{
    const QString path = projectFile(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        QString error;
        std::unique_ptr<Configuration> configuration(Configuration::fromFile(path, &error));
        if (!configuration) {
            state.SkipWithError("the project could not be read");
            return;
        }
        benchmark::DoNotOptimize(configuration->devices().size());
    }
}

// What File > Open Project does, up to a window on screen with its tree, findings and
// details laid out.
void BM_OpenWindow(benchmark::State& state)
{
    const QString path = projectFile(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        QString error;
        ProjectDocument* document = ProjectDocument::open(path, &error);
        if (!document) {
            state.SkipWithError("the project could not be read");
            return;
        }
        auto* window = new ProjectWindow(document);
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->treeModel()->rowCount());
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// One edit (a light's address), untimed, then the check: of the plant the edit touched, as the
// window runs it, or of the whole project, as the window runs it when it opens.
void checkAfterEdit(benchmark::State& state, bool whole)
{
    std::unique_ptr<ProjectDocument> document(
        ProjectDocument::open(projectFile(int(state.range(0)), int(state.range(1))), nullptr));
    if (!document) {
        state.SkipWithError("the project could not be read");
        return;
    }
    FindingsModel findings(document.get());
    const Configuration* configuration = document->configuration();
    // The light in the middle of the project's lights.
    QList<BaseDeviceProperties*> lights;
    configuration->getDevicesByGroup(lights, BaseDeviceProperties::GroupLighting, -1, false);
    if (lights.isEmpty()) {
        state.SkipWithError("the project has no light");
        return;
    }
    const BaseDeviceProperties* device = lights.at(lights.size() / 2);
    std::unique_ptr<BaseDeviceProperties> edited = DeviceCopy::of(*device);
    const DeviceAddress first = device->address();
    const DeviceAddress second = first.cloneWithPointId((first.pointId() + 1) % 16);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        flip = !flip;
        edited->setAddress(flip ? second : first);
        const bool took = document->assign(device->id(), *edited);
        state.ResumeTiming();
        if (!took || !findings.isPending()) {
            state.SkipWithError("the edit did not take");
            return;
        }
        if (whole)
            findings.revalidateAll();
        else
            findings.revalidate();
        benchmark::DoNotOptimize(findings.rowCount());
    }
    state.counters["findings"] = findings.rowCount();
}

void BM_FullValidation(benchmark::State& state)
{
    checkAfterEdit(state, true);
}

void BM_RevalidateAfterEdit(benchmark::State& state)
{
    checkAfterEdit(state, false);
}

// 10,000 devices of one building: one gateway per floor, and the same on a single gateway.
void projectSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({10000, 10})->Args({10000, 1});
}

BENCHMARK(BM_FromFile)
    ->Apply(projectSizes)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_OpenWindow)
    ->Apply(projectSizes)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_FullValidation)
    ->Apply(projectSizes)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_RevalidateAfterEdit)
    ->Apply(projectSizes)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", RatioReporter::fastest);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    s_dir = &dir;
    RatioReporter reporter("min");
    if (!reporter.run(argc, argv, 5))
        return 1;
    // On one gateway the edited plant is the whole project: only the kinds of finding the
    // edited system takes part in are checked again there.
    for (const char* layout : {"10000/10", "10000/1"}) {
        const std::string suffix = std::string("/") + layout;
        const double load = reporter.time("BM_FromFile" + suffix);
        const double open = reporter.time("BM_OpenWindow" + suffix);
        const double full = reporter.time("BM_FullValidation" + suffix);
        const double again = reporter.time("BM_RevalidateAfterEdit" + suffix);
        if (load > 0 && open > 0)
            std::printf("%s devices/gateways: open into the window / read the file: %.2f "
                        "(target <= 1.5)\n",
                        layout, open / load);
        if (full > 0 && again > 0)
            std::printf("%s devices/gateways: check after one edit / check of the whole project: "
                        "%.2f (target <= 1); whole check %.1f ms (100 ms at most)\n",
                        layout, again / full, full);
    }
    return 0;
}
