// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"

#include <Devices/Configuration.h>
#include <KelvoDriver/Message.h>

#include <QHash>
#include <QList>
#include <QString>

namespace Velmar {
namespace Commissioning {

/**
 * Names the project devices a frame concerns: from a frame's system and WHERE to
 * the description and id of the devices that answer there, so that whatever
 * shows frames can say which device of the project they are about.
 */
class COMMISSIONING_EXPORT DeviceDirectory
{
public:
    DeviceDirectory() = default;
    /** Takes the names of every device of @p configuration that has a WHERE. */
    explicit DeviceDirectory(const Devices::Configuration& configuration);

    /**
     * "Kitchen ceiling, 12" for the device the frame names (several joined with
     * "; "), or an empty text when the project holds none there.
     */
    QString label(const KelvoDriver::Message& frame) const;
    /** How many system and WHERE pairs have a device. */
    int size() const { return m_devices.size(); }

private:
    struct Named
    {
        int kind;
        QString where;
        QString label;
    };
    QHash<QString, QList<Named>> m_devices;
};

} // namespace Commissioning
} // namespace Velmar
