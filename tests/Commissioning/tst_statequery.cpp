// SPDX-License-Identifier: BSD-3-Clause
#include <Commissioning/DeviceFactory.h>
#include <Commissioning/DeviceState.h>
#include <Commissioning/StateQuery.h>
#include <Devices/ActuatorDevice.h>
#include <Devices/DeviceAddress.h>
#include <Devices/ThermoregulationDevice.h>

#include <QtTest>

using Velmar::Commissioning::DeviceFactory;
using Velmar::Commissioning::DeviceState;
using Velmar::Commissioning::StateQuery;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::DeviceAddress;
using Velmar::KelvoDriver::Message;

// Registers DeviceAddress with the meta-type system so that QTest::addColumn<DeviceAddress> and
// QFETCH can carry it in the data rows of both data-driven tests below.
Q_DECLARE_METATYPE(Velmar::Devices::DeviceAddress)

class tst_StateQuery : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeCodeHasARow();
    void requestsAndState_data();
    void requestsAndState();
    void groupAndGeneralAddressesAreSkipped_data();
    void groupAndGeneralAddressesAreSkipped();
    void stateOfAnotherWhereIsNotTheDevices();
    void readingsReachTheLiveDevice();
};

// The device type codes a project can hold, written out here so that a code added to
// the model without a row in the table fails this test.
static const QList<int> PROJECT_TYPE_CODES
    = {0,    1002,  1003,  2001,  2002,  2003,  2004,  2005,  2006,  3001,  3002, 3014,
       3015, 4001,  4003,  7051,  7061,  7071,  7081,  7091,  8001,  8002,  8003, 8004,
       9002, 18001, 18002, 20001, 21001, 21002, 22001, 23001, 23002, 23003, 23004};

// Pins the whole table: QCOMPARE on two lists checks size and order, so typeCodes() must return
// exactly the codes of PROJECT_TYPE_CODES in this ascending order, and a code added or removed on
// either side fails.
void tst_StateQuery::everyTypeCodeHasARow()
{
    QCOMPARE(StateQuery::typeCodes(), PROJECT_TYPE_CODES);
    // A code that is not in the table still gets an entry, of kind KindSkipped, rather than an
    // error; requestsAndState relies on this when it branches on skipped types.
    QCOMPARE(StateQuery::entry(12345).kind, StateQuery::KindSkipped);
}

// Each row holds the type code, the address the device is built at, the expected WHERE text, the
// expected request frames in order, and one frame that must count as the device's state; an empty
// WHERE, no requests and an empty state mark a skipped type.
void tst_StateQuery::requestsAndState_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<DeviceAddress>("address");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("state");

    // Builds a point address with pul 0 and no groups; level 3 and interface 1 are the defaults,
    // so at(1, 5) and at(1, 5, 3, 1) are the same address.
    const auto at = [](int area, int point, int level = 3, int interface = 1) {
        return DeviceAddress(area, point, level, interface, 0, {});
    };
    const QStringList none;
    // One row per type code: what is asked, and one frame that answers.
    QTest::newRow("0 none") << 0 << at(1, 1) << QString() << none << QString();
    QTest::newRow("1002 scenario") << 1002 << at(1, 1) << QString() << none << QString();
    QTest::newRow("1003 scenario plus") << 1003 << at(1, 1) << QString() << none << QString();
    QTest::newRow("2001 dimmer 100")
        << 2001 << at(1, 2) << "12" << QStringList{"*#1*12*1##"} << "*#1*12*1*175*0##";
    // The rows expect area and point side by side, with a level and interface other than the
    // defaults appended after #: area 2, point 3, level 4, interface 1 give 23#4#01, while at(1,
    // 5) in the next row gives just 15.
    QTest::newRow("2002 dimmer 10, local bus")
        << 2002 << at(2, 3, 4, 1) << "23#4#01" << QStringList{"*#1*23#4#01##"} << "*1*5*23#4#01##";
    QTest::newRow("2003 on/off") << 2003 << at(1, 5) << "15" << QStringList{"*#1*15##"}
                                 << "*1*1*15##";
    // With area 10 both parts are written with two digits, so area 10, point 5 gives 1005 rather
    // than 105.
    QTest::newRow("2003 on/off, area 10")
        << 2003 << at(10, 5) << "1005" << QStringList{"*#1*1005##"} << "*1*0*1005##";
    QTest::newRow("2004 on/off multi") << 2004 << at(1, 5) << QString() << none << QString();
    QTest::newRow("2005 dimmer 100 multi") << 2005 << at(1, 5) << QString() << none << QString();
    QTest::newRow("2006 dimmer 10 multi") << 2006 << at(1, 5) << QString() << none << QString();
    QTest::newRow("3001 up/down") << 3001 << at(4, 1) << "41" << QStringList{"*#2*41##"}
                                  << "*2*0*41##";
    QTest::newRow("3002 open/close")
        << 3002 << at(4, 2) << "42" << QStringList{"*#2*42##"} << "*2*1*42##";
    QTest::newRow("3014 shutter group") << 3014 << at(4, 1) << QString() << none << QString();
    QTest::newRow("3015 shutter group") << 3015 << at(4, 1) << QString() << none << QString();
    QTest::newRow("4001 AC basic") << 4001 << at(1, 1) << QString() << none << QString();
    QTest::newRow("4003 AC advanced")
        << 4003 << at(0, 4, -1, 1) << "4" << QStringList{"*#4*4*22##"} << "*#4*4*22*2*0240*1*0##";
    QTest::newRow("7051 electricity")
        << 7051 << at(1, -1) << "51" << QStringList{"*#18*51*113##"} << "*#18*51*113*1200##";
    QTest::newRow("7061 water") << 7061 << at(4, -1) << "54" << QStringList{"*#18*54*1134##"}
                                << "*#18*54*1134*300##";
    QTest::newRow("7071 gas") << 7071 << at(3, -1) << "53" << QStringList{"*#18*53*1130##"}
                              << "*#18*53*1130*300##";
    QTest::newRow("7081 domestic hot water")
        << 7081 << at(6, -1) << "56" << QStringList{"*#18*56*1134##"} << "*#18*56*1134*300##";
    QTest::newRow("7091 heating/cooling")
        << 7091 << at(5, -1) << "55" << QStringList{"*#18*55*1132##"} << "*#18*55*1132*300##";
    QTest::newRow("8001 external probe")
        << 8001 << at(1, -1, -1, -1) << "1" << QStringList{"*#4*1*15#1##"} << "*#4*1*15#1*0180*1##";
    QTest::newRow("8002 not-controlled probe")
        << 8002 << at(0, 1, -1, 2) << "201" << QStringList{"*#4*201*0##"} << "*#4*201*0*0215##";
    QTest::newRow("8003 zone 99") << 8003 << at(0, 1, -1, -1) << "1" << QStringList{"*#4*1##"}
                                  << "*#4*1*0*0215##";
    QTest::newRow("8004 zone 4") << 8004 << at(1, 2, -1, -1) << "12" << QStringList{"*#4*12##"}
                                 << "*#4*12*14*0210*3##";
    QTest::newRow("9002 scheduled scenario") << 9002 << at(1, 1) << QString() << none << QString();
    QTest::newRow("18001 load basic")
        << 18001 << at(1, -1) << "71#0" << QStringList{"*#18*71#0*71##"}
        << "*#18*71#0*71*1*0*0*0*0*0##";
    QTest::newRow("18002 load advanced")
        << 18002 << at(2, -1) << "72#0" << QStringList{"*#18*72#0*71##"}
        << "*#18*72#0*71*0*0*0*0*0*0##";
    QTest::newRow("20001 light sensor")
        << 20001 << at(1, 5) << "15" << QStringList{"*#1*15*6##"} << "*#1*15*6*125##";
    QTest::newRow("21001 movement sensor")
        << 21001 << at(1, 6) << "16" << QStringList{"*#1*16*7##"} << "*#1*16*7*0*1*30##";
    // Two requests are expected in this order; the state frame given answers the first of them.
    QTest::newRow("21002 light/movement sensor")
        << 21002 << at(1, 7) << "17" << QStringList{"*#1*17*6##", "*#1*17*7##"} << "*#1*17*6*125##";
    QTest::newRow("22001 gateway") << 22001 << at(1, 1) << QString() << none << QString();
    QTest::newRow("23001 radio") << 23001 << at(1, -1) << "2#1" << QStringList{"*#22*2#1*6##"}
                                 << "*#22*2#1*6*3##";
    QTest::newRow("23002 aux") << 23002 << at(2, -1) << "2#2" << QStringList{"*#22*2#2*6##"}
                               << "*#22*2#2*6*1##";
    QTest::newRow("23003 amplifier")
        << 23003 << at(1, 1) << "3#1#1" << QStringList{"*#22*3#1#1##", "*#22*3#1#1*1##"}
        << "*#22*3#1#1*1*10##";
    QTest::newRow("23004 multimedia")
        << 23004 << at(3, -1) << "2#3" << QStringList{"*#22*2#3*6##"} << "*#22*2#3*6*2##";
}

void tst_StateQuery::requestsAndState()
{
    QFETCH(int, type);
    QFETCH(DeviceAddress, address);
    QFETCH(QString, where);
    QFETCH(QStringList, requests);
    QFETCH(QString, state);

    // Skipped types take a separate path: the row must list no requests, and requests for
    // KindSkipped must be empty whatever WHERE and type are passed.
    if (StateQuery::entry(type).kind == StateQuery::KindSkipped) {
        QVERIFY(requests.isEmpty());
        QCOMPARE(StateQuery::requests(StateQuery::KindSkipped, QStringLiteral("1"), type),
                 QList<Message>());
        // No device class holds these two; the others are skipped as devices too.
        const auto device = DeviceFactory::create(type, address, QString());
        // Among the skipped rows the factory returns null only for codes 0 and 22001; every other
        // skipped code must still build a device.
        QCOMPARE(!device, type == 0 || type == 22001);
        // The WHERE is checked only when the built device reports the requested type; a skipped
        // type must then yield an empty WHERE.
        if (device && device->deviceType() == type)
            QVERIFY(StateQuery::where(*device).isEmpty());
        return;
    }
    const auto device = DeviceFactory::create(type, address, QStringLiteral("device"));
    QVERIFY(device);
    QCOMPARE(StateQuery::where(*device), where);
    QStringList texts;
    // Requests are compared by their text, in the order requests() returns them.
    for (const Message& request : StateQuery::requests(*device))
        texts << request.text;
    QCOMPARE(texts, requests);
    const StateQuery::Kind kind = StateQuery::kindOf(*device);
    // kindOf must agree with the table: a device is KindSkipped exactly when it asks for nothing.
    QCOMPARE(kind == StateQuery::KindSkipped, requests.isEmpty());
    // Rows without a state frame end here, after the WHERE and the requests have been checked.
    if (state.isEmpty())
        return;
    // The frame must be recognised as state for this kind and WHERE; qPrintable puts the frame
    // into the failure message.
    QVERIFY2(StateQuery::isState(kind, where, Message(state)), qPrintable(state));
    // The acknowledge that ends a request is no state.
    QVERIFY(!StateQuery::isState(kind, where, Message(QStringLiteral("*#*1##"))));
    // Every type that is queried must also have a live device state that DeviceState::create can
    // build.
    QVERIFY(DeviceState::create(*device));
}

// Rows whose address targets many devices or is unset; each must come out skipped even for types
// that are queried at a point address.
void tst_StateQuery::groupAndGeneralAddressesAreSkipped_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<DeviceAddress>("address");
    QTest::newRow("light, general")
        << 2003 << DeviceAddress(DeviceAddress::ADDRESS_GEN, 0, 0, 1, 0, {});
    QTest::newRow("light, group") << 2003
                                  << DeviceAddress(DeviceAddress::ADDRESS_GR, 5, 0, 1, 0, {});
    QTest::newRow("shutter, room")
        << 3001 << DeviceAddress(DeviceAddress::ADDRESS_AMB, 2, 3, 1, 0, {});
    QTest::newRow("amplifier, general")
        << 23003 << DeviceAddress(DeviceAddress::ADDRESS_GEN, -2, -2, 1, 0, {});
    // A point address of 0, 0 would be written as area 0 and reach every light there.
    QTest::newRow("light, not set") << 2003 << DeviceAddress(0, 0, 3, 1, 0, {});
    // Row 8002 with interface 2 is queried in requestsAndState; the same point with interface 0
    // must be skipped.
    QTest::newRow("not-controlled probe without sensor")
        << 8002 << DeviceAddress(0, 1, -1, 0, 0, {});
}

void tst_StateQuery::groupAndGeneralAddressesAreSkipped()
{
    QFETCH(int, type);
    QFETCH(DeviceAddress, address);
    // Each row must give KindSkipped, an empty WHERE and no requests, so no status request is
    // built for a group, general, room or unset address.
    const auto device = DeviceFactory::create(type, address, QString());
    QCOMPARE(StateQuery::kindOf(*device), StateQuery::KindSkipped);
    QVERIFY(StateQuery::where(*device).isEmpty());
    QVERIFY(StateQuery::requests(*device).isEmpty());
}

void tst_StateQuery::stateOfAnotherWhereIsNotTheDevices()
{
    // Same system and kind, but WHERE 16 instead of 15: a frame for a neighbouring light is not
    // this light's state.
    QVERIFY(!StateQuery::isState(StateQuery::KindLight, QStringLiteral("15"),
                                 Message(QStringLiteral("*1*1*16##"))));
    // The right WHERE in another system is not the light's state either.
    QVERIFY(!StateQuery::isState(StateQuery::KindLight, QStringLiteral("15"),
                                 Message(QStringLiteral("*2*1*15##"))));
    // The WHERE 71#0 matches, but the field after it is 113 where the load rows ask with 71, so
    // the frame is not the load's state.
    QVERIFY(!StateQuery::isState(StateQuery::KindLoad, QStringLiteral("71#0"),
                                 Message(QStringLiteral("*#18*71#0*113*300##"))));
}

void tst_StateQuery::readingsReachTheLiveDevice()
{
    // Dimmer at area 1, point 2 with the default level and interface, whose WHERE 12 matches the
    // frame applied below.
    const auto light = DeviceFactory::create(2001, DeviceAddress(1, 2, 3, 1, 0, {}), QString());
    const auto device = DeviceState::create(*light);
    // apply must return true for a state frame of the device's own kind and WHERE.
    QVERIFY(DeviceState::apply(StateQuery::KindDimmer100, device.get(),
                               Message(QStringLiteral("*#1*12*1*175*0##"))));
    const auto* actuator = dynamic_cast<const Velmar::Devices::ActuatorDevice*>(device.get());
    QVERIFY(actuator);
    QVERIFY(actuator->isOn());
    // The test pins the reading: the frame carrying 175 must leave the actuator on at level 75.
    QCOMPARE(actuator->level(), 75);

    // Zone at area 0, point 1 with level and interface -1, matching the WHERE 1 used by the frame
    // below.
    const auto zone = DeviceFactory::create(8003, DeviceAddress(0, 1, -1, -1, 0, {}), QString());
    const auto live = DeviceState::create(*zone);
    QVERIFY(DeviceState::apply(StateQuery::KindZone, live.get(),
                               Message(QStringLiteral("*#4*1*0*0215##"))));
    const auto* thermo = dynamic_cast<const Velmar::Devices::ThermoregulationDevice*>(live.get());
    // The field 0215 in the frame must become a temperature of 21.5.
    QCOMPARE(thermo->temperature(), 21.5);
    // A frame of another system writes nothing.
    QVERIFY(
        !DeviceState::apply(StateQuery::KindZone, live.get(), Message(QStringLiteral("*1*1*1##"))));
}

// Generates main() with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(tst_StateQuery)

#include "tst_statequery.moc"
