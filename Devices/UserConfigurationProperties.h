// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/GuiProperties.h"
#include "Devices/UserDeviceSettings.h"

namespace Velmar {
namespace Devices {

/** What one user keeps for one project: GUI settings and device customisations. */
class DEVICES_EXPORT UserConfigurationProperties
{
public:
    /** GUI settings as in a new configuration, and no customisations. */
    UserConfigurationProperties();

    const GuiProperties& gui() const { return m_gui; }
    GuiProperties& gui() { return m_gui; }
    const UserDeviceSettings& userSettings() const { return m_userSettings; }
    UserDeviceSettings& userSettings() { return m_userSettings; }

    bool operator==(const UserConfigurationProperties& other) const;
    bool operator!=(const UserConfigurationProperties& other) const { return !(*this == other); }

private:
    GuiProperties m_gui;
    UserDeviceSettings m_userSettings;
};

} // namespace Devices
} // namespace Velmar
