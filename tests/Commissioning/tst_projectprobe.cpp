// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"

#include <Commissioning/DeviceFactory.h>
#include <Commissioning/ProjectProbe.h>
#include <Devices/DeviceAddress.h>
#include <KelvoDriver/Driver.h>
#include <Simulator/GatewaySimulator.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using Velmar::Commissioning::DeviceFactory;
using Velmar::Commissioning::ProbeResult;
using Velmar::Commissioning::ProjectProbe;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::DeviceAddress;
using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::Simulator::GatewaySimulator;

namespace {

// A longer bound than in the session tests; passing checks still return as soon as they hold.
const int WAIT = 30000;

// Devices made for a test, and the list a probe or a plant takes.
struct Devices
{
    // owned keeps each device alive for the whole test, and list holds the const pointers the
    // probe and the simulator take. Growing the vector moves the unique_ptrs, not the devices, so
    // the pointers in list stay valid.
    void add(int type, const DeviceAddress& address)
    {
        owned.push_back(DeviceFactory::create(type, address, QStringLiteral("device")));
        list << owned.back().get();
    }
    std::vector<std::unique_ptr<BaseDeviceProperties>> owned;
    QList<const BaseDeviceProperties*> list;
};

// Only the area and point vary; the other address fields are fixed at 3, 1, 0 and an empty list.
DeviceAddress point(int area, int point)
{
    return DeviceAddress(area, point, 3, 1, 0, {});
}

// A gateway that opens command sessions without a password and answers each
// frame with what the test's script says.
class ScriptedGateway : public QTcpServer
{
public:
    // Given each frame the probe sends, returns the bytes written back.
    std::function<QByteArray(const QByteArray& frame)> script;

    ScriptedGateway()
    {
        listen(QHostAddress::LocalHost, 0);
        // Each connection is acknowledged at once with no password. An "*99*0##" session request
        // is acknowledged, and every other frame goes to the script.
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            socket->setParent(this);
            socket->write("*#*1##");
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The buffer is a member of the server, shared by all its connections; a partial
                // frame stays in it until "##" arrives.
                m_pending += socket->readAll();
                for (int end = m_pending.indexOf("##"); end >= 0; end = m_pending.indexOf("##")) {
                    const QByteArray frame = m_pending.left(end + 2);
                    m_pending.remove(0, end + 2);
                    socket->write(frame == "*99*0##" ? QByteArray("*#*1##") : script(frame));
                }
            });
        });
    }

private:
    QByteArray m_pending;
};

} // namespace

class tst_ProjectProbe : public QObject
{
    Q_OBJECT

private slots:
    void answeredSilentAndSkipped();
    void refusedRequest();
    void floodingGatewayIsBounded();
    void connectionFailures_data();
    void connectionFailures();

private:
    // Opens an action connection without a password to the given port. The tests call it after
    // start(), so the probe is already waiting when the connection opens.
    static void open(Driver& driver, quint16 port)
    {
        driver.setActionConnection(QStringLiteral("127.0.0.1"), port, false, QString(),
                                   KelvoEnums::ConnectionTypeAction);
        driver.openActionConnection(false, false);
    }
};

void tst_ProjectProbe::answeredSilentAndSkipped()
{
    Devices project;
    // Four project devices against a two-device plant give one result of each kind: answered
    // (2,1), silent (2,2), answered with several frames, and skipped.
    project.add(2003, point(2, 1));
    project.add(2003, point(2, 2));
    project.add(8003, DeviceAddress(0, 1, -1, -1, 0, {}));
    project.add(1002, point(1, 1));
    Devices plant;
    plant.add(2003, point(2, 1));
    plant.add(8003, DeviceAddress(0, 1, -1, -1, 0, {}));
    GatewaySimulator simulator;
    simulator.setFrameLogEnabled(false);
    // Returns 2, the number of devices in plant.list.
    QCOMPARE(simulator.setProjectPlant(plant.list), 2);
    QVERIFY(simulator.listen(QHostAddress::LocalHost, 0));

    Driver driver;
    ProjectProbe probe(&driver);
    QSignalSpy finished(&probe, &ProjectProbe::finished);
    QSignalSpy probed(&probe, &ProjectProbe::deviceProbed);
    probe.start(project.list);
    open(driver, simulator.port());
    QVERIFY(finished.wait(WAIT));
    const QVector<ProbeResult>& results = probe.results();
    QCOMPARE(results.at(0).outcome, ProbeResult::Answered);
    QCOMPARE(results.at(0).answers, QStringList{QStringLiteral("*1*0*21##")});
    QVERIFY(results.at(0).device);
    QCOMPARE(results.at(1).outcome, ProbeResult::Silent);
    // A device the plant lacks is reported silent from a finished answer, not from a timeout.
    QVERIFY(!results.at(1).timedOut);
    QCOMPARE(results.at(2).outcome, ProbeResult::Answered);
    QCOMPARE(results.at(2).answers.size(), 5);
    QCOMPARE(results.at(3).outcome, ProbeResult::Skipped);
    QCOMPARE(probed.size(), 4);
    // deviceProbed fires once per device, and its second argument reaches 4 on the last.
    QCOMPARE(probed.last().at(1).toInt(), 4);
}

void tst_ProjectProbe::refusedRequest()
{
    // The plant's meter at 51 measures electricity; the project says water there.
    Devices plant;
    // The same address holds a different device type in the plant than in the project, so the
    // gateway refuses the request.
    plant.add(7051, DeviceAddress(1, -1, -1, -1, 0, {}));
    Devices project;
    project.add(7061, DeviceAddress(1, -1, -1, -1, 0, {}));
    GatewaySimulator simulator;
    simulator.setProjectPlant(plant.list);
    QVERIFY(simulator.listen(QHostAddress::LocalHost, 0));
    Driver driver;
    ProjectProbe probe(&driver);
    QSignalSpy finished(&probe, &ProjectProbe::finished);
    probe.start(project.list);
    open(driver, simulator.port());
    QVERIFY(finished.wait(WAIT));
    QCOMPARE(probe.results().at(0).outcome, ProbeResult::Refused);
    QCOMPARE(probe.count(ProbeResult::Refused), 1);
}

void tst_ProjectProbe::floodingGatewayIsBounded()
{
    ScriptedGateway gateway;
    // Every request gets 500 frames for "21", then 500 for "99", then an acknowledgement.
    gateway.script = [](const QByteArray&) {
        // Far more state frames than anyone needs, frames for other devices, then the end.
        return QByteArray("*1*1*21##").repeated(500) + QByteArray("*1*1*99##").repeated(500)
               + "*#*1##";
    };
    Devices project;
    project.add(2003, point(2, 1));
    project.add(2003, point(2, 2));
    Driver driver;
    ProjectProbe probe(&driver);
    QSignalSpy finished(&probe, &ProjectProbe::finished);
    probe.start(project.list);
    open(driver, gateway.serverPort());
    QVERIFY(finished.wait(WAIT));
    const ProbeResult& flooded = probe.results().at(0);
    QCOMPARE(flooded.outcome, ProbeResult::Answered);
    // Device (2,1) keeps MAX_ANSWERS_PER_DEVICE of its 500 frames and counts the rest as dropped.
    QCOMPARE(flooded.answers.size(), ProjectProbe::MAX_ANSWERS_PER_DEVICE);
    QCOMPARE(flooded.droppedAnswers, 500 - ProjectProbe::MAX_ANSWERS_PER_DEVICE);
    // Frames for another WHERE are not kept for anyone.
    QCOMPARE(probe.results().at(1).outcome, ProbeResult::Silent);
    QVERIFY(probe.results().at(1).answers.isEmpty());
}

void tst_ProjectProbe::connectionFailures_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("nothing listens") << false;
    QTest::newRow("gateway never opens the session") << true;
}

void tst_ProjectProbe::connectionFailures()
{
    QFETCH(bool, listening);
    QTcpServer silent;
    // With no listener the connection fails at once. With one, the socket opens but no
    // acknowledgement ever comes.
    quint16 port = TestCommon::closedPort();
    if (listening) {
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        port = silent.serverPort();
    }
    Devices project;
    project.add(2003, point(2, 1));
    Driver driver;
    ProjectProbe probe(&driver);
    // A 300 ms timeout ends the no-acknowledgement case quickly.
    probe.setTimeout(300);
    QSignalSpy failed(&probe, &ProjectProbe::failed);
    QSignalSpy finished(&probe, &ProjectProbe::finished);
    probe.start(project.list);
    open(driver, port);
    QVERIFY(failed.wait(WAIT));
    QVERIFY(!failed.first().at(0).toString().isEmpty());
    // A failed probe emits failed with a reason and never finished.
    QCOMPARE(finished.size(), 0);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_ProjectProbe)

#include "tst_projectprobe.moc"
