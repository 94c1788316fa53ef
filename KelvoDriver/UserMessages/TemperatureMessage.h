// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

#include <Utilities/Devices/DeviceEnums.h>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/**
 * Thermoregulation zones, set-points, fan coils, air conditioners and probes
 * (WHO 4). Every quantity a frame may carry is optional: a received frame fills
 * only what it reports.
 */
class KELVODRIVER_EXPORT TemperatureMessage : public AbstractUserMessage
{
public:
    using DeviceEnums = Utilities::Devices::DeviceEnums;

    enum Mode : int { ModeOff = 0, ModeProtection = 1, ModeManual = 2, ModeAutomatic = 3 };

    TemperatureMessage() = default;
    explicit TemperatureMessage(const Message& message);

    /** Reads a thermoregulation frame; anything the table of this class does not know is not valid.
     */
    void parseMessage(const Message& message);

    /**
     * The WHERE of a thermoregulation device: a central unit as area × 100, an
     * external probe as "3#" + area and point + "#" + interface, a zone (group) as
     * its area and point digits (after "#").
     */
    QString getAddressString(const Address& address, Address::Direction direction) const override;

    /**
     * The frame code of @p temperature in °C: whole tenths of its magnitude, at
     * most 999, plus 1000 when negative. -1 for a value that is not finite.
     */
    static int composeTemperatureParameter(float temperature);
    /** The temperature in °C of frame code @p code. */
    static float composeTemperatureValue(int code);

    static Message createZoneStatusMessage(const QString& where);
    /** The same frame as createNotControlledZoneStatusMessage(). */
    static Message createStatusMessage(const QString& where);
    static Message createRequestSetpointTemperatureMessage(const QString& where);
    static Message createNotControlledZoneStatusMessage(const QString& where);
    static Message createFancoilSetupStatusMessage(const QString& where);
    static Message createAirConditionerStatusMessage(const QString& where);
    static Message createExternalStatusMessage(const QString& where);
    static Message createUnlockTemperatureUnitMessage(const QString& where);
    static Message createSetTemperatureUnitAutoModeMessage(const QString& where);
    static Message createSwitchOffTemperatureUnitMessage(const QString& where);
    static Message createSetGenericProtectionModeMessage(const QString& where);
    /** Not valid for a negative setup. */
    static Message createSetFancoilSpeedMessage(const QString& where,
                                                DeviceEnums::FancoilSetup setup);
    /** Not valid for a temperature that is not finite. */
    static Message createSetTemperatureManuallyMessage(const QString& where, float temperature);
    /**
     * Absent values travel as empty parameters. Not valid when a present value
     * is negative or not finite.
     */
    static Message createSetAirConditionerProperties(
        const QString& where, const Utilities::Value<DeviceEnums::AirConditionerMode>& mode,
        const Utilities::Value<float>& temperature,
        const Utilities::Value<DeviceEnums::AirConditionerSpeed>& speed,
        const Utilities::Value<DeviceEnums::AirConditionerSwing>& swing);

    /** °C. */
    Utilities::Value<float> temperature;
    /** °C. */
    Utilities::Value<float> setpoint;
    /** The offset code as received. */
    Utilities::Value<int> offset;
    /** A DeviceEnums::FancoilSetup value. */
    Utilities::Value<int> fancoilSetup;
    Utilities::Value<int> airConditionerMode;
    Utilities::Value<int> airConditionerSpeed;
    Utilities::Value<int> airConditionerSwing;
    /** A Mode value. */
    Utilities::Value<int> mode;
    Utilities::Value<bool> locked;

private:
    bool parseDimension(const Message& message);
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
