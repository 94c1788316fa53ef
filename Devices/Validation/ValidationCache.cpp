// SPDX-License-Identifier: BSD-3-Clause
#include "ValidationCache_p.h"

#include "Devices/Configuration.h"

namespace Velmar {
namespace Devices {
namespace Validation {

// m_onlyPlant stays -1, so plants() covers every web server.
ValidationCache::ValidationCache(const Configuration* configuration)
    : m_configuration(configuration)
{
}

// plantId limits only plants(). devicesOfPlant and devicesOfGroup still accept any server id.
ValidationCache::ValidationCache(const Configuration* configuration, int plantId)
    : m_configuration(configuration), m_onlyPlant(plantId)
{
}

const QList<BaseDeviceProperties*>& ValidationCache::plants()
{
    // m_plantsKnown, not emptiness, marks the list as built. An empty result, such as no servers
    // or a plantId that is no web server, is not rebuilt.
    if (!m_plantsKnown) {
        // A negative id means all web servers. Otherwise the id is kept only when getDeviceById
        // finds a device of type TypeWebServer. The id of an amplifier, for instance, gives an
        // empty list.
        if (m_onlyPlant < 0) {
            m_plants = m_configuration->webServers();
        } else {
            BaseDeviceProperties* plant = m_configuration->getDeviceById(m_onlyPlant);
            if (plant && plant->deviceType() == BaseDeviceProperties::TypeWebServer)
                m_plants.append(plant);
        }
        m_plantsKnown = true;
    }
    return m_plants;
}

const QList<BaseDeviceProperties*>& ValidationCache::devicesOfPlant(int serverId)
{
    // Each server's devices are fetched from the configuration once; later calls return the stored
    // list.
    auto found = m_plantDevices.find(serverId);
    if (found == m_plantDevices.end()) {
        Devices devices;
        m_configuration->getServerDevices(devices, serverId);
        found = m_plantDevices.insert(serverId, devices);
    }
    return found.value();
}

const QList<BaseDeviceProperties*>&
ValidationCache::devicesOfGroup(BaseDeviceProperties::DeviceGroup group, int serverId)
{
    // The sources a gateway can address depend on its sound system: the configuration knows.
    if (group == BaseDeviceProperties::GroupSoundSources) {
        // Sound sources bypass the per-group sort and come from getDevicesByGroup with the extra
        // true argument. They are cached per server in their own hash.
        auto found = m_soundSources.find(serverId);
        if (found == m_soundSources.end()) {
            Devices devices;
            m_configuration->getDevicesByGroup(devices, group, serverId, true);
            found = m_soundSources.insert(serverId, devices);
        }
        return found.value();
    }
    // Otherwise the devices of a group are those of the plant that belong to it, in order.
    auto plant = m_groups.find(serverId);
    // On the first request for a server, a single pass over its devices files each one under its
    // group, keeping the plant's order. Later requests for any group of that server reuse the
    // result.
    if (plant == m_groups.end()) {
        QHash<int, Devices> byGroup;
        for (BaseDeviceProperties* device : devicesOfPlant(serverId))
            byGroup[device->deviceGroup()].append(device);
        plant = m_groups.insert(serverId, byGroup);
    }
    // constFind does not insert. A group with no devices returns the shared empty m_none instead
    // of adding an entry.
    const auto found = plant->constFind(int(group));
    return found == plant->cend() ? m_none : found.value();
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
