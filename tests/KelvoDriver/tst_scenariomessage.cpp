// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/CenMessage.h>
#include <KelvoDriver/UserMessages/CenPlusMessage.h>
#include <KelvoDriver/UserMessages/ScenarioMessage.h>
#include <KelvoDriver/UserMessages/ScenarioPlusMessage.h>

#include <QTest>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;

// Scenarios and push buttons: the frames that start things rather than report states.
class tst_ScenarioMessage : public QObject
{
    Q_OBJECT

private slots:
    void scenario_data();
    void scenario();
    void scenarioPlus_data();
    void scenarioPlus();
    void cen_data();
    void cen();
    void cenPlus_data();
    void cenPlus();
};

void tst_ScenarioMessage::scenario_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("scenario");

    // Only scenarios 1 to 32 are valid; the first field must be 0 ("*0*").
    QTest::newRow("first") << "*0*1*21##" << true << 1;
    QTest::newRow("last") << "*0*32*21##" << true << 32;
    QTest::newRow("unit 0") << "*0*0*21##" << false << 0;
    // Rejected scenarios still report the parsed number: 33 and 40 come back as read, and 0 on a
    // wrong first field.
    QTest::newRow("33") << "*0*33*21##" << false << 33;
    QTest::newRow("recording") << "*0*40*21##" << false << 40;
    QTest::newRow("lighting") << "*1*1*21##" << false << 0;
}

void tst_ScenarioMessage::scenario()
{
    QFETCH(QString, frame);
    const ScenarioMessage message{Message(frame)};
    QTEST(message.valid, "valid");
    QTEST(message.scenario, "scenario");
    // The where field is checked only on valid frames, because rejected frames may leave it unset.
    if (message.valid)
        QCOMPARE(message.where, QStringLiteral("21"));
}

void tst_ScenarioMessage::scenarioPlus_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("hasStartValue");
    QTest::addColumn<int>("startValue");

    // The start command (11) needs exactly one value in the range 0 to 100; both ends are tested.
    QTest::newRow("start") << "*25*11#40*121##" << true << true << 40;
    QTest::newRow("start 100") << "*25*11#100*121##" << true << true << 100;
    // Unlike the scenario number, an out-of-range value is not reported: startValue stays 0 and
    // hasStartValue false.
    QTest::newRow("start 101") << "*25*11#101*121##" << false << false << 0;
    QTest::newRow("start without value") << "*25*11*121##" << false << false << 0;
    QTest::newRow("start with two values") << "*25*11#1#2*121##" << false << false << 0;
    // Stop (12) is valid with or without a value, and any value is dropped.
    QTest::newRow("stop") << "*25*12*121##" << true << false << 0;
    QTest::newRow("stop with a value") << "*25*12#5*121##" << true << false << 0;
    // Commands 21 to 24 on the same first field belong to CenPlusMessage, and status requests
    // ("*#") are rejected.
    QTest::newRow("button press") << "*25*21#3*212##" << false << false << 0;
    QTest::newRow("status request") << "*#25*121##" << false << false << 0;
}

void tst_ScenarioMessage::scenarioPlus()
{
    QFETCH(QString, frame);
    const ScenarioPlusMessage message{Message(frame)};
    QTEST(message.valid, "valid");
    QTEST(message.hasStartValue, "hasStartValue");
    QTEST(message.startValue, "startValue");
}

void tst_ScenarioMessage::cen_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("action");

    // A button number of 0 to 255, with at most one action value that defaults to 0; "05" reads as
    // 5.
    QTest::newRow("press") << "*15*05*21##" << true << 5 << 0;
    QTest::newRow("short release") << "*15*3#1*21##" << true << 3 << 1;
    QTest::newRow("held") << "*15*255#3*21##" << true << 255 << 3;
    // Button 256 is out of range but is still reported as 256, whereas extra values leave action
    // at 0.
    QTest::newRow("button 256") << "*15*256*21##" << false << 256 << 0;
    QTest::newRow("two parameters") << "*15*3#1#2*21##" << false << 3 << 0;
    QTest::newRow("status request") << "*#15*21##" << false << 0 << 0;
}

void tst_ScenarioMessage::cen()
{
    QFETCH(QString, frame);
    const CenMessage message{Message(frame)};
    QTEST(message.valid, "valid");
    QTEST(message.button, "button");
    QTEST(message.action, "action");
}

void tst_ScenarioMessage::cenPlus_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("button");

    // Commands 21 to 24 map to actions 0 to 3, and the single value is the button, 0 to 31.
    QTest::newRow("short press") << "*25*21#3*212##" << true << 0 << 3;
    QTest::newRow("extended start") << "*25*22#0*212##" << true << 1 << 0;
    QTest::newRow("extended") << "*25*23#31*212##" << true << 2 << 31;
    QTest::newRow("release") << "*25*24#4*212##" << true << 3 << 4;
    // An out-of-range button is not reported: unlike CenMessage, it stays 0.
    QTest::newRow("button 32") << "*25*21#32*212##" << false << 0 << 0;
    QTest::newRow("no button") << "*25*21*212##" << false << 0 << 0;
    // A scenario start on the same first field is not a CEN plus frame.
    QTest::newRow("scenario start") << "*25*11#40*121##" << false << 0 << 0;
}

void tst_ScenarioMessage::cenPlus()
{
    QFETCH(QString, frame);
    const CenPlusMessage message{Message(frame)};
    QTEST(message.valid, "valid");
    QTEST(message.action, "action");
    QTEST(message.button, "button");
    // Valid frames keep their where field as written, here "212".
    if (message.valid)
        QCOMPARE(message.where, QStringLiteral("212"));
}

QTEST_GUILESS_MAIN(tst_ScenarioMessage)
#include "tst_scenariomessage.moc"
