// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

#include <QString>

namespace Velmar {
namespace Devices {

/**
 * A live device: a copy of its configured properties plus the state the application learns
 * from the bus. Devices do no bus traffic; the application fills and reads their state.
 */
class DEVICES_EXPORT BaseDevice
{
public:
    /** @p context is kept for the application; this library never reads it. */
    explicit BaseDevice(int context);
    virtual ~BaseDevice();

    virtual bool supportsStatus() const;
    virtual bool supportsRefresh() const;
    /** Whether the device has a value (level, volume, temperature...) to show. */
    virtual bool supportsValue() const;
    /** Whether the value can be changed by the user; by default when there is a value. */
    virtual bool supportsValueChange() const;
    virtual double value() const;
    virtual double minValue() const;
    virtual double maxValue() const;
    virtual double valueStep() const;
    /** The name shown for the device, or for one of its parts (@p subId). */
    virtual QString getName(int subId) const;
    /** The embedded copy of the properties the device was built from. */
    virtual const BaseDeviceProperties* baseProperties() const = 0;

    int context() const { return m_context; }
    /** The custom name when there is one, else the description of the properties. */
    QString name() const;
    QString customName() const { return m_customName; }
    void setCustomName(const QString& name);
    DeviceAddress address() const;
    BaseDeviceProperties::DeviceType deviceType() const;

private:
    int m_context;
    QString m_customName;
};

} // namespace Devices
} // namespace Velmar
