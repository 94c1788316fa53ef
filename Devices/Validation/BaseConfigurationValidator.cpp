// SPDX-License-Identifier: BSD-3-Clause
#include "BaseConfigurationValidator.h"

#include "ValidationCache_p.h"

#include "Devices/ConfigUtilities.h"
#include "Devices/Configuration.h"
#include "Devices/StringConsts.h"

namespace Velmar {
namespace Devices {
namespace Validation {

BaseConfigurationValidator::~BaseConfigurationValidator() = default;

ValidationItemType BaseConfigurationValidator::itemType() const
{
    return ErrorItem;
}

void BaseConfigurationValidator::run(const Configuration* configuration,
                                     QList<ValidationItem>& items)
{
    // A null configuration yields no items. Otherwise a cache is built for this single check and
    // discarded when the call returns.
    if (!configuration)
        return;
    ValidationCache cache(configuration);
    run(configuration, cache, items);
}

void BaseConfigurationValidator::run(const Configuration* configuration, ValidationCache& cache,
                                     QList<ValidationItem>& items)
{
    // The pointers are set only around validate(). plants(), collectPlant() and collectGroup()
    // dereference m_cache, so they work only from within validate(). Afterwards configuration()
    // returns null again.
    m_configuration = configuration;
    m_cache = &cache;
    validate(items);
    m_configuration = nullptr;
    m_cache = nullptr;
}

const QList<BaseDeviceProperties*>& BaseConfigurationValidator::plants() const
{
    return m_cache->plants();
}

void BaseConfigurationValidator::collectPlant(int serverId,
                                              QList<BaseDeviceProperties*>& devices) const
{
    // The devices are appended, not replaced, so callers clear the list between plants.
    devices.append(m_cache->devicesOfPlant(serverId));
}

void BaseConfigurationValidator::collectGroup(BaseDeviceProperties::DeviceGroup group, int serverId,
                                              QList<BaseDeviceProperties*>& devices) const
{
    devices.append(m_cache->devicesOfGroup(group, serverId));
}

void BaseConfigurationValidator::collectDevices(int serverId,
                                                QList<BaseDeviceProperties*>& devices) const
{
    // A validator that keeps this default and calls collectDevices() receives no devices, so it
    // finds nothing.
    Q_UNUSED(serverId)
    Q_UNUSED(devices)
}

void BaseConfigurationValidator::appendItem(const QList<BaseDeviceProperties*>& devices,
                                            QList<ValidationItem>& items) const
{
    QList<int> ids;
    ids.reserve(devices.size());
    for (const BaseDeviceProperties* device : devices)
        ids.append(device->id());
    // The item is built with its ids before setItemMessage() runs, because message helpers read
    // the devices from item.deviceIds().
    ValidationItem item(errorType(), itemType(), ids);
    setItemMessage(item);
    items.append(item);
}

const BaseDeviceProperties* BaseConfigurationValidator::device(int id) const
{
    // Outside run() there is no configuration, so every lookup and message helper gives null or
    // empty.
    return m_configuration ? m_configuration->getDeviceById(id) : nullptr;
}

QString BaseConfigurationValidator::plantName(int deviceId) const
{
    if (!m_configuration)
        return QString();
    // The plant is the web server returned for the device. An unknown server id gives an empty
    // name.
    const BaseDeviceProperties* server = device(m_configuration->getServerForDevice(deviceId));
    return server ? server->description() : QString();
}

QString BaseConfigurationValidator::plantName(const ValidationItem& item) const
{
    return item.deviceIds().isEmpty() ? QString() : plantName(item.deviceIds().first());
}

QString BaseConfigurationValidator::addressText(const ValidationItem& item) const
{
    if (item.deviceIds().isEmpty())
        return QString();
    const BaseDeviceProperties* first = device(item.deviceIds().first());
    return first ? ConfigUtilities::addressString(first->address(), first->deviceType())
                 : QString();
}

QString BaseConfigurationValidator::systemNames(const ValidationItem& item) const
{
    QList<BaseDeviceProperties::DeviceGroup> groups;
    QStringList names;
    for (int id : item.deviceIds()) {
        const BaseDeviceProperties* listed = device(id);
        // Devices that cannot be found are skipped. Each group is considered once.
        if (!listed || groups.contains(listed->deviceGroup()))
            continue;
        groups.append(listed->deviceGroup());
        const QString name = systemName(listed->deviceGroup());
        // Sources and amplifiers are both "Sound": say it once.
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return joinNames(names);
}

QString BaseConfigurationValidator::plantNames(const ValidationItem& item) const
{
    QStringList names;
    for (int id : item.deviceIds()) {
        const BaseDeviceProperties* plant = device(id);
        // A missing plant still takes a slot, as empty quotes.
        names.append(QLatin1Char('"') + (plant ? plant->description() : QString())
                     + QLatin1Char('"'));
    }
    return joinNames(names);
}

QString BaseConfigurationValidator::systemName(BaseDeviceProperties::DeviceGroup group)
{
    return StringConsts::getSystemNameString(group);
}

QString BaseConfigurationValidator::joinNames(const QStringList& names)
{
    // An empty list gives an empty string through value(0), and one name is returned unchanged.
    // ["A", "B", "C"] becomes "A, B and C", with " and " translated.
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + tr(" and ") + names.last();
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
