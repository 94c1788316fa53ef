// SPDX-License-Identifier: BSD-3-Clause
#include "MultichannelSoundSourceAddrVerifier.h"

namespace Velmar {
namespace Devices {
namespace AddressVerification {

// The sound source is addressed by its number alone, so only the area list is given here.
AddressType MultichannelSoundSourceAddrVerifier::addressType() const
{
    return AddressTypeMultichannelSoundSource;
}

void MultichannelSoundSourceAddrVerifier::areaIdValues(QList<int>& values) const
{
    // Appends source numbers 1 to 4 after whatever the caller's list already holds.
    values << generateNumericValuesList(1, 4);
}

} // namespace AddressVerification
} // namespace Devices
} // namespace Velmar
