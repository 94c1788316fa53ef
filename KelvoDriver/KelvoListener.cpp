// SPDX-License-Identifier: BSD-3-Clause
#include "KelvoListener.h"

namespace Velmar {
namespace KelvoDriver {

// Ignores light frames unless overridden; the Q_UNUSED lines only keep unused-parameter warnings
// quiet.
void KelvoListener::lightMessageReceived(const OpenDriver* driver,
                                         const UserMessages::LightsMessage& message,
                                         const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Nothing happens for interface device frames by default, so an implementer overrides only the
// callbacks it needs.
void KelvoListener::interfaceDeviceMessageReceived(
    const OpenDriver* driver, const UserMessages::InterfaceDeviceMessage& message,
    const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Automation frames are dropped here; an override gets them from either connection and tells the
// two apart by monitor.
void KelvoListener::automationMessageReceived(const OpenDriver* driver,
                                              const UserMessages::AutomationMessage& message,
                                              const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// No action by default for light sensor frames.
void KelvoListener::lightSensorMessageReceived(const OpenDriver* driver,
                                               const UserMessages::LightSensorMessage& message,
                                               const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Presence sensor frames do nothing here; message and source arrive as const references, so an
// override that keeps them after the call must copy them.
void KelvoListener::presenceMessageReceived(const OpenDriver* driver,
                                            const UserMessages::PresenceSensorMessage& message,
                                            const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Temperature frames are ignored unless a subclass overrides this.
void KelvoListener::temperatureMessageReceived(const OpenDriver* driver,
                                               const UserMessages::TemperatureMessage& message,
                                               const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Default scenario handling does nothing.
void KelvoListener::scenarioMessageReceived(const OpenDriver* driver,
                                            const UserMessages::ScenarioMessage& message,
                                            const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Scenario-plus frames get an empty default with the same shape as the other typed callbacks.
void KelvoListener::scenarioPlusMessageReceived(const OpenDriver* driver,
                                                const UserMessages::ScenarioPlusMessage& message,
                                                const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Ignores CEN frames; the driver argument is const, so an override can reach it only through const
// members.
void KelvoListener::cenMessageReceived(const OpenDriver* driver,
                                       const UserMessages::CenMessage& message,
                                       const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Empty default for CEN-plus frames.
void KelvoListener::cenPlusMessageReceived(const OpenDriver* driver,
                                           const UserMessages::CenPlusMessage& message,
                                           const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Sound frames are ignored here.
void KelvoListener::soundMessageReceived(const OpenDriver* driver,
                                         const UserMessages::SoundMessage& message,
                                         const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Load-management frames are dropped by default.
void KelvoListener::loadManagementMessageReceived(
    const OpenDriver* driver, const UserMessages::LoadManagementMessage& message,
    const Message& source, bool monitor)
{
    Q_UNUSED(driver)
    Q_UNUSED(message)
    Q_UNUSED(source)
    Q_UNUSED(monitor)
}

// Progress is ignored by default; the counts arrive as double, so an override that needs whole
// numbers converts received and expected itself.
void KelvoListener::receivedDataProgress(const OpenDriver* driver, KelvoEnums::SystemType system,
                                         KelvoEnums::DimensionType dimension, const QString& where,
                                         double start, double received, double expected,
                                         int reserved)
{
    Q_UNUSED(driver)
    Q_UNUSED(system)
    Q_UNUSED(dimension)
    Q_UNUSED(where)
    Q_UNUSED(start)
    Q_UNUSED(received)
    Q_UNUSED(expected)
    Q_UNUSED(reserved)
}

} // namespace KelvoDriver
} // namespace Velmar
