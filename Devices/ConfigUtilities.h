// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DeviceAddress.h"
#include "DeviceNetworkAddress.h"
#include "DevicesGlobal.h"
#include "GuiProperties.h"
#include "SoundSystemType.h"

#include <QList>
#include <QString>

namespace Velmar {
namespace Devices {

class ScenarioDeviceProperties;

/**
 * Texts and icons that editors and reports show for configuration values: the readable form of
 * a device address for each kind of device, a scenario summary, yes/no and enabled/disabled
 * words and the names of levels, address types, units and sound systems. Icon paths name
 * images in the library's own resources.
 */
class DEVICES_EXPORT ConfigUtilities
{
public:
    static QString getTrueString();
    static QString getFalseString();
    static QString getYesNoString(bool value);
    static QString getEnabledString(bool enabled);
    /** The bus level's name; "Invalid" for a value that is not a level. */
    static QString levelToString(int level);
    static QString getIpTypeString(DeviceNetworkAddress::IPAddressType type);
    /** "Unknown" for a value that is not a unit. */
    static QString getTemperatureString(GuiProperties::TemperatureUnit unit);
    /** "Unknown" for a value that is not a sound system. */
    static QString getSoundSystemTypeString(SoundSystemType type);
    static QString getDeviceTypeString(BaseDeviceProperties::DeviceType type);
    /** The group numbers in list order, separated by ", ". */
    static QString getGroupsString(const QList<int>& groups);

    /** The yes icon for any non-zero @p value, the no icon for 0. */
    static QString getBoolIconPath(int value);
    /** The icon of the device type; a plain document for types without one. */
    static QString getDeviceIconPath(BaseDeviceProperties::DeviceType type);
    /** Whether the type has an icon of its own. */
    static bool hasIconForDevice(BaseDeviceProperties::DeviceType type);
    static QString getSoundSystemIconPath(SoundSystemType type);
    /** The icon of a special area (room, general, group) or of a plain value. */
    static QString getAddressValueIconPath(int areaId);
    static QString getAddressLevelIconPath(int level);

    /**
     * The address as the installer reads it for a device of @p type, for example
     * "1,5 - Private riser", "GR 12 - Private riser and local buses" or "GEN - Local Bus(1)";
     * "Not set" for an address that has not been entered.
     */
    static QString addressString(const DeviceAddress& address,
                                 BaseDeviceProperties::DeviceType type);
    /**
     * A one-line summary of a scenario: number and address, level and area, or the buttons of
     * a scheduled scenario; "Not set" when the scenario has no valid address.
     */
    static QString getScenarioParamsString(const ScenarioDeviceProperties& scenario);

private:
    ConfigUtilities() = delete;
};

} // namespace Devices
} // namespace Velmar
