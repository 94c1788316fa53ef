// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/BaseDeviceProperties.h"
#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/ValidationItem.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace Devices {

class Configuration;

namespace Validation {

class ValidationCache;

/**
 * One rule of the project check. run() applies it to a configuration and appends an item for
 * each problem found. A validator keeps the configuration only while it runs, so one object
 * serves any number of checks, one at a time.
 */
class DEVICES_EXPORT BaseConfigurationValidator
{
    Q_DECLARE_TR_FUNCTIONS(BaseConfigurationValidator)

public:
    virtual ~BaseConfigurationValidator();

    /** The kind of problem this validator reports. */
    virtual ValidationErrorType errorType() const = 0;
    /** Error, unless the validator only warns. */
    virtual ValidationItemType itemType() const;

    /** Appends the findings about @p configuration to @p items; nothing for null. */
    void run(const Configuration* configuration, QList<ValidationItem>& items);
    /** The configuration under check while run() is active, else null. */
    const Configuration* configuration() const { return m_configuration; }

protected:
    BaseConfigurationValidator() = default;

    /** Appends the findings about configuration() to @p items. */
    virtual void validate(QList<ValidationItem>& items) = 0;
    /** Composes the message of @p item from its devices. */
    virtual void setItemMessage(ValidationItem& item) const = 0;
    /** Appends the devices of plant @p serverId that this validator compares; none here. */
    virtual void collectDevices(int serverId, QList<BaseDeviceProperties*>& devices) const;

    /** The web servers of the configuration, in configuration order. */
    const QList<BaseDeviceProperties*>& plants() const;
    /** Appends the devices of plant @p serverId. */
    void collectPlant(int serverId, QList<BaseDeviceProperties*>& devices) const;
    /** Appends the devices of @p group in plant @p serverId, sound sources limited. */
    void collectGroup(BaseDeviceProperties::DeviceGroup group, int serverId,
                      QList<BaseDeviceProperties*>& devices) const;

    /** Makes an item of @p devices, in their order, with its message, and appends it. */
    void appendItem(const QList<BaseDeviceProperties*>& devices,
                    QList<ValidationItem>& items) const;

    /** The device with @p id in the configuration under check, or null. */
    const BaseDeviceProperties* device(int id) const;
    /** The description of the web server the device belongs to; empty when there is none. */
    QString plantName(int deviceId) const;
    /** The plant of the item's first device. */
    QString plantName(const ValidationItem& item) const;
    /** The address of the item's first device as the installer reads it. */
    QString addressText(const ValidationItem& item) const;
    /** The systems of the item's devices, in order of first appearance: "A, B and C". */
    QString systemNames(const ValidationItem& item) const;
    /** The item's devices taken as plants, each name quoted: "\"A\" and \"B\"". */
    QString plantNames(const ValidationItem& item) const;
    /** The system name of @p group. */
    static QString systemName(BaseDeviceProperties::DeviceGroup group);
    /** @p names joined with ", ", the last two with " and ". */
    static QString joinNames(const QStringList& names);

private:
    Q_DISABLE_COPY(BaseConfigurationValidator)
    friend class ConfigurationValidator;

    /** run() with the lists shared by the validators of one check. */
    void run(const Configuration* configuration, ValidationCache& cache,
             QList<ValidationItem>& items);

    const Configuration* m_configuration = nullptr;
    ValidationCache* m_cache = nullptr;
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
