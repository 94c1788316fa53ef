// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "LoadDeviceProperties.h"

#include <QDateTime>

namespace Velmar {
namespace Devices {

/** A load-management actuator: enabled and forced states, current power and two counters. */
class DEVICES_EXPORT LoadDevice : public BaseDevice
{
public:
    /** A counter reading and the time it was last reset. */
    struct CounterData
    {
        CounterData() = default;
        // Stores time and value as given; the default constructor leaves the time invalid and the
        // value 0.
        CounterData(const QDateTime& time, double value) : time(time), value(value) {}

        QDateTime time;
        double value = 0.0;
    };

    LoadDevice(const LoadDeviceProperties& properties, int context);

    // Points into this device's own copy of the properties, so the pointer is valid only while the
    // device exists.
    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const LoadDeviceProperties& properties() const { return m_properties; }

    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    bool force() const { return m_force; }
    void setForce(bool force) { m_force = force; }
    double currentData() const { return m_currentData; }
    void setCurrentData(double value) { m_currentData = value; }
    // Returns a copy; changing it has no effect until it is passed back through setCounter1Data,
    // and the same holds for the second counter.
    CounterData counter1Data() const { return m_counter1; }
    void setCounter1Data(const CounterData& data) { m_counter1 = data; }
    CounterData counter2Data() const { return m_counter2; }
    void setCounter2Data(const CounterData& data) { m_counter2 = data; }
    // Stored as given; none of the other setters in this class update it.
    QDateTime lastUpdate() const { return m_lastUpdate; }
    void setLastUpdate(const QDateTime& time) { m_lastUpdate = time; }

private:
    LoadDeviceProperties m_properties;
    // Everything starts off: not enabled, not forced, power 0, and both counters with an invalid
    // time and value 0.
    bool m_enable = false;
    bool m_force = false;
    double m_currentData = 0.0;
    CounterData m_counter1;
    CounterData m_counter2;
    QDateTime m_lastUpdate;
};

} // namespace Devices
} // namespace Velmar
