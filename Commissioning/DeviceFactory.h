// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"

#include <Devices/BaseDeviceProperties.h>
#include <Devices/DeviceAddress.h>

#include <QString>

#include <memory>

namespace Velmar {
namespace Commissioning {

/**
 * Makes the properties object of the class that holds a device type, so that a
 * script or a test can add a device to a project without an editor.
 */
class COMMISSIONING_EXPORT DeviceFactory
{
public:
    /**
     * A new device without an id of @p typeCode; null for a code no device class
     * holds (0, an unknown code) and for a gateway (22001), which is made with its
     * network address instead. The file-only forms 2004-2006, 3014 and 3015 are
     * made as their plain types, as the project reader does.
     */
    static std::unique_ptr<Devices::BaseDeviceProperties>
    create(int typeCode, const Devices::DeviceAddress& address, const QString& description);
};

} // namespace Commissioning
} // namespace Velmar
