// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"
#include "SiteProject.h"

#include <KelvoNet_Client/KelvoTab.h>
#include <KelvoNet_Client/StatusLabel.h>
#include <KelvoNet_Client/TesterSettings.h>

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/KelvoEnums.h>
#include <Simulator/GatewaySimulator.h>
#include <Utilities/Globals.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

using Velmar::KelvoDriver::KelvoEnums;
using Velmar::Simulator::GatewaySimulator;
using Velmar::Tester::KelvoTab;
using Velmar::Tester::LogModel;
using Velmar::Tester::StatusLabel;
using Velmar::Tester::TesterSettings;

namespace {

const QString LIGHT_ON = QStringLiteral("*1*1*21##");
const QString LIGHT_OFF = QStringLiteral("*1*0*21##");
const QString LIGHT_STATUS = QStringLiteral("*#1*21##");
// The greeting and the answer in these tests; the log shows it in front of the frame it answers,
// as ACK + "===" + frame + "===".
const QString ACK = QStringLiteral("*#*1##");
// Index of "0.5 sec" in each period box, as listed in loopTimerUsesSelectedPeriod_data: 500 ms.
const int PERIOD_500_MS_INDEX = 6;

// The widgets of one tab, found by their object names.
struct TabWidgets
{
    // Each widget is looked up by object name; a missing one stays null, which complete() reports
    // before any test dereferences it. Per-line names count from 1 while the arrays count from 0,
    // so frameBox[0] is "frameBox1".
    explicit TabWidgets(KelvoTab* tab)
    {
        hostBox = tab->findChild<QComboBox*>(QStringLiteral("hostBox"));
        passwordBox = tab->findChild<QComboBox*>(QStringLiteral("passwordBox"));
        hmacCheck = tab->findChild<QCheckBox*>(QStringLiteral("hmacCheck"));
        eventButton = tab->findChild<QPushButton*>(QStringLiteral("eventButton"));
        eventLabel = tab->findChild<StatusLabel*>(QStringLiteral("eventLabel"));
        closeSendButton = tab->findChild<QPushButton*>(QStringLiteral("closeSendButton"));
        commandLabel = tab->findChild<StatusLabel*>(QStringLiteral("commandLabel"));
        showPasswordButton = tab->findChild<QToolButton*>(QStringLiteral("showPasswordButton"));
        clearButton = tab->findChild<QPushButton*>(QStringLiteral("clearButton"));
        auto* view = tab->findChild<QTreeView*>(QStringLiteral("logView"));
        // The log is reached through the view's model; null when the view is missing.
        log = view ? view->model() : nullptr;
        for (int i = 0; i < KelvoTab::LINE_COUNT; ++i) {
            const QString n = QString::number(i + 1);
            frameBox[i] = tab->findChild<QComboBox*>(QStringLiteral("frameBox") + n);
            sendButton[i] = tab->findChild<QPushButton*>(QStringLiteral("sendButton") + n);
            loopCheck[i] = tab->findChild<QCheckBox*>(QStringLiteral("loopCheck") + n);
            periodBox[i] = tab->findChild<QComboBox*>(QStringLiteral("periodBox") + n);
            priorityBox[i] = tab->findChild<QComboBox*>(QStringLiteral("priorityBox") + n);
            timer[i] = tab->findChild<QTimer*>(QStringLiteral("timer") + n);
        }
    }

    // True only if every widget, of the tab and of each line, was found.
    bool complete() const
    {
        bool all = hostBox && passwordBox && hmacCheck && eventButton && eventLabel
                   && closeSendButton && commandLabel && clearButton && log && showPasswordButton;
        for (int i = 0; i < KelvoTab::LINE_COUNT; ++i) {
            all = all && frameBox[i] && sendButton[i] && loopCheck[i] && periodBox[i]
                  && priorityBox[i] && timer[i];
        }
        return all;
    }

    // A line counts as enabled only with all four widgets on, and as disabled only with all four
    // off; a half-locked line fails both. The loop box is left out because it stays usable while a
    // loop runs.
    bool lineEnabled(int i) const
    {
        return sendButton[i]->isEnabled() && frameBox[i]->isEnabled()
               && periodBox[i]->isEnabled() && priorityBox[i]->isEnabled();
    }

    bool lineDisabled(int i) const
    {
        return !sendButton[i]->isEnabled() && !frameBox[i]->isEnabled()
               && !periodBox[i]->isEnabled() && !priorityBox[i]->isEnabled();
    }

    // Host, password and HMAC are the inputs a connection is opened with.
    bool inputsEnabled() const
    {
        return hostBox->isEnabled() && passwordBox->isEnabled() && hmacCheck->isEnabled();
    }

    bool inputsDisabled() const
    {
        return !hostBox->isEnabled() && !passwordBox->isEnabled() && !hmacCheck->isEnabled();
    }

    // Tests read column 0 as the time, 1 as the connection name, 2 as the priority queue and 3 as
    // the frame text.
    QString cell(int row, int column) const
    {
        return log->index(row, column).data().toString();
    }

    QComboBox* hostBox;
    QComboBox* passwordBox;
    QCheckBox* hmacCheck;
    QPushButton* eventButton;
    StatusLabel* eventLabel;
    QPushButton* closeSendButton;
    StatusLabel* commandLabel;
    QToolButton* showPasswordButton;
    QPushButton* clearButton;
    QAbstractItemModel* log;
    QComboBox* frameBox[KelvoTab::LINE_COUNT];
    QPushButton* sendButton[KelvoTab::LINE_COUNT];
    QCheckBox* loopCheck[KelvoTab::LINE_COUNT];
    QComboBox* periodBox[KelvoTab::LINE_COUNT];
    QComboBox* priorityBox[KelvoTab::LINE_COUNT];
    QTimer* timer[KelvoTab::LINE_COUNT];
};

// A gateway that asks for no password, acknowledges every frame but one and never
// answers that one.
class IgnoringGateway : public QObject
{
public:
    // Greets each connection at once, counts every complete frame it gets, and acknowledges all
    // but the one given, which it never answers.
    explicit IgnoringGateway(const QString& ignored)
        : m_ignored(ignored.toLatin1())
    {
        // Port 0: the system picks a free port, read back through port().
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Sockets become children of the gateway and are destroyed with it.
                socket->setParent(this);
                socket->write("*#*1##");
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { read(socket); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    // 0 for a frame never received.
    int received(const QString& frame) const { return m_received.value(frame.toLatin1()); }

private:
    // Bytes are gathered per socket, since a frame may arrive split over reads. Each pass cuts off
    // everything up to and including the first "##": a buffer holding "*1*1*21##*1*0" yields
    // "*1*1*21##" and keeps "*1*0" for the next read.
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end;
        while ((end = buffer.indexOf("##")) >= 0) {
            const QByteArray frame = buffer.left(end + 2);
            buffer.remove(0, end + 2);
            ++m_received[frame];
            if (frame != m_ignored)
                socket->write("*#*1##");
        }
    }

    QTcpServer m_server;
    QByteArray m_ignored;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    // Counts per exact frame bytes, the ignored frame included.
    QHash<QByteArray, int> m_received;
};

// A gateway that takes the connection and never says a word.
class SilentGateway : public QObject
{
public:
    // Accepts connections and keeps them open without sending anything, so a client waits for a
    // greeting that never comes.
    SilentGateway()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                socket->setParent(this);
        });
    }

    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

// The box's items in order; the edit text is not part of it.
QStringList historyOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

using TestCommon::closedPort;

} // namespace

class tst_KelvoTab : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so the organization and application names are in place before
    // init first reaches TesterSettings::instance().
    void initTestCase();
    void init();
    void cleanup();

    void hostAndPort_data();
    void hostAndPort();
    void connectionTypeText_data();
    void connectionTypeText();

    void sendOnceReenablesLineOnAnswer_data();
    void sendOnceReenablesLineOnAnswer();
    void loopTimerUsesSelectedPeriod_data();
    void loopTimerUsesSelectedPeriod();
    void loopSendsFirstFrameOnFirstTick();
    void closeSendStopsLoopsAndCloses();
    void untickingLoop_data();
    void untickingLoop();
    void closingWhileConnectingFreesTheLine_data();
    void closingWhileConnectingFreesTheLine();
    void loopWaitsForTheAnswerToItsFrame_data();
    void loopWaitsForTheAnswerToItsFrame();
    void loopGivesUpOnAFrameTheGatewayIgnores();
    void outOfRangePortSendsNothing_data();
    void outOfRangePortSendsNothing();
    void tooShortFrameIsRefused_data();
    void tooShortFrameIsRefused();
    void portCheckedOnlyForANewConnection();
    void nonNumericPasswordWithoutHmacIsRefused_data();
    void nonNumericPasswordWithoutHmacIsRefused();
    void refusalsWithdrawnOnceMended_data();
    void refusalsWithdrawnOnceMended();

    void eventConnectionOpensAuthenticatesAndCloses_data();
    void eventConnectionOpensAuthenticatesAndCloses();
    void connectionFailuresShownInLabels_data();
    void connectionFailuresShownInLabels();
    void closeForAMissingAnswerSaysSo();
    void silentGatewaySaysWhatWasAwaited();
    void statusLabelsKeepTheirHeight();
    void logKeepsTheNewest501Rows();
    void refusedFramesStandOutInTheLog();
    void receivedFramesSayWhatTheyMean();

    void enterInAFrameBoxSendsItsLine_data();
    void enterInAFrameBoxSendsItsLine();
    void clickWhileHistoryIsOfferedStillSends();
    void refusedInputNeverEntersHistory_data();
    void refusedInputNeverEntersHistory();
    void passwordMaskedUntilShown();
    void editingFinishedKeepsHistory_data();
    void editingFinishedKeepsHistory();
    void historyIsOfferedNotFilledIn_data();
    void historyIsOfferedNotFilledIn();
    void fieldsSavedAndRestored();
    void settingsClearedEmptiesHistories();

private:
    std::unique_ptr<KelvoTab> makeTab();
    int commandFramesReceived(const QString& text) const;

    std::unique_ptr<GatewaySimulator> m_simulator;
};

void tst_KelvoTab::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());
}

void tst_KelvoTab::init()
{
    // Each test starts from a simulator that asks for the numeric password 12345.
    m_simulator.reset(new GatewaySimulator);
    m_simulator->setAuthMode(GatewaySimulator::AuthPassword);
    m_simulator->setPassword(QStringLiteral("12345"));
    QVERIFY2(m_simulator->listen(QHostAddress::LocalHost, 0),
             qPrintable(m_simulator->errorString()));

    // The shared settings are reset before each test: one host pointing at this simulator, its
    // password, one frame per line, queue 0, no HMAC and no loops. Tests that need other values
    // change them before makeTab.
    TesterSettings* settings = TesterSettings::instance();
    settings->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(m_simulator->port())};
    settings->currentHost = 0;
    settings->passwords = QStringList{QStringLiteral("12345")};
    settings->currentPassword = 0;
    settings->commands1 = QStringList{LIGHT_ON};
    settings->commands2 = QStringList{LIGHT_OFF};
    settings->commands3 = QStringList{LIGHT_STATUS};
    settings->currentCommand1 = settings->currentCommand2 = settings->currentCommand3 = 0;
    settings->currentPriority1 = settings->currentPriority2 = settings->currentPriority3 = 0;
    settings->hmac = false;
    settings->looped1 = settings->looped2 = settings->looped3 = false;
    settings->loopTime1 = settings->loopTime2 = settings->loopTime3 = 0;
}

void tst_KelvoTab::cleanup()
{
    // Settings stay as the test left them; the next init resets them.
    m_simulator.reset();
}

// A new tab for each call; tests set the settings they need first.
std::unique_ptr<KelvoTab> tst_KelvoTab::makeTab()
{
    return std::unique_ptr<KelvoTab>(new KelvoTab);
}

// Counts frames the simulator received on command sessions that match text exactly; event sessions
// and frames the simulator sent are not counted.
int tst_KelvoTab::commandFramesReceived(const QString& text) const
{
    int count = 0;
    const QList<GatewaySimulator::FrameLogEntry> log = m_simulator->frameLog();
    for (const GatewaySimulator::FrameLogEntry& entry : log) {
        if (entry.direction == GatewaySimulator::Received
            && entry.sessionType == GatewaySimulator::SessionCommand && entry.text == text) {
            ++count;
        }
    }
    return count;
}

// Without a usable port the default 20000 applies, and a second colon makes the port unusable. A
// number out of range is returned as written, e.g. 70000 or -1, for isValidPort to reject; valid
// ports run from 1 to 65535.
void tst_KelvoTab::hostAndPort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("valid");

    QTest::newRow("no colon") << "192.168.1.35" << "192.168.1.35" << 20000 << true;
    QTest::newRow("port") << "gw.example.com:20001" << "gw.example.com" << 20001 << true;
    QTest::newRow("not a number") << "gw:abc" << "gw" << 20000 << true;
    QTest::newRow("empty port") << "gw:" << "gw" << 20000 << true;
    QTest::newRow("second colon") << "gw:1:2" << "gw" << 20000 << true;
    QTest::newRow("empty") << "" << "" << 20000 << true;
    QTest::newRow("highest") << "gw:65535" << "gw" << 65535 << true;
    QTest::newRow("above range") << "gw:70000" << "gw" << 70000 << false;
    QTest::newRow("just above") << "gw:65536" << "gw" << 65536 << false;
    QTest::newRow("zero") << "gw:0" << "gw" << 0 << false;
    QTest::newRow("negative") << "gw:-1" << "gw" << -1 << false;
}

void tst_KelvoTab::hostAndPort()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, valid);

    QCOMPARE(KelvoTab::hostOf(text), host);
    QCOMPARE(KelvoTab::portOf(text), port);
    // The range check is on what portOf returned, so "gw:65536" parses but is not valid.
    QCOMPARE(KelvoTab::isValidPort(KelvoTab::portOf(text)), valid);
}

// Types 1 to 4 have names; 0 and anything past 4 give an empty string.
void tst_KelvoTab::connectionTypeText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("command") << 1 << "Command";
    QTest::newRow("event") << 2 << "Event";
    QTest::newRow("notify") << 3 << "NTY";
    QTest::newRow("scenario") << 4 << "SS";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("unknown") << 5 << "";
}

void tst_KelvoTab::connectionTypeText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(KelvoTab::connectionTypeText(type), text);
}

// Each line is sent on a different priority queue, chosen in its priority box.
void tst_KelvoTab::sendOnceReenablesLineOnAnswer_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("frame");

    QTest::newRow("line 1, queue 0") << 1 << 0 << LIGHT_ON;
    QTest::newRow("line 2, queue 1") << 2 << 1 << LIGHT_OFF;
    QTest::newRow("line 3, queue 2") << 3 << 2 << LIGHT_ON;
}

void tst_KelvoTab::sendOnceReenablesLineOnAnswer()
{
    QFETCH(int, line);
    QFETCH(int, priority);
    QFETCH(QString, frame);
    // Line numbers count from 1, the widget arrays from 0.
    const int i = line - 1;

    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    w.frameBox[i]->setEditText(frame);
    w.priorityBox[i]->setCurrentIndex(priority);

    // Straight after the click, with no events processed, the line and the connection inputs are
    // locked and the label reads "Connecting..." in RED_STYLE.
    QTest::mouseClick(w.sendButton[i], Qt::LeftButton);
    QVERIFY(w.lineDisabled(i));
    QVERIFY(w.inputsDisabled());
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Connecting..."));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::RED_STYLE);

    // One row once the answer is in: the connection name, the queue, and the answer followed by
    // the frame between "===" markers.
    QTRY_COMPARE(w.log->rowCount(), 1);
    QCOMPARE(w.cell(0, 1), QStringLiteral("Command"));
    QCOMPARE(w.cell(0, 2).toInt(), priority);
    QCOMPARE(w.cell(0, 3), ACK + "===" + frame + "===");
    QVERIFY(w.log->index(0, 0).data().toDateTime().isValid());
    QVERIFY(w.lineEnabled(i));
    QCOMPARE(commandFramesReceived(frame), 1);

    // RED_STYLE stays while the connection is up; in these tests GREEN_STYLE marks a closed
    // connection.
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Command Connected"));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::RED_STYLE);
    QVERIFY(w.closeSendButton->isEnabled());
    // The command connection stays open, so its host and password cannot change under it.
    QVERIFY(w.inputsDisabled());
}

// The 13 periods the box offers, in order, with the timer interval in milliseconds each must give;
// index 1, "0.05 sec", gives 50.
void tst_KelvoTab::loopTimerUsesSelectedPeriod_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("interval");

    const QStringList texts{"0.01", "0.05", "0.1", "0.2", "0.3", "0.4", "0.5",
                            "1",    "2",    "3",   "4",   "5",   "10"};
    const QList<int> intervals{10, 50, 100, 200, 300, 400, 500, 1000, 2000, 3000, 4000, 5000,
                               10000};
    for (int i = 0; i < texts.size(); ++i) {
        QTest::addRow("%s sec", qPrintable(texts.at(i)))
            << i << texts.at(i) + QStringLiteral(" sec") << intervals.at(i);
    }
}

void tst_KelvoTab::loopTimerUsesSelectedPeriod()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, interval);

    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    QCOMPARE(w.periodBox[1]->count(), 13);
    w.periodBox[1]->setCurrentIndex(index);
    QCOMPARE(w.periodBox[1]->currentText(), text);
    w.loopCheck[1]->setChecked(true);

    QTest::mouseClick(w.sendButton[1], Qt::LeftButton);
    // A running, repeating timer at the chosen interval.
    QVERIFY(w.timer[1]->isActive());
    QVERIFY(!w.timer[1]->isSingleShot());
    QCOMPARE(w.timer[1]->interval(), interval);
    // The line locks while it loops, except its loop box, which is how the loop is stopped.
    QVERIFY(w.lineDisabled(1));
    QVERIFY(w.loopCheck[1]->isEnabled());
    // Nothing goes out before the first tick: the command connection is not even set up.
    QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Command Disconnected"));
}

void tst_KelvoTab::loopSendsFirstFrameOnFirstTick()
{
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    w.periodBox[0]->setCurrentIndex(PERIOD_500_MS_INDEX);
    w.loopCheck[0]->setChecked(true);

    // Heard after the tab's own handler: what the first tick did.
    QSignalSpy ticks(w.timer[0], SIGNAL(timeout()));
    // Set only on the first tick: the spy was connected before this lambda, so on the first
    // timeout it already counts 1.
    KelvoEnums::ConnectionStatus afterFirstTick = KelvoEnums::StatusClosed;
    connect(w.timer[0], &QTimer::timeout, this, [&] {
        if (ticks.count() == 1)
            afterFirstTick = tab->driver()->actionConnectionStatus();
    });
    // The number of ticks seen when the simulator first logged LIGHT_ON as received; -1 until
    // then.
    int ticksAtFirstFrame = -1;
    connect(m_simulator.get(), &GatewaySimulator::frameLogged, this,
            [&](const GatewaySimulator::FrameLogEntry& entry) {
                if (ticksAtFirstFrame < 0 && entry.direction == GatewaySimulator::Received
                    && entry.text == LIGHT_ON) {
                    ticksAtFirstFrame = ticks.count();
                }
            });

    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    // Index 6 of the period box is 500 ms.
    QCOMPARE(w.timer[0]->interval(), 500);
    // Nothing goes out at the press: not even the connection is opened.
    QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);
    // Waits up to 20 seconds for three frames.
    QTRY_VERIFY_WITH_TIMEOUT(commandFramesReceived(LIGHT_ON) >= 3, 20000);
    // The first tick opened the connection for its frame, however long the handshake took.
    QVERIFY(afterFirstTick != KelvoEnums::StatusClosed);
    // At least one tick had fired before the first frame reached the simulator.
    QVERIFY2(ticksAtFirstFrame >= 1, qPrintable(QString::number(ticksAtFirstFrame)));
    // One frame per tick at most: ticks while a frame waits for its answer send nothing.
    QVERIFY(commandFramesReceived(LIGHT_ON) <= ticks.count());
    // The line stays locked while it loops, and Close Send stays available.
    QVERIFY(w.lineDisabled(0));
    QVERIFY(w.closeSendButton->isEnabled());
    QVERIFY(w.log->rowCount() >= 2);
}

void tst_KelvoTab::closeSendStopsLoopsAndCloses()
{
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    for (int i : {0, 2}) {
        w.periodBox[i]->setCurrentIndex(2);
        w.loopCheck[i]->setChecked(true);
        QTest::mouseClick(w.sendButton[i], Qt::LeftButton);
    }
    QTRY_VERIFY(w.closeSendButton->isEnabled());
    QTRY_VERIFY(commandFramesReceived(LIGHT_ON) >= 1);

    QTest::mouseClick(w.closeSendButton, Qt::LeftButton);
    // Close Send acts at once: both timers stop, both lines unlock and the connection is closed
    // before any event runs; the label and the simulator's session count follow later.
    QVERIFY(!w.timer[0]->isActive());
    QVERIFY(!w.timer[2]->isActive());
    QVERIFY(w.lineEnabled(0));
    QVERIFY(w.lineEnabled(2));
    QVERIFY(!w.closeSendButton->isEnabled());
    QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);
    QTRY_COMPARE(w.commandLabel->text(), QStringLiteral("Command Disconnected"));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::GREEN_STYLE);
    QVERIFY(w.inputsEnabled());
    QTRY_COMPARE(m_simulator->sessionCount(), 0);
}

// Unticking a loop box on an idle line closes the command connection only when no other line is
// looping.
void tst_KelvoTab::untickingLoop_data()
{
    QTest::addColumn<bool>("otherLineLoops");
    QTest::addColumn<bool>("closes");

    QTest::newRow("other lines idle") << false << true;
    QTest::newRow("another line loops") << true << false;
}

void tst_KelvoTab::untickingLoop()
{
    QFETCH(bool, otherLineLoops);
    QFETCH(bool, closes);

    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    if (otherLineLoops) {
        w.periodBox[0]->setCurrentIndex(2);
        w.loopCheck[0]->setChecked(true);
    }
    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    QTRY_COMPARE(w.commandLabel->text(), QStringLiteral("Command Connected"));
    QTRY_VERIFY(w.log->rowCount() >= 1);

    w.loopCheck[1]->setChecked(true);
    w.loopCheck[1]->setChecked(false);

    if (closes) {
        // The close happens synchronously; the label and the simulator catch up afterwards.
        QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);
        QVERIFY(!w.closeSendButton->isEnabled());
        QTRY_COMPARE(w.commandLabel->text(), QStringLiteral("Command Disconnected"));
        QTRY_COMPARE(m_simulator->sessionCount(), 0);
        QVERIFY(w.inputsEnabled());
    } else {
        // The other loop keeps running and the connection stays open.
        QVERIFY(w.timer[0]->isActive());
        QVERIFY(w.closeSendButton->isEnabled());
        QVERIFY(tab->driver()->actionConnectionStatus() != KelvoEnums::StatusClosed);
        QCOMPARE(w.commandLabel->text(), QStringLiteral("Command Connected"));
    }
}

// Two ways of closing during the connect: unticking a loop elsewhere, or Close Send.
void tst_KelvoTab::closingWhileConnectingFreesTheLine_data()
{
    QTest::addColumn<bool>("byCloseSend");

    QTest::newRow("another line's Loop unticked") << false;
    QTest::newRow("Close Send") << true;
}

void tst_KelvoTab::closingWhileConnectingFreesTheLine()
{
    QFETCH(bool, byCloseSend);

    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    // No event is processed between the click and the close: the connect is still under way.
    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Connecting..."));
    QVERIFY(w.lineDisabled(0));

    // The slot is called by its name as a string; invokeMethod returns false, failing the test, if
    // no slot of that name exists.
    if (byCloseSend) {
        // Close Send is clickable here when a loop kept it enabled through a disconnection.
        QVERIFY(QMetaObject::invokeMethod(tab.get(), "onCloseActionSockedClicked"));
    } else {
        w.loopCheck[2]->setChecked(true);
        w.loopCheck[2]->setChecked(false);
    }

    // Either way everything is back, synchronously, to before the click: closed, unlocked, Close
    // Send off and the label green.
    QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);
    QVERIFY(w.lineEnabled(0));
    QVERIFY(w.inputsEnabled());
    QVERIFY(!w.closeSendButton->isEnabled());
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Command Disconnected"));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::GREEN_STYLE);
    // The line works again.
    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    // A second send on the same line is logged normally.
    QTRY_COMPARE(w.log->rowCount(), 1);
    QVERIFY(w.lineEnabled(0));
}

// The simulator either answers each frame late or never answers.
void tst_KelvoTab::loopWaitsForTheAnswerToItsFrame_data()
{
    QTest::addColumn<GatewaySimulator::Faults>("faults");

    QTest::newRow("answering late") << GatewaySimulator::Faults(GatewaySimulator::FaultDelayAcknowledge);
    QTest::newRow("never answering")
        << GatewaySimulator::Faults(GatewaySimulator::FaultNeverAcknowledge);
}

void tst_KelvoTab::loopWaitsForTheAnswerToItsFrame()
{
    QFETCH(GatewaySimulator::Faults, faults);

    m_simulator->setFaults(faults);
    // The delay in milliseconds that FaultDelayAcknowledge uses.
    m_simulator->setAcknowledgeDelay(300);
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    // A silent gateway is given up (and the connection closed) after this long.
    tab->driver()->setResponseTimeout(300);
    for (int i : {0, 1}) {
        w.periodBox[i]->setCurrentIndex(i == 0 ? 0 : 12);
        w.loopCheck[i]->setChecked(true);
        QTest::mouseClick(w.sendButton[i], Qt::LeftButton);
    }
    // Index 0 is 10 ms.
    QCOMPARE(w.timer[0]->interval(), 10);

    // The line goes on sending, one frame per answer or give-up.
    QTRY_VERIFY_WITH_TIMEOUT(commandFramesReceived(LIGHT_ON) >= 3, 20000);

    // Stopping the loop (the other line keeps the connection open) stops the frames: none
    // was piling up in the queue meanwhile. A frame of the same priority sent after the stop
    // comes after any that were queued, so once it has arrived the queue has been drained.
    w.loopCheck[0]->setChecked(false);
    const int atStop = commandFramesReceived(LIGHT_ON);
    QTest::mouseClick(w.sendButton[2], Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(commandFramesReceived(LIGHT_STATUS) >= 1, 20000);
    // At most one more LIGHT_ON may arrive after the stop: the one already under way.
    QVERIFY2(commandFramesReceived(LIGHT_ON) <= atStop + 1,
             qPrintable(QStringLiteral("%1 frames after the stop, %2 before")
                            .arg(commandFramesReceived(LIGHT_ON) - atStop)
                            .arg(atStop)));
}

void tst_KelvoTab::loopGivesUpOnAFrameTheGatewayIgnores()
{
    // Acknowledges everything but LIGHT_ON; it asks for no password, so the settings hold an empty
    // one.
    IgnoringGateway gateway(LIGHT_ON);
    TesterSettings::instance()->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(gateway.port())};
    TesterSettings::instance()->passwords = QStringList{QString()};
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    // Each unanswered LIGHT_ON is given up after 200 ms.
    tab->driver()->setResponseTimeout(200);
    for (int i : {0, 1}) {
        w.loopCheck[i]->setChecked(true);
        QTest::mouseClick(w.sendButton[i], Qt::LeftButton);
    }

    // The ignored frame is dropped by the driver while the other line's frames keep the
    // connection busy; the line must not wait for it for ever.
    QTRY_VERIFY_WITH_TIMEOUT(gateway.received(LIGHT_ON) >= 3, 30000);
    // LIGHT_OFF is answered, so it goes out more often than the ignored frame.
    QVERIFY(gateway.received(LIGHT_OFF) > gateway.received(LIGHT_ON));
}

// Ports outside 1 to 65535, one of them with the loop ticked.
void tst_KelvoTab::outOfRangePortSendsNothing_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("loop");

    QTest::newRow("70000") << 70000 << false;
    QTest::newRow("70000 looped") << 70000 << true;
    QTest::newRow("65536") << 65536 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
}

void tst_KelvoTab::outOfRangePortSendsNothing()
{
    QFETCH(int, port);
    QFETCH(bool, loop);

    // A gateway on the port that the number would wrap to must hear nothing.
    GatewaySimulator wrapped;
    const quint16 wrappedPort = quint16(port);
    const bool wrappedListens = wrappedPort != 0
                                && wrapped.listen(QHostAddress::LocalHost, wrappedPort);

    TesterSettings::instance()->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(port)};
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    w.loopCheck[0]->setChecked(loop);

    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    // The refusal names the port exactly as typed.
    const QString expected = QStringLiteral("Command Invalid port: %1").arg(port);
    QCOMPARE(w.commandLabel->text(), expected);
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::INVALID_STYLE);
    // No timer starts even with the loop ticked, and nothing is locked.
    QVERIFY(!w.timer[0]->isActive());
    QVERIFY(w.lineEnabled(0));
    QVERIFY(w.inputsEnabled());
    QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);

    // The event connection refuses the same port in the same style and keeps its button as it was.
    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    QCOMPARE(w.eventLabel->text(), QStringLiteral("Event Invalid port: %1").arg(port));
    QCOMPARE(w.eventLabel->styleSheet(), KelvoTab::INVALID_STYLE);
    QCOMPARE(w.eventButton->text(), QStringLiteral("Open Event"));
    QVERIFY(w.eventButton->isEnabled());
    QCOMPARE(tab->driver()->monitorConnectionStatus(), KelvoEnums::StatusClosed);

    // Nothing reached the port the number would wrap to.
    if (wrappedListens)
        QCOMPARE(wrapped.sessionCount(), 0);

    // A valid port afterwards works as usual.
    w.hostBox->setEditText(QStringLiteral("127.0.0.1:%1").arg(m_simulator->port()));
    w.loopCheck[0]->setChecked(false);
    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    QTRY_COMPARE(w.log->rowCount(), 1);
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::RED_STYLE);
}

// Empty and blank-only text count as no frame; a frame too short carries its own text in the
// refusal. Rows cover a looped line and a connection already open.
void tst_KelvoTab::tooShortFrameIsRefused_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("connectedFirst");
    QTest::addColumn<QString>("refusal");

    const QString none = QStringLiteral("Command line 2: no frame to send");
    const QString shortFrame = QStringLiteral("Command line 2: frame too short to send: ");
    QTest::newRow("empty") << "" << false << false << none;
    QTest::newRow("blanks, looped") << "   " << true << false << none;
    QTest::newRow("star") << "*" << false << false << shortFrame + "*";
    QTest::newRow("star hash, connected") << "*#" << false << true << shortFrame + "*#";
    QTest::newRow("empty, looped, connected") << "" << true << true << none;
}

void tst_KelvoTab::tooShortFrameIsRefused()
{
    QFETCH(QString, frame);
    QFETCH(bool, loop);
    QFETCH(bool, connectedFirst);
    QFETCH(QString, refusal);

    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    if (connectedFirst) {
        QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
        QTRY_COMPARE(w.log->rowCount(), 1);
    }
    w.frameBox[1]->setEditText(frame);
    w.loopCheck[1]->setChecked(loop);

    QTest::mouseClick(w.sendButton[1], Qt::LeftButton);
    QCOMPARE(w.commandLabel->text(), refusal);
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::INVALID_STYLE);
    QVERIFY(w.lineEnabled(1));
    QVERIFY(!w.timer[1]->isActive());
    QCOMPARE(tab->driver()->actionConnectionStatus() == KelvoEnums::StatusClosed,
             !connectedFirst);
    // The inputs are unlocked only when no connection is open.
    if (!connectedFirst)
        QVERIFY(w.inputsEnabled());

    // A proper frame afterwards goes out, and the label shows the connection again.
    w.frameBox[1]->setEditText(LIGHT_OFF);
    w.loopCheck[1]->setChecked(false);
    QTest::mouseClick(w.sendButton[1], Qt::LeftButton);
    QTRY_COMPARE(commandFramesReceived(LIGHT_OFF), 1);
    QTRY_COMPARE(w.commandLabel->text(), QStringLiteral("Command Connected"));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::RED_STYLE);
    QTRY_VERIFY(w.lineEnabled(1));
}

// The port is checked when a connection has to be opened, not for a frame sent on one already
// open.
void tst_KelvoTab::portCheckedOnlyForANewConnection()
{
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    QTRY_COMPARE(w.log->rowCount(), 1);
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Command Connected"));

    // The host text no longer matches the live connection (it was edited while an event
    // connection closed); the live connection still takes the frame.
    w.hostBox->setEditText(QStringLiteral("127.0.0.1:70000"));
    QTest::mouseClick(w.sendButton[1], Qt::LeftButton);
    // No refusal: the label still shows the live connection.
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Command Connected"));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::RED_STYLE);
    QTRY_COMPARE(commandFramesReceived(LIGHT_OFF), 1);
    QTRY_COMPARE(w.log->rowCount(), 2);
}

// Without HMAC a password must be digits only, and twenty digits are refused as well; with HMAC
// letters pass, and an empty password passes for a gateway that asks none.
void tst_KelvoTab::nonNumericPasswordWithoutHmacIsRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("hmac");
    QTest::addColumn<bool>("refused");

    QTest::newRow("letters") << "abc" << false << true;
    QTest::newRow("a letter among digits") << "12a45" << false << true;
    QTest::newRow("a blank among digits") << "12 45" << false << true;
    QTest::newRow("a sign") << "-12345" << false << true;
    QTest::newRow("too long for a number") << "12345678901234567890" << false << true;
    QTest::newRow("letters with HMAC") << "abc" << true << false;
    QTest::newRow("digits") << "12345" << false << false;
    QTest::newRow("none, for a gateway without password") << "" << false << false;
}

void tst_KelvoTab::nonNumericPasswordWithoutHmacIsRefused()
{
    QFETCH(QString, password);
    QFETCH(bool, hmac);
    QFETCH(bool, refused);

    TesterSettings::instance()->passwords = QStringList{password};
    TesterSettings::instance()->hmac = hmac;
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());

    // Both connections are tried; when the password passes both show "Connecting..." and the test
    // ends there without waiting.
    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    if (!refused) {
        QCOMPARE(w.commandLabel->text(), QStringLiteral("Connecting..."));
        QCOMPARE(w.eventLabel->text(), QStringLiteral("Connecting..."));
        return;
    }
    const QString reason = QStringLiteral("Invalid password: digits only without HMAC");
    // Each label puts its own connection name in front of the same reason.
    QCOMPARE(w.commandLabel->text(), "Command " + reason);
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::INVALID_STYLE);
    QCOMPARE(w.eventLabel->text(), "Event " + reason);
    QCOMPARE(w.eventLabel->styleSheet(), KelvoTab::INVALID_STYLE);
    // A refused password opens nothing and locks nothing.
    QVERIFY(w.lineEnabled(0));
    QVERIFY(w.inputsEnabled());
    QVERIFY(w.eventButton->isEnabled());
    QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);
    QCOMPARE(tab->driver()->monitorConnectionStatus(), KelvoEnums::StatusClosed);

    // Ticking HMAC mends it.
    w.hmacCheck->setChecked(true);
    // Ticking HMAC withdraws both refusals at once without opening any connection.
    QCOMPARE(w.commandLabel->text(), QStringLiteral("Command Disconnected"));
    QCOMPARE(w.eventLabel->text(), QStringLiteral("Event Disconnected"));
    QCOMPARE(m_simulator->sessionCount(), 0);
}

// The second host text is still invalid, 80000 or 0, so the refusal must stand.
void tst_KelvoTab::refusalsWithdrawnOnceMended_data()
{
    QTest::addColumn<bool>("event");
    QTest::addColumn<QString>("stillWrong");

    QTest::newRow("event label") << true << "127.0.0.1:80000";
    QTest::newRow("command label") << false << "127.0.0.1:0";
}

void tst_KelvoTab::refusalsWithdrawnOnceMended()
{
    QFETCH(bool, event);
    QFETCH(QString, stillWrong);

    // The tab starts with port 70000.
    TesterSettings::instance()->hosts = QStringList{QStringLiteral("127.0.0.1:70000")};
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    QLabel* label = event ? w.eventLabel : w.commandLabel;
    const QString refusal = event ? QStringLiteral("Event Invalid port: 70000")
                                  : QStringLiteral("Command Invalid port: 70000");
    QTest::mouseClick(event ? static_cast<QWidget*>(w.eventButton) : w.sendButton[0],
                      Qt::LeftButton);
    QCOMPARE(label->text(), refusal);

    // Another invalid port neither replaces nor clears the refusal, though the port in its text is
    // no longer the one typed.
    w.hostBox->setEditText(stillWrong);
    QCOMPARE(label->text(), refusal);
    QCOMPARE(label->styleSheet(), KelvoTab::INVALID_STYLE);

    // A valid port takes the refusal back and the label shows the disconnected state in
    // GREEN_STYLE.
    w.hostBox->setEditText(QStringLiteral("127.0.0.1:%1").arg(m_simulator->port()));
    QCOMPARE(label->text(), event ? QStringLiteral("Event Disconnected")
                                  : QStringLiteral("Command Disconnected"));
    QCOMPARE(label->styleSheet(), KelvoTab::GREEN_STYLE);

    // A frame refusal goes once its line holds a frame again.
    if (!event) {
        w.frameBox[2]->setEditText(QStringLiteral("*"));
        QTest::mouseClick(w.sendButton[2], Qt::LeftButton);
        QCOMPARE(label->styleSheet(), KelvoTab::INVALID_STYLE);
        w.frameBox[0]->setEditText(QString());
        QCOMPARE(label->styleSheet(), KelvoTab::INVALID_STYLE);
        w.frameBox[2]->setEditText(LIGHT_STATUS);
        QCOMPARE(label->text(), QStringLiteral("Command Disconnected"));
        QCOMPARE(label->styleSheet(), KelvoTab::GREEN_STYLE);
    }
}

// Each auth mode with the HMAC setting and password it needs.
void tst_KelvoTab::eventConnectionOpensAuthenticatesAndCloses_data()
{
    QTest::addColumn<GatewaySimulator::AuthMode>("mode");
    QTest::addColumn<bool>("hmac");
    QTest::addColumn<QString>("password");

    QTest::newRow("no password") << GatewaySimulator::AuthNone << false << "";
    QTest::newRow("numeric password") << GatewaySimulator::AuthPassword << false << "12345";
    QTest::newRow("hmac sha1") << GatewaySimulator::AuthHmacSha1 << true << "s3cret";
    QTest::newRow("hmac sha256") << GatewaySimulator::AuthHmacSha256 << true << "s3cret";
}

void tst_KelvoTab::eventConnectionOpensAuthenticatesAndCloses()
{
    QFETCH(GatewaySimulator::AuthMode, mode);
    QFETCH(bool, hmac);
    QFETCH(QString, password);

    m_simulator->setAuthMode(mode);
    m_simulator->setPassword(password);
    TesterSettings::instance()->passwords = QStringList{password};
    TesterSettings::instance()->hmac = hmac;
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    QCOMPARE(w.eventButton->text(), QStringLiteral("Open Event"));
    QCOMPARE(w.eventButton->styleSheet(), KelvoTab::GREEN_STYLE);
    QCOMPARE(w.eventLabel->text(), QStringLiteral("Event Disconnected"));
    QCOMPARE(w.eventLabel->styleSheet(), KelvoTab::GREEN_STYLE);

    // The click locks the button and inputs and shows "Connecting..." on both button and label in
    // RED_STYLE.
    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    QVERIFY(!w.eventButton->isEnabled());
    QVERIFY(w.inputsDisabled());
    QCOMPARE(w.eventButton->text(), QStringLiteral("Connecting..."));
    QCOMPARE(w.eventLabel->text(), QStringLiteral("Connecting..."));
    QCOMPARE(w.eventButton->styleSheet(), KelvoTab::RED_STYLE);
    QCOMPARE(w.eventLabel->styleSheet(), KelvoTab::RED_STYLE);

    // Once up, the button reads "Close Event" and the simulator holds one authenticated event
    // session.
    QTRY_COMPARE(w.eventLabel->text(), QStringLiteral("Event Connected"));
    QCOMPARE(w.eventLabel->styleSheet(), KelvoTab::RED_STYLE);
    QCOMPARE(w.eventButton->text(), QStringLiteral("Close Event"));
    QCOMPARE(w.eventButton->styleSheet(), KelvoTab::RED_STYLE);
    QVERIFY(w.eventButton->isEnabled());
    QVERIFY(w.inputsDisabled());
    QTRY_COMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent), 1);

    // An event is logged under "Event", queue 0, with the frame as received and no "===" markers.
    m_simulator->pushEvent(QStringLiteral("*1*1*31##"));
    QTRY_COMPARE(w.log->rowCount(), 1);
    QCOMPARE(w.cell(0, 1), QStringLiteral("Event"));
    QCOMPARE(w.cell(0, 2).toInt(), 0);
    QCOMPARE(w.cell(0, 3), QStringLiteral("*1*1*31##"));

    // A second click closes the event connection and unlocks the inputs.
    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    QTRY_COMPARE(w.eventLabel->text(), QStringLiteral("Event Disconnected"));
    QCOMPARE(w.eventLabel->styleSheet(), KelvoTab::GREEN_STYLE);
    QCOMPARE(w.eventButton->text(), QStringLiteral("Open Event"));
    QCOMPARE(w.eventButton->styleSheet(), KelvoTab::GREEN_STYLE);
    QVERIFY(w.eventButton->isEnabled());
    QVERIFY(w.inputsEnabled());
    QTRY_COMPARE(m_simulator->sessionCount(), 0);
}

// Each failure with the text both labels must show after "Disconnected".
void tst_KelvoTab::connectionFailuresShownInLabels_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<GatewaySimulator::Faults>("faults");
    QTest::addColumn<GatewaySimulator::AuthMode>("mode");
    QTest::addColumn<bool>("hmac");
    QTest::addColumn<QString>("message");

    const GatewaySimulator::Faults none;
    QTest::newRow("refused") << false << none << GatewaySimulator::AuthPassword << false
                             << "Connection was refused!";
    QTest::newRow("wrong password")
        << true << GatewaySimulator::Faults(GatewaySimulator::FaultRejectPassword)
        << GatewaySimulator::AuthPassword << false
        << "Access error!\nThe gateway refused the password.";
    // The handshake error says which method the gateway wanted.
    QTest::newRow("HMAC asked for, HMAC unticked")
        << true << none << GatewaySimulator::AuthHmacSha256 << false
        << "Handshake has failed!\nThe gateway asked for the HMAC method.";
    QTest::newRow("cut off during the handshake")
        << true << GatewaySimulator::Faults(GatewaySimulator::FaultCloseDuringHandshake)
        << GatewaySimulator::AuthPassword << false
        << "Connection was closed!\nCut off while waiting for the answer to the connection type.";
    QTest::newRow("numeric password asked for, HMAC ticked")
        << true << none << GatewaySimulator::AuthPassword << true
        << "Handshake has failed!\nThe gateway asked for the numeric password method.";
}

void tst_KelvoTab::connectionFailuresShownInLabels()
{
    QFETCH(bool, listening);
    QFETCH(GatewaySimulator::Faults, faults);
    QFETCH(GatewaySimulator::AuthMode, mode);
    QFETCH(bool, hmac);
    QFETCH(QString, message);

    m_simulator->setFaults(faults);
    m_simulator->setAuthMode(mode);
    TesterSettings::instance()->hmac = hmac;
    // The refused row points at closedPort() instead of the simulator.
    const quint16 port = listening ? m_simulator->port() : closedPort();
    TesterSettings::instance()->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(port)};
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());

    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    // Label text is the state, a blank, a newline and then the message.
    QTRY_COMPARE(w.commandLabel->text(), QStringLiteral("Command Disconnected \n") + message);
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::GREEN_STYLE);
    QVERIFY(w.lineEnabled(0));
    QVERIFY(!w.closeSendButton->isEnabled());
    QVERIFY(w.inputsEnabled());
    // A failed connection logs nothing.
    QCOMPARE(w.log->rowCount(), 0);

    // The event connection reports the same failure the same way and stays closed.
    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    QTRY_COMPARE(w.eventLabel->text(), QStringLiteral("Event Disconnected \n") + message);
    QCOMPARE(w.eventLabel->styleSheet(), KelvoTab::GREEN_STYLE);
    QCOMPARE(w.eventButton->text(), QStringLiteral("Open Event"));
    QCOMPARE(w.eventButton->styleSheet(), KelvoTab::GREEN_STYLE);
    QVERIFY(w.eventButton->isEnabled());
    QVERIFY(w.inputsEnabled());
    QCOMPARE(tab->driver()->monitorConnectionStatus(), KelvoEnums::StatusClosed);
}

void tst_KelvoTab::closeForAMissingAnswerSaysSo()
{
    // The simulator never acknowledges, and the driver gives up after 300 ms.
    m_simulator->setFaults(GatewaySimulator::FaultNeverAcknowledge);
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    tab->driver()->setResponseTimeout(300);

    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    QTRY_COMPARE(commandFramesReceived(LIGHT_ON), 1);
    // Which frame went unanswered, and for how long.
    QTRY_COMPARE(w.commandLabel->text(),
                 QStringLiteral("Command Disconnected \nThe operation timed out!\n"
                                "No acknowledge for *1*1*21## within 0.3 s"));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::GREEN_STYLE);
    QCOMPARE(tab->driver()->actionConnectionStatus(), KelvoEnums::StatusClosed);
    QVERIFY(w.lineEnabled(0));
    QVERIFY(!w.closeSendButton->isEnabled());
    QVERIFY(w.inputsEnabled());
    // The unanswered frame leaves no log row.
    QCOMPARE(w.log->rowCount(), 0);
}

// Event frames fill the log to LOG_MAX_ROWS; row 0 holds the oldest.
void tst_KelvoTab::logKeepsTheNewest501Rows()
{
    TesterSettings::instance()->passwords = QStringList{QStringLiteral("12345")};
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    QTRY_COMPARE(m_simulator->authenticatedSessionCount(GatewaySimulator::SessionEvent), 1);
    QTRY_COMPARE(w.eventLabel->text(), QStringLiteral("Event Connected"));

    // Frames numbered 1 to LOG_MAX_ROWS, pushed in one go.
    QStringList frames;
    for (int i = 1; i <= KelvoTab::LOG_MAX_ROWS; ++i)
        frames << QStringLiteral("*1*1*%1##").arg(i);
    m_simulator->pushEvents(frames);
    QTRY_COMPARE(w.log->rowCount(), KelvoTab::LOG_MAX_ROWS);
    QCOMPARE(w.cell(0, 3), QStringLiteral("*1*1*1##"));

    // The 502nd frame pushes out the oldest.
    m_simulator->pushEvent(QStringLiteral("*1*1*502##"));
    // Waits for the newest frame in the last row; the first row then holds frame 2.
    QTRY_COMPARE(w.cell(KelvoTab::LOG_MAX_ROWS - 1, 3), QStringLiteral("*1*1*502##"));
    QCOMPARE(w.log->rowCount(), KelvoTab::LOG_MAX_ROWS);
    QCOMPARE(w.cell(0, 3), QStringLiteral("*1*1*2##"));

    // Clear empties the log at once.
    QTest::mouseClick(w.clearButton, Qt::LeftButton);
    QCOMPARE(w.log->rowCount(), 0);
}

void tst_KelvoTab::refusedFramesStandOutInTheLog()
{
    const QString refused = QStringLiteral("*1*99*21##");
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    w.frameBox[1]->setEditText(refused);

    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    QTRY_COMPARE(w.log->rowCount(), 1);
    QTest::mouseClick(w.sendButton[1], Qt::LeftButton);
    QTRY_COMPARE(w.log->rowCount(), 2);
    // The refused frame's row shows the refusing answer in front of it.
    QCOMPARE(w.cell(1, 3), "*#*0##===" + refused + "===");

    // All four columns: no text colour on the accepted row, REFUSED_ROW_COLOR on the refused one.
    for (int column = 0; column < 4; ++column) {
        QVERIFY(!w.log->index(0, column).data(Qt::ForegroundRole).isValid());
        QCOMPARE(w.log->index(1, column).data(Qt::ForegroundRole).value<QBrush>().color(),
                 KelvoTab::REFUSED_ROW_COLOR);
    }
    // The colour is the text's: the row keeps the table's light background.
    QVERIFY(!w.log->index(1, 3).data(Qt::BackgroundRole).isValid());
}

// With a project open, the log names the device a received frame is about, on both
// connections; a frame sent is not read again.
void tst_KelvoTab::receivedFramesSayWhatTheyMean()
{
    // The simulator's plant is the site's devices, so the site's light exists on the bus and
    // answers.
    SiteProject site(m_simulator->port());
    m_simulator->setProjectPlant(
        QList<const Velmar::Devices::BaseDeviceProperties*>(site.configuration->devices().cbegin(),
                                                            site.configuration->devices().cend()));
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    // The tab gets a directory built from the site's configuration, which the meaning column draws
    // on.
    tab->setDeviceDirectory(Velmar::Commissioning::DeviceDirectory(*site.configuration));
    // The device's name and its id in the site, as the meaning column shows them.
    const QString kitchen = QStringLiteral("(Kitchen ceiling, %1)").arg(site.ids.value("light"));

    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    QTRY_COMPARE(w.eventLabel->text(), QStringLiteral("Event Connected"));
    m_simulator->pushEvent(LIGHT_ON);
    QTRY_COMPARE(w.log->rowCount(), 1);
    // The meaning column reads the event frame through the directory.
    QCOMPARE(w.cell(0, LogModel::ColumnMessage), LIGHT_ON);
    QCOMPARE(w.cell(0, LogModel::ColumnMeaning), "light 21: on " + kitchen);

    // The status request: the state frame is read, its acknowledge means nothing.
    m_simulator->setLightLevel(QStringLiteral("21"), 0);
    QTest::mouseClick(w.sendButton[2], Qt::LeftButton);
    // Row 0 is the event; the later rows hold the state frame and the acknowledge, in an order the
    // test does not rely on.
    QTRY_VERIFY(w.log->rowCount() >= 3);
    QStringList meanings;
    for (int row = 1; row < w.log->rowCount(); ++row)
        meanings << w.cell(row, LogModel::ColumnMeaning);
    QVERIFY2(meanings.contains("light 21: off " + kitchen), qPrintable(meanings.join('|')));
    QVERIFY2(meanings.contains(QString()), qPrintable(meanings.join('|')));
}

void tst_KelvoTab::silentGatewaySaysWhatWasAwaited()
{
    // Accepts the connection and stays silent; the driver gives up after 300 ms.
    SilentGateway gateway;
    TesterSettings::instance()->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(gateway.port())};
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    tab->driver()->setResponseTimeout(300);

    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    // The label names what was awaited and for how long.
    QTRY_COMPARE(w.commandLabel->text(),
                 QStringLiteral("Command Disconnected \nHandshake has failed!\n"
                                "No greeting from the gateway within 0.3 s."));
    QCOMPARE(w.commandLabel->styleSheet(), KelvoTab::GREEN_STYLE);
}

void tst_KelvoTab::statusLabelsKeepTheirHeight()
{
    // The simulator asks for HMAC while the settings leave it off, so the handshake fails with a
    // three-line message.
    m_simulator->setAuthMode(GatewaySimulator::AuthHmacSha256);
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    // A fixed size, shown and exposed, so heights and positions are real layout values.
    tab->resize(1200, 600);
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    // Both labels start at the same height.
    const int height = w.commandLabel->height();
    QCOMPARE(w.eventLabel->height(), height);
    QList<int> lineTops;
    // Where each frame box sits in the tab, to check that nothing moves when the label text grows.
    for (QComboBox* box : w.frameBox)
        lineTops << box->mapTo(tab.get(), QPoint()).y();
    QCOMPARE(w.commandLabel->shownLines(), QStringList{"Command Disconnected"});

    // The longest text a label gets: a state, an error and a detail line, the last too long
    // for one line.
    QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
    const QString full = QStringLiteral(
        "Command Disconnected \nHandshake has failed!\nThe gateway asked for the HMAC method.");
    QTRY_COMPARE(w.commandLabel->text(), full);
    // Lets any layout change from the new text happen before measuring.
    QCoreApplication::processEvents();
    QCOMPARE(w.commandLabel->height(), height);
    QList<int> tops;
    for (QComboBox* box : w.frameBox)
        tops << box->mapTo(tab.get(), QPoint()).y();
    // The frame boxes did not move.
    QCOMPARE(tops, lineTops);
    // The tooltip carries the whole text.
    QCOMPARE(w.commandLabel->toolTip(), full);

    // What does not fit is cut with an ellipsis, never left out without a sign.
    const QStringList shown = w.commandLabel->shownLines();
    // At most three lines are painted, each no wider than the label's contents.
    QVERIFY2(shown.size() <= 3, qPrintable(shown.join('|')));
    const QFontMetrics metrics(w.commandLabel->font());
    for (const QString& line : shown) {
        QVERIFY2(metrics.horizontalAdvance(line) <= w.commandLabel->contentsRect().width(),
                 qPrintable(line));
    }
    // The painted lines, joined, are compared with the full text with its newlines turned to
    // blanks, both with whitespace simplified. If they differ, the painted text must end in U+2026
    // and, without it, be a prefix of the full text.
    QString painted = shown.join(' ').simplified();
    const QString whole = QString(full).replace('\n', ' ').simplified();
    if (painted != whole) {
        QVERIFY2(painted.endsWith(QChar(0x2026)), qPrintable(shown.join('|')));
        painted.chop(1);
    }
    QVERIFY2(whole.startsWith(painted), qPrintable(shown.join('|')));
}

void tst_KelvoTab::enterInAFrameBoxSendsItsLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("frame");

    QTest::newRow("line 1") << 1 << LIGHT_ON;
    QTest::newRow("line 2, typed") << 2 << QStringLiteral("*1*0*22##");
    QTest::newRow("line 3") << 3 << LIGHT_STATUS;
}

void tst_KelvoTab::enterInAFrameBoxSendsItsLine()
{
    QFETCH(int, line);
    QFETCH(QString, frame);
    const int i = line - 1;

    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    w.frameBox[i]->setEditText(frame);
    // Return in the line's edit sends that line only and locks it at once.
    QTest::keyClick(w.frameBox[i]->lineEdit(), Qt::Key_Return);
    QVERIFY(w.lineDisabled(i));
    QTRY_COMPARE(commandFramesReceived(frame), 1);
    // A status request is answered with the status before the acknowledge.
    QTRY_COMPARE(w.cell(w.log->rowCount() - 1, 3), ACK + "===" + frame + "===");
    QTRY_VERIFY(w.lineEnabled(i));
    // The sent frame is kept in the box's history.
    QVERIFY(historyOf(w.frameBox[i]).contains(frame));
    // No other line's frame reached the simulator.
    for (int other = 0; other < KelvoTab::LINE_COUNT; ++other) {
        if (other != i)
            QCOMPARE(commandFramesReceived(w.frameBox[other]->currentText()), 0);
    }
}

// A click on Send while the completer popup is open.
void tst_KelvoTab::clickWhileHistoryIsOfferedStillSends()
{
    TesterSettings::instance()->commands1 = QStringList{LIGHT_ON};
    auto tab = makeTab();
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    QApplication::setActiveWindow(tab.get());
    QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    QLineEdit* edit = w.frameBox[0]->lineEdit();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->clear();
    // A prefix of LIGHT_ON, so the popup offers it.
    QTest::keyClicks(edit, QStringLiteral("*1*1"));
    QAbstractItemView* popup = w.frameBox[0]->completer()->popup();
    QTRY_VERIFY(popup->isVisible());

    // While the popup is open it gets every press, wherever it is: the one on Send too.
    const QPoint onSend = w.sendButton[0]->mapToGlobal(w.sendButton[0]->rect().center());
    QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(onSend));
    QTRY_VERIFY(!popup->isVisible());
    // The release lands on Send once the popup has closed.
    QTest::mouseRelease(w.sendButton[0], Qt::LeftButton);
    // The typed text goes out as "*1*1##", not the offered LIGHT_ON.
    QTRY_COMPARE(commandFramesReceived(QStringLiteral("*1*1##")), 1);
    QTRY_COMPARE(w.log->rowCount(), 1);
    QCOMPARE(commandFramesReceived(LIGHT_ON), 0);
}

// The box's object name, the text typed into it, the HMAC setting, and whether the text must be
// kept.
void tst_KelvoTab::refusedInputNeverEntersHistory_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("hmac");
    QTest::addColumn<bool>("kept");

    QTest::newRow("frame too short") << "frameBox2" << "*" << false << false;
    QTest::newRow("frame of blanks and a star") << "frameBox3" << " * " << false << false;
    QTest::newRow("a frame") << "frameBox2" << "*1*0*22##" << false << true;
    QTest::newRow("port out of range") << "hostBox" << "127.0.0.1:70000" << false << false;
    QTest::newRow("port zero") << "hostBox" << "127.0.0.1:0" << false << false;
    QTest::newRow("a host") << "hostBox" << "127.0.0.1:1" << false << true;
    QTest::newRow("letters without HMAC") << "passwordBox" << "s3cret" << false << false;
    QTest::newRow("letters with HMAC") << "passwordBox" << "s3cret" << true << true;
    QTest::newRow("digits") << "passwordBox" << "54321" << false << true;
}

void tst_KelvoTab::refusedInputNeverEntersHistory()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, hmac);
    QFETCH(bool, kept);

    TesterSettings::instance()->hmac = hmac;
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    auto* combo = tab->findChild<QComboBox*>(box);
    QVERIFY(combo);
    const QStringList before = historyOf(combo);

    combo->setEditText(typed);
    // Return is what takes accepted text into history.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // Trying to use it does not keep it either.
    QTest::mouseClick(w.sendButton[box == "frameBox3" ? 2 : 1], Qt::LeftButton);
    QTest::mouseClick(w.eventButton, Qt::LeftButton);
    // Saving writes the histories into the settings, which are then checked as well.
    tab->saveToSettings();

    // Kept text is added at the end; refused text leaves the history as before.
    QCOMPARE(historyOf(combo), kept ? before + QStringList{typed} : before);
    TesterSettings* settings = TesterSettings::instance();
    // The settings list that backs the box.
    const QStringList saved = box == "hostBox"       ? settings->hosts
                              : box == "passwordBox" ? settings->passwords
                              : box == "frameBox2"   ? settings->commands2
                                                     : settings->commands3;
    QCOMPARE(saved.contains(typed), kept);
}

void tst_KelvoTab::passwordMaskedUntilShown()
{
    TesterSettings::instance()->passwords = QStringList{QStringLiteral("12345"), QStringLiteral("987")};
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    // The text the list's delegate would paint for a row, or an empty string if the view does not
    // use a QStyledItemDelegate.
    auto shownInList = [&](int row) {
        const auto* delegate
            = qobject_cast<QStyledItemDelegate*>(w.passwordBox->view()->itemDelegate());
        return delegate ? delegate->displayText(w.passwordBox->itemText(row), QLocale())
                        : QString();
    };
    QCOMPARE(w.passwordBox->lineEdit()->echoMode(), QLineEdit::Password);
    // Masked, "987" shows as three U+2022 bullets, one per character.
    QCOMPARE(shownInList(1), QString(3, QChar(0x2022)));
    QCOMPARE(w.showPasswordButton->text(), QStringLiteral("Show"));
    QVERIFY(w.showPasswordButton->isCheckable());

    // Shown, both the edit and the list show the plain text.
    w.showPasswordButton->click();
    QCOMPARE(w.passwordBox->lineEdit()->echoMode(), QLineEdit::Normal);
    QCOMPARE(shownInList(1), QStringLiteral("987"));
    QCOMPARE(w.showPasswordButton->text(), QStringLiteral("Hide"));
    // Only what is shown changes: the password is the same.
    QCOMPARE(w.passwordBox->currentText(), QStringLiteral("12345"));

    w.showPasswordButton->click();
    QCOMPARE(w.passwordBox->lineEdit()->echoMode(), QLineEdit::Password);
    // Hidden again, "12345" shows as five bullets.
    QCOMPARE(shownInList(0), QString(5, QChar(0x2022)));
}

void tst_KelvoTab::editingFinishedKeepsHistory_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("current");

    const QStringList ab{"*1*1*21##", "*1*0*21##"};
    QTest::newRow("new text appended") << ab << "*#1*21##" << (ab + QStringList{"*#1*21##"}) << 2;
    QTest::newRow("known text selected") << ab << "*1*1*21##" << ab << 0;
    // Blank text adds nothing and leaves index 0 current.
    QTest::newRow("blank ignored") << ab << "   " << ab << 0;
    // Matching is exact: "GW" is new beside "gw", and a leading blank makes a new entry too.
    QTest::newRow("case matters") << QStringList{"gw"} << "GW" << QStringList{"gw", "GW"} << 1;
    QTest::newRow("surrounding blanks kept")
        << QStringList{"*1*1*21##"} << " *1*1*21##"
        << QStringList{"*1*1*21##", " *1*1*21##"} << 1;
    QTest::newRow("first entry") << QStringList() << "*1*1*21##" << QStringList{"*1*1*21##"}
                                 << 0;
}

void tst_KelvoTab::editingFinishedKeepsHistory()
{
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QFETCH(int, current);

    TesterSettings::instance()->commands2 = history;
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());

    QComboBox* box = w.frameBox[1];
    box->setEditText(typed);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);

    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, expected);
    QCOMPARE(box->currentIndex(), current);
    // The edit keeps what was typed.
    QCOMPARE(box->currentText(), typed);
}

// The box, its history, the prefix typed, and whether the completer offers the entry.
void tst_KelvoTab::historyIsOfferedNotFilledIn_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("offered");

    QTest::newRow("frame") << "frameBox1" << QStringList{LIGHT_ON} << "*1*1" << true;
    // A masked password offers nothing: the list would have to show what the field hides.
    QTest::newRow("password, masked") << "passwordBox" << QStringList{"123456"} << "1234" << false;
    QTest::newRow("password, shown") << "passwordBox" << QStringList{"123456"} << "1234" << true;
    QTest::newRow("host") << "hostBox" << QStringList{"127.0.0.10"} << "127.0.0.1" << true;
}

void tst_KelvoTab::historyIsOfferedNotFilledIn()
{
    QFETCH(QString, box);
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(bool, offered);

    TesterSettings* settings = TesterSettings::instance();
    // The history goes into the settings list behind that box before the tab is built.
    if (box == "frameBox1")
        settings->commands1 = history;
    else if (box == "passwordBox")
        settings->passwords = history;
    else
        settings->hosts = history;
    auto tab = makeTab();
    tab->show();
    QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
    auto* combo = tab->findChild<QComboBox*>(box);
    QVERIFY(combo);
    // For the shown-password row the password is unmasked first; the temporary TabWidgets only
    // reaches the button.
    if (box == "passwordBox" && offered)
        TabWidgets(tab.get()).showPasswordButton->click();
    QApplication::setActiveWindow(tab.get());
    QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    combo->lineEdit()->setFocus();
    QTRY_VERIFY(combo->lineEdit()->hasFocus());
    combo->lineEdit()->clear();
    // Typed key by key, as a user would.
    QTest::keyClicks(combo->lineEdit(), typed);

    // What was typed stays as typed; the history entry is only offered.
    QCOMPARE(combo->currentText(), typed);
    // Nothing was filled in and selected after the cursor.
    QCOMPARE(combo->lineEdit()->selectedText(), QString());
    QAbstractItemView* popup = combo->completer()->popup();
    QVERIFY(popup);
    if (!offered) {
        // One round of events, after which the popup must still be hidden.
        QCoreApplication::processEvents();
        QVERIFY(!popup->isVisible());
        QCOMPARE(combo->currentText(), typed);
        return;
    }
    QTRY_VERIFY(popup->isVisible());
    // The popup offers the history entry.
    QCOMPARE(combo->completer()->currentCompletion(), history.first());
    // Escape closes the popup and leaves the text as typed.
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(combo->currentText(), typed);

    // Sending afterwards sends the typed text, not the offered entry.
    if (box == "frameBox1") {
        TabWidgets w(tab.get());
        QTest::mouseClick(w.sendButton[0], Qt::LeftButton);
        QTRY_COMPARE(w.log->rowCount(), 1);
        QCOMPARE(commandFramesReceived(QStringLiteral("*1*1##")), 1);
        QCOMPARE(commandFramesReceived(LIGHT_ON), 0);
    }
}

// Fields are changed through the widgets, saved, and the tab destroyed before a new one is built
// from what was loaded.
void tst_KelvoTab::fieldsSavedAndRestored()
{
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());
    // Return takes each new text into its history.
    w.hostBox->setEditText(QStringLiteral("gw.example.com:20001"));
    QTest::keyClick(w.hostBox->lineEdit(), Qt::Key_Return);
    w.passwordBox->setEditText(QStringLiteral("999"));
    QTest::keyClick(w.passwordBox->lineEdit(), Qt::Key_Return);
    w.frameBox[2]->setEditText(QStringLiteral("*#13**0##"));
    QTest::keyClick(w.frameBox[2]->lineEdit(), Qt::Key_Return);
    w.hmacCheck->setChecked(true);
    w.priorityBox[0]->setCurrentIndex(2);
    w.priorityBox[1]->setCurrentIndex(1);
    w.loopCheck[2]->setChecked(true);
    w.periodBox[0]->setCurrentIndex(12);
    w.periodBox[2]->setCurrentIndex(7);
    tab->saveToSettings();
    tab.reset();

    // Forget the fields in memory: what comes back is what the file holds.
    TesterSettings* settings = TesterSettings::instance();
    // The three lists edited through the tab are emptied and HMAC reset, so only load() can bring
    // them back.
    settings->hosts.clear();
    settings->passwords.clear();
    settings->commands3.clear();
    settings->hmac = false;
    settings->load();

    auto restored = makeTab();
    TabWidgets r(restored.get());
    QVERIFY(r.complete());
    // The host from init and the new one.
    QCOMPARE(r.hostBox->count(), 2);
    QCOMPARE(r.hostBox->currentText(), QStringLiteral("gw.example.com:20001"));
    QCOMPARE(r.passwordBox->currentText(), QStringLiteral("999"));
    QCOMPARE(r.frameBox[0]->currentText(), LIGHT_ON);
    QCOMPARE(r.frameBox[2]->currentText(), QStringLiteral("*#13**0##"));
    // LIGHT_STATUS from init and the new frame.
    QCOMPARE(r.frameBox[2]->count(), 2);
    QVERIFY(r.hmacCheck->isChecked());
    QCOMPARE(r.priorityBox[0]->currentIndex(), 2);
    QCOMPARE(r.priorityBox[1]->currentIndex(), 1);
    QCOMPARE(r.priorityBox[2]->currentIndex(), 0);
    QVERIFY(!r.loopCheck[0]->isChecked());
    QVERIFY(r.loopCheck[2]->isChecked());
    // Period index 12 is "10 sec" and 7 is "1 sec".
    QCOMPARE(r.periodBox[0]->currentText(), QStringLiteral("10 sec"));
    QCOMPARE(r.periodBox[2]->currentText(), QStringLiteral("1 sec"));
    // A restored tick does not start a loop.
    QVERIFY(!r.timer[2]->isActive());
}

// Period, loop and priority are set before the tab is built.
void tst_KelvoTab::settingsClearedEmptiesHistories()
{
    TesterSettings* settings = TesterSettings::instance();
    settings->loopTime1 = 4;
    settings->looped2 = true;
    settings->currentPriority3 = 2;
    auto tab = makeTab();
    TabWidgets w(tab.get());
    QVERIFY(w.complete());

    // Clearing the settings empties every history box and its edit text at once.
    settings->clear();
    for (QComboBox* box : {w.hostBox, w.passwordBox, w.frameBox[0], w.frameBox[1],
                           w.frameBox[2]}) {
        QCOMPARE(box->count(), 0);
        QCOMPARE(box->currentText(), QString());
    }
    // Period, loop tick and priority keep what the tab was built with.
    QCOMPARE(w.periodBox[0]->currentIndex(), 4);
    QVERIFY(w.loopCheck[1]->isChecked());
    QCOMPARE(w.priorityBox[2]->currentIndex(), 2);
}

QTEST_MAIN(tst_KelvoTab)

#include "tst_kelvotab.moc"
