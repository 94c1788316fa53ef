// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Driver.h"
#include "KelvoDriverGlobal.h"
#include "KelvoEnums.h"
#include "Message.h"
#include "ReentryGuard.h"

#include <Utilities/Devices/DeviceEnums.h>
#include <Utilities/Value.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace Velmar {
namespace KelvoDriver {

class KelvoListener;

/**
 * A Driver with device-level operations: switchLight(), requestTemperatureStatus()
 * and the like build the frame of the operation, give it the priority that suits
 * it and send it on the command connection. An operation does nothing before the
 * driver is initialized, or when its arguments give no valid frame.
 *
 * Every received frame is also read by the typed message classes of its bus
 * system, and each KelvoListener gets a typed callback for every reading that is
 * valid, after the plain Listener callbacks of the frame.
 */
class KELVODRIVER_EXPORT OpenDriver : public Driver
{
    Q_OBJECT

public:
    using DeviceEnums = Utilities::Devices::DeviceEnums;

    explicit OpenDriver(QObject* parent = nullptr);
    ~OpenDriver() override;

    using Driver::registerListener;
    /** Registers @p listener for the plain and the typed callbacks, unless it is registered. */
    void registerListener(KelvoListener* listener);
    /** Removes every registration of @p listener, typed ones included; safe from within a callback.
     */
    void unregisterListener(Listener* listener) override;
    void unregisterListener(KelvoListener* listener);

    /** Passes a received frame to the plain listeners, then the typed readings to the typed ones.
     */
    void sendMessageToListeners(const Message& message, const Message& source,
                                bool monitor) override;

    /** Whether an energy answer for @p where and @p dimension has started and not completed. */
    bool hasPendingResponseMessages(KelvoEnums::SystemType system, const QString& where,
                                    KelvoEnums::DimensionType dimension) const;
    /** Drops the frames collected so far for an energy answer. */
    void clearPendingResponseMessages(KelvoEnums::SystemType system, const QString& where,
                                      KelvoEnums::DimensionType dimension);

    // Lighting
    void switchLight(const QString& where, bool on);
    void setDimmer10Level(const QString& where, int level);
    void setDimmer100Level(const QString& where, int level, int speed);
    void setLightLevel(const QString& where, bool up);
    void requestLigthStatus(const QString& where);
    void requestDimmer100Status(const QString& where);
    void requestLightSensorStatus(const QString& where, bool lighting2);
    void requestLightSensorsGatewayType();
    void requestPresenceSensorStatus(const QString& where);

    // Thermoregulation
    void requestTemperatureStatus(const QString& where);
    void requestTemperatureZoneStatus(const QString& where);
    void requestZoneSetpointTemperature(const QString& where);
    void requestFancoilSetupStatus(const QString& where);
    void requestAirConditionerStatus(const QString& where);
    void requestExternalTemperatureProbeStatus(const QString& where);
    void unlockTemperatureUnit(const QString& where);
    void setTemperatureUnitAutoMode(const QString& where);
    void switchOffTemperatureUnit(const QString& where);
    void setGenericProtectionMode(const QString& where);
    void setTemperatureManually(const QString& where, float temperature);
    void setFancoilSpeed(const QString& where, DeviceEnums::FancoilSetup setup);
    void
    setAirConditionerProperties(const QString& where,
                                const Utilities::Value<DeviceEnums::AirConditionerMode>& mode,
                                const Utilities::Value<float>& temperature,
                                const Utilities::Value<DeviceEnums::AirConditionerSpeed>& speed,
                                const Utilities::Value<DeviceEnums::AirConditionerSwing>& swing);

    // Scenarios and buttons
    void executeScenario(const QString& where, int scenario);
    void startScenarioPlus(const QString& where, int value);
    void stopScenarioPlus(const QString& where);
    /** A held button (CenActionExtendedPress) repeats often: it goes to the medium queue. */
    void executeCenCommand(const QString& where, int button, Message::CenAction action);
    /** A held button (CenPlusActionExtendedPress) repeats often: it goes to the medium queue. */
    void executeCenPlusCommand(const QString& where, int button, Message::CenPlusAction action);

    // Automation
    void moveShutter(const QString& where, Message::ShutterCommandType type);
    void requestShutterStatus(const QString& where);

    // The gateway itself; zones in hours
    void setServerTime(const QTime& time, int zone);
    void setServerDate(const QDate& date);
    void setServerDateTime(const QDateTime& dateTime, int zone);
    void requestServerStatus(Message::ServerSettings setting);

    // Sound
    void requestAvailableSources(const QString& where, bool active);
    void requestTrackStation(const QString& where);
    /** Two frames: the status, then the volume. */
    void requestAmplifierStatus(const QString& where);
    void requestSourceRDS(const QString& where);
    void switchAmplifier(const QString& where, bool on, int source);
    void setAmplifierVolume(const QString& where, int volume);
    void setAreaSoundSource(const QString& where, int area, int source);
    void selectNextStation(const QString& where);
    void selectPrevStation(const QString& where);
    void selectNextTrack(const QString& where);
    void selectPrevTrack(const QString& where);

    // Energy and loads
    /** Types other than electricity, gas, heat and water send nothing. */
    void requestEnergyInstantData(const QString& where, DeviceEnums::EnergyType type);
    void requestEnergyStartAutoUpdate(const QString& where, DeviceEnums::EnergyType type,
                                      int interval, Message::Priority priority);
    void requestEnergyStopAutoUpdate(const QString& where, DeviceEnums::EnergyType type);
    void requestCurrentDayTotal(const QString& where);
    void requestCurrentMonthTotal(const QString& where);
    void requestMonthTotal(const QString& where, int year, int month);
    void requestMonthPerDayPrev(const QString& where, int month);
    void requestLoadStatus(const QString& where);
    void requestDayPerHour(const QString& where, int month, int day, bool old);
    void requestMonthPerDay(const QString& where, int month, bool old);
    void requestMonthPerHour(const QString& where, int month, bool old);
    void forceLoadActuator(const QString& where, bool force);
    void requestLoadCounter(const QString& where, int counter);
    void resetLoadCounter(const QString& where, int counter);

private:
    void send(const Message& message, Message::Priority priority);

    QList<KelvoListener*> m_typedListeners;
    bool m_typedListenersRemoved = false;
    ReentryGuard m_typedGuard;
};

} // namespace KelvoDriver
} // namespace Velmar
