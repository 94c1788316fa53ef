// SPDX-License-Identifier: BSD-3-Clause
#include <Commissioning/DeviceCommand.h>
#include <Commissioning/DeviceFactory.h>
#include <Commissioning/DeviceState.h>
#include <Commissioning/LiveState.h>
#include <Commissioning/StateQuery.h>
#include <Devices/DeviceAddress.h>
#include <Devices/EnergyDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using Velmar::Commissioning::DeviceCommand;
using Velmar::Commissioning::DeviceFactory;
using Velmar::Commissioning::DeviceState;
using Velmar::Commissioning::LiveState;
using Velmar::Commissioning::StateQuery;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::DeviceAddress;
using Velmar::Devices::EnergyDeviceProperties;
using Velmar::Devices::ThermoregulationDeviceProperties;
using Velmar::KelvoDriver::Message;
using Enums = Velmar::Utilities::Devices::DeviceEnums;

namespace {

using T = BaseDeviceProperties;

QVariantMap json(const char* text)
{
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

std::unique_ptr<BaseDeviceProperties> device(int type, const DeviceAddress& address)
{
    auto made = DeviceFactory::create(type, address, QStringLiteral("device"));
    if (auto* zone = dynamic_cast<ThermoregulationDeviceProperties*>(made.get()))
        zone->setAirConditioningModes({Enums::AirConditionerModeCooling});
    return made;
}

// What a device shows after the frames, each given with "%1" for the device's WHERE.
QVariantMap stateAfter(const BaseDeviceProperties& properties, const QStringList& frames)
{
    // The kind is worked out once from the properties. `where` is the device's own address text,
    // which replaces "%1" in every frame that carries it.
    const StateQuery::Kind kind = StateQuery::kindOf(properties);
    const QString where = StateQuery::where(properties);
    // A fresh live state is made on each call, so no value is carried over between test rows.
    auto live = DeviceState::create(properties);
    // A bitmask of the keys that frames have reported. Bits are only ever ORed in, so a key stays
    // known even when later frames say nothing about it; that is why "light on, then a missing
    // load" still ends as on:true.
    int known = 0;
    for (const QString& frame : frames) {
        // A frame without "%1" is used exactly as written. This lets a row send a fixed frame
        // carrying another address, as "frames for elsewhere" does.
        const Message message(frame.contains(QLatin1String("%1")) ? frame.arg(where) : frame);
        // Frames that isState does not accept for this kind and WHERE are dropped before apply.
        // They can change neither the live values nor the known mask.
        if (!StateQuery::isState(kind, where, message))
            continue;
        // This is reset for each frame, so it holds only the bits the current apply call set.
        int reported = 0;
        DeviceState::apply(kind, live.get(), message, &reported);
        known |= reported;
    }
    // Because `known` is passed, of() returns only the keys some frame reported; with no accepted
    // frames the result is {}, as in "nothing yet".
    return LiveState::of(kind, *live, properties, known);
}

// These are fixed addresses for the rows. POINT serves lights, dimmers, shutters and point
// sensors. ZONE serves zones and air conditioners. AREA serves the probe, meters, loads and radio.
const DeviceAddress POINT(2, 1, 0, 0, 0, {});
const DeviceAddress ZONE(0, 3, -1, -1, 0, {});
const DeviceAddress AREA(1, -1, -1, -1, 0, {});

} // namespace

// Registering DeviceAddress as a metatype lets it be a QTest column type and be read back with
// QFETCH.
Q_DECLARE_METATYPE(DeviceAddress)

class tst_LiveState : public QObject
{
    Q_OBJECT

private slots:
    void stateOfFrames_data();
    void stateOfFrames();
    void everyKeyWhenAllAreKnown();
    void commandWordsReadBackAsState_data();
    void commandWordsReadBackAsState();
};

// Each row gives a device type, an address, frames applied in order, and the expected state as
// JSON text. Because the frames are applied in order, a later frame can overwrite a value set by
// an earlier one.
void tst_LiveState::stateOfFrames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<DeviceAddress>("address");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QByteArray>("state");

    // With no frames at all, nothing is known and the expected state is the empty object.
    QTest::newRow("nothing yet") << int(T::TypeOnOff) << POINT << QStringList() << QByteArray("{}");
    QTest::newRow("light off") << int(T::TypeOnOff) << POINT << QStringList{"*1*0*%1##"}
                               << QByteArray(R"({"on":false})");
    QTest::newRow("light on") << int(T::TypeOnOff) << POINT << QStringList{"*1*1*%1##"}
                              << QByteArray(R"({"on":true})");
    // The light is expected to ignore both frames. The first is a fixed frame with another
    // address; the second uses this light's WHERE but is expected to be ignored for an on/off
    // device.
    QTest::newRow("frames for elsewhere") << int(T::TypeOnOff) << POINT
                                          << QStringList{"*1*1*22##", "*2*1*%1##"}
                                          << QByteArray("{}");
    // A diagnostic or a missing load says nothing of on or off.
    QTest::newRow("light on, then a missing load")
        << int(T::TypeOnOff) << POINT << QStringList{"*1*1*%1##", "*1*19*%1##"}
        << QByteArray(R"({"on":true})");
    // The diagnostic frame comes after an on frame and is expected to leave only on:true, neither
    // adding keys nor clearing the one already known.
    QTest::newRow("light on, then a diagnostic")
        << int(T::TypeOnOff) << POINT
        << QStringList{"*1*1*%1##", "*#1001*%1*7*000000000000000000000000##"}
        << QByteArray(R"({"on":true})");
    // A dimmer reporting on through these frames is expected to show no level key, because no
    // accepted frame set the level bit.
    QTest::newRow("dimmed up from off") << int(T::TypeDimmer10) << POINT
                                        << QStringList{"*1*0*%1##", "*1*30*%1##"}
                                        << QByteArray(R"({"on":true})");
    QTest::newRow("dimmer switched on, level not said")
        << int(T::TypeDimmer10) << POINT << QStringList{"*1*1*%1##"}
        << QByteArray(R"({"on":true})");
    QTest::newRow("dimmer 10 step") << int(T::TypeDimmer10) << POINT << QStringList{"*1*6*%1##"}
                                    << QByteArray(R"({"on":true,"level":60})");
    QTest::newRow("dimmer 100 level") << int(T::TypeDimmer100) << POINT
                                      << QStringList{"*#1*%1*1*145*0##"}
                                      << QByteArray(R"({"on":true,"level":45})");
    // The off frame is expected to report level 0 as well, replacing the level left by the earlier
    // step frame rather than keeping it.
    QTest::newRow("dimmer off") << int(T::TypeDimmer100) << POINT
                                << QStringList{"*1*6*%1##", "*1*0*%1##"}
                                << QByteArray(R"({"on":false,"level":0})");
    QTest::newRow("shutter up") << int(T::TypeUpDown) << POINT << QStringList{"*2*1*%1##"}
                                << QByteArray(R"({"position":"up"})");
    QTest::newRow("shutter down") << int(T::TypeOpenClose) << POINT << QStringList{"*2*2*%1##"}
                                  << QByteArray(R"({"position":"down"})");
    // The later stop frame replaces "up", showing that position follows the last accepted frame.
    QTest::newRow("shutter stopped") << int(T::TypeUpDown) << POINT
                                     << QStringList{"*2*1*%1##", "*2*0*%1##"}
                                     << QByteArray(R"({"position":"stop"})");
    // Each of the three frames is expected to add one key (temperature, setpoint, mode), so the
    // known mask builds up across frames.
    QTest::newRow("zone") << int(T::TypeZone99) << ZONE
                          << QStringList{"*#4*%1*0*0215##", "*#4*%1*14*0220*3##", "*4*311*%1##"}
                          << QByteArray(R"({"temperature":21.5,"setpoint":22,"mode":"automatic"})");
    // Here a zone is expected to read a temperature below zero, -2.5, together with mode off.
    QTest::newRow("zone below zero") << int(T::TypeZone4) << ZONE
                                     << QStringList{"*#4*%1*0*1025##", "*4*303*%1##"}
                                     << QByteArray(R"({"temperature":-2.5,"mode":"off"})");
    QTest::newRow("zone protection") << int(T::TypeZone99) << ZONE << QStringList{"*4*302*%1##"}
                                     << QByteArray(R"({"mode":"protection"})");
    // device() has given this zone cooling as its only air-conditioning mode, and the row expects
    // mode "cooling" with setpoint 24.
    QTest::newRow("air conditioner") << int(T::TypeAirConditioningAdvanced) << ZONE
                                     << QStringList{"*#4*%1*22*2*0240*0*0##"}
                                     << QByteArray(R"({"setpoint":24,"mode":"cooling"})");
    QTest::newRow("external probe") << int(T::TypeExternalProbe) << AREA
                                    << QStringList{"*#4*%1*15#1*0195*1##"}
                                    << QByteArray(R"({"temperature":19.5})");
    // The electricity and water rows use the same frame shape. The expected unit ("W" or "m3")
    // follows the meter's device type.
    QTest::newRow("electricity meter") << int(T::TypeElectricity) << AREA
                                       << QStringList{"*#18*%1*113*1530##"}
                                       << QByteArray(R"({"power":1530,"unit":"W"})");
    QTest::newRow("water meter") << int(T::TypeWater) << AREA
                                 << QStringList{"*#18*%1*1134*12##"}
                                 << QByteArray(R"({"power":12,"unit":"m3"})");
    // These two rows check that the advanced and basic load types both read the enabled flag as
    // on.
    QTest::newRow("load enabled") << int(T::TypeLoadAdvanced) << AREA
                                  << QStringList{"*#18*%1*71*1*0*0*0*0*0##"}
                                  << QByteArray(R"({"on":true})");
    QTest::newRow("load disabled") << int(T::TypeLoadBasic) << AREA
                                   << QStringList{"*#18*%1*71*0*0*0*0*0*0##"}
                                   << QByteArray(R"({"on":false})");
    QTest::newRow("light sensor") << int(T::TypeLightSensor) << POINT
                                  << QStringList{"*#1*%1*6*350##"} << QByteArray(R"({"lux":350})");
    // A frame whose value cannot be read is expected to leave the earlier lux of 350 in place.
    QTest::newRow("light sensor, unreadable value")
        << int(T::TypeLightSensor) << POINT << QStringList{"*#1*%1*6*350##", "*#1*%1*6*x##"}
        << QByteArray(R"({"lux":350})");
    QTest::newRow("movement sensor") << int(T::TypeMovementSensor) << POINT
                                     << QStringList{"*1*34*%1##"}
                                     << QByteArray(R"({"presence":true})");
    // A later frame is expected to turn presence back to false.
    QTest::newRow("movement sensor, nobody") << int(T::TypeMovementSensor) << POINT
                                             << QStringList{"*1*34*%1##", "*1*39*%1##"}
                                             << QByteArray(R"({"presence":false})");
    // The amplifier rows use their own address rather than POINT, ZONE or AREA.
    QTest::newRow("amplifier") << int(T::TypeAmplifier) << DeviceAddress(1, 2, -1, -1, 0, {})
                               << QStringList{"*22*34#4#1*%1##", "*#22*%1*1*12##"}
                               << QByteArray(R"({"on":true,"volume":12})");
    QTest::newRow("amplifier off") << int(T::TypeAmplifier) << DeviceAddress(1, 2, -1, -1, 0, {})
                                   << QStringList{"*22*0#4#1*%1##"}
                                   << QByteArray(R"({"on":false})");
    // A volume outside the amplifier's range is expected to report nothing, so the state stays {}.
    QTest::newRow("amplifier volume beyond its range")
        << int(T::TypeAmplifier) << DeviceAddress(1, 2, -1, -1, 0, {})
        << QStringList{"*#22*%1*1*99##"} << QByteArray("{}");
    QTest::newRow("radio") << int(T::TypeRadio) << AREA << QStringList{"*#22*%1*6*3##"}
                           << QByteArray(R"({"station":3})");
}

void tst_LiveState::stateOfFrames()
{
    QFETCH(int, type);
    QFETCH(DeviceAddress, address);
    QFETCH(QStringList, frames);
    QFETCH(QByteArray, state);
    const auto properties = device(type, address);
    // This guards against a device kind that StateQuery skips. Such a device would have no state
    // to compare with the expected one.
    QVERIFY(StateQuery::kindOf(*properties) != StateQuery::KindSkipped);
    // Both sides are compared as compact JSON. Each goes through QJsonDocument, so key order and
    // number formatting are normalized the same way before the texts are compared.
    const QVariantMap actual = stateAfter(*properties, frames);
    QCOMPARE(QJsonDocument(QJsonObject::fromVariantMap(actual)).toJson(QJsonDocument::Compact),
             QJsonDocument::fromJson(state).toJson(QJsonDocument::Compact));
}

void tst_LiveState::everyKeyWhenAllAreKnown()
{
    // Without the known keys, of() gives every key of the kind: what a typed device holds.
    const auto meter = device(T::TypeGas, AREA);
    // A freshly created gas meter is expected to hold power 0 and unit "m3" before any frame
    // arrives.
    auto live = DeviceState::create(*meter);
    QCOMPARE(LiveState::of(StateQuery::KindEnergyMeter, *live, *meter),
             json(R"({"power":0,"unit":"m3"})"));
    const auto zone = device(T::TypeZone99, ZONE);
    live = DeviceState::create(*zone);
    // QVariantMap keeps its keys sorted, hence this order. "locked" appears here even though no
    // frame row above produces it.
    QCOMPARE(LiveState::of(StateQuery::KindZone, *live, *zone).keys(),
             QStringList({"locked", "mode", "setpoint", "temperature"}));
}

// Each row is a device type, an address, and a command given as JSON. The command's keys must come
// back unchanged as state.
void tst_LiveState::commandWordsReadBackAsState_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<DeviceAddress>("address");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("light") << int(T::TypeOnOff) << POINT << QByteArray(R"({"on":true})");
    QTest::newRow("dimmer 10") << int(T::TypeDimmer10) << POINT
                               << QByteArray(R"({"on":true,"level":70})");
    QTest::newRow("dimmer 100") << int(T::TypeDimmer100) << POINT
                                << QByteArray(R"({"on":true,"level":37})");
    QTest::newRow("shutter") << int(T::TypeUpDown) << POINT << QByteArray(R"({"position":"down"})");
    QTest::newRow("zone") << int(T::TypeZone99) << ZONE << QByteArray(R"({"mode":"protection"})");
    QTest::newRow("air conditioner")
        << int(T::TypeAirConditioningAdvanced) << ZONE
        << QByteArray(R"({"setpoint":23.5,"mode":"cooling"})");
}

void tst_LiveState::commandWordsReadBackAsState()
{
    // A command's frames, reported back by the gateway as they are, read as the
    // state the command asked for: the words of both sides are the same.
    QFETCH(int, type);
    QFETCH(DeviceAddress, address);
    QFETCH(QByteArray, command);
    const auto properties = device(type, address);
    QString error;
    const QVariantMap asked = json(command.constData());
    QStringList frames;
    // DeviceCommand turns the asked map into frames. On failure `error` is filled in, and it
    // explains the empty list caught below.
    for (const Message& frame : DeviceCommand::frames(*properties, asked, &error))
        frames << frame.text;
    // No frames means the command was refused, and the error text is shown in the failure message.
    QVERIFY2(!frames.isEmpty(), qPrintable(error));
    const QVariantMap state = stateAfter(*properties, frames);
    // Values are compared as strings, so 23.5 matches 23.5 and true matches true. Keys present in
    // the state but not asked for are ignored.
    for (auto it = asked.constBegin(); it != asked.constEnd(); ++it)
        QCOMPARE(state.value(it.key()).toString(), it.value().toString());
}

// This builds a main without a GUI application. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_LiveState)
#include "tst_livestate.moc"
