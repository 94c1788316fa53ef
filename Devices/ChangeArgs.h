// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "DevicesGlobal.h"

namespace Velmar {
namespace Devices {

enum ChangeType {
    /** A property of the sender changed. */
    ChangeTypeProperty = 0,
    /** A command was added to or removed from a thermoregulation device. */
    ChangeTypeCommands = 1
};

/** What changed, passed by value with each change report. */
class DEVICES_EXPORT ChangeArgs
{
public:
    explicit ChangeArgs(ChangeType changeType = ChangeTypeProperty) : m_changeType(changeType) {}

    ChangeType changeType() const { return m_changeType; }

private:
    ChangeType m_changeType;
};

} // namespace Devices
} // namespace Velmar
