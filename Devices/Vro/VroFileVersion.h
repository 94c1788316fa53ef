// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/Serialization/FileVersion.h"

namespace Velmar {
namespace Devices {
namespace Vro {

/** Version of a plant file: major, minor and revision, as a project file's. */
using VroFileVersion = Serialization::FileVersion;

} // namespace Vro
} // namespace Devices
} // namespace Velmar
