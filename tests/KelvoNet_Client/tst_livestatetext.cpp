// SPDX-License-Identifier: BSD-3-Clause
// A device's live state in the few words of the project tree's State column.

#include <KelvoNet_Client/LiveStateText.h>

#include <QTest>

using Velmar::Tester::LiveStateText;

class tst_LiveStateText : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
};

// Each row pairs a state map with the exact text expected. Keys that are absent add nothing, so an
// empty map gives an empty string, not a placeholder.
void tst_LiveStateText::words_data()
{
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing known") << QVariantMap() << QString();
    QTest::newRow("light off") << QVariantMap{{"on", false}} << "off";
    QTest::newRow("dimmer on") << QVariantMap{{"on", true}, {"level", 60}} << "on 60 %";
    // A level is only shown while "on" is true, so this row gives "off" and not "off 60 %".
    QTest::newRow("dimmer off keeps its level to itself")
        << QVariantMap{{"on", false}, {"level", 60}} << "off";
    QTest::newRow("shutter up") << QVariantMap{{"position", "up"}} << "going up";
    QTest::newRow("shutter stop") << QVariantMap{{"position", "stop"}} << "stopped";
    // Temperatures keep one decimal: 19.84 becomes "19.8 °C" and 20.5 stays "20.5 °C". The parts
    // are joined with ", " in the order temperature, setpoint, mode.
    QTest::newRow("zone") << QVariantMap{{"temperature", 19.84},
                                         {"setpoint", 20.5},
                                         {"mode", "automatic"}}
                          << "19.8 °C, set 20.5 °C, automatic";
    QTest::newRow("zone locked") << QVariantMap{{"mode", "manual"}, {"locked", true}}
                                 << "manual, locked";
    // A mode word with no translation of its own is passed through unchanged.
    QTest::newRow("unknown mode word shown as it came")
        << QVariantMap{{"mode", "boost"}} << "boost";
    QTest::newRow("meter") << QVariantMap{{"power", 1530}, {"unit", "W"}} << "1530 W";
    QTest::newRow("light sensor") << QVariantMap{{"lux", 125}} << "125 lx";
    QTest::newRow("movement sensor") << QVariantMap{{"presence", false}} << "nobody";
    QTest::newRow("amplifier") << QVariantMap{{"on", true}, {"volume", 12}} << "on, volume 12";
    QTest::newRow("source") << QVariantMap{{"station", 3}} << "station 3";
}

void tst_LiveStateText::words()
{
    QFETCH(QVariantMap, state);
    QFETCH(QString, text);
    // The text must match exactly, spacing and units included.
    QCOMPARE(LiveStateText::of(state), text);
}

QTEST_GUILESS_MAIN(tst_LiveStateText)
#include "tst_livestatetext.moc"
