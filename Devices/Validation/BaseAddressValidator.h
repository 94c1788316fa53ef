// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Validation/BaseConfigurationValidator.h"

#include <QHash>
#include <QVector>

#include <array>
#include <typeinfo>

namespace Velmar {
namespace Devices {
namespace Validation {

/**
 * A validator that looks, plant by plant, for devices that answer to the same address. The
 * devices are compared in the order collectDevices() gives them: each device that has not
 * been reported yet starts a group with every later device it collides with, and each group
 * becomes one item, its first member first. A device already reported does not start a group
 * of its own, but it can still be a later partner in another one.
 *
 * Comparing every pair grows with the square of a plant, so a validator whose rule has a shape
 * gives a key that colliding devices always share and a search within one key (addressKey(),
 * findInBucket()), and names its class in keyedClass(). A subclass that changes the rule
 * without naming itself there is searched pair by pair through its own haveSameAddress().
 */
class DEVICES_EXPORT BaseAddressValidator : public BaseConfigurationValidator
{
public:
    /** Whether @p a collides with the later device @p b; by default same area and point. */
    virtual bool haveSameAddress(const BaseDeviceProperties* a,
                                 const BaseDeviceProperties* b) const;

    /**
     * The duplicate search over @p devices: the groups in the order of their first member,
     * each as its first member followed by its partners in list order.
     */
    QList<QList<BaseDeviceProperties*>>
    findDuplicates(const QList<BaseDeviceProperties*>& devices) const;

    /** Same area, point and level, and, except on the private riser, the same interface. */
    static bool haveSameFullAddress(const DeviceAddress& a, const DeviceAddress& b);

protected:
    /**
     * Up to six numbers that devices which collide always share: devices whose keys differ
     * are never compared.
     */
    struct AddressKey
    {
        std::array<int, 6> parts;

        bool operator==(const AddressKey& other) const { return parts == other.parts; }
        friend uint qHash(const AddressKey& key, uint seed = 0)
        {
            return qHashRange(key.parts.cbegin(), key.parts.cend(), seed);
        }
    };

    void validate(QList<ValidationItem>& items) override;

    /** By default area and point. */
    virtual AddressKey addressKey(const BaseDeviceProperties* device) const;
    /**
     * Appends the groups found among @p members, the positions in @p devices of the devices
     * that share one key, in list order. By default each member is compared with every later
     * one through haveSameAddress(); subclasses whose rule has a shape replace it with a
     * search that does not grow with the square of the bucket.
     */
    virtual void findInBucket(const QList<BaseDeviceProperties*>& devices,
                              const QVector<int>& members, QList<QVector<int>>& groups) const;
    /**
     * The class for which addressKey() and findInBucket() give exactly the groups of its
     * haveSameAddress(), or null (the default). The search by key is used only for an object
     * of exactly that class, since a subclass may change the rule and keep a key that no
     * longer follows from it.
     */
    virtual const std::type_info* keyedClass() const;

    /**
     * Appends the plant's 4-zone and 99-zone central units, not-controlled probes and advanced
     * air conditioners: the devices that have a thermoregulation zone and sensor as address.
     */
    void collectZoneDevices(int serverId, QList<BaseDeviceProperties*>& devices) const;
    /** The family of an energy meter (energyType()), 0 for any other device. */
    static int energyFamily(const BaseDeviceProperties* device);
    /** The number of a scenario, 0 for any other device. */
    static int scenarioNumber(const BaseDeviceProperties* device);
    static AddressKey makeKey(int a, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0);
    /** The key of haveSameFullAddress(), with @p extra as its last part. */
    static AddressKey fullAddressKey(const DeviceAddress& address, int extra = 0);
    /**
     * The search for a rule "same key and different kinds": each member not yet reported
     * starts a group with every later member whose kind (in @p kinds, parallel to
     * @p members) differs from its own.
     */
    static void findAmongOtherKinds(const QVector<int>& members, const QVector<int>& kinds,
                                    QList<QVector<int>>& groups);
    /**
     * The search for a rule "the first device is valid and the keys are equal": the first
     * valid member that has a later one starts the only group, with every later member.
     */
    static void findFromFirstValid(const QList<BaseDeviceProperties*>& devices,
                                   const QVector<int>& members, QList<QVector<int>>& groups);
};

} // namespace Validation
} // namespace Devices
} // namespace Velmar
