// SPDX-License-Identifier: BSD-3-Clause
#include <Commissioning/DeviceCommand.h>
#include <Commissioning/DeviceFactory.h>
#include <Devices/DeviceAddress.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/ThermoregulationDeviceProperties.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using Velmar::Commissioning::DeviceCommand;
using Velmar::Commissioning::DeviceFactory;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::DeviceAddress;
using Velmar::Devices::ScenarioDeviceProperties;
using Velmar::Devices::ThermoregulationDeviceProperties;
using Velmar::KelvoDriver::Message;
using Mode = Velmar::Utilities::Devices::DeviceEnums::AirConditionerMode;

namespace {

using T = BaseDeviceProperties;

// What a table row names: a device of a type at an address, as a project holds it.
struct Place
{
    // device() passes these four, in this order, as the first arguments of DeviceAddress. Rows
    // with -1 as area, or with group 0, are expected to be refused for having no bus address.
    int area;
    int point;
    int level;
    // With Place{2, 1, 4, 1}, frames_data expects the light's address as 21#4#01, where LIGHT with
    // zeros gives a plain 21.
    int interface;
};

// Builds a device of the given type through the factory, with the place as its address and a fixed
// name. It then gives the kinds that need them the settings the tables rely on.
std::unique_ptr<BaseDeviceProperties> device(int type, const Place& at)
{
    auto made = DeviceFactory::create(type, DeviceAddress(at.area, at.point, at.level, at.interface,
                                                          0, {}),
                                      QStringLiteral("device"));
    // The factory returns the base type, so the casts pick out the kinds with extra settings. Any
    // other type passes through unchanged.
    if (auto* scenario = dynamic_cast<ScenarioDeviceProperties*>(made.get())) {
        // Scenario 5 is the only one the plain scenario device accepts, as the rows "scenario" and
        // "another scenario" show.
        scenario->setScenarioNumber(5);
        scenario->setLevel(40);
    }
    if (auto* zone = dynamic_cast<ThermoregulationDeviceProperties*>(made.get())) {
        // These limits give the "from 18 to 26" range that both the zone rows and the air
        // conditioner rows check.
        zone->setMinTemperature(18);
        zone->setMaxTemperature(26);
        // Only heating and cooling are set. The refusal for "dry" lists off, heating and cooling,
        // so off is offered besides these.
        zone->setAirConditioningModes({Mode::AirConditionerModeHeating,
                                       Mode::AirConditionerModeCooling});
    }
    return made;
}

// Commands as a bridge gets them: JSON, whose numbers are all doubles.
QVariantMap json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // qFatal aborts the whole test run, so a mistyped row cannot pass as an empty command.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON in a test row: %s", text);
    // A document whose top level is not an object gives an empty map.
    return document.object().toVariantMap();
}

// LIGHT serves lights, dimmers and shutters; the others serve zones, the air conditioner, the
// sound system and scenarios.
const Place LIGHT{2, 1, 0, 0};
const Place ZONE{0, 3, -1, -1};
const Place AIR{0, 4, -1, 2};
const Place AMPLIFIER{1, 2, -1, -1};
const Place SCENARIO{1, 6, 0, 0};

} // namespace

// Registers Place so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Place)

class tst_DeviceCommand : public QObject
{
    Q_OBJECT

private slots:
    void keysByKind_data();
    void keysByKind();
    void frames_data();
    void frames();
    void refused_data();
    void refused();
    void refusalsSendNothingAndSayWhy();
    void quotedKeysAreSafe();
    void sourcesFollowTheSoundSystem();
};

void tst_DeviceCommand::keysByKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QStringList>("keys");

    // QCOMPARE on the lists checks order as well, so keys must come in exactly the listed order.
    QTest::newRow("light") << int(T::TypeOnOff) << LIGHT << QStringList{"on"};
    QTest::newRow("dimmer 10") << int(T::TypeDimmer10) << LIGHT << QStringList{"on", "level"};
    QTest::newRow("dimmer 100") << int(T::TypeDimmer100) << LIGHT << QStringList{"on", "level"};
    QTest::newRow("shutter") << int(T::TypeUpDown) << LIGHT << QStringList{"position"};
    QTest::newRow("zone") << int(T::TypeZone99) << ZONE << QStringList{"setpoint", "mode"};
    QTest::newRow("air conditioner")
        << int(T::TypeAirConditioningAdvanced) << AIR << QStringList{"setpoint", "mode"};
    QTest::newRow("amplifier") << int(T::TypeAmplifier) << AMPLIFIER
                               << QStringList{"on", "volume", "source"};
    QTest::newRow("scenario") << int(T::TypeScenario) << SCENARIO << QStringList{"scenario"};
    // Probes and meters take no commands. refused_data expects "This device takes no commands."
    // for a meter at this same place.
    QTest::newRow("probe") << int(T::TypeExternalProbe) << Place{1, -1, -1, -1} << QStringList();
    QTest::newRow("meter") << int(T::TypeElectricity) << Place{1, -1, -1, -1} << QStringList();
}

void tst_DeviceCommand::keysByKind()
{
    QFETCH(int, type);
    QFETCH(Place, place);
    QFETCH(QStringList, keys);
    // The device is a temporary that lives until the end of the full expression, long enough for
    // keys to read it.
    QCOMPARE(DeviceCommand::keys(*device(type, place)), keys);
}

void tst_DeviceCommand::frames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QStringList>("frames");

    // Each row lists the exact frames expected, in order. Every LIGHT frame ends in *21##.
    QTest::newRow("light on") << int(T::TypeOnOff) << LIGHT << QByteArray(R"({"on":true})")
                              << QStringList{"*1*1*21##"};
    QTest::newRow("light off") << int(T::TypeOnOff) << LIGHT << QByteArray(R"({"on":false})")
                               << QStringList{"*1*0*21##"};
    QTest::newRow("light on a local bus")
        << int(T::TypeOnOff) << Place{2, 1, 4, 1} << QByteArray(R"({"on":true})")
        << QStringList{"*1*1*21#4#01##"};
    // Group, area and general addresses replace the point address with #7, 3 and 0 in these rows.
    QTest::newRow("light group") << int(T::TypeOnOffMulti)
                                 << Place{DeviceAddress::ADDRESS_GR, 7, 0, 0}
                                 << QByteArray(R"({"on":true})") << QStringList{"*1*1*#7##"};
    QTest::newRow("light area") << int(T::TypeOnOff) << Place{DeviceAddress::ADDRESS_AMB, 3, 0, 0}
                                << QByteArray(R"({"on":false})") << QStringList{"*1*0*3##"};
    QTest::newRow("all lights") << int(T::TypeOnOff) << Place{DeviceAddress::ADDRESS_GEN, -1, 0, 0}
                                << QByteArray(R"({"on":false})") << QStringList{"*1*0*0##"};
    // Level 60 expects step 6 and level 100 step 10. Level 1 still gives step 2, the lowest, and
    // level 0 gives the off frame.
    QTest::newRow("dimmer 10 level") << int(T::TypeDimmer10) << LIGHT
                                     << QByteArray(R"({"level":60})") << QStringList{"*1*6*21##"};
    QTest::newRow("dimmer 10 level and on")
        << int(T::TypeDimmer10) << LIGHT << QByteArray(R"({"on":true,"level":100})")
        << QStringList{"*1*10*21##"};
    QTest::newRow("dimmer 10 lowest step") << int(T::TypeDimmer10) << LIGHT
                                           << QByteArray(R"({"level":1})")
                                           << QStringList{"*1*2*21##"};
    QTest::newRow("dimmer 10 level 0") << int(T::TypeDimmer10) << LIGHT
                                       << QByteArray(R"({"level":0})") << QStringList{"*1*0*21##"};
    QTest::newRow("dimmer 100 level") << int(T::TypeDimmer100) << LIGHT
                                      << QByteArray(R"({"level":45})")
                                      << QStringList{"*#1*21*#1*145*0##"};
    // Off with level 0 agrees and gives the plain off frame. refused_data refuses on with level 0
    // and off with level 30.
    QTest::newRow("dimmer 100 off with level 0")
        << int(T::TypeDimmer100) << LIGHT << QByteArray(R"({"on":false,"level":0})")
        << QStringList{"*1*0*21##"};
    QTest::newRow("shutter up") << int(T::TypeUpDown) << LIGHT
                                << QByteArray(R"({"position":"up"})") << QStringList{"*2*1*21##"};
    QTest::newRow("shutter down") << int(T::TypeOpenClose) << LIGHT
                                  << QByteArray(R"({"position":"down"})")
                                  << QStringList{"*2*2*21##"};
    QTest::newRow("shutter stop") << int(T::TypeUpDown) << LIGHT
                                  << QByteArray(R"({"position":"stop"})")
                                  << QStringList{"*2*0*21##"};
    // Setpoint 21.5 is written as 0215 and 20 as 0200, four digits in tenths of a degree. The air
    // conditioner writes 24 as 240.
    QTest::newRow("zone setpoint") << int(T::TypeZone99) << ZONE
                                   << QByteArray(R"({"setpoint":21.5})")
                                   << QStringList{"*#4*3*#14*0215*3##"};
    // "manual" with a setpoint gives the same single frame as a setpoint alone.
    QTest::newRow("zone setpoint in manual mode")
        << int(T::TypeZone99) << ZONE << QByteArray(R"({"setpoint":20,"mode":"manual"})")
        << QStringList{"*#4*3*#14*0200*3##"};
    QTest::newRow("zone automatic") << int(T::TypeZone99) << ZONE
                                    << QByteArray(R"({"mode":"automatic"})")
                                    << QStringList{"*4*311*3##"};
    QTest::newRow("zone off") << int(T::TypeZone4) << ZONE << QByteArray(R"({"mode":"off"})")
                              << QStringList{"*4*303*3##"};
    QTest::newRow("zone protection") << int(T::TypeZone99) << ZONE
                                     << QByteArray(R"({"mode":"protection"})")
                                     << QStringList{"*4*302*3##"};
    QTest::newRow("air conditioner setpoint and mode")
        << int(T::TypeAirConditioningAdvanced) << AIR
        << QByteArray(R"({"setpoint":24,"mode":"cooling"})") << QStringList{"*#4*4*#22*2*240**##"};
    QTest::newRow("air conditioner off") << int(T::TypeAirConditioningAdvanced) << AIR
                                         << QByteArray(R"({"mode":"off"})")
                                         << QStringList{"*#4*4*#22*0***##"};
    // "on" alone expects the same frame as "source" 1, and "source" 3 alone gives that frame with
    // 3. Off puts 0 in place of 34.
    QTest::newRow("amplifier on") << int(T::TypeAmplifier) << AMPLIFIER
                                  << QByteArray(R"({"on":true})") << QStringList{"*22*34#4#1*3#1#2##"};
    QTest::newRow("amplifier off") << int(T::TypeAmplifier) << AMPLIFIER
                                   << QByteArray(R"({"on":false})")
                                   << QStringList{"*22*0#4#1*3#1#2##"};
    QTest::newRow("amplifier source") << int(T::TypeAmplifier) << AMPLIFIER
                                      << QByteArray(R"({"source":3})")
                                      << QStringList{"*22*34#4#3*3#1#2##"};
    // QVariantMap keeps its keys in sorted order whatever the JSON order, so the frame order here
    // comes from DeviceCommand: switching and source first, volume second.
    QTest::newRow("amplifier on, source and volume")
        << int(T::TypeAmplifier) << AMPLIFIER << QByteArray(R"({"volume":12,"on":true,"source":2})")
        << QStringList{"*22*34#4#2*3#1#2##", "*#22*3#1#2*#1*12##"};
    QTest::newRow("amplifier volume") << int(T::TypeAmplifier) << AMPLIFIER
                                      << QByteArray(R"({"volume":0})")
                                      << QStringList{"*#22*3#1#2*#1*0##"};
    // Area and general addresses change only the address part of each frame.
    QTest::newRow("amplifiers of an area")
        << int(T::TypeAmplifier) << Place{DeviceAddress::ADDRESS_AMB, 3, -1, -1}
        << QByteArray(R"({"on":true,"volume":5})")
        << QStringList{"*22*34#4#1*4#3##", "*#22*4#3*#1*5##"};
    QTest::newRow("all amplifiers") << int(T::TypeAmplifier)
                                    << Place{DeviceAddress::ADDRESS_GEN, -1, -1, -1}
                                    << QByteArray(R"({"on":false})")
                                    << QStringList{"*22*0#4#1*5#3#0#0##"};
    QTest::newRow("scenario") << int(T::TypeScenario) << SCENARIO
                              << QByteArray(R"({"scenario":5})") << QStringList{"*0*5*16##"};
    // TypeScenarioPlus accepts 40, in a frame of its own form, where the plain scenario device
    // accepts only 5.
    QTest::newRow("scenario of the WHO 25 bus") << int(T::TypeScenarioPlus) << SCENARIO
                                                << QByteArray(R"({"scenario":40})")
                                                << QStringList{"*25*11#40*116##"};
}

void tst_DeviceCommand::frames()
{
    QFETCH(int, type);
    QFETCH(Place, place);
    QFETCH(QByteArray, command);
    QFETCH(QStringList, frames);
    // Starts empty and must stay empty on success.
    QString error;
    const QList<Message> built = DeviceCommand::frames(*device(type, place),
                                                       json(command.constData()), &error);
    QStringList texts;
    for (const Message& frame : built) {
        texts << frame.text;
        // Commands jump the queue of state requests, as the driver's own operations do.
        QCOMPARE(frame.priority, Message::PriorityHigh);
    }
    QCOMPARE(texts, frames);
    // A success must leave error untouched, so a message written during a successful build fails
    // the row.
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_DeviceCommand::refused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QVariantMap>("command");
    QTest::addColumn<QString>("message");

    // NaN and infinity cannot be written in JSON, so the rows that use them build their
    // QVariantMap directly.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const int light = T::TypeOnOff;
    const int dimmer = T::TypeDimmer100;
    const int zone = T::TypeZone99;
    const int air = T::TypeAirConditioningAdvanced;
    const int amplifier = T::TypeAmplifier;

    // Malformed values.
    QTest::newRow("on as text") << light << LIGHT << json(R"({"on":"yes"})")
                                << "\"on\" must be true or false.";
    // JSON 1 arrives as a double and is not taken for true.
    QTest::newRow("on as number") << light << LIGHT << json(R"({"on":1})")
                                  << "\"on\" must be true or false.";
    QTest::newRow("on null") << light << LIGHT << json(R"({"on":null})")
                             << "\"on\" must be true or false.";
    QTest::newRow("level as bool") << dimmer << LIGHT << json(R"({"level":true})")
                                   << "\"level\" must be a whole number.";
    QTest::newRow("level as list") << dimmer << LIGHT << json(R"({"level":[40]})")
                                   << "\"level\" must be a whole number.";
    QTest::newRow("mode as object") << zone << ZONE << json(R"({"mode":{"off":true}})")
                                    << "\"mode\" must be one of: automatic, off, protection, "
                                       "manual.";
    // 40.5 is refused although every JSON number is a double. Whole-valued doubles such as 60
    // pass; fractional ones do not.
    QTest::newRow("level with a fraction") << dimmer << LIGHT << json(R"({"level":40.5})")
                                           << "\"level\" must be a whole number.";
    // A number in text form is refused rather than converted.
    QTest::newRow("level as text") << dimmer << LIGHT << json(R"({"level":"40"})")
                                   << "\"level\" must be a whole number.";
    QTest::newRow("level not a number") << dimmer << LIGHT << QVariantMap{{"level", nan}}
                                        << "\"level\" must be a whole number.";
    QTest::newRow("setpoint not a number") << zone << ZONE << QVariantMap{{"setpoint", nan}}
                                           << "\"setpoint\" must be a finite number.";
    QTest::newRow("setpoint infinite") << zone << ZONE << QVariantMap{{"setpoint", infinity}}
                                       << "\"setpoint\" must be a finite number.";
    QTest::newRow("setpoint as text") << zone << ZONE << json(R"({"setpoint":"21"})")
                                      << "\"setpoint\" must be a finite number.";
    QTest::newRow("position unknown") << int(T::TypeUpDown) << LIGHT
                                      << json(R"({"position":"half"})")
                                      << "\"position\" must be one of: up, down, stop.";
    QTest::newRow("position as number") << int(T::TypeUpDown) << LIGHT
                                        << json(R"({"position":1})")
                                        << "\"position\" must be one of: up, down, stop.";
    QTest::newRow("mode a zone lacks") << zone << ZONE << json(R"({"mode":"heating"})")
                                       << "\"mode\" must be one of: automatic, off, protection, "
                                          "manual.";
    QTest::newRow("mode the unit lacks") << air << AIR << json(R"({"mode":"dry"})")
                                         << "\"mode\" must be one of: off, heating, cooling.";
    // Out of range.
    QTest::newRow("level above 100") << dimmer << LIGHT << json(R"({"level":101})")
                                     << "\"level\" must be from 0 to 100.";
    QTest::newRow("level below 0") << dimmer << LIGHT << json(R"({"level":-1})")
                                   << "\"level\" must be from 0 to 100.";
    // 1e300 is whole-valued, so it reaches the range check and gets the range message rather than
    // the whole-number one.
    QTest::newRow("huge level") << dimmer << LIGHT << json(R"({"level":1e300})")
                                << "\"level\" must be from 0 to 100.";
    QTest::newRow("huge negative volume") << amplifier << AMPLIFIER
                                          << json(R"({"volume":-1e300})")
                                          << "\"volume\" must be from 0 to 31.";
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1, a valid source, so this row checks
    // that the range applies to the full value.
    QTest::newRow("source beyond 32 bits") << amplifier << AMPLIFIER
                                           << QVariantMap{{"source", Q_INT64_C(4294967297)}}
                                           << "\"source\" must be from 1 to 8.";
    // 17.9 lies just under the zone minimum of 18 set by device().
    QTest::newRow("setpoint below the zone's limit") << zone << ZONE << json(R"({"setpoint":17.9})")
                                                     << "\"setpoint\" must be from 18 to 26.";
    QTest::newRow("setpoint above the unit's limit") << air << AIR << json(R"({"setpoint":26.5})")
                                                     << "\"setpoint\" must be from 18 to 26.";
    QTest::newRow("volume above 31") << amplifier << AMPLIFIER << json(R"({"volume":32})")
                                     << "\"volume\" must be from 0 to 31.";
    QTest::newRow("source 0") << amplifier << AMPLIFIER << json(R"({"source":0})")
                              << "\"source\" must be from 1 to 8.";
    // Another number within 1 to 32 gets a message naming 5, while 33 gets the range message.
    QTest::newRow("another scenario") << int(T::TypeScenario) << SCENARIO
                                      << json(R"({"scenario":6})")
                                      << "The device runs scenario 5 only.";
    QTest::newRow("scenario beyond 32") << int(T::TypeScenario) << SCENARIO
                                        << json(R"({"scenario":33})")
                                        << "\"scenario\" must be from 1 to 32.";
    // Keys that are not the device's.
    QTest::newRow("unknown key") << light << LIGHT << json(R"({"blink":true})")
                                 << "\"blink\" is not a command.";
    // A key that suits another kind is refused with a message naming this device's kind.
    QTest::newRow("key of another kind") << light << LIGHT << json(R"({"level":50})")
                                         << "Lights take no \"level\" command.";
    // Keys are case-sensitive: "On" beside a valid "on" refuses the whole command.
    QTest::newRow("unknown key beside a good one") << light << LIGHT
                                                   << json(R"({"on":true,"On":false})")
                                                   << "\"On\" is not a command.";
    QTest::newRow("shutter given on") << int(T::TypeUpDown) << LIGHT << json(R"({"on":true})")
                                      << "Shutters take no \"on\" command.";
    // An empty map is refused with its own message rather than giving no frames silently.
    QTest::newRow("empty") << light << LIGHT << QVariantMap() << "The command is empty.";
    QTest::newRow("device without commands") << int(T::TypeElectricity) << Place{1, -1, -1, -1}
                                             << json(R"({"on":true})")
                                             << "This device takes no commands.";
    // Contradictions.
    QTest::newRow("off with a level") << dimmer << LIGHT << json(R"({"on":false,"level":30})")
                                      << "\"on\" and \"level\" contradict each other.";
    // Level 0 with "on" true contradicts, while "off" with level 0 in frames_data is accepted.
    QTest::newRow("on with level 0") << dimmer << LIGHT << json(R"({"on":true,"level":0})")
                                     << "\"on\" and \"level\" contradict each other.";
    QTest::newRow("setpoint in automatic mode") << zone << ZONE
                                                << json(R"({"setpoint":20,"mode":"automatic"})")
                                                << "\"setpoint\" and \"mode\" contradict each "
                                                   "other.";
    // "manual" needs a setpoint to send, so the mode alone is refused.
    QTest::newRow("manual without setpoint") << zone << ZONE << json(R"({"mode":"manual"})")
                                             << "\"mode\": \"manual\" needs a \"setpoint\".";
    QTest::newRow("unit off with a setpoint") << air << AIR
                                              << json(R"({"setpoint":20,"mode":"off"})")
                                              << "\"setpoint\" and \"mode\" contradict each "
                                                 "other.";
    QTest::newRow("amplifier off with volume") << amplifier << AMPLIFIER
                                               << json(R"({"on":false,"volume":3})")
                                               << "\"on\" and \"volume\" contradict each other.";
    // Devices the bus cannot reach.
    QTest::newRow("light without address") << light << Place{-1, -1, 0, 0}
                                           << json(R"({"on":true})")
                                           << "The device has no bus address to send the "
                                              "command to.";
    // Group 0 counts as no address, while group 7 in frames_data is sent.
    QTest::newRow("group 0") << light << Place{DeviceAddress::ADDRESS_GR, 0, 0, 0}
                             << json(R"({"on":true})")
                             << "The device has no bus address to send the command to.";
    QTest::newRow("zone without address") << zone << Place{-1, -1, -1, -1}
                                          << json(R"({"mode":"off"})")
                                            << "The device has no bus address to send the "
                                               "command to.";
}

void tst_DeviceCommand::refused()
{
    QFETCH(int, type);
    QFETCH(Place, place);
    QFETCH(QVariantMap, command);
    QFETCH(QString, message);
    QString error;
    // Every refusal returns an empty list and sets error to exactly the row's message.
    QVERIFY(DeviceCommand::frames(*device(type, place), command, &error).isEmpty());
    QCOMPARE(error, message);
}

void tst_DeviceCommand::refusalsSendNothingAndSayWhy()
{
    // A null error pointer is allowed, and a refusal after a good command leaves no frame.
    const auto light = device(T::TypeOnOff, LIGHT);
    QVERIFY(DeviceCommand::frames(*light, json(R"({"on":"no"})"), nullptr).isEmpty());
    QString error;
    // The same device accepts a good command, so the empty list below comes from the extra key "x"
    // alone.
    QCOMPARE(DeviceCommand::frames(*light, json(R"({"on":true})"), &error).size(), 1);
    QVERIFY(DeviceCommand::frames(*light, json(R"({"on":true,"x":1})"), &error).isEmpty());
    // The refusal fills error.
    QVERIFY(!error.isEmpty());
}

void tst_DeviceCommand::quotedKeysAreSafe()
{
    // A caller's key reaches logs and published errors: short and without controls.
    const auto light = device(T::TypeOnOff, LIGHT);
    QString error;
    // The key holds an escape sequence, a line break, the right-to-left override U+202E and 500
    // more characters.
    const QString key = QStringLiteral("\x1b[31m\nfake\u202e") + QString(500, QLatin1Char('k'));
    QVERIFY(DeviceCommand::frames(*light, QVariantMap{{key, true}}, &error).isEmpty());
    // None of these control characters may appear raw in the message.
    QVERIFY2(!error.contains(QChar(0x1b)) && !error.contains(QLatin1Char('\n'))
                 && !error.contains(QChar(0x202e)),
             qPrintable(error));
    // The 500 characters are cut, so the whole message stays under 120 characters.
    QVERIFY2(error.size() < 120, qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("\\u001b[31m")));
}

void tst_DeviceCommand::sourcesFollowTheSoundSystem()
{
    const auto amplifier = device(T::TypeAmplifier, AMPLIFIER);
    QString error;
    // The fourth argument sets the number of sources. With 4, source 5 is refused with a range
    // ending at 4, where the rows of refused_data end at 8.
    QVERIFY(DeviceCommand::frames(*amplifier, json(R"({"source":5})"), &error, 4).isEmpty());
    QCOMPARE(error, QStringLiteral("\"source\" must be from 1 to 4."));
    // Source 4, the new top of the range, gives one frame.
    QCOMPARE(DeviceCommand::frames(*amplifier, json(R"({"source":4})"), &error, 4).size(), 1);
}

// Runs the test functions under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(tst_DeviceCommand)
#include "tst_devicecommand.moc"
