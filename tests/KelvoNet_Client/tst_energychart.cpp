// SPDX-License-Identifier: BSD-3-Clause
#include "SiteProject.h"

#include <KelvoDriver/Listener.h>
#include <KelvoDriver/OpenDriver.h>
#include <KelvoNet_Client/EnergyChart.h>
#include <KelvoNet_Client/LogModel.h>
#include <Simulator/GatewaySimulator.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace QtCharts;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;
using Velmar::KelvoDriver::OpenDriver;
using Velmar::Simulator::GatewaySimulator;
using Velmar::Tester::EnergyChart;
using Velmar::Tester::LogModel;

namespace {

// Long enough for a sanitizer build; nothing waits it out when all is well.
const int WAIT = 20000;

// The log of a window that shows every frame the driver receives, as the project
// window's log does beside its charts.
class LoggedFrames : public Velmar::KelvoDriver::Listener
{
public:
    // Every frame the driver passes on becomes one row, whatever the other message and the flag
    // hold, so the row count is the number of frames this listener heard.
    void messageReceived(const Velmar::KelvoDriver::Driver*, const Message& message, const Message&,
                         bool) override
    {
        // The row is filed under "Command" with 0 and false, and carries the frame text and the
        // message itself; only the number of rows is checked afterwards.
        log.appendEntry(QStringLiteral("Command"), 0, message.text, false, message);
    }
    // Read by seriesSurvivesALogReadingTheSameFrames, which expects at least one row per series
    // frame.
    LogModel log;
};

} // namespace

// The energy chart against the simulator's meters: series asked through the driver,
// drawn as bars, exported.
class tst_EnergyChart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void seriesDrawnAsBars_data();
    void seriesDrawnAsBars();
    void seriesSurvivesALogReadingTheSameFrames();
    void csvExported();
    void csvNeverWrittenThroughALink();
    void requestWithoutASeries_data();
    void requestWithoutASeries();
    void offlineDisablesTheRequests();

private:
    // The values of the series frames the simulator sent, in sending order.
    QList<int> sentSeries(const QString& dimension) const;
    bool connectDriver();
    QPushButton* button(const char* name) const
    {
        return m_chart->findChild<QPushButton*>(QLatin1String(name));
    }
    QBarSet* bars() const;

    std::unique_ptr<GatewaySimulator> m_simulator;
    std::unique_ptr<SiteProject> m_site;
    std::unique_ptr<OpenDriver> m_driver;
    std::unique_ptr<EnergyChart> m_chart;
};

// A new simulator, site and driver for every test function and data row, so no state carries over.
// Port 0 lets the system pick a free port, and the site is built on whatever port was chosen.
void tst_EnergyChart::init()
{
    m_simulator.reset(new GatewaySimulator);
    m_simulator->setAuthMode(GatewaySimulator::AuthNone);
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));
    m_site.reset(new SiteProject(m_simulator->port()));
    // The simulator's plant is the site's own device list, so the site's meter exists on the bus
    // and answers series requests.
    const QList<Velmar::Devices::BaseDeviceProperties*>& devices = m_site->configuration->devices();
    m_simulator->setProjectPlant(
        QList<const Velmar::Devices::BaseDeviceProperties*>(devices.cbegin(), devices.cend()));
    // The driver is created but not connected; tests build the chart first and then call
    // connectDriver, so the chart starts offline.
    m_driver.reset(new OpenDriver);
}

// The chart goes first: it was built with the driver and a device of the site, so both must
// outlive it. The site goes last for the same reason.
void tst_EnergyChart::cleanup()
{
    m_chart.reset();
    m_driver.reset();
    m_simulator.reset();
    m_site.reset();
}

// Points the command connection at the simulator on localhost, opens it and waits, with qWaitFor's
// default timeout, for the status to reach StatusIdle; false means it did not get there in time.
bool tst_EnergyChart::connectDriver()
{
    m_driver->setActionConnection(QStringLiteral("127.0.0.1"), m_simulator->port(), false,
                                  QString(), KelvoEnums::ConnectionTypeAction);
    m_driver->setInitialized(true);
    m_driver->openActionConnection(false, false);
    return QTest::qWaitFor(
        [this] { return m_driver->actionConnectionStatus() == KelvoEnums::StatusIdle; });
}

// Scans the whole frame log, so every matching frame the simulator sent since init is counted, in
// log order.
QList<int> tst_EnergyChart::sentSeries(const QString& dimension) const
{
    QList<int> values;
    // The prefix holds the dimension: the tests pass "511" for the day series and "513" for the
    // month series.
    const QString start = QStringLiteral("*#18*51*%1#").arg(dimension);
    const QList<GatewaySimulator::FrameLogEntry> log = m_simulator->frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log) {
        // The value is the last star-separated field minus its last two characters: a frame ending
        // in "*42##" gives "42##", then "42", then 42. A field that is not a number gives 0.
        if (entry.direction == GatewaySimulator::Sent && entry.text.startsWith(start))
            values << entry.text.section(QLatin1Char('*'), -1).chopped(2).toInt();
    }
    return values;
}

QBarSet* tst_EnergyChart::bars() const
{
    // Returns null unless the view exists and holds exactly one series, a bar series with exactly
    // one set, so a leftover series makes the test fail instead of reading the wrong set.
    auto* view = m_chart->findChild<QChartView*>(QStringLiteral("energyChartView"));
    if (!view || view->chart()->series().size() != 1)
        return nullptr;
    auto* series = qobject_cast<QBarSeries*>(view->chart()->series().constFirst());
    return series && series->count() == 1 ? series->barSets().constFirst() : nullptr;
}

// One day row and month rows of 31, 30, 28 and 29 days; count is the number of bars the chart must
// keep for that date.
void tst_EnergyChart::seriesDrawnAsBars_data()
{
    QTest::addColumn<bool>("day");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("count");

    QTest::newRow("a day: its hours") << true << QDate(2025, 3, 30) << 24;
    QTest::newRow("January: 31 days") << false << QDate(2025, 1, 12) << 31;
    QTest::newRow("April: 30 days") << false << QDate(2025, 4, 1) << 30;
    QTest::newRow("February: 28 days") << false << QDate(2025, 2, 14) << 28;
    QTest::newRow("February of a leap year: 29 days") << false << QDate(2024, 2, 29) << 29;
}

void tst_EnergyChart::seriesDrawnAsBars()
{
    QFETCH(bool, day);
    QFETCH(QDate, date);
    QFETCH(int, count);

    // The chart is built before the driver connects, so its request buttons must start disabled
    // and come on only once the connection is up.
    m_chart.reset(new EnergyChart(m_driver.get(), *m_site->device("meter")));
    m_chart->show();
    QVERIFY(!button("energyDayButton")->isEnabled());
    QVERIFY(connectDriver());
    QTRY_VERIFY_WITH_TIMEOUT(button("energyDayButton")->isEnabled(), WAIT);
    // Export stays off until a series has arrived.
    QVERIFY(!button("energyExportButton")->isEnabled());

    auto* progress = m_chart->findChild<QProgressBar*>(QStringLiteral("energyProgress"));
    // Both spies are set up before the click so that no emission is missed.
    QSignalSpy progressed(progress, &QProgressBar::valueChanged);
    QSignalSpy received(m_chart.get(), &EnergyChart::seriesReceived);
    // The only date edit in the chart, found without an object name.
    m_chart->findChild<QDateEdit*>()->setDate(date);
    QTest::mouseClick(button(day ? "energyDayButton" : "energyMonthButton"), Qt::LeftButton);
    // Checked straight after the click, with no event processed: the chart shows progress and
    // locks the buttons synchronously.
    QVERIFY(progress->isVisible());
    QVERIFY(!button("energyDayButton")->isEnabled());
    QVERIFY(received.wait(WAIT));

    // Every frame of the burst moved the bar on.
    QCOMPARE(progress->maximum(), day ? 25 : 31);
    // The bar may move up to two times fewer than its maximum: at least 23 changes for a day, at
    // least 29 for a month.
    QVERIFY(progressed.size() >= progress->maximum() - 2);
    QVERIFY(!progress->isVisible());
    // The chart records which kind of series it holds and the unit it reports.
    QCOMPARE(m_chart->series(), day ? EnergyChart::DaySeries : EnergyChart::MonthSeries);
    QCOMPARE(m_chart->unit(), QStringLiteral("kW"));

    // In every row the simulator sends 25 frames for a day and 31 for a month, whatever the
    // month's length; the chart keeps the first count of them, so February 2025 keeps 28 of the
    // 31.
    const QList<int> sent = sentSeries(day ? QStringLiteral("511") : QStringLiteral("513"));
    QCOMPARE(sent.size(), day ? 25 : 31);
    QCOMPARE(m_chart->values(), sent.mid(0, count));
    // Each bar must equal the value of its frame, compared as a double.
    QBarSet* set = bars();
    QVERIFY(set);
    QCOMPARE(set->count(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(set->at(i), double(sent.at(i)));
    // With a series in hand export comes on, and the request buttons are free again.
    QVERIFY(button("energyExportButton")->isEnabled());
    QVERIFY(button("energyDayButton")->isEnabled());
}

// The project window logs every frame it receives beside the chart: reading them
// there must not spoil the series the driver collects.
void tst_EnergyChart::seriesSurvivesALogReadingTheSameFrames()
{
    // Registered before the chart exists, so this listener and the chart both see the series
    // frames.
    LoggedFrames logged;
    m_driver->registerListener(&logged);
    m_chart.reset(new EnergyChart(m_driver.get(), *m_site->device("meter")));
    QVERIFY(connectDriver());
    QSignalSpy received(m_chart.get(), &EnergyChart::seriesReceived);
    QSignalSpy failed(m_chart.get(), &EnergyChart::requestFailed);
    // requestDay returns whether the request went out; the driver is connected here, so it must be
    // true.
    QVERIFY(m_chart->requestDay(QDate(2025, 6, 2)));
    QVERIFY(received.wait(WAIT));
    // The extra listener must not make the chart report a failure.
    QCOMPARE(failed.size(), 0);
    // The day series is 25 frames, of which the chart keeps 24.
    QCOMPARE(m_chart->values(), sentSeries(QStringLiteral("511")).mid(0, 24));
    QVERIFY(logged.log.rowCount() >= 25);
    // Taken off the driver before the local listener goes out of scope, since the driver lives on
    // until cleanup.
    m_driver->unregisterListener(&logged);
}

void tst_EnergyChart::csvExported()
{
    m_chart.reset(new EnergyChart(m_driver.get(), *m_site->device("meter")));
    QVERIFY(connectDriver());
    QSignalSpy received(m_chart.get(), &EnergyChart::seriesReceived);
    // February 2025 has 28 days, so the export has 28 data rows.
    QVERIFY(m_chart->requestMonth(QDate(2025, 2, 3)));
    QVERIFY(received.wait(WAIT));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("meter.csv"));
    QString error;
    QVERIFY2(m_chart->exportCsv(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every line ends in CRLF, the last included, so splitting leaves a trailing empty string: one
    // header, 28 rows and that empty string make 30.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 1 + 28 + 1);
    QCOMPARE(lines.first(), QStringLiteral("Day,Value (kW)"));
    QCOMPARE(lines.last(), QString());
    const QList<int> values = m_chart->values();
    for (int day = 1; day <= 28; ++day) {
        // Days are zero-padded to two digits, so day 3 reads "2025-02-03," followed by the third
        // value.
        QCOMPARE(lines.at(day), QStringLiteral("2025-02-%1,%2")
                                    .arg(day, 2, 10, QLatin1Char('0'))
                                    .arg(values.at(day - 1)));
    }
    // Only the owner may read and write the file: the permission bits masked with 0777 must equal
    // 0600.
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    // A day's hours carry their time.
    QVERIFY(m_chart->requestDay(QDate(2025, 2, 3)));
    // The spy still holds the month's emission; wait returns only on a new one.
    QVERIFY(received.wait(WAIT));
    // csv() gives the same text as the export without writing a file.
    const QStringList hours = QString::fromUtf8(m_chart->csv()).split(QStringLiteral("\r\n"));
    QCOMPARE(hours.size(), 1 + 24 + 1);
    QCOMPARE(hours.first(), QStringLiteral("Hour,Value (kW)"));
    // Index 0 is the header, so index 24 is the last hour, 23:00, with value 23.
    QCOMPARE(hours.at(24), QStringLiteral("2025-02-03 23:00,%1").arg(m_chart->values().at(23)));
}

void tst_EnergyChart::csvNeverWrittenThroughALink()
{
    m_chart.reset(new EnergyChart(m_driver.get(), *m_site->device("meter")));
    QVERIFY(connectDriver());
    QSignalSpy received(m_chart.get(), &EnergyChart::seriesReceived);
    QVERIFY(m_chart->requestDay(QDate(2025, 2, 3)));
    QVERIFY(received.wait(WAIT));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file with known content stands behind the link, so any write through it would show.
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("precious");
    victimFile.close();
    const QString planted = dir.filePath(QStringLiteral("planted.csv"));
    // planted.csv is a symbolic link to victim; exporting to it must fail.
    QVERIFY(QFile::link(victim, planted));
    QString error;
    QVERIFY(!m_chart->exportCsv(planted, &error));
    // The error names the path as given, then a reason after the colon.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write %1: ").arg(planted)), qPrintable(error));
    QVERIFY(victimFile.open(QIODevice::ReadOnly));
    // The linked file still holds its eight bytes.
    QCOMPARE(victimFile.readAll(), QByteArray("precious"));
}

void tst_EnergyChart::requestWithoutASeries_data()
{
    QTest::addColumn<bool>("projectPlant");
    QTest::addColumn<QString>("message");

    // The bus acknowledges a request for a meter it lacks, and nothing answers.
    QTest::newRow("a meter missing from the bus") << true << "The meter sent no series.";
    // A fresh simulator without a plant answers the request with a refusal instead.
    QTest::newRow("a meter the gateway refuses") << false << "The meter refused the request.";
}

// The chart says why no series came and can ask again.
void tst_EnergyChart::requestWithoutASeries()
{
    QFETCH(bool, projectPlant);
    QFETCH(QString, message);

    // For the refusing row the simulator is replaced by one with no plant; the reset destroys the
    // old one.
    if (!projectPlant) {
        m_simulator.reset(new GatewaySimulator);
        m_simulator->setAuthMode(GatewaySimulator::AuthNone);
        QVERIFY(m_simulator->listen(QHostAddress::LocalHost, 0));
    }
    // A second site on the current simulator's port, with one meter that no simulator plant holds:
    // when a plant is set, it came from m_site.
    SiteProject other(m_simulator->port());
    other.add("missing", 7051, Velmar::Devices::DeviceAddress(9, -1, 3, 1, 0, {}),
              QStringLiteral("Garage meter"));
    m_chart.reset(new EnergyChart(m_driver.get(), *other.device("missing")));
    QVERIFY(connectDriver());
    QSignalSpy failed(m_chart.get(), &EnergyChart::requestFailed);
    QVERIFY(m_chart->requestDay(QDate(2025, 2, 3)));
    // requestFailed carries the text shown to the user as its first argument.
    QVERIFY(failed.wait(WAIT));
    QCOMPARE(failed.first().first().toString(), message);
    QCOMPARE(m_chart->findChild<QLabel*>(QStringLiteral("energyMessage"))->text(), message);
    // After a failure the chart holds no series, is not waiting, and the day request can be made
    // again.
    QCOMPARE(m_chart->series(), EnergyChart::NoSeries);
    QVERIFY(!m_chart->isWaiting());
    QVERIFY(button("energyDayButton")->isEnabled());
}

void tst_EnergyChart::offlineDisablesTheRequests()
{
    m_chart.reset(new EnergyChart(m_driver.get(), *m_site->device("meter")));
    QVERIFY(connectDriver());
    QTRY_VERIFY_WITH_TIMEOUT(button("energyMonthButton")->isEnabled(), WAIT);
    // Destroying the simulator drops the connection under the chart.
    m_simulator.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!button("energyMonthButton")->isEnabled(), WAIT);
    QVERIFY(!button("energyDayButton")->isEnabled());
    // A request while offline returns false at once and says why in the message label.
    QVERIFY(!m_chart->requestMonth(QDate(2025, 2, 3)));
    QCOMPARE(m_chart->findChild<QLabel*>(QStringLiteral("energyMessage"))->text(),
             QStringLiteral("Not connected to the gateway."));
}

QTEST_MAIN(tst_EnergyChart)
#include "tst_energychart.moc"
