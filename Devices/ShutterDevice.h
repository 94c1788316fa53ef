// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDevice.h"
#include "DevicesGlobal.h"
#include "ShutterDeviceProperties.h"

namespace Velmar {
namespace Devices {

/** A shutter and whether it is moving up (opening) or down (closing). */
class DEVICES_EXPORT ShutterDevice : public BaseDevice
{
public:
    ShutterDevice(const ShutterDeviceProperties& properties, int context);

    const BaseDeviceProperties* baseProperties() const override { return &m_properties; }
    const ShutterDeviceProperties& properties() const { return m_properties; }

    bool opening() const { return m_opening; }
    /** Opening stops any closing. */
    void setOpening(bool opening);
    bool closing() const { return m_closing; }
    /** Closing stops any opening. */
    void setClosing(bool closing);

private:
    ShutterDeviceProperties m_properties;
    bool m_opening = false;
    bool m_closing = false;
};

} // namespace Devices
} // namespace Velmar
