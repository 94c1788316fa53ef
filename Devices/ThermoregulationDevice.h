// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "ThermoregulationDeviceProperties.h"

#include <Utilities/Devices/DeviceEnums.h>

#include <QHash>
#include <QList>
#include <QString>

namespace Velmar {
namespace Devices {

/**
 * A thermoregulation zone, probe or air conditioner: temperatures, offset, fan coil and air
 * conditioner state, zone status and lock; for a basic air conditioner also the user's texts
 * and order of its commands.
 */
class DEVICES_EXPORT ThermoregulationDevice : public BaseDevice
{
public:
    using Enums = Velmar::Utilities::Devices::DeviceEnums;

    ThermoregulationDevice(const ThermoregulationDeviceProperties& properties, int context);

    bool supportsRefresh() const override;
    bool supportsValue() const override;
    bool supportsValueChange() const override;
    /** The set-point temperature. */
    double value() const override;
    double minValue() const override;
    double maxValue() const override;
    double valueStep() const override;
    /** The name of a basic air conditioner's command: "<device> - <command>". */
    QString getName(int commandId) const override;
    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    /** Decimals the value is shown with: 1 for an advanced air conditioner, else -1 (any). */
    virtual double valuePrecision() const;
    const ThermoregulationDeviceProperties& properties() const { return m_properties; }

    bool isAirconditioner() const;

    double temperature() const { return m_temperature; }
    void setTemperature(double temperature) { m_temperature = temperature; }
    double setpointTemperature() const { return m_setpointTemperature; }
    void setSetpointTemperature(double temperature) { m_setpointTemperature = temperature; }
    Enums::TemperatureOffset offset() const { return m_offset; }
    void setOffset(Enums::TemperatureOffset offset) { m_offset = offset; }
    Enums::FancoilSetup fancoil() const { return m_fancoil; }
    void setFancoil(Enums::FancoilSetup fancoil) { m_fancoil = fancoil; }
    Enums::AirConditionerMode airConditionerMode() const { return m_mode; }
    void setAirConditionerMode(Enums::AirConditionerMode mode) { m_mode = mode; }
    Enums::AirConditionerSpeed airConditionerSpeed() const { return m_speed; }
    void setAirConditionerSpeed(Enums::AirConditionerSpeed speed) { m_speed = speed; }
    Enums::AirConditionerSwing airConditionerSwing() const { return m_swing; }
    void setAirConditionerSwing(Enums::AirConditionerSwing swing) { m_swing = swing; }
    Enums::ThermoregulationZoneStatus zoneStatus() const { return m_zoneStatus; }
    void setZoneStatus(Enums::ThermoregulationZoneStatus status) { m_zoneStatus = status; }
    bool isLocked() const { return m_isLocked; }
    void setIsLocked(bool locked) { m_isLocked = locked; }

    bool supportsFancoil() const;
    bool supportsAirConditionerMode(Enums::AirConditionerMode mode) const;
    bool supportsAirConditionerSpeed(Enums::AirConditionerSpeed speed) const;
    /** Whether any fan speed is supported. */
    bool supportsAirConditionerSpeed() const;
    bool supportsAirConditionerSwing(Enums::AirConditionerSwing swing) const;
    bool supportsAirConditionerSwing() const;

    /** A command has @p id, or the shown off command has it. */
    bool hasCommandWithId(int id) const;
    /** The address of the command with @p id, or an address with every part unset. */
    DeviceAddress getCommandAddress(int id) const;
    /** Sets the user's text of a command; an empty text removes it. */
    void setCommandText(int id, const QString& text);
    bool isCustomCommandText(int id) const;
    /** The user's text of a command, else its description, else an empty text. */
    QString getCommandText(int id) const;
    /** The stored order, then the shown off command, then the other commands in list order. */
    QList<int> orderedCommands() const;
    /** Stores @p order, keeping only the ids orderedCommands() holds now. */
    void setCommandsOrder(const QList<int>& order);

private:
    bool showsOffCommand(int id) const;
    const ThermoregulationCommandProperties* findCommand(int id) const;

    ThermoregulationDeviceProperties m_properties;
    double m_temperature = 0.0;
    double m_setpointTemperature = 0.0;
    Enums::TemperatureOffset m_offset = Enums::TemperatureOffsetNone;
    Enums::FancoilSetup m_fancoil = Enums::FancoilSetupAutomatic;
    Enums::AirConditionerMode m_mode = Enums::AirConditionerModeOff;
    Enums::AirConditionerSpeed m_speed = Enums::AirConditionerSpeedAutomatic;
    Enums::AirConditionerSwing m_swing = Enums::AirConditionerSwingOff;
    Enums::ThermoregulationZoneStatus m_zoneStatus = Enums::ThermoregulationZoneStatusOff;
    bool m_isLocked = false;
    QHash<int, QString> m_commandTexts;
    QList<int> m_commandsOrder;
};

} // namespace Devices
} // namespace Velmar
