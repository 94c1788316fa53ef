// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressType.h"
#include "Devices/DeviceAddress.h"
#include "Devices/DevicesGlobal.h"

#include <QList>

#include <memory>
#include <vector>

namespace Velmar {
namespace Devices {
namespace AddressVerification {

class BaseAddressVerifier;

/**
 * Address rules by address type: finds the verifier of a type and asks it. A type that no
 * verifier serves allows no values and leaves addresses unchanged.
 */
class DEVICES_EXPORT AddressVerifier
{
public:
    /** The nearest valid address of @p type; an unchanged copy when no verifier serves it. */
    static DeviceAddress validate(const DeviceAddress& address, AddressType type);
    /** Appends the allowed areas; callers pass an empty list. */
    static void areaIdValues(AddressType type, QList<int>& values);
    /** Appends the allowed points within @p areaId. */
    static void pointIdValues(AddressType type, QList<int>& values, int areaId);
    /** Appends the allowed levels for @p areaId. */
    static void levelValues(AddressType type, QList<int>& values, int areaId);
    /** Appends the allowed local bus interfaces. */
    static void interfaceValues(AddressType type, QList<int>& values);

private:
    AddressVerifier() = delete;

    /** The first registered verifier of @p type, or null. */
    static const BaseAddressVerifier* find(AddressType type);

    /** One verifier of each kind, in lookup order; built when the library is loaded. */
    static const std::vector<std::unique_ptr<const BaseAddressVerifier>> s_validators;
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
