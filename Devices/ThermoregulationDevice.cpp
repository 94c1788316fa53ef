// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregulationDevice.h"

namespace Velmar {
namespace Devices {

using Type = BaseDeviceProperties::DeviceType;

ThermoregulationDevice::ThermoregulationDevice(const ThermoregulationDeviceProperties& properties,
                                               int context)
    : BaseDevice(context), m_properties(properties)
{
}

bool ThermoregulationDevice::supportsRefresh() const
{
    // Any type other than TypeAirConditioningBasic reports that it supports refresh, including
    // types this class has no other case for.
    return deviceType() != Type::TypeAirConditioningBasic;
}

bool ThermoregulationDevice::supportsValue() const
{
    const Type type = deviceType();
    // Zone 4 shows a value, but supportsValueChange rejects it. Advanced air conditioners and Zone
    // 99 can do both.
    return type == Type::TypeAirConditioningAdvanced || type == Type::TypeZone99
           || type == Type::TypeZone4;
}

bool ThermoregulationDevice::supportsValueChange() const
{
    const Type type = deviceType();
    return type == Type::TypeAirConditioningAdvanced || type == Type::TypeZone99;
}

double ThermoregulationDevice::value() const
{
    return m_setpointTemperature;
}

double ThermoregulationDevice::minValue() const
{
    // Only an advanced air conditioner takes its range and step from the properties. Every other
    // type uses 0 to 50 in steps of 1.
    return deviceType() == Type::TypeAirConditioningAdvanced ? m_properties.minTemperature() : 0.0;
}

double ThermoregulationDevice::maxValue() const
{
    return deviceType() == Type::TypeAirConditioningAdvanced ? m_properties.maxTemperature() : 50.0;
}

double ThermoregulationDevice::valueStep() const
{
    return deviceType() == Type::TypeAirConditioningAdvanced ? m_properties.step() : 1.0;
}

double ThermoregulationDevice::valuePrecision() const
{
    return deviceType() == Type::TypeAirConditioningAdvanced ? 1.0 : -1.0;
}

bool ThermoregulationDevice::isAirconditioner() const
{
    const Type type = deviceType();
    return type == Type::TypeAirConditioningBasic || type == Type::TypeAirConditioningAdvanced;
}

QString ThermoregulationDevice::getName(int commandId) const
{
    // Negative ids, and any id on a type other than the basic air conditioner, get the base name.
    // After that the order is: the user's text, returned alone without the device name, then the
    // shown off command, then a listed command, then the base name again.
    if (commandId < 0 || deviceType() != Type::TypeAirConditioningBasic)
        return BaseDevice::getName(commandId);
    const auto custom = m_commandTexts.constFind(commandId);
    if (custom != m_commandTexts.constEnd())
        return custom.value();
    // For example, a device named Living with a command described as Cool gives "Living - Cool".
    const QString pattern = QStringLiteral("%1 - %2");
    // The off command is checked before the list, so if a listed command shares its id, the off
    // command's description wins.
    if (showsOffCommand(commandId))
        return pattern.arg(name(), m_properties.offCommand().description());
    if (const ThermoregulationCommandProperties* command = findCommand(commandId))
        return pattern.arg(name(), command->description());
    return BaseDevice::getName(commandId);
}

bool ThermoregulationDevice::supportsFancoil() const
{
    return m_properties.hasFancoil();
}

bool ThermoregulationDevice::supportsAirConditionerMode(Enums::AirConditionerMode mode) const
{
    return m_properties.airConditioningMode(mode);
}

bool ThermoregulationDevice::supportsAirConditionerSpeed(Enums::AirConditionerSpeed speed) const
{
    return m_properties.fanSetting(speed);
}

bool ThermoregulationDevice::supportsAirConditionerSpeed() const
{
    return !m_properties.fanSettings().isEmpty();
}

bool ThermoregulationDevice::supportsAirConditionerSwing(Enums::AirConditionerSwing swing) const
{
    return m_properties.airConditionerSwing(swing);
}

bool ThermoregulationDevice::supportsAirConditionerSwing() const
{
    return m_properties.swingPresence();
}

bool ThermoregulationDevice::showsOffCommand(int id) const
{
    // Both conditions must hold. While showOffCommand is false, the off command's id matches
    // nothing here, so it is unknown unless getCommand also finds that id.
    return m_properties.showOffCommand() && m_properties.offCommand().id() == id;
}

const ThermoregulationCommandProperties* ThermoregulationDevice::findCommand(int id) const
{
    return m_properties.getCommand(id);
}

bool ThermoregulationDevice::hasCommandWithId(int id) const
{
    return findCommand(id) || showsOffCommand(id);
}

DeviceAddress ThermoregulationDevice::getCommandAddress(int id) const
{
    if (showsOffCommand(id))
        return m_properties.offCommand().address();
    if (const ThermoregulationCommandProperties* command = findCommand(id))
        return command->address();
    // An unknown id gives an address with every part unset, not an error. Only hasCommandWithId
    // tells an unknown id apart from a command whose address is itself empty.
    return DeviceAddress::empty();
}

void ThermoregulationDevice::setCommandText(int id, const QString& text)
{
    // Removing the entry sets isCustomCommandText back to false, and getCommandText returns to the
    // description. Texts are also stored for ids that no command has.
    if (text.isEmpty())
        m_commandTexts.remove(id);
    else
        m_commandTexts.insert(id, text);
}

bool ThermoregulationDevice::isCustomCommandText(int id) const
{
    return m_commandTexts.contains(id);
}

QString ThermoregulationDevice::getCommandText(int id) const
{
    const auto custom = m_commandTexts.constFind(id);
    if (custom != m_commandTexts.constEnd())
        return custom.value();
    if (showsOffCommand(id))
        return m_properties.offCommand().description();
    if (const ThermoregulationCommandProperties* command = findCommand(id))
        return command->description();
    return QString();
}

QList<int> ThermoregulationDevice::orderedCommands() const
{
    // The stored order is returned first, without checking it, so an id stored earlier stays in
    // the result even if its command is gone. For example, stored [5,2], shown off id 9 and
    // commands 2 and 7 give [5,2,9,7].
    QList<int> order = m_commandsOrder;
    const int offId = m_properties.offCommand().id();
    if (m_properties.showOffCommand() && !order.contains(offId))
        order.append(offId);
    for (const ThermoregulationCommandProperties* command : m_properties.commands()) {
        if (!order.contains(command->id()))
            order.append(command->id());
    }
    return order;
}

void ThermoregulationDevice::setCommandsOrder(const QList<int>& order)
{
    // known is read before the clear, so ids from the old stored order also count as known.
    // Duplicates in order are kept. For example, order [7,4,5] with known [5,2,9,7] stores [7,5].
    const QList<int> known = orderedCommands();
    m_commandsOrder.clear();
    for (int id : order) {
        if (known.contains(id))
            m_commandsOrder.append(id);
    }
}

} // namespace Devices
} // namespace Velmar
