// SPDX-License-Identifier: BSD-3-Clause
#include "MonochannelSoundSourceAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

AddressType MonochannelSoundSourceAddrVerifier::addressType() const
{
    return AddressTypeMonochannelSoundSource;
}

void MonochannelSoundSourceAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Only areas 1 to 8; a correction through nearestAllowed picks 1, the first listed.
    values << generateNumericValuesList(1, 8);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
