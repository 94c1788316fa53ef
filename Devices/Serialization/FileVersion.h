// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace Serialization {

/** Version of a project file: major, minor and revision. */
struct DEVICES_EXPORT FileVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
