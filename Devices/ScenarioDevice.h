// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "ScenarioDeviceProperties.h"

namespace Velmar {
namespace Devices {

/** A scenario; a scenario PLUS has its level as value. */
class DEVICES_EXPORT ScenarioDevice : public BaseDevice
{
public:
    ScenarioDevice(const ScenarioDeviceProperties& properties, int context);

    bool supportsStatus() const override;
    bool supportsRefresh() const override;
    bool supportsValue() const override;
    double value() const override;
    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const ScenarioDeviceProperties& properties() const { return m_properties; }

private:
    ScenarioDeviceProperties m_properties;
};

} // namespace Devices
} // namespace Velmar
