#pragma once

#include "Devices/DevicesGlobal.h"

namespace Velmar {
namespace Devices {
namespace Vro {

/** Version of a plant file: major, minor and revision. */
struct DEVICES_EXPORT VroFileVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;
};

} // namespace Vro
} // namespace Devices
} // namespace Velmar
