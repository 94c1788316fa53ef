// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregulationDeviceProperties.h"

#include <Log/Logger.h>
#include <Utilities/MathTools.h>

#include <limits>

namespace Velmar {
namespace Devices {

// Both temperature setters accept values between these bounds, inclusive at each end. The
// constructor also starts the range at these two values.
const int ThermoregulationDeviceProperties::MIN_TEMPERATURE = 16;
const int ThermoregulationDeviceProperties::MAX_TEMPERATURE = 30;
const int ThermoregulationDeviceProperties::MAX_COMMANDS_COUNT = 20;
// Holds the command ids taken by every instance in the process. removeCommand(), deleteCommands()
// and the destructor leave their ids in the set.
QSet<int> ThermoregulationDeviceProperties::s_ids;

using Velmar::Utilities::MathTools;

// The off command starts with id EMPTY_ID and is not put into s_ids. The supported modes start as
// just Off, and there are no fan speeds.
ThermoregulationDeviceProperties::ThermoregulationDeviceProperties(int id, DeviceType type,
                                                                   const DeviceAddress& address,
                                                                   const QString& description)
    : BaseDeviceProperties(id, type, address, description)
    , m_offCommand(DeviceAddress(1, -1, -1, -1, 0, QList<int>()), tr("Off Command"),
                   ThermoregulationCommandProperties::EMPTY_ID)
    , m_minTemperature(MIN_TEMPERATURE)
    , m_maxTemperature(MAX_TEMPERATURE)
    , m_modes{Velmar::Utilities::Devices::DeviceEnums::AirConditionerModeOff}
{
    applyTypeFallback(TypeZone99);
}

// The command list starts empty here and copyCommandsFrom() fills it. The copied commands keep the
// ids of the originals, because nothing is registered again.
ThermoregulationDeviceProperties::ThermoregulationDeviceProperties(
    const ThermoregulationDeviceProperties& other)
    : BaseDeviceProperties(other)
    , m_hasFancoil(other.m_hasFancoil)
    , m_showOffCommand(other.m_showOffCommand)
    , m_offCommand(other.m_offCommand)
    , m_swingPresence(other.m_swingPresence)
    , m_minTemperature(other.m_minTemperature)
    , m_maxTemperature(other.m_maxTemperature)
    , m_step(other.m_step)
    , m_modes(other.m_modes)
    , m_fanSettings(other.m_fanSettings)
{
    copyCommandsFrom(other);
}

ThermoregulationDeviceProperties&
ThermoregulationDeviceProperties::operator=(const ThermoregulationDeviceProperties& other)
{
    // Without this check, deleteCommands() would free the very commands that copyCommandsFrom() is
    // about to read from other.
    if (this == &other)
        return *this;
    BaseDeviceProperties::operator=(other);
    m_hasFancoil = other.m_hasFancoil;
    m_showOffCommand = other.m_showOffCommand;
    m_offCommand = other.m_offCommand;
    m_swingPresence = other.m_swingPresence;
    m_minTemperature = other.m_minTemperature;
    m_maxTemperature = other.m_maxTemperature;
    m_step = other.m_step;
    m_modes = other.m_modes;
    m_fanSettings = other.m_fanSettings;
    // The old commands are freed before copying, so the list ends up holding only copies of
    // other's commands. Any pointer that getCommand() returned earlier no longer points into this
    // object.
    deleteCommands();
    copyCommandsFrom(other);
    return *this;
}

ThermoregulationDeviceProperties::~ThermoregulationDeviceProperties()
{
    deleteCommands();
}

// Clearing after qDeleteAll leaves no freed pointers in the list. operator= relies on this before
// it refills the list.
void ThermoregulationDeviceProperties::deleteCommands()
{
    qDeleteAll(m_commands);
    m_commands.clear();
}

// Each object owns its commands, so a copy (a device's view of its properties) holds copies:
// removing a command from the original can never leave the copy pointing at freed memory.
void ThermoregulationDeviceProperties::copyCommandsFrom(
    const ThermoregulationDeviceProperties& other)
{
    // Reserving first avoids regrowth while one new command is appended per source command.
    m_commands.reserve(other.m_commands.size());
    for (const ThermoregulationCommandProperties* command : other.m_commands)
        m_commands.append(new ThermoregulationCommandProperties(*command));
}

// The off command and each command get the same observer, so their own changes reach it. A command
// added later gets the observer in addCommand().
void ThermoregulationDeviceProperties::setObserver(BaseObserver* observer)
{
    BaseDeviceProperties::setObserver(observer);
    m_offCommand.setObserver(observer);
    for (ThermoregulationCommandProperties* command : qAsConst(m_commands))
        command->setObserver(observer);
}

int ThermoregulationDeviceProperties::objectType() const
{
    return ObjectTypeThermoregulation;
}

// For example, an advanced air conditioner with interface 0 is invalid whatever the base class
// says. With interface 2, the result is the base class's.
bool ThermoregulationDeviceProperties::hasValidAddress() const
{
    const AddressType type = addressType();
    if ((type == AddressTypeThermoregNotControlled || type == AddressTypeThermoregACAdvanced)
        && address().interface() <= 0)
        return false;
    return BaseDeviceProperties::hasValidAddress();
}

AddressType ThermoregulationDeviceProperties::addressType() const
{
    // TypeZone99, TypeZone4 and any type not listed fall to the default, the normal temperature
    // sensor address.
    switch (deviceType()) {
    case TypeAirConditioningBasic:
        return AddressTypeThermoregACBasic;
    case TypeAirConditioningAdvanced:
        return AddressTypeThermoregACAdvanced;
    case TypeExternalProbe:
        return AddressTypeExternalProbe;
    case TypeNotControlledProbe:
        return AddressTypeThermoregNotControlled;
    default:
        return AddressTypeTempSensorNormal;
    }
}

void ThermoregulationDeviceProperties::getAllowedTypes(QList<DeviceType>& types) const
{
    types << TypeZone99 << TypeZone4 << TypeNotControlledProbe << TypeExternalProbe
          << TypeAirConditioningBasic << TypeAirConditioningAdvanced;
}

void ThermoregulationDeviceProperties::setHasFancoil(bool hasFancoil)
{
    // An unchanged value returns early, so no change report is sent.
    if (hasFancoil == m_hasFancoil)
        return;
    m_hasFancoil = hasFancoil;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationDeviceProperties::setShowOffCommand(bool show)
{
    m_showOffCommand = show;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationDeviceProperties::setSwingPresence(bool presence)
{
    if (presence == m_swingPresence)
        return;
    m_swingPresence = presence;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

// Both ends are inclusive: 16 and 30 pass, while 15.5 and 30.5 fail.
static bool isTemperatureInRange(double temperature)
{
    return temperature >= ThermoregulationDeviceProperties::MIN_TEMPERATURE
           && temperature <= ThermoregulationDeviceProperties::MAX_TEMPERATURE;
}

void ThermoregulationDeviceProperties::setMinTemperature(double temperature)
{
    // Each bound is checked only against the fixed limits, not against the other bound. The
    // equality test is exact.
    if (!isTemperatureInRange(temperature) || temperature == m_minTemperature)
        return;
    m_minTemperature = temperature;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationDeviceProperties::setMaxTemperature(double temperature)
{
    if (!isTemperatureInRange(temperature) || temperature == m_maxTemperature)
        return;
    m_maxTemperature = temperature;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationDeviceProperties::setStep(double step)
{
    double accepted;
    // A value within MathTools::EPS of 0.5 or 1.0 is stored as that exact value, so the exact
    // comparison below works on the stored value. Any other step, such as 0.25, is dropped without
    // a report.
    if (MathTools::equals(step, 0.5, MathTools::EPS))
        accepted = 0.5;
    else if (MathTools::equals(step, 1.0, MathTools::EPS))
        accepted = 1.0;
    else
        return;
    if (accepted == m_step)
        return;
    m_step = accepted;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

// removeAll() drops every copy of value, so duplicates set through a whole-list setter all go at
// once. Appending happens only when the value is missing, so this path never adds a duplicate.
template <typename T> static void setListMember(QList<T>& list, T value, bool member)
{
    if (!member)
        list.removeAll(value);
    else if (!list.contains(value))
        list.append(value);
}

bool ThermoregulationDeviceProperties::airConditioningMode(AirConditionerMode mode) const
{
    return m_modes.contains(mode);
}

void ThermoregulationDeviceProperties::setAirConditioningMode(AirConditionerMode mode,
                                                              bool supported)
{
    // The constructor puts Off in the list, and this guard keeps single-mode edits from adding or
    // removing it. setAirConditioningModes() replaces the whole list without this check.
    if (mode == Velmar::Utilities::Devices::DeviceEnums::AirConditionerModeOff)
        return;
    setListMember(m_modes, mode, supported);
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationDeviceProperties::setAirConditioningModes(
    const QList<AirConditionerMode>& modes)
{
    // The list is stored as given, which may include duplicates or leave out Off.
    m_modes = modes;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

bool ThermoregulationDeviceProperties::fanSetting(AirConditionerSpeed speed) const
{
    return m_fanSettings.contains(speed);
}

void ThermoregulationDeviceProperties::setFanSetting(AirConditionerSpeed speed, bool supported)
{
    setListMember(m_fanSettings, speed, supported);
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void ThermoregulationDeviceProperties::setFanSettings(const QList<AirConditionerSpeed>& speeds)
{
    m_fanSettings = speeds;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

bool ThermoregulationDeviceProperties::airConditionerSwing(AirConditionerSwing swing) const
{
    Q_UNUSED(swing)
    return m_swingPresence;
}

QList<ThermoregulationDeviceProperties::AirConditionerSwing>
ThermoregulationDeviceProperties::airConditionerSwings() const
{
    using Velmar::Utilities::Devices::DeviceEnums;
    // Swing is either absent or present in both directions. There is no setting per direction.
    if (!m_swingPresence)
        return {};
    return {DeviceEnums::AirConditionerSwingOff, DeviceEnums::AirConditionerSwingOn};
}

ThermoregulationCommandProperties* ThermoregulationDeviceProperties::getCommand(int id) const
{
    // This is a linear search over the owned list. The returned pointer stays owned by this object
    // and is freed by removeCommand(), assignment or destruction.
    for (ThermoregulationCommandProperties* command : m_commands) {
        if (command->id() == id)
            return command;
    }
    return nullptr;
}

bool ThermoregulationDeviceProperties::addCommand(ThermoregulationCommandProperties* command)
{
    if (!command) {
        Log::Logger(Log::Logger::Error) << Q_FUNC_INFO << ": trying to add NULL command";
        return false;
    }
    // Held twice, it would be deleted twice.
    if (m_commands.contains(command))
        return false;
    // EMPTY_ID is tested first, so it never enters s_ids; any other id is both tested and recorded
    // by registerId(). For example, a command with id 5 keeps 5 if no instance registered it,
    // while a second command with id 5 gets a new id such as -2. If generateId() has nothing left,
    // the command gets EMPTY_ID.
    if (command->id() == ThermoregulationCommandProperties::EMPTY_ID || !registerId(command->id()))
        command->setId(generateId());
    // From now on, the command reports to the same observer as the device.
    command->setObserver(observer());
    m_commands.append(command);
    reportChanged(ChangeArgs(ChangeTypeCommands));
    return true;
}

void ThermoregulationDeviceProperties::removeCommand(int id)
{
    for (int i = 0; i < m_commands.size(); ++i) {
        if (m_commands.at(i)->id() == id) {
            // takeAt() removes the pointer from the list before delete. The loop stops at the
            // first match, so a second command with the same id stays.
            delete m_commands.takeAt(i);
            break;
        }
    }
    reportChanged(ChangeArgs(ChangeTypeCommands));
}

// The set is shared by all instances. A successful call keeps the id taken for the rest of the
// process.
bool ThermoregulationDeviceProperties::registerId(int id)
{
    if (s_ids.contains(id))
        return false;
    s_ids.insert(id);
    return true;
}

int ThermoregulationDeviceProperties::generateId()
{
    // Ids are never released, so the first free id only moves down: start where the last
    // search ended instead of at -2 every time.
    static int firstCandidate = -2;
    // Candidates run from -2 downward and stop before the smallest int, skipping ids that
    // registerId() took. For example, with -2 and -3 taken, the first call returns -4 and the next
    // search starts at -5.
    for (int id = firstCandidate; id > std::numeric_limits<int>::min(); --id) {
        if (!s_ids.contains(id)) {
            s_ids.insert(id);
            firstCandidate = id - 1;
            return id;
        }
    }
    // This is reached only when every candidate down to the bound is taken.
    return ThermoregulationCommandProperties::EMPTY_ID;
}

} // namespace Devices
} // namespace Velmar
