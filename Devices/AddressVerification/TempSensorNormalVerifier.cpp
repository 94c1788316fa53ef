// SPDX-License-Identifier: BSD-3-Clause
#include "TempSensorNormalVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType TempSensorNormalVerifier::addressType() const
{
    return AddressTypeTempSensorNormal;
}

void TempSensorNormalVerifier::areaIdValues(QList<int>& values) const
{
    // Zones 0 to 9, appended to the caller's list.
    values << generateNumericValuesList(0, 9);
}

void TempSensorNormalVerifier::pointIdValues(QList<int>& values, int areaId) const
{
    // Sensor numbers 0 to 9 are offered for every zone, so the zone is ignored.
    Q_UNUSED(areaId)
    values << generateNumericValuesList(0, 9);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
