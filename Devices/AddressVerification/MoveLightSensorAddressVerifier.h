// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/AddressVerification/BaseAddressVerifier.h"
#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

/**
 * Light and movement sensors, reached like a light point. Unlike the other verifiers, the
 * value operations replace the contents of the caller's list rather than append to it.
 */
class DEVICES_EXPORT MoveLightSensorAddressVerifier : public BaseAddressVerifier
{
public:
    static const int AREA_ID_MIN;
    static const int AREA_ID_MAX;
    static const int POINT_ID_MIN;
    static const int POINT_ID_MAX;
    static const int INTERFACE_MIN;
    static const int INTERFACE_MAX;

    AddressType addressType() const override;
    void areaIdValues(QList<int>& values) const override;
    void pointIdValues(QList<int>& values, int areaId) const override;
    void levelValues(QList<int>& values, int areaId) const override;
    void interfaceValues(QList<int>& values) const override;
};

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
