// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AmplifierDeviceProperties.h"
#include "BaseDevice.h"
#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

/** A sound amplifier: on/off and its volume (0 to 31 on the bus). */
class DEVICES_EXPORT AmplifierDevice : public BaseDevice
{
public:
    static constexpr int MAX_VOLUME = 31;

    AmplifierDevice(const AmplifierDeviceProperties& properties, int context);

    bool supportsValue() const override;
    /** The volume as a percentage of the bus maximum. */
    double value() const override;
    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const AmplifierDeviceProperties& properties() const { return m_properties; }

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on) { m_isOn = on; }
    int volume() const { return m_volume; }
    void setVolume(int volume) { m_volume = volume; }
    /** Whether the amplifier stands for all amplifiers (the general address). */
    bool isGeneral() const;

private:
    AmplifierDeviceProperties m_properties;
    bool m_isOn = false;
    int m_volume = 0;
};

} // namespace Devices
} // namespace Velmar
