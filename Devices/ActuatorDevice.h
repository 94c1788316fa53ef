// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "ActuatorDeviceProperties.h"
#include "BaseDevice.h"
#include "DevicesGlobal.h"

#include <QSet>

namespace Velmar {
namespace Devices {

/** A lighting actuator: on/off state, dimmer level and the error the actuator reports. */
class DEVICES_EXPORT ActuatorDevice : public BaseDevice
{
public:
    enum ErrorType { ErrorTypeNone = 0, ErrorTypeOverload = 1, ErrorTypeFault = 2 };

    ActuatorDevice(const ActuatorDeviceProperties& properties, int context);

    /** A dimmer has a value; a plain on/off actuator has none. */
    bool supportsValue() const override;
    /** The level while on, else 0. */
    double value() const override;
    double minValue() const override;
    double maxValue() const override;
    /** 10 for a ten-step dimmer, else 1. */
    double valueStep() const override;
    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const ActuatorDeviceProperties& properties() const { return m_properties; }

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on) { m_isOn = on; }
    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    ErrorType errorType() const { return m_errorType; }
    void setErrorType(ErrorType errorType) { m_errorType = errorType; }
    bool hasError() const;
    /** Steps a ten-step dimmer cannot take: {1}. */
    QSet<int> invalidValueSteps() const;

private:
    bool isTenStepDimmer() const;

    ActuatorDeviceProperties m_properties;
    bool m_isOn = false;
    ErrorType m_errorType = ErrorTypeNone;
    int m_level = 0;
};

} // namespace Devices
} // namespace Velmar
