// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"
#include "ThermoregulationCommandProperties.h"

#include <Utilities/Devices/DeviceEnums.h>

#include <QCoreApplication>
#include <QList>
#include <QSet>

namespace Velmar {
namespace Devices {

/**
 * Thermoregulation zone, probe or air conditioner: fan coil, temperature range and step, the
 * supported air-conditioning modes and fan speeds, swing, and for a basic air conditioner its
 * off command and custom commands. The properties object owns its commands; a copy owns
 * copies of them.
 */
class DEVICES_EXPORT ThermoregulationDeviceProperties : public BaseDeviceProperties
{
    Q_DECLARE_TR_FUNCTIONS(ThermoregulationDeviceProperties)

public:
    using AirConditionerMode = Velmar::Utilities::Devices::DeviceEnums::AirConditionerMode;
    using AirConditionerSpeed = Velmar::Utilities::Devices::DeviceEnums::AirConditionerSpeed;
    using AirConditionerSwing = Velmar::Utilities::Devices::DeviceEnums::AirConditionerSwing;

    static const int MIN_TEMPERATURE;
    static const int MAX_TEMPERATURE;
    static const int MAX_COMMANDS_COUNT;

    /** A type this class does not allow becomes TypeZone99. */
    ThermoregulationDeviceProperties(int id, DeviceType type, const DeviceAddress& address,
                                     const QString& description);
    ThermoregulationDeviceProperties(const ThermoregulationDeviceProperties& other);
    ThermoregulationDeviceProperties& operator=(const ThermoregulationDeviceProperties& other);
    /** Deletes every command. */
    ~ThermoregulationDeviceProperties() override;

    /** Also observes the off command and every command. */
    void setObserver(BaseObserver* observer) override;
    int objectType() const override;
    /** A not-controlled probe and an advanced air conditioner also need an interface. */
    bool hasValidAddress() const override;
    AddressType addressType() const override;
    void getAllowedTypes(QList<DeviceType>& types) const override;

    bool hasFancoil() const { return m_hasFancoil; }
    void setHasFancoil(bool hasFancoil);
    bool showOffCommand() const { return m_showOffCommand; }
    /** Stores the flag and reports a change even when it is equal. */
    void setShowOffCommand(bool show);
    const ThermoregulationCommandProperties& offCommand() const { return m_offCommand; }
    ThermoregulationCommandProperties& offCommand() { return m_offCommand; }
    bool swingPresence() const { return m_swingPresence; }
    void setSwingPresence(bool presence);

    double minTemperature() const { return m_minTemperature; }
    /** Values outside MIN_TEMPERATURE to MAX_TEMPERATURE are ignored. */
    void setMinTemperature(double temperature);
    double maxTemperature() const { return m_maxTemperature; }
    /** Values outside MIN_TEMPERATURE to MAX_TEMPERATURE are ignored. */
    void setMaxTemperature(double temperature);
    double step() const { return m_step; }
    /** Only 0.5 and 1.0 are accepted. */
    void setStep(double step);

    bool airConditioningMode(AirConditionerMode mode) const;
    /**
     * Adds @p mode when @p supported and missing, removes it otherwise; mode 0 is ignored.
     * Reports a change whenever the list was looked at, also when it stayed the same.
     */
    void setAirConditioningMode(AirConditionerMode mode, bool supported);
    const QList<AirConditionerMode>& airConditioningModes() const { return m_modes; }
    void setAirConditioningModes(const QList<AirConditionerMode>& modes);

    bool fanSetting(AirConditionerSpeed speed) const;
    /** As setAirConditioningMode(), for fan speeds; speed 0 is a speed like the others. */
    void setFanSetting(AirConditionerSpeed speed, bool supported);
    const QList<AirConditionerSpeed>& fanSettings() const { return m_fanSettings; }
    void setFanSettings(const QList<AirConditionerSpeed>& speeds);

    /** Whether swing is present, whatever @p swing. */
    bool airConditionerSwing(AirConditionerSwing swing) const;
    /** Off and on when swing is present, else nothing. */
    QList<AirConditionerSwing> airConditionerSwings() const;

    const QList<ThermoregulationCommandProperties*>& commands() const { return m_commands; }
    /** The first command with @p id, or null. */
    ThermoregulationCommandProperties* getCommand(int id) const;
    /**
     * Takes ownership of @p command and appends it. It keeps its id when that is not -1 and
     * not in use in the process; otherwise it gets a new negative id. Null, and a command this
     * object holds already, are refused (false).
     */
    bool addCommand(ThermoregulationCommandProperties* command);
    /** Deletes the command with @p id, if any; reports a command change in every case. */
    void removeCommand(int id);

    /** Registers a command id process-wide; false when it is in use. */
    static bool registerId(int id);
    /** A new negative command id (-2, -3, ...), registered; -1 when none is left. */
    static int generateId();

private:
    void deleteCommands();
    void copyCommandsFrom(const ThermoregulationDeviceProperties& other);

    bool m_hasFancoil = false;
    bool m_showOffCommand = true;
    ThermoregulationCommandProperties m_offCommand;
    bool m_swingPresence = false;
    double m_minTemperature;
    double m_maxTemperature;
    double m_step = 0.5;
    QList<AirConditionerMode> m_modes;
    QList<AirConditionerSpeed> m_fanSettings;
    QList<ThermoregulationCommandProperties*> m_commands;

    static QSet<int> s_ids;
};

} // namespace Devices
} // namespace Velmar
