// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/BaseDeviceProperties.h>

#include <memory>

namespace Velmar {
namespace Tester {

/**
 * Copies of properties objects of their own class, for edits that must be undone: a copy
 * holds every field the project file stores, and assign() puts them back into the object a
 * configuration owns without replacing it (other parts of the window keep its address).
 */
class DeviceCopy
{
public:
    /** A copy of @p device of its own class, with no observer. */
    static std::unique_ptr<Devices::BaseDeviceProperties>
    of(const Devices::BaseDeviceProperties& device);
    /**
     * Gives @p target every field of @p source, its observer excepted, and reports the change
     * to the observer once. False, nothing changed, when they are not of the same class.
     */
    static bool assign(Devices::BaseDeviceProperties& target,
                       const Devices::BaseDeviceProperties& source);
};

} // namespace Tester
} // namespace Velmar
