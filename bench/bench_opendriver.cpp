// SPDX-License-Identifier: BSD-3-Clause
// Typed dispatch of received frames against plain dispatch.
//
// A flood of mixed frames of every bus system (energy series included) arrives
// on the event connection from the simulator, once through a Driver to a plain
// Listener, once through an OpenDriver to a KelvoListener that reads every typed
// field. Times are the client thread's CPU time: the simulator's work in its own
// thread is the same for both. The in-process cases split the cost per frame
// into parsing, plain dispatch and the typed readings.

#include "RatioReporter.h"
#include "SimulatorThread.h"

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/KelvoListener.h>
#include <KelvoDriver/Listener.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/OpenDriver.h>
#include <KelvoDriver/UserMessages/AutomationMessage.h>
#include <KelvoDriver/UserMessages/CenMessage.h>
#include <KelvoDriver/UserMessages/CenPlusMessage.h>
#include <KelvoDriver/UserMessages/InterfaceDeviceMessage.h>
#include <KelvoDriver/UserMessages/LightSensorMessage.h>
#include <KelvoDriver/UserMessages/LightsMessage.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>
#include <KelvoDriver/UserMessages/PresenceSensorMessage.h>
#include <KelvoDriver/UserMessages/ScenarioMessage.h>
#include <KelvoDriver/UserMessages/ScenarioPlusMessage.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>
#include <KelvoDriver/UserMessages/TemperatureMessage.h>

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <functional>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;
using BenchSupport::runUntil;
using BenchSupport::SimulatorThread;

namespace {

// The simulator listens on loopback, and the event connection is pointed at it together with the
// port the simulator reports.
const QString HOST = QStringLiteral("127.0.0.1");
// A whole multiple of the 100-frame cycle, so floodFrames stops at exactly this many frames (2,000
// cycles). The count that ends each flood iteration then matches the number of frames pushed.
const int FLOOD_FRAMES = 200000;

// 25 frames of every bus system, three times, and one 25-frame energy series: 100 per cycle.
QStringList mixedCycle()
{
    // Each frame appears three times in the cycle, so these 25 frames make 75 of its 100 frames.
    const QStringList singles{
        "*1*1*21##",
        "*1*0*22##",
        "*#1*23*1*175*3##",
        "*1*8*24##",
        "*#1*21*6*150##",
        "*1*34*25##",
        "*#1*25*7*0*1*30##",
        "*2*1*31##",
        "*2*0*32##",
        "*#4*1*0*0215##",
        "*#4*1*14*0210*3##",
        "*4*110*2##",
        "*#4*2*15#1*0180*1##",
        "*#4*3*22*1*0220*2*1##",
        "*0*3*21##",
        "*25*11#40*121##",
        "*15*3#1*21##",
        "*25*21#4*212##",
        "*#22*3#2#5*1*17##",
        "*22*34#4#2*3#2#5##",
        "*#22*2#3*10*82*65*68*73*79##",
        "*#13**0*8*5*9*1##",
        "*#13**16*1*2*3##",
        "*#18*51*113*1500##",
        "*#18*73#0*71*1*0*0*0*0*0##",
    };
    QStringList cycle;
    for (int i = 0; i < 3; ++i)
        cycle += singles;
    // The energy series runs hours 0 to 24 with values 100 to 124. For example, hour 3 gives
    // "*#18*52*511#3#17#3*103##".
    for (int hour = 0; hour < 25; ++hour)
        cycle << QStringLiteral("*#18*52*511#3#17#%1*%2##").arg(hour).arg(100 + hour);
    return cycle;
}

QStringList floodFrames()
{
    // The cycle is built once and appended whole, so the flood repeats it in the same order.
    const QStringList cycle = mixedCycle();
    QStringList frames;
    frames.reserve(FLOOD_FRAMES);
    while (frames.size() < FLOOD_FRAMES)
        frames += cycle;
    return frames;
}

/** Counts frames and calls back after a target; reads nothing of them. */
class PlainListener : public Listener
{
public:
    // Both callbacks may be unset, and a null one is skipped. flood sets onAuthenticated before
    // opening the connection and replaces onMessage on every iteration.
    std::function<void()> onAuthenticated;
    std::function<void()> onMessage;

    // The second argument is not looked at, so any call ends the wait for the connection.
    void authenticated(const Driver*, bool) override
    {
        if (onAuthenticated)
            onAuthenticated();
    }
    // Neither message is read here. Each call only fires onMessage, which flood uses to count
    // arrivals.
    void messageReceived(const Driver*, const Message&, const Message&, bool) override
    {
        if (onMessage)
            onMessage();
    }
};

/** The same, and reads every field of every typed message it gets. */
class TypedListener : public KelvoListener
{
public:
    std::function<void()> onAuthenticated;
    std::function<void()> onMessage;
    // Every field read below is summed into this value, so the reads have an effect and are not
    // dropped. dispatch also passes the listener to DoNotOptimize.
    qint64 sink = 0;

    void authenticated(const Driver*, bool) override
    {
        if (onAuthenticated)
            onAuthenticated();
    }
    void messageReceived(const Driver*, const Message&, const Message&, bool) override
    {
        if (onMessage)
            onMessage();
    }
    void lightMessageReceived(const OpenDriver*, const LightsMessage& m, const Message&,
                              bool) override
    {
        // The flag fields add 0 or 1, while the size and number fields add their values.
        sink += m.where.size() + m.on + m.blinking + m.level + m.speed + m.timer + m.levelAtSpeed
                + m.diagnostic + m.errorType();
    }
    void interfaceDeviceMessageReceived(const OpenDriver*, const InterfaceDeviceMessage& m,
                                        const Message&, bool) override
    {
        sink += m.where.size() + m.date.day() + m.time.hour() + m.timeZone + m.ipAddress.size()
                + m.netMask.size() + m.macAddress.size() + m.deviceTypeName.size()
                + m.firmware.size() + m.description.size() + m.uptime + m.dimension;
    }
    void automationMessageReceived(const OpenDriver*, const AutomationMessage& m, const Message&,
                                   bool) override
    {
        sink += m.where.size() + m.command;
    }
    void lightSensorMessageReceived(const OpenDriver*, const LightSensorMessage& m, const Message&,
                                    bool) override
    {
        sink += m.where.size() + m.lux + m.gatewayType + m.sensorAddress.size() + m.kind;
    }
    void presenceMessageReceived(const OpenDriver*, const PresenceSensorMessage& m, const Message&,
                                 bool) override
    {
        sink += m.where.size() + m.granularity + m.presence;
    }
    void temperatureMessageReceived(const OpenDriver*, const TemperatureMessage& m, const Message&,
                                    bool) override
    {
        // Temperature and setpoint are converted to qint64 before they are added, so the sum stays
        // an integer.
        sink += m.where.size() + qint64(m.temperature.value) + qint64(m.setpoint.value)
                + m.offset.value + m.fancoilSetup.value + m.airConditionerMode.value
                + m.airConditionerSpeed.value + m.airConditionerSwing.value + m.mode.value
                + m.locked.value;
    }
    void scenarioMessageReceived(const OpenDriver*, const ScenarioMessage& m, const Message&,
                                 bool) override
    {
        sink += m.where.size() + m.scenario;
    }
    void scenarioPlusMessageReceived(const OpenDriver*, const ScenarioPlusMessage& m,
                                     const Message&, bool) override
    {
        sink += m.where.size() + m.startValue + m.hasStartValue;
    }
    void cenMessageReceived(const OpenDriver*, const CenMessage& m, const Message&, bool) override
    {
        sink += m.where.size() + m.button + m.action;
    }
    void cenPlusMessageReceived(const OpenDriver*, const CenPlusMessage& m, const Message&,
                                bool) override
    {
        sink += m.where.size() + m.button + m.action;
    }
    void soundMessageReceived(const OpenDriver*, const SoundMessage& m, const Message&,
                              bool) override
    {
        sink += m.where.size() + m.state + m.volume + m.frequency1 + m.frequency2 + m.channel
                + m.trackStation + m.source + m.rdsText.size() + m.activeAmbients.size()
                + m.statusOn;
    }
    void loadManagementMessageReceived(const OpenDriver*, const LoadManagementMessage& m,
                                       const Message&, bool) override
    {
        sink += m.where.size() + m.kind + m.energyType + m.year + m.month + m.day + m.hour
                + m.minute + m.index + m.updateInterval + m.counterNumber + m.actuatorState;
        // Each value of an energy series answer is added on its own, so the cost grows with the
        // length of the series.
        for (const int value : m.values)
            sink += value;
    }
    void receivedDataProgress(const OpenDriver*, KelvoEnums::SystemType, KelvoEnums::DimensionType,
                              const QString& where, double, double received, double expected,
                              int) override
    {
        // The progress figures are truncated to whole numbers before they are summed.
        sink += where.size() + qint64(received) + qint64(expected);
    }
};

// One simulator thread, driver and listener serve every iteration of a run. The event connection
// is opened once before timing starts, and each iteration then pushes the whole flood and waits
// until every frame has been counted.
template <typename TheDriver, typename TheListener> void flood(benchmark::State& state)
{
    SimulatorThread simulator;
    TheDriver driver;
    TheListener listener;
    // The listener is registered before the connection opens, so it receives the authentication
    // callback that ends the first wait.
    driver.registerListener(&listener);
    driver.setMonitorConnection(HOST, simulator.port(), false, QString());
    // runUntil hands the body a done callback. A false result is taken to mean the connection
    // never opened, and the case is then skipped.
    const bool opened = runUntil([&](const std::function<void()>& done) {
        listener.onAuthenticated = done;
        driver.openMonitorConnection(false, false);
    });
    if (!opened) {
        state.SkipWithError("the event connection did not open");
        return;
    }
    // Building the 200,000 frame strings happens before the timed loop, so it is not measured.
    const QStringList frames = floodFrames();
    for (auto _ : state) {
        // The count is local to the iteration, and the new onMessage captures it by reference. The
        // callback is replaced before pushEvents, so no frame of this flood reaches a callback
        // from an earlier iteration.
        int received = 0;
        const bool finished = runUntil([&](const std::function<void()>& done) {
            listener.onMessage = [&] {
                if (++received == FLOOD_FRAMES)
                    done();
            };
            simulator.pushEvents(frames);
        });
        if (!finished) {
            state.SkipWithError("the flood stalled");
            return;
        }
    }
    // Items are frames, so the rate comes out as frames per second: iterations times 200,000.
    state.SetItemsProcessed(state.iterations() * FLOOD_FRAMES);
}

// The baseline is a plain Driver delivering to a listener that only counts.
void BM_Flood_PlainDispatch(benchmark::State& state)
{
    flood<Driver, PlainListener>(state);
}

// The measured case is an OpenDriver delivering to a listener that reads every typed field as
// well.
void BM_Flood_TypedDispatch(benchmark::State& state)
{
    flood<OpenDriver, TypedListener>(state);
}

// Frames are parsed ahead of time, so the dispatch cases time dispatch alone.
QVector<Message> parsedCycle()
{
    QVector<Message> messages;
    for (const QString& text : mixedCycle())
        messages.append(Message(text));
    return messages;
}

// One cycle of frames per iteration, without a socket: the cost of each stage per frame.
void BM_Parse(benchmark::State& state)
{
    // Each iteration parses the 100 frames of one cycle, and DoNotOptimize keeps each construction
    // from being dropped.
    const QStringList cycle = mixedCycle();
    for (auto _ : state) {
        for (const QString& text : cycle) {
            Message message(text);
            benchmark::DoNotOptimize(message);
        }
    }
    state.SetItemsProcessed(state.iterations() * cycle.size());
}

template<typename TheDriver, typename TheListener>
void dispatch(benchmark::State& state)
{
    // No connection is opened here: messages go straight to sendMessageToListeners, with
    // Message::Empty as the second message.
    const QVector<Message> cycle = parsedCycle();
    TheDriver driver;
    TheListener listener;
    driver.registerListener(&listener);
    for (auto _ : state) {
        for (const Message& message : cycle)
            driver.sendMessageToListeners(message, Message::Empty, true);
    }
    // Keeps the listener's accumulated sink observable after the loop.
    benchmark::DoNotOptimize(&listener);
    state.SetItemsProcessed(state.iterations() * cycle.size());
}

void BM_Dispatch_Plain(benchmark::State& state)
{
    dispatch<Driver, PlainListener>(state);
}

void BM_Dispatch_Typed(benchmark::State& state)
{
    dispatch<OpenDriver, TypedListener>(state);
}

// Each iteration is a full 200,000-frame flood, so the count is fixed at two. The statistic is
// named "min", the same name main hands to RatioReporter.
BENCHMARK(BM_Flood_PlainDispatch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_Flood_TypedDispatch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->ComputeStatistics("min", RatioReporter::fastest);
// Without a fixed count, the library picks how many cycles to run.
BENCHMARK(BM_Parse)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_Dispatch_Plain)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_Dispatch_Typed)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", RatioReporter::fastest);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Other processes on the machine only ever add time: keep the fastest repetition.
    RatioReporter reporter("min");
    // A false result from the run ends the program with status 1, before any ratio is printed.
    if (!reporter.run(argc, argv, 5))
        return 1;

    // Times come in each case's display unit: milliseconds per flood, microseconds per cycle.
    const double plain = reporter.time("BM_Flood_PlainDispatch") * 1e6;
    const double typed = reporter.time("BM_Flood_TypedDispatch") * 1e6;
    // 100 frames / 1e3 = 0.1. Dividing microseconds per cycle by it gives nanoseconds per frame:
    // for example, 50 us per cycle becomes 500 ns.
    const double cycle = mixedCycle().size() / 1e3;
    const double parse = reporter.time("BM_Parse") / cycle;
    const double plainDispatch = reporter.time("BM_Dispatch_Plain") / cycle;
    const double typedDispatch = reporter.time("BM_Dispatch_Typed") / cycle;
    // A missing or zero time leaves this line out rather than dividing by it.
    if (plain > 0 && typed > 0) {
        std::printf(
            "flood of %d mixed frames, client CPU per frame: plain %.0f ns, typed %.0f ns\n",
            FLOOD_FRAMES, plain / FLOOD_FRAMES, typed / FLOOD_FRAMES);
        std::printf("ratio: %.2f (target <= 1.35)\n", typed / plain);
    }
    // The typed readings are the difference between typed and plain dispatch over the same parsed
    // frames.
    if (parse > 0 && plainDispatch > 0 && typedDispatch > 0)
        std::printf("per frame without socket: parse %.0f ns, plain dispatch %.0f ns, typed "
                    "dispatch %.0f ns (typed readings %.0f ns)\n",
                    parse, plainDispatch, typedDispatch, typedDispatch - plainDispatch);
    return 0;
}
