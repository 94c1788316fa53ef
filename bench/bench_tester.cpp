// SPDX-License-Identifier: BSD-3-Clause
// Soak of the tester: one tester window with its three send lines looping at 0.01 s
// against a gateway (the simulator, in another process, started by bench_tester.sh).
// Baseline, measured in the same run: a bare Driver fed by three 10 ms timers, no widgets.
// Reports frames per second, the ratio to the baseline, the tester's CPU time, the loop
// ticks against the frames answered, and its resident memory after each sixth of the run
// (the first sixth fills the log).
//
//   bench_tester --port P [--seconds S] [benchmark options]

#include <KelvoNet_Client/KelvoTab.h>
#include <KelvoNet_Client/MainWindow.h>
#include <KelvoNet_Client/TesterSettings.h>

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/Listener.h>
#include <KelvoDriver/Message.h>
#include <Utilities/Globals.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <vector>

using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Listener;
using Velmar::KelvoDriver::Message;
using Velmar::Tester::KelvoTab;
using Velmar::Tester::MainWindow;
using Velmar::Tester::TesterSettings;

namespace {

// Gateway port; --port overrides it.
int s_port = 20000;
// Length of the tester soak in seconds; --seconds raises any value below 6 to 6, so each of the
// six steps lasts at least one second.
int s_seconds = 60;
// Written by BM_BareDriver and read by BM_TesterThreeLoops, so it depends on the baseline running
// first. If the baseline is filtered out, this stays 0 and the reported ratio is 0.
double s_baselineFramesPerSecond = 0;

// One frame per send line: FRAMES.at(i) goes to line i + 1, and the baseline sends it with
// priority i.
const QStringList FRAMES{QStringLiteral("*1*1*21##"), QStringLiteral("*1*0*21##"),
                         QStringLiteral("*#1*21##")};

// Counts what arrives on the command connection: every frame, and the acknowledges
// (one per frame sent, "*#*1##" or "*#*0##").
class AnswerCounter : public Listener
{
public:
    // Frames flagged as monitor are ignored, so only the command connection is counted.
    void messageReceived(const Driver*, const Message& message, const Message&,
                         bool monitor) override
    {
        if (monitor)
            return;
        ++received;
        // Both positive and negative acknowledgements count, one per frame sent, so acknowledged
        // stands for frames sent and answered.
        if (message.messageType == KelvoEnums::MessageAck
            || message.messageType == KelvoEnums::MessageNack) {
            ++acknowledged;
        }
    }
    qint64 received = 0;
    qint64 acknowledged = 0;
};

// Resident memory in MiB, from the VmRSS line in kB: "VmRSS:   204800 kB" gives 200.0. It returns
// 0 when the file cannot be opened or has no such line.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// User plus system CPU time of this process, in seconds.
double cpuSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed separately: 3 s 600000 us user plus 1 s 500000 us system
    // gives 4 + 1.1 = 5.1.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waits inside a nested event loop so timers, sockets and widgets keep running; a single-shot
// timer quits it after the given time.
void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Baseline with no widgets: one Driver fed by three 10 ms timers, run for one manually timed
// iteration.
void BM_BareDriver(benchmark::State& state)
{
    for (auto _ : state) {
        Driver driver;
        AnswerCounter counter;
        driver.registerListener(&counter);
        driver.setActionConnection(QStringLiteral("127.0.0.1"), quint16(s_port), false,
                                   QStringLiteral("12345"), KelvoEnums::ConnectionTypeAction);
        std::vector<QTimer*> timers;
        for (int i = 0; i < FRAMES.size(); ++i) {
            // Each timer is a child of the driver, so it is deleted with the driver at the end of
            // the iteration.
            auto* timer = new QTimer(&driver);
            const Message message(FRAMES.at(i), Message::Priority(i));
            // The message is captured by value so each lambda keeps its own frame; the driver is
            // captured by reference, and the connection ends when the driver is destroyed.
            QObject::connect(timer, &QTimer::timeout, &driver,
                             [&driver, message] { driver.sendMessage(message); });
            timer->start(10);
            timers.push_back(timer);
        }
        // A sixth of the soak, but at least 2 s: 60 s gives 10000 ms, and 6 s gives 2000 ms.
        const int milliseconds = qMax(2000, s_seconds * 1000 / 6);
        QElapsedTimer clock;
        clock.start();
        runEventLoopFor(milliseconds);
        const double seconds = clock.elapsed() / 1000.0;
        // The timers stop before counting ends. The counter is unregistered because it is declared
        // after the driver and is destroyed first.
        for (QTimer* timer : timers)
            timer->stop();
        driver.unregisterListener(&counter);
        driver.closeActionConnection();

        // For example, 2500 acknowledgements in 10 s give 250 frames per second.
        s_baselineFramesPerSecond = counter.acknowledged / seconds;
        // With manual time, the reported time is this measured wall time.
        state.SetIterationTime(seconds);
        state.counters["sent_per_s"] = s_baselineFramesPerSecond;
        state.counters["received_per_s"] = counter.received / seconds;
    }
}

void BM_TesterThreeLoops(benchmark::State& state)
{
    for (auto _ : state) {
        // The three send lines are configured here, before the window and its tester exist: one
        // host and password, one frame per line, priorities 0 to 2, and all lines looped.
        TesterSettings* settings = TesterSettings::instance();
        settings->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(s_port)};
        settings->passwords = QStringList{QStringLiteral("12345")};
        settings->commands1 = QStringList{FRAMES.at(0)};
        settings->commands2 = QStringList{FRAMES.at(1)};
        settings->commands3 = QStringList{FRAMES.at(2)};
        settings->currentPriority1 = 0;
        settings->currentPriority2 = 1;
        settings->currentPriority3 = 2;
        settings->looped1 = settings->looped2 = settings->looped3 = true;
        settings->loopTime1 = settings->loopTime2 = settings->loopTime3 = 0;

        MainWindow window;
        window.show();
        window.newTester();
        auto* tab = window.findChild<KelvoTab*>();
        // The row count of the log model is sampled after the first step and at the end, to show
        // whether the log stops growing.
        auto* log = window.findChild<QTreeView*>(QStringLiteral("logView"))->model();
        AnswerCounter counter;
        // The counter is registered on the tab's own driver, so it counts the same
        // acknowledgements as the baseline does.
        tab->driver()->registerListener(&counter);
        qint64 ticks = 0;
        // Each line's timer is found by the object name timer1, timer2 and so on; ticks counts
        // their timeouts, to be compared with the frames answered.
        for (int line = 1; line <= KelvoTab::LINE_COUNT; ++line) {
            auto* timer = tab->findChild<QTimer*>(QStringLiteral("timer%1").arg(line));
            QObject::connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
        }

        // The CPU and wall clocks start before any send button is clicked.
        const double cpuBefore = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        for (int line = 1; line <= KelvoTab::LINE_COUNT; ++line) {
            const QString n = QString::number(line);
            auto* period = tab->findChild<QComboBox*>(QStringLiteral("periodBox") + n);
            // A wrong period marks the run as failed, but the line is still started and the soak
            // still runs.
            if (period->currentText() != QLatin1String("0.01 sec"))
                state.SkipWithError("the first loop period is not 0.01 sec");
            tab->findChild<QPushButton*>(QStringLiteral("sendButton") + n)->click();
        }

        // Six equal steps, the first of which fills the log: the resident memory after each
        // step shows whether anything grows.
        const int step = s_seconds * 1000 / 6;
        // With the default 60 s, each step is 10000 ms and the six steps cover the whole soak.
        runEventLoopFor(step);
        const double rssWarm = residentMiB();
        const int rowsWarm = log->rowCount();
        QString rssSteps = QString::number(rssWarm, 'f', 1);
        // Steps 2 to 6 each add one reading, giving six readings in all.
        for (int i = 2; i <= 6; ++i) {
            runEventLoopFor(step);
            rssSteps += QStringLiteral(" ") + QString::number(residentMiB(), 'f', 1);
        }
        const double seconds = clock.elapsed() / 1000.0;
        const double cpu = cpuSeconds() - cpuBefore;
        const double rssEnd = residentMiB();

        tab->driver()->unregisterListener(&counter);
        // The counter is unregistered before the send lines are closed; it is declared after the
        // window and is destroyed first.
        tab->findChild<QPushButton*>(QStringLiteral("closeSendButton"))->click();

        const double framesPerSecond = counter.acknowledged / seconds;
        const double receivedPerSecond = counter.received / seconds;
        state.SetIterationTime(seconds);
        state.counters["sent_per_s"] = framesPerSecond;
        state.counters["received_per_s"] = receivedPerSecond;
        // The ratio is 0 when the baseline did not run.
        state.counters["ratio_to_bare_driver"] = s_baselineFramesPerSecond > 0
                                                     ? framesPerSecond / s_baselineFramesPerSecond
                                                     : 0;
        state.counters["cpu_s"] = cpu;
        // For example, 12 s of CPU over 60 s is 20 percent.
        state.counters["cpu_percent"] = 100.0 * cpu / seconds;
        state.counters["rss_warm_MiB"] = rssWarm;
        state.counters["rss_end_MiB"] = rssEnd;
        // For example, 120.0 MiB after the first step and 121.5 MiB at the end give 1.5.
        state.counters["rss_growth_MiB"] = rssEnd - rssWarm;
        state.counters["log_rows_warm"] = rowsWarm;
        state.counters["log_rows_end"] = log->rowCount();
        state.counters["ticks"] = double(ticks);
        state.counters["answered"] = double(counter.acknowledged);
        std::printf("tester: %.1f frames/s sent and answered, %.1f/s received (bare driver"
                    " %.0f/s sent, ratio %.2f), CPU %.1f s in %.0f s (%.0f%%), RSS %.1f MiB at"
                    " %d s and %.1f MiB at %.0f s, log %d rows, %lld loop ticks, %lld frames"
                    " answered\n",
                    framesPerSecond, receivedPerSecond, s_baselineFramesPerSecond,
                    s_baselineFramesPerSecond > 0 ? framesPerSecond / s_baselineFramesPerSecond
                                                  : 0.0,
                    cpu, seconds, 100.0 * cpu / seconds, rssWarm, step / 1000, rssEnd, seconds,
                    log->rowCount(), ticks, counter.acknowledged);
        std::printf("tester: RSS every %d s: %s MiB\n", step / 1000, qPrintable(rssSteps));
    }
}

// Each benchmark runs exactly once and is timed by SetIterationTime; the baseline is registered
// first so that s_baselineFramesPerSecond is set before the tester reads it.
BENCHMARK(BM_BareDriver)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TesterThreeLoops)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // Our own options go before Google Benchmark sees the rest.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        // --port and --seconds are consumed only when a value follows them; everything else,
        // argv[0] included, passes on to Qt and Google Benchmark.
        if (i + 1 < argc && std::strcmp(argv[i], "--port") == 0)
            s_port = std::atoi(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--seconds") == 0)
            s_seconds = qMax(6, std::atoi(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    // QApplication takes the count by reference and may remove its own options, and Initialize
    // then sees what is left.
    int restCount = int(rest.size());

    // The offscreen platform must be set before QApplication is constructed, so the window runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(restCount, rest.data());
    // Set before any benchmark creates the window.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());

    // Google Benchmark parses the options that remain, after Qt has taken its own.
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
