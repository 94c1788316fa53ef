// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/BaseDeviceProperties.h"

#include <QHash>
#include <QList>
#include <QPair>

namespace Velmar {
namespace Devices {

class Configuration;

namespace Validation {

/**
 * The lists that several validators of one check ask for: the plants and the devices of a
 * system in a plant. Each walks the whole configuration, and in a large project reading every
 * device again costs more than the comparisons, so a check builds each list once and every
 * validator shares it. Valid while the configuration does not change, that is during one check.
 */
class ValidationCache
{
public:
    explicit ValidationCache(const Configuration* configuration);
    /** A cache whose plants() is the one web server @p plantId (none when it is not one). */
    ValidationCache(const Configuration* configuration, int plantId);

    /** Configuration::webServers(), or the one plant the cache was made for. */
    const QList<BaseDeviceProperties*>& plants();
    /** Configuration::getServerDevices(). */
    const QList<BaseDeviceProperties*>& devicesOfPlant(int serverId);
    /** Configuration::getDevicesByGroup() with the sound sources limited. */
    const QList<BaseDeviceProperties*>& devicesOfGroup(BaseDeviceProperties::DeviceGroup group,
                                                       int serverId);

private:
    using Devices = QList<BaseDeviceProperties*>;

    const Configuration* m_configuration;
    bool m_plantsKnown = false;
    int m_onlyPlant = -1;
    Devices m_plants;
    QHash<int, Devices> m_plantDevices;
    // By plant, then by group: one pass over a plant's devices sorts them all.
    QHash<int, QHash<int, Devices>> m_groups;
    QHash<int, Devices> m_soundSources;
    const Devices m_none;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
