// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "KelvoEnums.h"

#include <Utilities/Devices/DeviceEnums.h>
#include <Utilities/Value.h>

#include <QDate>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTime>

namespace Velmar {
namespace KelvoDriver {

/**
 * One KelvoNet frame (`*WHO*WHAT*WHERE##` and its relatives), copied by value.
 *
 * A message is either parsed from received or typed text, or built from its
 * fields, in which case its frame text is generated. The fields are public so
 * that every layer can read them directly.
 */
class KELVODRIVER_EXPORT Message
{
public:
    /** The outgoing queue the message goes to when sent. */
    enum Priority : int { PriorityHigh = 0, PriorityMedium = 1, PriorityLow = 2 };

    /** What createShutterMessage() asks a shutter to do. */
    enum ShutterCommandType : int {
        ShutterCommandStop = 0,
        ShutterCommandUp = 1,
        ShutterCommandDown = 2
    };
    /** What createServerMessage() sets on the gateway's clock. */
    enum ServerCommandType : int {
        ServerCommandDate = 0,
        ServerCommandTime = 1,
        ServerCommandDateTime = 2
    };
    /** The gateway setting createServerStatusMessage() asks for (its dimension number). */
    enum ServerSettings : int {
        ServerSettingsTime = 0,
        ServerSettingsDate = 1,
        ServerSettingsIP = 10,
        ServerSettingsNetMask = 11,
        ServerSettingsMAC = 12,
        ServerSettingsDeviceType = 15,
        ServerSettingsFirmware = 16,
        ServerSettingsUptime = 19,
        ServerSettingsDateTime = 22,
        ServerSettingsDescription = 27
    };
    /** A CEN button event: a press, the release after a short or a long press, a held button. */
    enum CenAction : int {
        CenActionPress = 0,
        CenActionReleaseShort = 1,
        CenActionReleaseExtended = 2,
        CenActionExtendedPress = 3
    };
    /** A CEN-plus button event. */
    enum CenPlusAction : int {
        CenPlusActionShortPress = 0,
        CenPlusActionExtendedPressStart = 1,
        CenPlusActionExtendedPress = 2,
        CenPlusActionRelease = 3
    };

    static const QString MSG_START;
    static const QString MSG_TAG_DELIMITER;
    static const QString MSG_SUB_DELIMITER;
    static const QString MSG_END;
    static const QString MSG_ACK;
    static const QString MSG_NACK;
    static const QString MSG_BEGIN_ACTION_SOCKET;
    static const QString MSG_BEGIN_MONITOR_SOCKET;
    static const QString MSG_BEGIN_NOTIFY_SOCKET;
    static const QString MSG_BEGIN_SCENARIO_SOCKET;
    static const QString MSG_AUTH_ALGORITHM_TAG;
    static const QString MSG_AUTH_MODE_HMAC_SHA1_TAG;
    static const QString MSG_AUTH_MODE_HMAC_SHA2_TAG;
    static const int SYSTEM_FACTOR = 100000;
    /** A default-constructed message. */
    static const Message Empty;

    /** An empty message: `empty` is true and `valid` false. */
    Message();
    /** Normalises @p text with beautifyMessage() and parses it; the priority is PriorityHigh. */
    explicit Message(const QString& text);
    /** Normalises @p text with beautifyMessage() and parses it. */
    Message(const QString& text, Priority priority);
    /** The same, taking over @p text (a frame just cut out of received bytes). */
    explicit Message(QString&& text);
    Message(QString&& text, Priority priority);
    /**
     * Builds a message from its fields and generates its frame text. A negative
     * parameter becomes an empty parameter text.
     */
    Message(KelvoEnums::MessageType messageType, KelvoEnums::SystemType systemType,
            const QString& where, KelvoEnums::CommandType commandType,
            KelvoEnums::DimensionType dimensionType, const QList<int>& parameters,
            int dimensionParameterCount);
    virtual ~Message();

    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    Message(Message&&) = default;
    Message& operator=(Message&&) = default;

    /**
     * Normalises typed frame text: trims white space and completes the "##" end.
     * A missing leading "*" is not added.
     */
    QString beautifyMessage(const QString& text) const;
    /** "#" for status requests and dimension requests and writes, else empty. */
    QString messageTypeText() const;
    /** The WHAT field with its parameters. */
    QString commandTypeText() const;
    /** The DIM field with its parameters and values. */
    QString dimensionText() const;
    /** The whole frame generated from the fields. */
    QString commandText() const;

    /** Each raw parameter as an optional integer; empty or non-numeric texts are not set. */
    QList<Utilities::Value<int>> parameters() const;
    bool isValidParameterIndex(int index) const;
    /**
     * Zero-pads (or cuts from the left) parameter @p index to exactly @p width
     * characters and regenerates the frame text. Ignored for an invalid index or
     * a negative width.
     */
    void setParameterMinWidth(int index, int width);
    /** Zero-pads the WHAT code to @p width and regenerates the frame text; ignored if negative. */
    void setCommandMinWidth(int width);

    bool operator==(const Message& other) const;
    bool operator!=(const Message& other) const;

    /** The numeric password answer frame: "*#" + password + "##". */
    static QString createPasswordMessage(const QString& password);
    /** The HMAC client answer frame: "*#" + random + "*" + hash + "##". */
    static QString createHMACClientMessage(const QString& random, const QString& hash);

    // Device operations. Each forwards to the typed message class of its bus
    // system, which documents the frame; a refused argument gives a message that
    // is not valid.
    static Message createLightMessage(const QString& where, bool on);
    static Message createLightUpMessage(const QString& where, bool up);
    static Message createDimmer10Message(const QString& where, int level);
    static Message createDimmer100Message(const QString& where, int level, int speed);
    static Message createLightStatusMessage(const QString& where);
    static Message createDimmer100StatusMessage(const QString& where);
    static Message createShutterMessage(const QString& where, ShutterCommandType type);
    static Message createShutterStatusMessage(const QString& where);
    static Message createServerMessage(ServerCommandType type, const QDate& date,
                                       const QTime& time, int zone);
    static Message createServerStatusMessage(ServerSettings setting);
    static Message createLightSensorStatusMessage(const QString& where, bool lighting2);
    static Message createLightSensorsGatewayTypeRecognitionMessage();
    static Message createPresenceSensorGranularityStatusMessage(const QString& where);
    static Message createTemperatureStatusMessage(const QString& where);
    static Message createTemperatureZoneStatusMessage(const QString& where);
    static Message createNotControlledZoneStatusMessage(const QString& where);
    static Message createFancoilSetupStatusMessage(const QString& where);
    static Message createAirConditionerStatusMessage(const QString& where);
    static Message createExternalTemperatureProbeStatusMessage(const QString& where);
    static Message createUnlockTemperatureUnitMessage(const QString& where);
    static Message createSetTemperatureUnitAutoModeMessage(const QString& where);
    static Message createSwitchOffTemperatureUnitMessage(const QString& where);
    static Message createSetGenericProtectionModeMessage(const QString& where);
    static Message createSetTemperatureManuallyMessage(const QString& where, float temperature);
    static Message createSetFancoilSpeedMessage(
        const QString& where, Utilities::Devices::DeviceEnums::FancoilSetup setup);
    static Message createSetAirConditionerProperties(
        const QString& where,
        const Utilities::Value<Utilities::Devices::DeviceEnums::AirConditionerMode>& mode,
        const Utilities::Value<float>& temperature,
        const Utilities::Value<Utilities::Devices::DeviceEnums::AirConditionerSpeed>& speed,
        const Utilities::Value<Utilities::Devices::DeviceEnums::AirConditionerSwing>& swing);
    static Message createScenarioMessage(const QString& where, int scenario);
    static Message createScenarioPlusMessage(const QString& where, bool start, int value);
    static Message createCenMessage(const QString& where, int button, CenAction action);
    static Message createCenPlusMessage(const QString& where, int button, CenPlusAction action);
    static Message createStartAutoUpdateMessage(
        const QString& where, Utilities::Devices::DeviceEnums::EnergyType type, int interval);
    static Message createStopAutoUpdateMessage(const QString& where,
                                               Utilities::Devices::DeviceEnums::EnergyType type);
    static Message createCurrentDayTotalMessage(const QString& where);
    static Message createDayPerHourMessage(const QString& where, int month, int day, bool old);
    static Message createCurrentMonthTotalMessage(const QString& where);
    static Message createMonthTotalMessage(const QString& where, int year, int month);
    static Message createMonthPerDayMessage(const QString& where, int month, bool old);
    static Message createMonthPerHourMessage(const QString& where, int month, bool old);
    static Message createMonthPerDayPrevMessage(const QString& where, int month);
    static Message createInstantEnergyMessage(const QString& where);
    static Message createInstantGasMessage(const QString& where);
    static Message createInstantHeatMessage(const QString& where);
    static Message createInstantWaterMessage(const QString& where);
    static Message createLoadActuatorStatusMessage(const QString& where);
    static Message createForceActuatorMessage(const QString& where, bool force);
    static Message createAskCountersMessage(const QString& where, int counter);
    static Message createResetCountersMessage(const QString& where, int counter);

    QString where;
    KelvoEnums::MessageType messageType = KelvoEnums::MessageError;
    int authMode = 3;
    KelvoEnums::SystemType systemType = KelvoEnums::SystemNone;
    KelvoEnums::CommandType commandType = KelvoEnums::CommandNone;
    KelvoEnums::DimensionType dimensionType = KelvoEnums::DimensionNone;
    QStringList rawParameters;
    bool empty = true;
    bool valid = false;
    int dimensionParameterCount = 0;
    QMap<int, int> parameterMinWidths;
    int commandMinWidth = 0;
    QString text;
    Priority priority = PriorityHigh;

private:
    static bool isNormalised(const QString& text);
    void parse();
    bool textCanBeRegenerated() const;
};

} // namespace KelvoDriver
} // namespace Velmar

Q_DECLARE_METATYPE(Velmar::KelvoDriver::Message)
