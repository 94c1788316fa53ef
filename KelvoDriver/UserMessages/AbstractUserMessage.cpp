// SPDX-License-Identifier: BSD-3-Clause
#include "AbstractUserMessage.h"

#include "AutomationMessage.h"
#include "CenMessage.h"
#include "CenPlusMessage.h"
#include "InterfaceDeviceMessage.h"
#include "LightSensorMessage.h"
#include "LightsMessage.h"
#include "LoadManagementMessage.h"
#include "PresenceSensorMessage.h"
#include "ScenarioMessage.h"
#include "ScenarioPlusMessage.h"
#include "SoundMessage.h"
#include "TemperatureMessage.h"

#include <KelvoDriver/IntegerReader.h>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

// The message is not read here: the base only marks itself valid, and each derived constructor
// parses the frame and clears valid when it cannot understand it.
AbstractUserMessage::AbstractUserMessage(const Message&) : valid(true) {}

// Out of line and without noexcept: an override may need to allocate.
AbstractUserMessage& AbstractUserMessage::operator=(const AbstractUserMessage& other)
{
    // Only the base fields are copied; a derived class that overrides this operator copies its own
    // fields and calls this one for valid and where.
    valid = other.valid;
    where = other.where;
    return *this;
}

QString AbstractUserMessage::createAddressString(const Address& address,
                                                 Address::Direction direction)
{
    // Each case builds a default, not valid temporary of the class owning that device type, only
    // to reach its virtual getAddressString(); light addresses and any type not listed fall to
    // LightsMessage.
    switch (address.deviceType) {
    case Address::DeviceTypeAutomation:
        return AutomationMessage().getAddressString(address, direction);
    case Address::DeviceTypeScenario:
        return ScenarioMessage().getAddressString(address, direction);
    case Address::DeviceTypeScenarioPlus:
        return ScenarioPlusMessage().getAddressString(address, direction);
    case Address::DeviceTypeCen:
        return CenMessage().getAddressString(address, direction);
    case Address::DeviceTypeCenPlus:
        return CenPlusMessage().getAddressString(address, direction);
    case Address::DeviceTypeTemperatureInterfaceZone:
    case Address::DeviceTypeTemperatureCentralUnit:
    case Address::DeviceTypeTemperatureZone:
    case Address::DeviceTypeTemperatureSensor:
    case Address::DeviceTypeTemperatureZoneGroup:
    case Address::DeviceTypeTemperatureNotControlledZone:
    case Address::DeviceTypeTemperatureExternalProbe:
        return TemperatureMessage().getAddressString(address, direction);
    case Address::DeviceTypeLightSensor:
        return LightSensorMessage().getAddressString(address, direction);
    case Address::DeviceTypePresenceSensor:
        return PresenceSensorMessage().getAddressString(address, direction);
    case Address::DeviceTypeInterfaceDevice:
        return InterfaceDeviceMessage().getAddressString(address, direction);
    case Address::DeviceTypeSoundSource:
    case Address::DeviceTypeSoundAmplifier:
        return SoundMessage().getAddressString(address, direction);
    case Address::DeviceTypeEnergyMeter:
    case Address::DeviceTypeLoadActuator:
        return LoadManagementMessage().getAddressString(address, direction);
    case Address::DeviceTypeLight:
    default:
        return LightsMessage().getAddressString(address, direction);
    }
}

QString AbstractUserMessage::getAddressString(const Address& address, Address::Direction) const
{
    const int area = address.areaId;
    const int point = address.pointId;
    QString text;
    switch (address.addressType) {
    case KelvoEnums::AddressTypeGeneral:
        text = QStringLiteral("0");
        break;
    case KelvoEnums::AddressTypeArea:
        // Areas 0 and 10 carry a trailing "0" so that they cannot be read as points.
        text = point >= 1 && point <= 9 ? QString::number(point)
                                        : QString::number(point) + QLatin1Char('0');
        break;
    case KelvoEnums::AddressTypeGroup:
        text = Address::DELIMITER + QString::number(point);
        break;
    default:
        // A negative point means the address has only an area. Otherwise a one-digit part is
        // padded with a zero when the other part has two digits: area 3 point 12 gives "0312",
        // area 12 point 5 gives "1205", area 3 point 5 gives "35" and area 12 point 15 gives
        // "1215".
        if (point < 0)
            text = QString::number(area);
        else if (area <= 9 && point > 9)
            text = QLatin1Char('0') + QString::number(area) + QString::number(point);
        else if (area > 9 && point <= 9)
            text = QString::number(area) + QLatin1Char('0') + QString::number(point);
        else
            text = QString::number(area) + QString::number(point);
        break;
    }

    // A bus level appends "#level#interface" with the interface padded to two digits, so level 4
    // interface 3 adds "#4#03". The private bus appends only "#" and its number, and only for
    // addresses that are neither points nor areas.
    if (address.level > 0 && address.level != Address::PRIVATE_BUS) {
        text += Address::DELIMITER + QString::number(address.level) + Address::DELIMITER
                + QString::number(address.interface).rightJustified(2, QLatin1Char('0'));
    } else if (address.level == Address::PRIVATE_BUS
               && address.addressType != KelvoEnums::AddressTypePoint
               && address.addressType != KelvoEnums::AddressTypeArea) {
        text += Address::DELIMITER + QString::number(Address::PRIVATE_BUS);
    }
    return text;
}

bool AbstractUserMessage::isUsableWhere(const QString& where)
{
    // previous starts as a null QChar, so a leading "#" is accepted, as in a group WHERE like
    // "#5". A doubled "#" is rejected, so "1##2" fails. An empty string passes because previous is
    // still null at the end.
    QChar previous;
    for (const QChar c : where) {
        const bool hash = c == QLatin1Char('#');
        if (!hash && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
        if (hash && previous == QLatin1Char('#'))
            return false;
        previous = c;
    }
    return previous != QLatin1Char('#');
}

Message AbstractUserMessage::build(KelvoEnums::MessageType type, KelvoEnums::SystemType system,
                                   const QString& where, KelvoEnums::CommandType command,
                                   KelvoEnums::DimensionType dimension,
                                   const QList<int>& parameters, int dimensionParameterCount)
{
    // Both checks return an empty Message before anything is written, so a caller tells a refused
    // frame from a built one by its validity alone.
    if (!isUsableWhere(where))
        return Message();
    for (const int parameter : parameters) {
        if (parameter < 0)
            return Message();
    }
    return Message(type, system, where, command, dimension, parameters, dimensionParameterCount);
}

Utilities::Value<int> AbstractUserMessage::parameter(const Message& message, int index)
{
    if (index < 0 || index >= message.rawParameters.size())
        return {};
    const QString& text = message.rawParameters.at(index);
    if (text.isEmpty())
        return {};
    int value = 0;
    // The int read is tried first. When it fails, a second read as a 64-bit integer separates text
    // that is a number too large for an int, reported present with 0, from text that is not a
    // number at all, reported absent.
    if (IntegerReader::read(QStringRef(&text), &value))
        return {true, value};
    qint64 wide = 0;
    return {IntegerReader::read(QStringRef(&text), &wide), 0};
}

int AbstractUserMessage::parameterValue(const Message& message, int index, int fallback)
{
    const Utilities::Value<int> value = parameter(message, index);
    return value.hasValue ? value.value : fallback;
}

bool AbstractUserMessage::isDimensionFrame(const Message& message)
{
    return message.messageType == KelvoEnums::MessageDimensionValue
           || message.messageType == KelvoEnums::MessageDimensionRequest;
}

int AbstractUserMessage::frameCode(int code, KelvoEnums::SystemType system)
{
    // Command enum values carry their system times SYSTEM_FACTOR, and this strips that offset. The
    // CEN reader relies on it to turn CommandCenPushButton0 + button back into the button number.
    return code - int(system) * Message::SYSTEM_FACTOR;
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
