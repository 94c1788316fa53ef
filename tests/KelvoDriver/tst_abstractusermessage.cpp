// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Address.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/AbstractUserMessage.h>
#include <KelvoDriver/UserMessages/CenMessage.h>
#include <KelvoDriver/UserMessages/SoundMessage.h>

#include <QTest>

#include <cstring>

using namespace Velmar::KelvoDriver;
using Velmar::Utilities::Value;
using DeviceEnums = Velmar::Utilities::Devices::DeviceEnums;
using UserMessages::AbstractUserMessage;

namespace {

/** A derived message with a field of its own, copied when assigned through the base. */
class TaggedMessage : public AbstractUserMessage
{
public:
    // Copied from the right-hand side only when that side is also a TaggedMessage; assigning from
    // any other AbstractUserMessage leaves it unchanged.
    QString tag;

    // Overrides the base operator=, so assigning through an AbstractUserMessage reference lands
    // here and not in the implicit TaggedMessage assignment. The base part is copied first, then
    // the tag only if the source has one.
    AbstractUserMessage& operator=(const AbstractUserMessage& other) override
    {
        AbstractUserMessage::operator=(other);
        // dynamic_cast yields null for a plain AbstractUserMessage or another derived type, which
        // skips the tag copy.
        if (const auto* tagged = dynamic_cast<const TaggedMessage*>(&other))
            tag = tagged->tag;
        // Returns the base reference the overridden signature requires, so chained assignments
        // through the base still work.
        return *this;
    }
};

/**
 * The vtable slot of a virtual member function. The Itanium C++ ABI (GCC and
 * Clang on Linux) stores a pointer to a virtual member as 1 + the slot's byte
 * offset; -1 for a non-virtual one or another ABI.
 */
template <typename Pointer> int vtableSlot(Pointer member)
{
#if defined(__GNUC__) && !defined(_WIN32)
    // An Itanium member function pointer is two words, the function word and a this-adjustment.
    // The build fails if that layout does not hold, instead of reading the wrong bytes.
    static_assert(sizeof(Pointer) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t word = 0;
    // Copies out only the first word, which holds either a function address or the odd-tagged
    // vtable offset.
    std::memcpy(&word, &member, sizeof(word));
    // An even word is a real function address, so the member is not virtual.
    if ((word & 1) == 0)
        return -1;
    // Removes the tag bit and divides by the pointer size. With 8-byte pointers, a word of 1 gives
    // slot 0 and a word of 9 gives (9 - 1) / 8 = 1.
    return int((word - 1) / std::ptrdiff_t(sizeof(void*)));
#else
    Q_UNUSED(member)
    return -1;
#endif
}

} // namespace

// Each test slot with a matching _data slot runs once for every row that the _data slot adds.
class tst_AbstractUserMessage : public QObject
{
    Q_OBJECT

private slots:
    void addressString_data();
    void addressString();
    void usableWhere_data();
    void usableWhere();
    void builders_data();
    void builders();
    void refusedArguments_data();
    void refusedArguments();
    void assignmentThroughTheBaseReachesTheDerivedClass();
    void virtualSlotOrder();
};

// Each row builds an Address from its fields and gives the WHERE text its toString must produce.
// The expected text depends on the device type as well as the address type.
void tst_AbstractUserMessage::addressString_data()
{
    QTest::addColumn<int>("addressType");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("areaId");
    QTest::addColumn<int>("pointId");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("interface");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("where");

    // Enum values are stored as ints because the columns are int. addressString casts them back.
    const int point = KelvoEnums::AddressTypePoint;
    const int group = KelvoEnums::AddressTypeGroup;
    const int area = KelvoEnums::AddressTypeArea;
    const int general = KelvoEnums::AddressTypeGeneral;
    const int light = Address::DeviceTypeLight;

    QTest::newRow("general") << general << light << 0 << 0 << 0 << 0 << 0 << "0";
    QTest::newRow("group") << group << light << 0 << 7 << 0 << 0 << 0 << "#7";
    // Area 0 is written "00", which keeps it apart from the general address "0". Area 10 is
    // written "100".
    QTest::newRow("area 0") << area << light << 0 << 0 << 0 << 0 << 0 << "00";
    QTest::newRow("area 3") << area << light << 0 << 3 << 0 << 0 << 0 << "3";
    QTest::newRow("area 10") << area << light << 0 << 10 << 0 << 0 << 0 << "100";
    QTest::newRow("point 1 5") << point << light << 1 << 5 << 0 << 0 << 0 << "15";
    // When either the area or the point has two digits, both are padded to two. So 5/15 gives
    // "0515" and 10/5 gives "1005", while 1/5 stays "15".
    QTest::newRow("point 5 15") << point << light << 5 << 15 << 0 << 0 << 0 << "0515";
    QTest::newRow("point 10 5") << point << light << 10 << 5 << 0 << 0 << 0 << "1005";
    QTest::newRow("point 10 15") << point << light << 10 << 15 << 0 << 0 << 0 << "1015";
    // A point id of -1 drops the point, leaving only the area digits "12".
    QTest::newRow("point without point id") << point << light << 12 << -1 << 0 << 0 << 0 << "12";
    // Level 4 appends "#4" and then the interface padded to two digits: 12 stays "12", 1 becomes
    // "01".
    QTest::newRow("local bus") << point << light << 0 << 0 << 4 << 12 << 0 << "00#4#12";
    QTest::newRow("local bus pads interface")
        << point << light << 2 << 1 << 4 << 1 << 0 << "21#4#01";
    // With level 3, group and general addresses get "#3" appended, but the point and area rows
    // below expect no level suffix at all.
    QTest::newRow("private bus group") << group << light << 0 << 5 << 3 << 0 << 0 << "#5#3";
    QTest::newRow("private bus general") << general << light << 0 << 0 << 3 << 0 << 0 << "0#3";
    QTest::newRow("private bus point") << point << light << 2 << 1 << 3 << 0 << 0 << "21";
    QTest::newRow("private bus area") << area << light << 0 << 2 << 3 << 0 << 0 << "2";
    // Device type 99 has no form of its own and expects the plain light-style point text.
    QTest::newRow("unknown device type") << point << 99 << 2 << 1 << 0 << 0 << 0 << "21";
    QTest::newRow("automation") << point << int(Address::DeviceTypeAutomation) << 3 << 4 << 0 << 0
                                << 0 << "34";

    // Scenario-plus expects "1" in front of area and point: area 2, point 1 gives "121".
    QTest::newRow("scenario plus")
        << point << int(Address::DeviceTypeScenarioPlus) << 2 << 1 << 0 << 0 << 0 << "121";
    // CEN-plus expects "2" followed by the area only. Point 5, level 4 and interface 1 do not
    // appear, so area 12 gives "212".
    QTest::newRow("cen plus") << point << int(Address::DeviceTypeCenPlus) << 12 << 5 << 4 << 1 << 0
                              << "212";

    const int centralUnit = Address::DeviceTypeTemperatureCentralUnit;
    const int zone = Address::DeviceTypeTemperatureZone;
    // The central unit expects the area followed by "00": area 3 gives "300".
    QTest::newRow("central unit") << point << centralUnit << 3 << 0 << 0 << 0 << 0 << "300";
    QTest::newRow("zone 0 5") << point << zone << 0 << 5 << 0 << 0 << 0 << "5";
    QTest::newRow("zone 2 15") << point << zone << 2 << 15 << 0 << 0 << 0 << "0215";
    QTest::newRow("zone 12 5") << point << zone << 12 << 5 << 0 << 0 << 0 << "1205";
    // Zone addresses ignore level and interface; level 4 and interface 1 still give just "13".
    QTest::newRow("zone 1 3") << point << zone << 1 << 3 << 4 << 1 << 0 << "13";
    QTest::newRow("zone group") << point << int(Address::DeviceTypeTemperatureZoneGroup) << 1 << 3
                                << 0 << 0 << 0 << "#13";
    QTest::newRow("interface zone") << point << int(Address::DeviceTypeTemperatureInterfaceZone)
                                    << 0 << 5 << 0 << 2 << 0 << "205";
    // External probe expects the interface, then area and point joined, then the interface again:
    // 1, 2, 3 gives "3#12#3".
    QTest::newRow("external probe") << point << int(Address::DeviceTypeTemperatureExternalProbe)
                                    << 1 << 2 << 0 << 3 << 0 << "3#12#3";

    const int amplifier = Address::DeviceTypeSoundAmplifier;
    const int source = Address::DeviceTypeSoundSource;
    // Amplifier forms put a fixed prefix before the area: point 2/5 gives "3#2#5", area 4 gives
    // "4#4", and general gives "5#3#0#0".
    QTest::newRow("amplifier point") << point << amplifier << 2 << 5 << 0 << 0 << 0 << "3#2#5";
    QTest::newRow("amplifier area") << area << amplifier << 0 << 4 << 0 << 0 << 0 << "4#4";
    QTest::newRow("all amplifiers") << general << amplifier << 0 << 0 << 0 << 0 << 0 << "5#3#0#0";
    // An amplifier group has no WHERE form, and the expected result is the empty string.
    QTest::newRow("amplifier group") << group << amplifier << 0 << 4 << 0 << 0 << 0 << "";
    // For sound sources, the direction column picks the form. Direction 2 on source 3 gives "2#3",
    // direction 1 gives "5#2#3", and general with direction 2 gives "6".
    QTest::newRow("all sources") << general << source << 0 << 0 << 0 << 0 << 2 << "6";
    QTest::newRow("source out") << point << source << 3 << 0 << 0 << 0 << 2 << "2#3";
    QTest::newRow("source in") << point << source << 3 << 0 << 0 << 0 << 1 << "5#2#3";

    QTest::newRow("energy meter") << point << int(Address::DeviceTypeEnergyMeter) << 1 << 0 << 0
                                  << 0 << 0 << "51";
    // The load actuator expects "7", then the area, then "#0": area 3 gives "73#0".
    QTest::newRow("load actuator")
        << point << int(Address::DeviceTypeLoadActuator) << 3 << 0 << 0 << 0 << 0 << "73#0";
}

// The Direction argument only changes the result in the sound-source rows. Every other row passes
// 0.
void tst_AbstractUserMessage::addressString()
{
    QFETCH(int, addressType);
    QFETCH(int, deviceType);
    QFETCH(int, areaId);
    QFETCH(int, pointId);
    QFETCH(int, level);
    QFETCH(int, interface);
    QFETCH(int, direction);
    QFETCH(QString, where);

    const Address address(KelvoEnums::AddressType(addressType), Address::DeviceType(deviceType),
                          areaId, pointId, level, interface);
    QCOMPARE(address.toString(Address::Direction(direction)), where);
}

// Digits separated by single '#' are accepted, and so is the empty string. '*' and "##" are
// rejected because the frames in builders_data use them to split fields and end a frame. A
// trailing '#', letters and whitespace are rejected too.
void tst_AbstractUserMessage::usableWhere_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("usable");

    QTest::newRow("point") << "21" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("group") << "#5" << true;
    QTest::newRow("levels") << "1000#4#00#0#8" << true;
    QTest::newRow("field delimiter") << "21*1" << false;
    QTest::newRow("frame end") << "21##" << false;
    QTest::newRow("frame end inside") << "2##1" << false;
    QTest::newRow("trailing hash") << "21#" << false;
    QTest::newRow("letter") << "2a" << false;
    QTest::newRow("space") << "2 1" << false;
    QTest::newRow("line break") << "21\n" << false;
}

void tst_AbstractUserMessage::usableWhere()
{
    QFETCH(QString, where);
    QFETCH(bool, usable);
    // Called as a static member, with no message object.
    QCOMPARE(UserMessages::AbstractUserMessage::isUsableWhere(where), usable);
}

// Each row pairs a builder's output with the exact frame text it must produce. builders then
// parses that text back.
void tst_AbstractUserMessage::builders_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("frame");

    const QDate date(2024, 3, 17); // a Sunday
    const QTime time(8, 5, 9);

    QTest::newRow("light on") << Message::createLightMessage("21", true) << "*1*1*21##";
    QTest::newRow("light off") << Message::createLightMessage("21", false) << "*1*0*21##";
    QTest::newRow("light up") << Message::createLightUpMessage("21", true) << "*1*30*21##";
    QTest::newRow("light down") << Message::createLightUpMessage("21", false) << "*1*31*21##";
    // Levels 7 and 2 pass through unchanged. Levels 0 and 11 both produce the frame for level 2.
    QTest::newRow("dimmer10 level 7") << Message::createDimmer10Message("21", 7) << "*1*7*21##";
    QTest::newRow("dimmer10 level 2") << Message::createDimmer10Message("21", 2) << "*1*2*21##";
    QTest::newRow("dimmer10 level 0") << Message::createDimmer10Message("21", 0) << "*1*2*21##";
    QTest::newRow("dimmer10 level 11") << Message::createDimmer10Message("21", 11) << "*1*2*21##";
    // Level 175 and speed 3 go into the frame as given. Level 250 comes out as 100, and speed -1
    // as 0.
    QTest::newRow("dimmer100") << Message::createDimmer100Message("21", 175, 3)
                               << "*#1*21*#1*175*3##";
    QTest::newRow("dimmer100 level 250")
        << Message::createDimmer100Message("21", 250, 3) << "*#1*21*#1*100*3##";
    QTest::newRow("dimmer100 speed -1")
        << Message::createDimmer100Message("21", 150, -1) << "*#1*21*#1*150*0##";
    QTest::newRow("light status") << Message::createLightStatusMessage("21") << "*#1*21##";
    QTest::newRow("dimmer100 status")
        << Message::createDimmer100StatusMessage("21") << "*#1*21*1##";
    QTest::newRow("shutter up") << Message::createShutterMessage("31", Message::ShutterCommandUp)
                                << "*2*1*31##";
    QTest::newRow("shutter down") << Message::createShutterMessage("31",
                                                                   Message::ShutterCommandDown)
                                  << "*2*2*31##";
    QTest::newRow("shutter stop") << Message::createShutterMessage("31",
                                                                   Message::ShutterCommandStop)
                                  << "*2*0*31##";
    // Shutter command 7 is not a known command and produces the same frame as stop.
    QTest::newRow("shutter unknown stops")
        << Message::createShutterMessage("31", Message::ShutterCommandType(7)) << "*2*0*31##";
    QTest::newRow("shutter status") << Message::createShutterStatusMessage("31") << "*#2*31##";

    // The date form writes a field of 0 for this date, then day 17, month 3 and year 2024.
    QTest::newRow("server date") << Message::createServerMessage(Message::ServerCommandDate, date,
                                                                 QTime(), 0)
                                 << "*#13**#1*0*17*3*2024##";
    // Time zone -3 is written "103", 12 is written "12", and -12 falls back to "0". Date and time
    // together use "#22", with the time fields first and the date after.
    QTest::newRow("server time zone -3")
        << Message::createServerMessage(Message::ServerCommandTime, QDate(), time, -3)
        << "*#13**#0*8*5*9*103##";
    QTest::newRow("server time zone 12")
        << Message::createServerMessage(Message::ServerCommandTime, QDate(), time, 12)
        << "*#13**#0*8*5*9*12##";
    QTest::newRow("server time zone -12 is none")
        << Message::createServerMessage(Message::ServerCommandTime, QDate(), time, -12)
        << "*#13**#0*8*5*9*0##";
    QTest::newRow("server date and time")
        << Message::createServerMessage(Message::ServerCommandDateTime, date, time, 1)
        << "*#13**#22*8*5*9*1*0*17*3*2024##";
    // Each settings request puts its number in the field after the empty "**", for example MAC as
    // 12.
    QTest::newRow("server status MAC")
        << Message::createServerStatusMessage(Message::ServerSettingsMAC) << "*#13**12##";
    QTest::newRow("server status time")
        << Message::createServerStatusMessage(Message::ServerSettingsTime) << "*#13**0##";
    QTest::newRow("server status description")
        << Message::createServerStatusMessage(Message::ServerSettingsDescription) << "*#13**27##";

    QTest::newRow("lux") << Message::createLightSensorStatusMessage("21", false) << "*#1*21*6##";
    // For the second system the builder switches to dimension 24, uses a fixed WHERE, and carries
    // the given WHERE after "18#".
    QTest::newRow("lux second system") << Message::createLightSensorStatusMessage("12#00#3", true)
                                       << "*#24*1000#4#00#0#8*18#12#00#3##";
    QTest::newRow("gateway type") << Message::createLightSensorsGatewayTypeRecognitionMessage()
                                  << "*1013*13#1#127*0##";
    QTest::newRow("presence granularity")
        << Message::createPresenceSensorGranularityStatusMessage("21") << "*#1*21*7##";

    QTest::newRow("temperature") << Message::createTemperatureStatusMessage("1") << "*#4*1*0##";
    QTest::newRow("zone status") << Message::createTemperatureZoneStatusMessage("1") << "*#4*1##";
    QTest::newRow("not controlled zone")
        << Message::createNotControlledZoneStatusMessage("1") << "*#4*1*0##";
    QTest::newRow("fancoil status")
        << Message::createFancoilSetupStatusMessage("1") << "*#4*1*11##";
    QTest::newRow("air conditioner status")
        << Message::createAirConditionerStatusMessage("1") << "*#4*1*22##";
    QTest::newRow("external probe")
        << Message::createExternalTemperatureProbeStatusMessage("2") << "*#4*2*15#1##";
    QTest::newRow("unlock") << Message::createUnlockTemperatureUnitMessage("#0") << "*4*40*#0##";
    QTest::newRow("auto") << Message::createSetTemperatureUnitAutoModeMessage("#0")
                          << "*4*311*#0##";
    QTest::newRow("off") << Message::createSwitchOffTemperatureUnitMessage("#0") << "*4*303*#0##";
    QTest::newRow("protection") << Message::createSetGenericProtectionModeMessage("#0")
                                << "*4*302*#0##";
    // The set-point is a sign digit followed by three digits of tenths: 21.5 gives "0215", and
    // -0.5 gives sign 1 with "005", so "1005".
    QTest::newRow("set-point 21.5")
        << Message::createSetTemperatureManuallyMessage("1", 21.5f) << "*#4*1*#14*0215*3##";
    QTest::newRow("set-point -0.5")
        << Message::createSetTemperatureManuallyMessage("1", -0.5f) << "*#4*1*#14*1005*3##";
    QTest::newRow("fancoil") << Message::createSetFancoilSpeedMessage("1",
                                                                      DeviceEnums::FancoilSetup(2))
                             << "*#4*1*#11*2##";
    // Each property is a present/value pair. The temperature uses the same tenths coding (22.0
    // gives "220", -5.0 gives "1050"), and absent properties leave empty fields between the stars.
    QTest::newRow("air conditioner") << Message::createSetAirConditionerProperties(
        "1", {true, DeviceEnums::AirConditionerMode(1)}, {true, 22.0f},
        {true, DeviceEnums::AirConditionerSpeed(2)}, {true, DeviceEnums::AirConditionerSwing(0)})
                                     << "*#4*1*#22*1*220*2*0##";
    QTest::newRow("air conditioner partly absent") << Message::createSetAirConditionerProperties(
        "1", {}, {true, -5.0f}, {}, {true, DeviceEnums::AirConditionerSwing(1)})
                                                   << "*#4*1*#22**1050**1##";

    QTest::newRow("scenario") << Message::createScenarioMessage("21", 32) << "*0*32*21##";
    // Starting writes "11#" and the scenario number. Stopping writes "12" and ignores the number,
    // so 999 still builds a valid frame even though 101 is refused for a start.
    QTest::newRow("scenario plus start")
        << Message::createScenarioPlusMessage("121", true, 40) << "*25*11#40*121##";
    QTest::newRow("scenario plus stop")
        << Message::createScenarioPlusMessage("121", false, 999) << "*25*12*121##";
    // The button is padded to two digits (5 gives "05"). A press adds no suffix, an extended press
    // adds "#3", and a short release adds "#1".
    QTest::newRow("CEN press") << Message::createCenMessage("21", 5, Message::CenActionPress)
                               << "*15*05*21##";
    QTest::newRow("CEN held") << Message::createCenMessage("21", 12,
                                                           Message::CenActionExtendedPress)
                              << "*15*12#3*21##";
    QTest::newRow("CEN short release")
        << Message::createCenMessage("21", 0, Message::CenActionReleaseShort) << "*15*00#1*21##";
    // CEN-plus puts the action code before '#' and the button after: short press with 31 gives
    // "21#31", release with 3 gives "24#3".
    QTest::newRow("CEN plus short")
        << Message::createCenPlusMessage("212", 31, Message::CenPlusActionShortPress)
        << "*25*21#31*212##";
    QTest::newRow("CEN plus release")
        << Message::createCenPlusMessage("212", 3, Message::CenPlusActionRelease)
        << "*25*24#3*212##";

    const auto electricity = DeviceEnums::EnergyTypeElectricity;
    // Start carries the interval (255), and stop writes 0 in its place. The energy type follows
    // "#1200#".
    QTest::newRow("start auto-update")
        << Message::createStartAutoUpdateMessage("51", electricity, 255) << "*#18*51*#1200#1*255##";
    QTest::newRow("stop auto-update")
        << Message::createStopAutoUpdateMessage("51", DeviceEnums::EnergyTypeWater)
        << "*#18*51*#1200#4*0##";
    QTest::newRow("day total") << Message::createCurrentDayTotalMessage("51") << "*#18*51*54##";
    // The old flag only changes the command code, from 57 to 52. Month 3 and day 17 follow it.
    QTest::newRow("day per hour") << Message::createDayPerHourMessage("51", 3, 17, false)
                                  << "*18*57#3#17*51##";
    QTest::newRow("old day per hour")
        << Message::createDayPerHourMessage("51", 3, 17, true) << "*18*52#3#17*51##";
    QTest::newRow("month total") << Message::createCurrentMonthTotalMessage("51") << "*#18*51*53##";
    // A year below 10 is padded to two digits (4 gives "04"), while 2024 is written as it is.
    QTest::newRow("given month total")
        << Message::createMonthTotalMessage("51", 4, 3) << "*#18*51*52#04#3##";
    QTest::newRow("given month total four digits")
        << Message::createMonthTotalMessage("51", 2024, 3) << "*#18*51*52#2024#3##";
    QTest::newRow("month per day")
        << Message::createMonthPerDayMessage("51", 3, false) << "*18*59#3*51##";
    QTest::newRow("old month per day")
        << Message::createMonthPerDayMessage("51", 3, true) << "*18*56#3*51##";
    QTest::newRow("month per hour")
        << Message::createMonthPerHourMessage("51", 3, false) << "*18*58#3*51##";
    QTest::newRow("old month per hour")
        << Message::createMonthPerHourMessage("51", 3, true) << "*18*53#3*51##";
    QTest::newRow("previous month per day")
        << Message::createMonthPerDayPrevMessage("51", 3) << "*18*510#3*51##";
    QTest::newRow("instant energy") << Message::createInstantEnergyMessage("51") << "*#18*51*113##";
    QTest::newRow("instant gas") << Message::createInstantGasMessage("51") << "*#18*51*1130##";
    QTest::newRow("instant heat") << Message::createInstantHeatMessage("51") << "*#18*51*1132##";
    QTest::newRow("instant water") << Message::createInstantWaterMessage("51") << "*#18*51*1134##";
    QTest::newRow("actuator status")
        << Message::createLoadActuatorStatusMessage("73#0") << "*#18*73#0*71##";
    QTest::newRow("force actuator")
        << Message::createForceActuatorMessage("73#0", true) << "*18*73*73#0##";
    QTest::newRow("end force actuator")
        << Message::createForceActuatorMessage("73#0", false) << "*18*74*73#0##";
    QTest::newRow("ask counters") << Message::createAskCountersMessage("73#0", 2)
                                  << "*#18*73#0*72#2##";
    QTest::newRow("reset counters")
        << Message::createResetCountersMessage("73#0", 2) << "*18*75#2*73#0##";
}

// Checks the valid and non-empty flags, then the exact text. Then it parses the frame back so the
// builder and parser agree on every field.
void tst_AbstractUserMessage::builders()
{
    QFETCH(Message, message);
    QFETCH(QString, frame);
    QVERIFY(message.valid);
    QVERIFY(!message.empty);
    QCOMPARE(message.text, frame);
    // What the builder writes, the parser reads back as the same fields.
    const Message parsed(frame);
    QCOMPARE(parsed.messageType, message.messageType);
    QCOMPARE(parsed.systemType, message.systemType);
    QCOMPARE(parsed.commandType, message.commandType);
    QCOMPARE(parsed.dimensionType, message.dimensionType);
    QCOMPARE(parsed.where, message.where);
    QCOMPARE(parsed.rawParameters, message.rawParameters);
}

// Each row gives a builder an out-of-range value or an unusable WHERE. Together with the accepted
// rows above, these fix the limits: scenario 1 to 32, scenario-plus start 0 to 100, CEN button 0
// to 255, CEN-plus button 0 to 31.
void tst_AbstractUserMessage::refusedArguments_data()
{
    QTest::addColumn<Message>("message");

    QTest::newRow("WHERE with a field delimiter") << Message::createLightMessage("21*1*0", true);
    QTest::newRow("WHERE with a frame end") << Message::createLightMessage("21##*1*1*22", true);
    QTest::newRow("WHERE with a letter") << Message::createShutterStatusMessage("3a");
    QTest::newRow("scenario 0") << Message::createScenarioMessage("21", 0);
    QTest::newRow("scenario 33") << Message::createScenarioMessage("21", 33);
    QTest::newRow("scenario plus 101") << Message::createScenarioPlusMessage("121", true, 101);
    QTest::newRow("scenario plus -1") << Message::createScenarioPlusMessage("121", true, -1);
    QTest::newRow("CEN button 256")
        << Message::createCenMessage("21", 256, Message::CenActionPress);
    QTest::newRow("CEN button -1") << Message::createCenMessage("21", -1, Message::CenActionPress);
    QTest::newRow("CEN action 4") << Message::createCenMessage("21", 1, Message::CenAction(4));
    QTest::newRow("CEN plus button 32")
        << Message::createCenPlusMessage("212", 32, Message::CenPlusActionShortPress);
    QTest::newRow("CEN plus action 4")
        << Message::createCenPlusMessage("212", 3, Message::CenPlusAction(4));
    // QTime(25, 0) builds an invalid time, and the time command refuses it.
    QTest::newRow("server time of hour 25")
        << Message::createServerMessage(Message::ServerCommandTime, QDate(), QTime(25, 0), 0);
    QTest::newRow("server date without date")
        << Message::createServerMessage(Message::ServerCommandDate, QDate(), QTime(1, 0), 0);
    // The date-and-time command needs both values, so a null QTime alone makes it invalid.
    QTest::newRow("server date and time without time") << Message::createServerMessage(
        Message::ServerCommandDateTime, QDate(2024, 1, 1), QTime(), 0);
    QTest::newRow("server status 2")
        << Message::createServerStatusMessage(Message::ServerSettings(2));
    QTest::newRow("server status 28")
        << Message::createServerStatusMessage(Message::ServerSettings(28));
    // The second-system form needs every '#'-separated part to be numeric.
    QTest::newRow("lux second system, WHERE not numbers")
        << Message::createLightSensorStatusMessage("12#x", true);
    // Non-finite temperatures, NaN here and infinity for the air conditioner below, are refused
    // and not encoded.
    QTest::newRow("set-point not a number") << Message::createSetTemperatureManuallyMessage(
        "1", std::numeric_limits<float>::quiet_NaN());
    QTest::newRow("fancoil -1") << Message::createSetFancoilSpeedMessage(
        "1", DeviceEnums::FancoilSetup(-1));
    QTest::newRow("air conditioner infinite") << Message::createSetAirConditionerProperties(
        "1", {}, {true, std::numeric_limits<float>::infinity()}, {}, {});
    QTest::newRow("auto-update energy type 0")
        << Message::createStartAutoUpdateMessage("51", DeviceEnums::EnergyType(0), 10);
    QTest::newRow("auto-update negative interval")
        << Message::createStartAutoUpdateMessage("51", DeviceEnums::EnergyTypeGas, -1);
    // Months outside 1 to 12 and day 32 are refused by every energy history builder that takes
    // them.
    QTest::newRow("day per hour month 13") << Message::createDayPerHourMessage("51", 13, 1, false);
    QTest::newRow("day per hour day 32") << Message::createDayPerHourMessage("51", 1, 32, false);
    QTest::newRow("month per day month 0") << Message::createMonthPerDayMessage("51", 0, false);
    QTest::newRow("month per hour month 13") << Message::createMonthPerHourMessage("51", 13, true);
    QTest::newRow("previous month per day month 0")
        << Message::createMonthPerDayPrevMessage("51", 0);
    QTest::newRow("month total month 13") << Message::createMonthTotalMessage("51", 24, 13);
    QTest::newRow("month total negative year") << Message::createMonthTotalMessage("51", -1, 3);
    QTest::newRow("ask counter -1") << Message::createAskCountersMessage("73#0", -1);
    QTest::newRow("reset counter -1") << Message::createResetCountersMessage("73#0", -1);
}

// Only the valid flag is checked; the text of a refused message is not compared.
void tst_AbstractUserMessage::refusedArguments()
{
    QFETCH(Message, message);
    QVERIFY(!message.valid);
}

// Shows that operator= dispatches virtually: assigning through a base reference copies both the
// base fields and the derived tag.
void tst_AbstractUserMessage::assignmentThroughTheBaseReachesTheDerivedClass()
{
    TaggedMessage source;
    source.valid = true;
    source.where = QStringLiteral("21");
    source.tag = QStringLiteral("kitchen");
    TaggedMessage target;
    AbstractUserMessage& base = target;
    // The static type on the left is AbstractUserMessage. Only the virtual override lets tag reach
    // target here.
    base = source;
    QCOMPARE(target.tag, QStringLiteral("kitchen"));
    QCOMPARE(target.where, QStringLiteral("21"));
    QVERIFY(target.valid);
}

// Fixes the order of the virtual functions: operator= first, then getAddressString, then
// parseMessage in the two classes that add it. Declaring a new virtual ahead of these, or
// reordering them, changes the slots and fails here.
void tst_AbstractUserMessage::virtualSlotOrder()
{
#if !defined(__GNUC__) || defined(_WIN32)
    // On other ABIs vtableSlot always returns -1, so the comparisons cannot hold and the test is
    // skipped.
    QSKIP("The slot check reads Itanium C++ ABI member pointers");
#endif
    using Assign = AbstractUserMessage& (AbstractUserMessage::*)(const AbstractUserMessage&);
    // The cast names the const-reference overload, so taking the address of operator= resolves to
    // a single function.
    QCOMPARE(vtableSlot(static_cast<Assign>(&AbstractUserMessage::operator=)), 0);
    QCOMPARE(vtableSlot(&AbstractUserMessage::getAddressString), 1);
    // The two classes that read frames through a virtual parseMessage add it after those.
    QCOMPARE(vtableSlot(&UserMessages::CenMessage::parseMessage), 2);
    QCOMPARE(vtableSlot(&UserMessages::SoundMessage::parseMessage), 2);
}

// Provides main without creating a GUI application. The moc include supplies the Q_OBJECT code for
// the class declared in this file.
QTEST_GUILESS_MAIN(tst_AbstractUserMessage)
#include "tst_abstractusermessage.moc"
