// SPDX-License-Identifier: BSD-3-Clause
#include "MoveLightSensorAddressVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

// These bounds give areas 0–10, points 0–15 and interfaces 1–15; the interfaces start at 1, so an
// invalid one is corrected to 1.
const int MoveLightSensorAddressVerifier::AREA_ID_MIN = 0;
const int MoveLightSensorAddressVerifier::AREA_ID_MAX = 10;
const int MoveLightSensorAddressVerifier::POINT_ID_MIN = 0;
const int MoveLightSensorAddressVerifier::POINT_ID_MAX = 15;
const int MoveLightSensorAddressVerifier::INTERFACE_MIN = 1;
const int MoveLightSensorAddressVerifier::INTERFACE_MAX = 15;

// The lists are built on first use (function-local statics are initialised once, thread-safely)
// and shared by every later call.

AddressType MoveLightSensorAddressVerifier::addressType() const
{
    return AddressTypeMoveLightSensor;
}

void MoveLightSensorAddressVerifier::areaIdValues(QList<int>& values) const
{
    static const QList<int> s_areas = generateNumericValuesList(AREA_ID_MIN, AREA_ID_MAX);
    // The list is assigned, not appended to, so anything already in values is replaced; correct()
    // clears the list first, so its result is the same. The copy is cheap because QList is
    // implicitly shared.
    values = s_areas;
}

void MoveLightSensorAddressVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    Q_UNUSED(areaId)
    static const QList<int> s_points = generateNumericValuesList(POINT_ID_MIN, POINT_ID_MAX);
    // Points do not depend on the area here, unlike the actuator's rules.
    values = s_points;
}

void MoveLightSensorAddressVerifier::levelValues(QList<int>& values, int areaId) const
{
    Q_UNUSED(areaId)
    static const QList<int> s_levels{DeviceAddress::LEVEL_PRIVATE_RISER,
                                     DeviceAddress::LEVEL_LOCAL_BUS};
    values = s_levels;
}

void MoveLightSensorAddressVerifier::interfaceValues(QList<int>& values) const
{
    static const QList<int> s_interfaces = generateNumericValuesList(INTERFACE_MIN, INTERFACE_MAX);
    // As with the other lists, the caller's previous contents are discarded.
    values = s_interfaces;
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
