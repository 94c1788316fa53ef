// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"
#include "StateQuery.h"

#include <Devices/BaseDevice.h>
#include <Devices/BaseDeviceProperties.h>

#include <QVariantMap>

namespace Velmar {
namespace Commissioning {

/**
 * A device's live state as plain values, for whatever shows or publishes it:
 * {"on":true,"level":60}, {"position":"up"},
 * {"temperature":21.5,"setpoint":22.0,"mode":"heating"}, {"power":1530,"unit":"W"}.
 * A key whose reading has not arrived is left out, so an empty map means that
 * nothing is known yet. Keys and values are the same words DeviceCommand takes.
 */
class COMMISSIONING_EXPORT LiveState
{
public:
    /**
     * The state of @p device, a device of @p kind built by DeviceState::create()
     * for @p properties (which give the unit of a meter, and the like).
     */
    static QVariantMap of(StateQuery::Kind kind, const Devices::BaseDevice& device,
                          const Devices::BaseDeviceProperties& properties);
};

} // namespace Commissioning
} // namespace Velmar
