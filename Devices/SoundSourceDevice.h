// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "SoundSourceDeviceProperties.h"

#include <Utilities/Devices/DeviceEnums.h>

#include <QString>

namespace Velmar {
namespace Devices {

/** A sound source: tuner band, frequency and channel, track or station, RDS text, on/off. */
class DEVICES_EXPORT SoundSourceDevice : public BaseDevice
{
public:
    using FrequencyType = Velmar::Utilities::Devices::DeviceEnums::FrequencyType;

    SoundSourceDevice(const SoundSourceDeviceProperties& properties, int context);

    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const SoundSourceDeviceProperties& properties() const { return m_properties; }

    /** Whether the source was built as an auxiliary input. */
    bool isAux() const { return m_isAux; }
    // These setters store what they are given as it is, with no range check and no change report
    // to anyone.
    FrequencyType frequencyType() const { return m_frequencyType; }
    void setFrequencyType(FrequencyType type) { m_frequencyType = type; }
    int frequency() const { return m_frequency; }
    void setFrequency(int frequency) { m_frequency = frequency; }
    int frequencyChannel() const { return m_frequencyChannel; }
    void setFrequencyChannel(int channel) { m_frequencyChannel = channel; }
    int track() const { return m_track; }
    void setTrack(int track) { m_track = track; }
    int station() const { return m_station; }
    void setStation(int station) { m_station = station; }
    // Returns a copy of the RDS text, which stays empty until setRds is called.
    QString rds() const { return m_rds; }
    void setRds(const QString& rds) { m_rds = rds; }
    bool isOn() const { return m_isOn; }
    void setIsOn(bool on) { m_isOn = on; }

private:
    // A copy of the properties passed to the constructor, so baseProperties() points into this
    // device and lives as long as it does.
    SoundSourceDeviceProperties m_properties;
    // Set only by the constructor, from whether the device type is TypeAux. It has no setter.
    bool m_isAux;
    // A new source starts on FM, with frequency, channel, track and station all 0. It is switched
    // on, because m_isOn starts true.
    FrequencyType m_frequencyType = Velmar::Utilities::Devices::DeviceEnums::FrequencyTypeFM;
    int m_frequency = 0;
    int m_frequencyChannel = 0;
    int m_track = 0;
    int m_station = 0;
    QString m_rds;
    bool m_isOn = true;
};

} // namespace Devices
} // namespace Velmar
