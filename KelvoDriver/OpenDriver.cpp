// SPDX-License-Identifier: BSD-3-Clause
#include "OpenDriver.h"

#include "KelvoListener.h"
#include "UserMessages/AutomationMessage.h"
#include "UserMessages/CenMessage.h"
#include "UserMessages/CenPlusMessage.h"
#include "UserMessages/InterfaceDeviceMessage.h"
#include "UserMessages/LightSensorMessage.h"
#include "UserMessages/LightsMessage.h"
#include "UserMessages/LoadManagementMessage.h"
#include "UserMessages/PresenceSensorMessage.h"
#include "UserMessages/ScenarioMessage.h"
#include "UserMessages/ScenarioPlusMessage.h"
#include "UserMessages/SoundMessage.h"
#include "UserMessages/TemperatureMessage.h"

#include <optional>

namespace Velmar {
namespace KelvoDriver {

using namespace UserMessages;

namespace {

/**
 * The readings of one received frame. Only the classes the frame's bus system
 * belongs to are built; the others stay absent.
 */
struct Readings
{
    // Absent until read, so that a frame pays only for its own bus system.
    template <typename T> struct Slot
    {
        // Holds a typed reading only after read() has parsed it and the parse reported valid, so
        // present() means a valid reading.
        std::optional<T> reading;
        bool present() const { return reading.has_value(); }
        const T& value() const { return *reading; }
        // Builds the typed class from the frame and keeps it only if its own valid flag is set;
        // otherwise the slot stays absent.
        void read(const Message& message)
        {
            reading.emplace(message);
            if (!reading->valid)
                reading.reset();
        }
    };

    Slot<LightsMessage> lights;
    Slot<AutomationMessage> automation;
    Slot<InterfaceDeviceMessage> interfaceDevice;
    Slot<LightSensorMessage> lightSensor;
    Slot<PresenceSensorMessage> presence;
    Slot<TemperatureMessage> temperature;
    Slot<ScenarioMessage> scenario;
    Slot<ScenarioPlusMessage> scenarioPlus;
    Slot<CenMessage> cen;
    Slot<CenPlusMessage> cenPlus;
    Slot<SoundMessage> sound;
    Slot<LoadManagementMessage> loadManagement;
    // These three are set only by load management frames, from the partial-answer counts that
    // receiveMessage reports.
    bool progress = false;
    int received = 0;
    int expected = 0;

    // Each frame is read by its system type, and one frame can fill more than one slot. A
    // SystemLighting frame with DimensionLightingLuxValue fills both lights and lightSensor, and a
    // presence command fills both lights and presence.
    explicit Readings(const Message& message)
    {
        const int dimension = message.dimensionType;
        const int command = message.commandType;
        switch (message.systemType) {
        case KelvoEnums::SystemScenarios:
            scenario.read(message);
            break;
        case KelvoEnums::SystemLighting:
            lights.read(message);
            if (dimension == KelvoEnums::DimensionLightingLuxValue)
                lightSensor.read(message);
            if (command == KelvoEnums::CommandLightingPresenceDetected
                || command == KelvoEnums::CommandLightingNoPresenceDetected
                || dimension == KelvoEnums::DimensionLightingGranularityValue)
                presence.read(message);
            break;
        case KelvoEnums::SystemLightingDiagnostic:
            lights.read(message);
            break;
        case KelvoEnums::SystemAutomation:
            automation.read(message);
            break;
        case KelvoEnums::SystemHeatingAdjustment:
            temperature.read(message);
            break;
        case KelvoEnums::SystemInterfaceDevice:
            interfaceDevice.read(message);
            break;
        case KelvoEnums::SystemCen:
            cen.read(message);
            break;
        // The answer is built in place and passed to receiveMessage, which fills it and the
        // received and expected counts. The reading is kept only when the call returns true and
        // the answer is valid.
        case KelvoEnums::SystemLoadManagement: {
            // An answer still incomplete only shows progress: its frames are not copied.
            LoadManagementMessage& answer = loadManagement.reading.emplace();
            const bool complete
                = LoadManagementMessage::receiveMessage(message, &answer, &received, &expected);
            // Progress is reported for every frame of an answer expecting more than one. With
            // expected 3, frames 1 and 2 give only progress, and frame 3 gives progress and the
            // reading.
            progress = expected > 1;
            if (!complete || !answer.valid)
                loadManagement.reading.reset();
            break;
        }
        case KelvoEnums::SystemSoundDiffusion:
            sound.read(message);
            break;
        // Lighting2 frames yield a light sensor reading only for the lux dimension; any other
        // Lighting2 frame fills no slot.
        case KelvoEnums::SystemLighting2:
            if (dimension == KelvoEnums::DimensionLighting2LuxValue)
                lightSensor.read(message);
            break;
        // A CEN-plus frame fills exactly one slot: start and stop commands are read as
        // scenario-plus, every other command as CEN-plus.
        case KelvoEnums::SystemCenPlus:
            if (command == KelvoEnums::CommandCenPlusStart
                || command == KelvoEnums::CommandCenPlusStop)
                scenarioPlus.read(message);
            else
                cenPlus.read(message);
            break;
        case KelvoEnums::SystemLightingGateway:
            // Only the two gateway recognition answers are read here, both as light sensor
            // readings.
            if (dimension == KelvoEnums::DimensionLightingIsLightingGateway
                || dimension == KelvoEnums::DimensionLightingIsNotLightingGateway)
                lightSensor.read(message);
            break;
        // Other systems fill no slot, so only the base Driver dispatch sees them.
        default:
            break;
        }
    }
};

} // namespace

OpenDriver::OpenDriver(QObject* parent) : Driver(parent) {}

OpenDriver::~OpenDriver() = default;

// A null listener is ignored. The typed list keeps each listener once, even if it is registered
// again.
void OpenDriver::registerListener(KelvoListener* listener)
{
    if (!listener)
        return;
    Driver::registerListener(listener);
    if (!m_typedListeners.contains(listener))
        m_typedListeners.append(listener);
}

// A null listener is ignored. Every matching entry in the typed list is handled, and only then is
// the base Driver list updated.
void OpenDriver::unregisterListener(Listener* listener)
{
    if (!listener)
        return;
    for (int i = 0; i < m_typedListeners.size(); ++i) {
        Listener* const entry = m_typedListeners.at(i);
        if (entry != listener)
            continue;
        // Outside a dispatch the entry is removed at once. During a dispatch it is only set to
        // null, so the indices the dispatch walks stay valid.
        if (!m_typedGuard.isCallingOut()) {
            // The decrement keeps i on the entry that has just slid into position i, so it is not
            // skipped.
            m_typedListeners.removeAt(i--);
        } else {
            // Only blanked while a dispatch walks the list by index.
            m_typedListeners[i] = nullptr;
            m_typedListenersRemoved = true;
        }
    }
    Driver::unregisterListener(listener);
}

// Comparisons use Listener* pointers, so this overload and the Listener* one find the same entry.
void OpenDriver::unregisterListener(KelvoListener* listener)
{
    unregisterListener(static_cast<Listener*>(listener));
}

// The base Driver listeners are called first, then the typed listeners. If the driver is deleted
// during either phase, no member is touched afterwards.
void OpenDriver::sendMessageToListeners(const Message& message, const Message& source, bool monitor)
{
    // Listeners may unregister listeners or delete the driver from any callback.
    const ReentryGuard::Scope scope(m_typedGuard);
    Driver::sendMessageToListeners(message, source, monitor);
    if (!scope.alive())
        return;

    // The frame is parsed into typed readings once, and every typed listener receives the same
    // readings.
    const Readings readings(message);
    // Each callback may unregister listeners or delete the driver: the walk ends
    // when the driver is gone, and a listener removed meanwhile gets no more calls.
    for (int i = 0; scope.alive() && i < m_typedListeners.size(); ++i) {
        KelvoListener* const l = m_typedListeners.at(i);
        // A listener's remaining callbacks are skipped once the driver is gone or its slot no
        // longer holds it. An unregister during dispatch leaves null in that slot.
        const auto alive = [&]() { return scope.alive() && m_typedListeners.at(i) == l; };
        // This skips slots blanked by an unregister during this or an outer dispatch.
        if (!l)
            continue;
        // Callbacks follow a fixed order per listener: lights, automation, interface device, light
        // sensor, presence, temperature, scenario, scenario-plus, CEN, CEN-plus, sound, progress,
        // load management. A lux frame therefore calls lightMessageReceived before
        // lightSensorMessageReceived.
        if (readings.lights.present()) {
            l->lightMessageReceived(this, readings.lights.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.automation.present()) {
            l->automationMessageReceived(this, readings.automation.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.interfaceDevice.present()) {
            l->interfaceDeviceMessageReceived(this, readings.interfaceDevice.value(), source,
                                              monitor);
            if (!alive())
                continue;
        }
        if (readings.lightSensor.present()) {
            l->lightSensorMessageReceived(this, readings.lightSensor.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.presence.present()) {
            l->presenceMessageReceived(this, readings.presence.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.temperature.present()) {
            l->temperatureMessageReceived(this, readings.temperature.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.scenario.present()) {
            l->scenarioMessageReceived(this, readings.scenario.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.scenarioPlus.present()) {
            l->scenarioPlusMessageReceived(this, readings.scenarioPlus.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.cen.present()) {
            l->cenMessageReceived(this, readings.cen.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.cenPlus.present()) {
            l->cenPlusMessageReceived(this, readings.cenPlus.value(), source, monitor);
            if (!alive())
                continue;
        }
        if (readings.sound.present()) {
            l->soundMessageReceived(this, readings.sound.value(), source, monitor);
            if (!alive())
                continue;
        }
        // Progress carries the received and expected frame counts; the other numeric arguments are
        // passed as zero.
        if (readings.progress) {
            l->receivedDataProgress(this, message.systemType, message.dimensionType, message.where,
                                    0.0, readings.received, readings.expected, 0);
            if (!alive())
                continue;
        }
        // The last callback needs no alive check of its own: the loop condition tests the scope
        // before the next listener.
        if (readings.loadManagement.present())
            l->loadManagementMessageReceived(this, readings.loadManagement.value(), source,
                                             monitor);
    }
    // If a callback deleted the driver, the typed list no longer exists and must not be compacted.
    if (!scope.alive())
        return;
    // Only the outermost dispatch compacts the list. A nested dispatch, started from a callback,
    // must not shift the indices that the outer walk still uses.
    if (m_typedListenersRemoved && scope.isOutermost()) {
        m_typedListeners.removeAll(nullptr);
        m_typedListenersRemoved = false;
    }
}

// Only load management answers are gathered over several frames, so every other system reports
// nothing pending.
bool OpenDriver::hasPendingResponseMessages(KelvoEnums::SystemType system, const QString& where,
                                            KelvoEnums::DimensionType dimension) const
{
    if (system != KelvoEnums::SystemLoadManagement)
        return false;
    return LoadManagementMessage::hasPendingMessage(where, dimension);
}

// Other systems have no pending answers, so the call does nothing for them.
void OpenDriver::clearPendingResponseMessages(KelvoEnums::SystemType system, const QString& where,
                                              KelvoEnums::DimensionType dimension)
{
    if (system == KelvoEnums::SystemLoadManagement)
        LoadManagementMessage::clearPendingMessage(where, dimension);
}

// Nothing is queued when the driver is not initialised or when the message is invalid, as it is
// when a factory refuses its arguments. The message is copied so that the priority given here
// replaces whatever priority it carried.
void OpenDriver::send(const Message& message, Message::Priority priority)
{
    if (!isInitialized() || !message.valid)
        return;
    Message queued = message;
    queued.priority = priority;
    sendMessage(queued);
}

void OpenDriver::switchLight(const QString& where, bool on)
{
    // Commands that change a device go to the high queue, which is served ahead of medium and low.
    send(Message::createLightMessage(where, on), Message::PriorityHigh);
}

void OpenDriver::setDimmer10Level(const QString& where, int level)
{
    send(Message::createDimmer10Message(where, level), Message::PriorityHigh);
}

void OpenDriver::setDimmer100Level(const QString& where, int level, int speed)
{
    send(Message::createDimmer100Message(where, level, speed), Message::PriorityHigh);
}

void OpenDriver::setLightLevel(const QString& where, bool up)
{
    send(Message::createLightUpMessage(where, up), Message::PriorityHigh);
}

// Status requests go to the low queue, so queued commands are sent before them, except for the
// queue's periodic fair pick.
void OpenDriver::requestLigthStatus(const QString& where)
{
    send(Message::createLightStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::requestDimmer100Status(const QString& where)
{
    send(Message::createDimmer100StatusMessage(where), Message::PriorityLow);
}

void OpenDriver::requestLightSensorStatus(const QString& where, bool lighting2)
{
    send(Message::createLightSensorStatusMessage(where, lighting2), Message::PriorityLow);
}

void OpenDriver::requestLightSensorsGatewayType()
{
    // This request goes to the high queue, unlike the other status requests.
    send(Message::createLightSensorsGatewayTypeRecognitionMessage(), Message::PriorityHigh);
}

void OpenDriver::requestPresenceSensorStatus(const QString& where)
{
    send(Message::createPresenceSensorGranularityStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::requestTemperatureStatus(const QString& where)
{
    send(Message::createTemperatureStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::requestTemperatureZoneStatus(const QString& where)
{
    send(Message::createTemperatureZoneStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::requestZoneSetpointTemperature(const QString& where)
{
    // The frame is built by TemperatureMessage directly, with no Message factory in between.
    send(TemperatureMessage::createRequestSetpointTemperatureMessage(where), Message::PriorityLow);
}

void OpenDriver::requestFancoilSetupStatus(const QString& where)
{
    send(Message::createFancoilSetupStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::requestAirConditionerStatus(const QString& where)
{
    send(Message::createAirConditionerStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::requestExternalTemperatureProbeStatus(const QString& where)
{
    send(Message::createExternalTemperatureProbeStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::unlockTemperatureUnit(const QString& where)
{
    send(Message::createUnlockTemperatureUnitMessage(where), Message::PriorityHigh);
}

void OpenDriver::setTemperatureUnitAutoMode(const QString& where)
{
    send(Message::createSetTemperatureUnitAutoModeMessage(where), Message::PriorityHigh);
}

void OpenDriver::switchOffTemperatureUnit(const QString& where)
{
    send(Message::createSwitchOffTemperatureUnitMessage(where), Message::PriorityHigh);
}

void OpenDriver::setGenericProtectionMode(const QString& where)
{
    send(Message::createSetGenericProtectionModeMessage(where), Message::PriorityHigh);
}

void OpenDriver::setTemperatureManually(const QString& where, float temperature)
{
    send(Message::createSetTemperatureManuallyMessage(where, temperature), Message::PriorityHigh);
}

void OpenDriver::setFancoilSpeed(const QString& where, DeviceEnums::FancoilSetup setup)
{
    send(Message::createSetFancoilSpeedMessage(where, setup), Message::PriorityHigh);
}

void OpenDriver::setAirConditionerProperties(
    const QString& where, const Utilities::Value<DeviceEnums::AirConditionerMode>& mode,
    const Utilities::Value<float>& temperature,
    const Utilities::Value<DeviceEnums::AirConditionerSpeed>& speed,
    const Utilities::Value<DeviceEnums::AirConditionerSwing>& swing)
{
    send(Message::createSetAirConditionerProperties(where, mode, temperature, speed, swing),
         Message::PriorityHigh);
}

void OpenDriver::executeScenario(const QString& where, int scenario)
{
    send(Message::createScenarioMessage(where, scenario), Message::PriorityHigh);
}

void OpenDriver::startScenarioPlus(const QString& where, int value)
{
    send(Message::createScenarioPlusMessage(where, true, value), Message::PriorityHigh);
}

void OpenDriver::stopScenarioPlus(const QString& where)
{
    send(Message::createScenarioPlusMessage(where, false, 0), Message::PriorityHigh);
}

void OpenDriver::executeCenCommand(const QString& where, int button, Message::CenAction action)
{
    // A held button goes to the medium queue and every other CEN action to the high queue. A press
    // and its release therefore both travel high, while extended-press frames are served after
    // them.
    send(Message::createCenMessage(where, button, action), action == Message::CenActionExtendedPress
                                                               ? Message::PriorityMedium
                                                               : Message::PriorityHigh);
}

void OpenDriver::executeCenPlusCommand(const QString& where, int button,
                                       Message::CenPlusAction action)
{
    // As with CEN, only CenPlusActionExtendedPress is sent at medium priority.
    send(Message::createCenPlusMessage(where, button, action),
         action == Message::CenPlusActionExtendedPress ? Message::PriorityMedium
                                                       : Message::PriorityHigh);
}

void OpenDriver::moveShutter(const QString& where, Message::ShutterCommandType type)
{
    send(Message::createShutterMessage(where, type), Message::PriorityHigh);
}

void OpenDriver::requestShutterStatus(const QString& where)
{
    send(Message::createShutterStatusMessage(where), Message::PriorityLow);
}

void OpenDriver::setServerTime(const QTime& time, int zone)
{
    // For a time-only command a default QDate is passed along with the time and zone.
    send(Message::createServerMessage(Message::ServerCommandTime, QDate(), time, zone),
         Message::PriorityHigh);
}

void OpenDriver::setServerDate(const QDate& date)
{
    // For a date-only command a default QTime and zone 0 are passed.
    send(Message::createServerMessage(Message::ServerCommandDate, date, QTime(), 0),
         Message::PriorityHigh);
}

void OpenDriver::setServerDateTime(const QDateTime& dateTime, int zone)
{
    send(Message::createServerMessage(Message::ServerCommandDateTime, dateTime.date(),
                                      dateTime.time(), zone),
         Message::PriorityHigh);
}

void OpenDriver::requestServerStatus(Message::ServerSettings setting)
{
    send(Message::createServerStatusMessage(setting), Message::PriorityLow);
}

void OpenDriver::requestAvailableSources(const QString& where, bool active)
{
    send(SoundMessage::createActiveAmbRequestMessage(where, active), Message::PriorityLow);
}

void OpenDriver::requestTrackStation(const QString& where)
{
    send(SoundMessage::createTrackStationRequestMessage(where), Message::PriorityLow);
}

void OpenDriver::requestAmplifierStatus(const QString& where)
{
    // Two frames are queued in the low list, and its FIFO order sends the amplifier status request
    // before the volume request.
    send(SoundMessage::createAmplifierStatusRequestMessage(where), Message::PriorityLow);
    send(SoundMessage::createVolumeRequestMessage(where), Message::PriorityLow);
}

void OpenDriver::requestSourceRDS(const QString& where)
{
    send(SoundMessage::createRdsRequestMessage(where), Message::PriorityLow);
}

void OpenDriver::switchAmplifier(const QString& where, bool on, int source)
{
    send(SoundMessage::createSwitchAmplifierMessage(where, on, source), Message::PriorityHigh);
}

void OpenDriver::setAmplifierVolume(const QString& where, int volume)
{
    send(SoundMessage::createSetAmplifierVolumeMessage(where, volume), Message::PriorityHigh);
}

void OpenDriver::setAreaSoundSource(const QString& where, int area, int source)
{
    send(SoundMessage::createSetAreaSourceMessage(where, area, source), Message::PriorityHigh);
}

void OpenDriver::selectNextStation(const QString& where)
{
    send(SoundMessage::createNextStationMessage(where), Message::PriorityHigh);
}

void OpenDriver::selectPrevStation(const QString& where)
{
    send(SoundMessage::createPrevStationMessage(where), Message::PriorityHigh);
}

void OpenDriver::selectNextTrack(const QString& where)
{
    send(SoundMessage::createNextTrackMessage(where), Message::PriorityHigh);
}

void OpenDriver::selectPrevTrack(const QString& where)
{
    send(SoundMessage::createPrevTrackMessage(where), Message::PriorityHigh);
}

// Each energy type has its own instant-data frame, all sent at medium priority. Any energy type
// not listed sends nothing.
void OpenDriver::requestEnergyInstantData(const QString& where, DeviceEnums::EnergyType type)
{
    switch (type) {
    case DeviceEnums::EnergyTypeElectricity:
        send(LoadManagementMessage::createInstantEnergyMessage(where), Message::PriorityMedium);
        break;
    case DeviceEnums::EnergyTypeGas:
        send(LoadManagementMessage::createInstantGasMessage(where), Message::PriorityMedium);
        break;
    case DeviceEnums::EnergyTypeHeat:
        send(LoadManagementMessage::createInstantHeatMessage(where), Message::PriorityMedium);
        break;
    case DeviceEnums::EnergyTypeWater:
        send(LoadManagementMessage::createInstantWaterMessage(where), Message::PriorityMedium);
        break;
    default:
        break;
    }
}

void OpenDriver::requestEnergyStartAutoUpdate(const QString& where, DeviceEnums::EnergyType type,
                                              int interval, Message::Priority priority)
{
    // Unlike the other energy requests, this one takes its priority from the caller.
    send(LoadManagementMessage::createStartAutoUpdateMessage(where, type, interval), priority);
}

void OpenDriver::requestEnergyStopAutoUpdate(const QString& where, DeviceEnums::EnergyType type)
{
    // Stopping is sent as a start-auto-update frame with interval 0, at medium priority.
    send(LoadManagementMessage::createStartAutoUpdateMessage(where, type, 0),
         Message::PriorityMedium);
}

// Total requests go to the medium queue, the same as instant data.
void OpenDriver::requestCurrentDayTotal(const QString& where)
{
    send(LoadManagementMessage::createCurrentDayTotalMessage(where), Message::PriorityMedium);
}

void OpenDriver::requestCurrentMonthTotal(const QString& where)
{
    send(LoadManagementMessage::createCurrentMonthTotalMessage(where), Message::PriorityMedium);
}

void OpenDriver::requestMonthTotal(const QString& where, int year, int month)
{
    send(LoadManagementMessage::createMonthTotalMessage(where, year, month),
         Message::PriorityMedium);
}

void OpenDriver::requestMonthPerDayPrev(const QString& where, int month)
{
    send(LoadManagementMessage::createMonthPerDayPrevMessage(where, month),
         Message::PriorityMedium);
}

void OpenDriver::requestLoadStatus(const QString& where)
{
    send(LoadManagementMessage::createActuatorStatusMessage(where), Message::PriorityMedium);
}

void OpenDriver::requestDayPerHour(const QString& where, int month, int day, bool old)
{
    // Per-hour and per-day history requests are sent at high priority, unlike the totals, which go
    // medium.
    send(LoadManagementMessage::createDayPerHourMessage(where, month, day, old),
         Message::PriorityHigh);
}

void OpenDriver::requestMonthPerDay(const QString& where, int month, bool old)
{
    send(LoadManagementMessage::createMonthPerDayMessage(where, month, old), Message::PriorityHigh);
}

void OpenDriver::requestMonthPerHour(const QString& where, int month, bool old)
{
    send(LoadManagementMessage::createMonthPerHourMessage(where, month, old),
         Message::PriorityHigh);
}

void OpenDriver::forceLoadActuator(const QString& where, bool force)
{
    // Forcing or releasing a load actuator is a command, so it is sent at high priority.
    send(LoadManagementMessage::createForceActuatorMessage(where, force), Message::PriorityHigh);
}

void OpenDriver::requestLoadCounter(const QString& where, int counter)
{
    // Reading and resetting a load counter both go to the high queue.
    send(LoadManagementMessage::createAskCountersMessage(where, counter), Message::PriorityHigh);
}

void OpenDriver::resetLoadCounter(const QString& where, int counter)
{
    send(LoadManagementMessage::createResetCountersMessage(where, counter), Message::PriorityHigh);
}

} // namespace KelvoDriver
} // namespace Velmar
