// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/KelvoEnums.h>
#include <KelvoDriver/Message.h>

#include <QMetaEnum>
#include <QTest>

using namespace Velmar::KelvoDriver;

class tst_KelvoEnums : public QObject
{
    Q_OBJECT

private slots:
    void enumerationSizes_data();
    void enumerationSizes();
    void valuesFollowTheSystemRule_data();
    void valuesFollowTheSystemRule();
    void names_data();
    void names();
    void authenticatedStatus_data();
    void authenticatedStatus();
};

namespace {

// Looks up an enumeration by name in the KelvoEnums meta-object; for an unknown name
// indexOfEnumerator gives -1, the returned QMetaEnum is invalid, and callers test that with
// isValid.
QMetaEnum metaEnum(const char* name)
{
    const QMetaObject& meta = KelvoEnums::staticMetaObject;
    return meta.enumerator(meta.indexOfEnumerator(name));
}

} // namespace

// Expected key count of each enumeration; adding or removing a key without updating this table
// fails the test.
void tst_KelvoEnums::enumerationSizes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("count");

    QTest::newRow("ConnectionType") << QByteArray("ConnectionType") << 4;
    QTest::newRow("ConnectionStatus") << QByteArray("ConnectionStatus") << 9;
    QTest::newRow("MessageType") << QByteArray("MessageType") << 10;
    QTest::newRow("SystemType") << QByteArray("SystemType") << 16;
    QTest::newRow("CommandType") << QByteArray("CommandType") << 374;
    QTest::newRow("DimensionType") << QByteArray("DimensionType") << 50;
}

void tst_KelvoEnums::enumerationSizes()
{
    QFETCH(QByteArray, name);
    QFETCH(int, count);

    const QMetaEnum meta = metaEnum(name.constData());
    QVERIFY(meta.isValid());
    QCOMPARE(meta.keyCount(), count);
    // Every value has exactly one name.
    QSet<int> values;
    // QSet drops repeated values, so its size equals the key count only when no two keys share a
    // value.
    for (int i = 0; i < meta.keyCount(); ++i)
        values.insert(meta.value(i));
    QCOMPARE(values.size(), count);
}

void tst_KelvoEnums::valuesFollowTheSystemRule_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("prefix");

    QTest::newRow("CommandType") << QByteArray("CommandType") << QByteArray("Command");
    QTest::newRow("DimensionType") << QByteArray("DimensionType") << QByteArray("Dimension");
}

// value / 100000 must name a known system, which catches a mistyped value.
void tst_KelvoEnums::valuesFollowTheSystemRule()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, prefix);

    const QMetaEnum systems = metaEnum("SystemType");
    const QMetaEnum meta = metaEnum(name.constData());
    // Each key must start with the prefix, its value divided by SYSTEM_FACTOR must be a SystemType
    // value, and the remainder must stay under 10000. CommandNone, with value 0, gives system 0
    // for any factor, so the check needs a SystemType key whose value is 0.
    for (int i = 0; i < meta.keyCount(); ++i) {
        const QByteArray key = meta.key(i);
        QVERIFY2(key.startsWith(prefix), key.constData());
        const int system = meta.value(i) / Message::SYSTEM_FACTOR;
        QVERIFY2(systems.valueToKey(system) != nullptr, key.constData());
        QVERIFY2(meta.value(i) % Message::SYSTEM_FACTOR < 10000, key.constData());
    }
}

// Rows pair an enumeration and a value with the expected name; an empty name marks a value that
// has no key, or an enumeration that does not exist.
void tst_KelvoEnums::names_data()
{
    QTest::addColumn<QByteArray>("enumeration");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");

    QTest::newRow("connection type")
        << QByteArray("ConnectionType") << 2 << "ConnectionTypeMonitor";
    QTest::newRow("status") << QByteArray("ConnectionStatus") << 6
                            << "StatusWaitingForHMACHandshake_2";
    QTest::newRow("message type") << QByteArray("MessageType") << 101 << "MessageDimensionRequest";
    // SystemNone has the value -1, so the lookups must handle negative values.
    QTest::newRow("system none") << QByteArray("SystemType") << -1 << "SystemNone";
    QTest::newRow("system") << QByteArray("SystemType") << 1013 << "SystemLightingGateway";
    QTest::newRow("command none") << QByteArray("CommandType") << 0 << "CommandNone";
    QTest::newRow("scenario 32") << QByteArray("CommandType") << 32
                                 << "CommandScenariosStartStop32";
    QTest::newRow("light off") << QByteArray("CommandType") << 100000 << "CommandLightingTurnOff";
    QTest::newRow("dimmer") << QByteArray("CommandType") << 100006 << "CommandLighting60Perc";
    QTest::newRow("cen 255") << QByteArray("CommandType") << 1500255 << "CommandCenPushButton255";
    QTest::newRow("load 510") << QByteArray("CommandType") << 1800510
                              << "CommandLoadMonthPerDayPrev";
    QTest::newRow("gateway") << QByteArray("CommandType") << 101300013
                             << "CommandLightingGatewayRecognizeGatewayType";
    QTest::newRow("temperature") << QByteArray("DimensionType") << 400000
                                 << "DimensionHeatingAdjustmentTemperature";
    QTest::newRow("water") << QByteArray("DimensionType") << 1801134
                           << "DimensionLoadWaterInstantData";
    QTest::newRow("diagnostic") << QByteArray("DimensionType") << 100100011
                                << "DimensionLightingDiagnostic2";
    // 100033 has no key in CommandType, so the text is empty.
    QTest::newRow("unnamed command") << QByteArray("CommandType") << 100033 << "";
    QTest::newRow("unknown enumeration") << QByteArray("Nothing") << 1 << "";
}

void tst_KelvoEnums::names()
{
    QFETCH(QByteArray, enumeration);
    QFETCH(int, value);
    QFETCH(QString, name);

    // The lookup by enumeration name must agree with the typed getter of the same enumeration; the
    // row for an unknown enumeration matches no branch below and checks only this generic lookup.
    QCOMPARE(KelvoEnums::getEnumerationText(enumeration.constData(), value), name);
    if (enumeration == "ConnectionType")
        QCOMPARE(KelvoEnums::getConnectionTypeText(KelvoEnums::ConnectionType(value)), name);
    else if (enumeration == "ConnectionStatus")
        QCOMPARE(KelvoEnums::getConnectionStatusText(KelvoEnums::ConnectionStatus(value)), name);
    else if (enumeration == "MessageType")
        QCOMPARE(KelvoEnums::getMessageTypeText(KelvoEnums::MessageType(value)), name);
    else if (enumeration == "SystemType")
        QCOMPARE(KelvoEnums::getSystemTypeText(KelvoEnums::SystemType(value)), name);
    else if (enumeration == "CommandType")
        QCOMPARE(KelvoEnums::getCommandTypeText(KelvoEnums::CommandType(value)), name);
    else if (enumeration == "DimensionType")
        QCOMPARE(KelvoEnums::getDimensionTypeText(KelvoEnums::DimensionType(value)), name);
}

// Of the nine named statuses, only idle and waiting for the server's acknowledgement count as
// authenticated; the open, authorization and handshake stages do not.
void tst_KelvoEnums::authenticatedStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("authenticated");

    QTest::newRow("closed") << int(KelvoEnums::StatusClosed) << false;
    QTest::newRow("idle") << int(KelvoEnums::StatusIdle) << true;
    QTest::newRow("waiting for open") << int(KelvoEnums::StatusWaitingForOpen) << false;
    QTest::newRow("waiting for authorization")
        << int(KelvoEnums::StatusWaitingForAuthorization) << false;
    QTest::newRow("waiting for confirmation")
        << int(KelvoEnums::StatusWaitingForConfirmAuthorization) << false;
    QTest::newRow("handshake 1") << int(KelvoEnums::StatusWaitingForHMACHandshake_1) << false;
    QTest::newRow("handshake 2") << int(KelvoEnums::StatusWaitingForHMACHandshake_2) << false;
    QTest::newRow("waiting for acknowledge") << int(KelvoEnums::StatusWaitingForServerAck) << true;
    QTest::newRow("timeout after error") << int(KelvoEnums::StatusTimeoutAfterError) << false;
    // 42 is cast to ConnectionStatus without being one of its values, and it must report not
    // authenticated.
    QTest::newRow("unknown") << 42 << false;
}

void tst_KelvoEnums::authenticatedStatus()
{
    QFETCH(int, status);
    QFETCH(bool, authenticated);
    QCOMPARE(KelvoEnums::authenticatedStatus(KelvoEnums::ConnectionStatus(status)), authenticated);
}

QTEST_GUILESS_MAIN(tst_KelvoEnums)
#include "tst_kelvoenums.moc"
