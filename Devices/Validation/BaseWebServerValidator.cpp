// SPDX-License-Identifier: BSD-3-Clause
#include "BaseWebServerValidator.h"

#include "DuplicateSearch_p.h"

#include "Devices/Configuration.h"
#include "Devices/WebServerDeviceProperties.h"

namespace Velmar {
namespace Devices {
namespace Validation {

namespace {

/** Equal exactly when haveSameAddress() holds. */
QString networkKey(const DeviceNetworkAddress& address)
{
    QString key = QString::number(address.ipAddressType());
    switch (address.ipAddressType()) {
    case DeviceNetworkAddress::FixedIP:
        return key + QLatin1Char(' ') + QString::number(address.port()) + QLatin1Char(' ')
               + address.ip();
    case DeviceNetworkAddress::DHCP:
        return key + QLatin1Char(' ') + QString::number(address.uc());
    }
    // Any other type gives the type alone, so all such addresses share one bucket, just as
    // haveSameAddress() returns true for them.
    return key;
}

} // namespace

bool BaseWebServerValidator::haveSameAddress(const DeviceNetworkAddress& a,
                                             const DeviceNetworkAddress& b) const
{
    if (a.ipAddressType() != b.ipAddressType())
        return false;
    switch (a.ipAddressType()) {
    case DeviceNetworkAddress::FixedIP:
        return a.ip() == b.ip() && a.port() == b.port();
    case DeviceNetworkAddress::DHCP:
        return a.uc() == b.uc();
    }
    return true;
}

void BaseWebServerValidator::validate(QList<ValidationItem>& items)
{
    QList<BaseDeviceProperties*> collected;
    // IpAddressValidator ignores the plant id and collects every fixed-IP gateway in the
    // configuration.
    collectDevices(-1, collected);
    // Only gateways have a network address to compare.
    QList<BaseDeviceProperties*> servers;
    QList<const DeviceNetworkAddress*> addresses;
    for (BaseDeviceProperties* device : collected) {
        if (const auto* server = dynamic_cast<const WebServerDeviceProperties*>(device)) {
            servers.append(device);
            // The addresses list is kept parallel to servers: position i of each refers to the
            // same gateway, and the searches' positions index both lists.
            addresses.append(&server->networkAddress());
        }
    }
    QList<QVector<int>> groups;
    // The key search is used only when this object's dynamic type is exactly the named class. A
    // subclass that overrides haveSameAddress() but inherits keyedClass() falls back to pair
    // tests, so its own rule still applies.
    if (keyedClass() && *keyedClass() == typeid(*this)) {
        // Keys are equal exactly when haveSameAddress() holds, so each bucket already is a whole
        // group and is emitted without pair tests.
        groups = findDuplicateGroups<QString>(
            servers.size(), [&](int position) { return networkKey(*addresses.at(position)); },
            groupWholeBucket);
    } else {
        // All gateways form one bucket. Each gateway not yet reported is tested against every
        // later one, which costs time in the square of their number.
        searchEveryPair(
            everyPosition(servers.size()),
            [&](int a, int b) { return haveSameAddress(*addresses.at(a), *addresses.at(b)); },
            groups);
    }
    for (const QVector<int>& group : groups) {
        QList<BaseDeviceProperties*> members;
        for (int position : group)
            members.append(servers.at(position));
        // Positions are mapped back to device pointers, and appendItem() is called once for each
        // group.
        appendItem(members, items);
    }
}

const std::type_info* BaseWebServerValidator::keyedClass() const
{
    // With null, the base class never takes the key search.
    return nullptr;
}

void BaseWebServerValidator::collectWebServers(DeviceNetworkAddress::IPAddressType type,
                                               QList<BaseDeviceProperties*>& devices) const
{
    for (BaseDeviceProperties* device : plants()) {
        const auto* server = dynamic_cast<const WebServerDeviceProperties*>(device);
        if (server && server->networkAddress().ipAddressType() == type)
            devices.append(device);
    }
}

} // namespace Validation
} // namespace Devices
} // namespace Velmar
