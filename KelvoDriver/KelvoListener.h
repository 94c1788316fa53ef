// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"
#include "KelvoEnums.h"
#include "Listener.h"

namespace Velmar {
namespace KelvoDriver {

class OpenDriver;

namespace UserMessages {
class AutomationMessage;
class CenMessage;
class CenPlusMessage;
class InterfaceDeviceMessage;
class LightSensorMessage;
class LightsMessage;
class LoadManagementMessage;
class PresenceSensorMessage;
class ScenarioMessage;
class ScenarioPlusMessage;
class SoundMessage;
class TemperatureMessage;
} // namespace UserMessages

/**
 * Receives what an OpenDriver reads out of received frames, beside the plain
 * Listener callbacks. Each typed callback gets the interpreted message (always
 * valid), the frame the reporting connection sent most recently (@p source, as
 * in Listener::messageReceived(): on the command connection the request this
 * frame answers), and whether the event connection (@p monitor true) or the
 * command connection reported it. Every callback has an empty default body.
 */
class KELVODRIVER_EXPORT KelvoListener : public Listener
{
public:
    virtual void lightMessageReceived(const OpenDriver* driver,
                                      const UserMessages::LightsMessage& message,
                                      const Message& source, bool monitor);
    virtual void interfaceDeviceMessageReceived(const OpenDriver* driver,
                                                const UserMessages::InterfaceDeviceMessage& message,
                                                const Message& source, bool monitor);
    virtual void automationMessageReceived(const OpenDriver* driver,
                                           const UserMessages::AutomationMessage& message,
                                           const Message& source, bool monitor);
    virtual void lightSensorMessageReceived(const OpenDriver* driver,
                                            const UserMessages::LightSensorMessage& message,
                                            const Message& source, bool monitor);
    virtual void presenceMessageReceived(const OpenDriver* driver,
                                         const UserMessages::PresenceSensorMessage& message,
                                         const Message& source, bool monitor);
    virtual void temperatureMessageReceived(const OpenDriver* driver,
                                            const UserMessages::TemperatureMessage& message,
                                            const Message& source, bool monitor);
    virtual void scenarioMessageReceived(const OpenDriver* driver,
                                         const UserMessages::ScenarioMessage& message,
                                         const Message& source, bool monitor);
    virtual void scenarioPlusMessageReceived(const OpenDriver* driver,
                                             const UserMessages::ScenarioPlusMessage& message,
                                             const Message& source, bool monitor);
    virtual void cenMessageReceived(const OpenDriver* driver,
                                    const UserMessages::CenMessage& message, const Message& source,
                                    bool monitor);
    virtual void cenPlusMessageReceived(const OpenDriver* driver,
                                        const UserMessages::CenPlusMessage& message,
                                        const Message& source, bool monitor);
    virtual void soundMessageReceived(const OpenDriver* driver,
                                      const UserMessages::SoundMessage& message,
                                      const Message& source, bool monitor);
    virtual void loadManagementMessageReceived(const OpenDriver* driver,
                                               const UserMessages::LoadManagementMessage& message,
                                               const Message& source, bool monitor);
    /**
     * A frame of a multi-frame energy answer arrived: @p received of @p expected
     * frames are in for the answer of @p where and @p dimension. @p start and
     * @p reserved are always 0.
     */
    virtual void receivedDataProgress(const OpenDriver* driver, KelvoEnums::SystemType system,
                                      KelvoEnums::DimensionType dimension, const QString& where,
                                      double start, double received, double expected, int reserved);

protected:
    ~KelvoListener() = default;
};

} // namespace KelvoDriver
} // namespace Velmar
