// SPDX-License-Identifier: BSD-3-Clause
#include "BaseAddressValidator.h"

#include "DuplicateSearch_p.h"

#include "Devices/Configuration.h"
#include "Devices/EnergyDeviceProperties.h"
#include "Devices/ScenarioDeviceProperties.h"

#include <algorithm>

namespace Velmar {
namespace Devices {
namespace Validation {

// The default rule ignores level and interface. Two devices with equal area and point collide even
// on different levels, which matches the default addressKey().
bool BaseAddressValidator::haveSameAddress(const BaseDeviceProperties* a,
                                           const BaseDeviceProperties* b) const
{
    return a->address().areaId() == b->address().areaId()
           && a->address().pointId() == b->address().pointId();
}

QList<QList<BaseDeviceProperties*>>
BaseAddressValidator::findDuplicates(const QList<BaseDeviceProperties*>& devices) const
{
    QList<QList<BaseDeviceProperties*>> result;
    // A single device or an empty list has no pair, so no groups are possible.
    if (devices.size() < 2)
        return result;
    QList<QVector<int>> groups;
    // typeid(*this) gives the dynamic class. A subclass of a keyed validator inherits its parent's
    // keyedClass(), whose type_info no longer equals its own, so it falls to the pair search
    // below.
    if (keyedClass() && *keyedClass() == typeid(*this)) {
        // The lambdas supply the key of each position and the search within one set of positions
        // sharing a key. Devices with different keys are never compared.
        groups = findDuplicateGroups<AddressKey>(
            devices.size(), [&](int position) { return addressKey(devices.at(position)); },
            [&](const QVector<int>& members, QList<QVector<int>>& found) {
                findInBucket(devices, members, found);
            });
    } else {
        // The qualified call skips any subclass override of findInBucket(), which may assume a
        // shared key. All positions form one bucket, and each pair goes through the virtual
        // haveSameAddress().
        BaseAddressValidator::findInBucket(devices, everyPosition(devices.size()), groups);
    }
    // Positions are turned back into device pointers, keeping each group's order with its first
    // member first.
    for (const QVector<int>& group : groups) {
        QList<BaseDeviceProperties*> members;
        members.reserve(group.size());
        for (int position : group)
            members.append(devices.at(position));
        result.append(members);
    }
    return result;
}

bool BaseAddressValidator::haveSameFullAddress(const DeviceAddress& a, const DeviceAddress& b)
{
    // Both levels must already be equal, so checking only a's level for the private riser covers b
    // too.
    return a.areaId() == b.areaId() && a.pointId() == b.pointId() && a.level() == b.level()
           && (a.level() == DeviceAddress::LEVEL_PRIVATE_RISER || a.interface() == b.interface());
}

// The device list is reused and cleared per plant, since collectDevices() appends. Each duplicate
// group becomes one item.
void BaseAddressValidator::validate(QList<ValidationItem>& items)
{
    QList<BaseDeviceProperties*> devices;
    for (const BaseDeviceProperties* plant : plants()) {
        devices.clear();
        collectDevices(plant->id(), devices);
        for (const QList<BaseDeviceProperties*>& group : findDuplicates(devices))
            appendItem(group, items);
    }
}

BaseAddressValidator::AddressKey
BaseAddressValidator::addressKey(const BaseDeviceProperties* device) const
{
    // Only area and point are filled and the other parts stay 0, so the key follows the default
    // haveSameAddress().
    return makeKey(device->address().areaId(), device->address().pointId());
}

void BaseAddressValidator::findInBucket(const QList<BaseDeviceProperties*>& devices,
                                        const QVector<int>& members,
                                        QList<QVector<int>>& groups) const
{
    searchEveryPair(
        members, [&](int a, int b) { return haveSameAddress(devices.at(a), devices.at(b)); },
        groups);
}

const std::type_info* BaseAddressValidator::keyedClass() const
{
    // Null keeps every class on the pair search unless it names itself.
    return nullptr;
}

void BaseAddressValidator::collectZoneDevices(int serverId,
                                              QList<BaseDeviceProperties*>& devices) const
{
    // Devices are appended type by type in this order. Groups follow the order of their first
    // member, so this order decides which device leads an item.
    for (const BaseDeviceProperties::DeviceType type :
         {BaseDeviceProperties::TypeZone4, BaseDeviceProperties::TypeZone99,
          BaseDeviceProperties::TypeNotControlledProbe,
          BaseDeviceProperties::TypeAirConditioningAdvanced})
        configuration()->getDevicesByType(devices, type, serverId);
}

int BaseAddressValidator::energyFamily(const BaseDeviceProperties* device)
{
    const auto* meter = dynamic_cast<const EnergyDeviceProperties*>(device);
    return meter ? meter->energyType() : 0;
}

int BaseAddressValidator::scenarioNumber(const BaseDeviceProperties* device)
{
    const auto* scenario = dynamic_cast<const ScenarioDeviceProperties*>(device);
    return scenario ? scenario->scenarioNumber() : 0;
}

BaseAddressValidator::AddressKey BaseAddressValidator::makeKey(int a, int b, int c, int d, int e,
                                                               int f)
{
    return AddressKey{{a, b, c, d, e, f}};
}

BaseAddressValidator::AddressKey BaseAddressValidator::fullAddressKey(const DeviceAddress& address,
                                                                      int extra)
{
    // On the private riser the interface plays no part, so it is left out of the key there.
    const bool riser = address.level() == DeviceAddress::LEVEL_PRIVATE_RISER;
    // For area 2, point 5 on the private riser the key is {2, 5, riser level, 0, 1, extra}. Riser
    // devices with different interfaces share one key.
    return makeKey(address.areaId(), address.pointId(), address.level(),
                   riser ? 0 : address.interface(), riser ? 1 : 0, extra);
}

void BaseAddressValidator::findAmongOtherKinds(const QVector<int>& members,
                                               const QVector<int>& kinds,
                                               QList<QVector<int>>& groups)
{
    // Indices into members, per kind, ascending: a member's partners are the later entries of
    // the other kinds' lists, found without walking the members of its own kind.
    QHash<int, QVector<int>> byKind;
    // Indices are appended with i rising, so each kind's list is ascending, as upper_bound below
    // needs.
    for (int i = 0; i < members.size(); ++i)
        byKind[kinds.at(i)].append(i);

    QVector<bool> reported(members.size(), false);
    QVector<int> partners;
    // The last member has no later member, so it never starts a group.
    for (int i = 0; i + 1 < members.size(); ++i) {
        if (reported.at(i))
            continue;
        partners.clear();
        for (auto it = byKind.cbegin(); it != byKind.cend(); ++it) {
            if (it.key() == kinds.at(i))
                continue;
            const QVector<int>& list = it.value();
            // upper_bound keeps only the entries after i in each other kind's list.
            partners.append(
                QVector<int>(std::upper_bound(list.cbegin(), list.cend(), i), list.cend()));
        }
        if (partners.isEmpty())
            continue;
        // QHash iteration order is arbitrary, so sorting restores list order. With kinds [A, B, A,
        // C], member 0 groups with 1 and 3. Member 1 is skipped as reported. Member 2 groups with
        // 3.
        std::sort(partners.begin(), partners.end());
        QVector<int> group{members.at(i)};
        reported[i] = true;
        for (int partner : partners) {
            group.append(members.at(partner));
            reported[partner] = true;
        }
        groups.append(group);
    }
}

void BaseAddressValidator::findFromFirstValid(const QList<BaseDeviceProperties*>& devices,
                                              const QVector<int>& members,
                                              QList<QVector<int>>& groups)
{
    // Every later member collides with a valid one, so its group reports the rest of the bucket.
    for (int i = 0; i + 1 < members.size(); ++i) {
        if (devices.at(members.at(i))->hasValidAddress()) {
            // For validity [no, yes, no] the group is positions 1 and 2, and position 0 is left
            // out.
            groups.append(members.mid(i));
            return;
        }
    }
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
