// SPDX-License-Identifier: BSD-3-Clause
#pragma once

namespace Velmar {
namespace Devices {

/** Whether a gateway's sound system carries one channel or several. */
enum SoundSystemType : int { Monochannel = 0, Multichannel = 1 };

} // namespace Devices
} // namespace Velmar
