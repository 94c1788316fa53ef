// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "CommissioningGlobal.h"
#include "StateQuery.h"

#include <Devices/BaseDevice.h>
#include <KelvoDriver/Message.h>

#include <memory>

namespace Velmar {
namespace Commissioning {

/**
 * The live half of a device: builds the typed device object of the device model
 * for a project device and writes into it what its state frames report, so that
 * the run-time state lives where the model keeps it.
 */
class COMMISSIONING_EXPORT DeviceState
{
public:
    /** The typed device for @p properties; null for a kind without one (a web server). */
    static std::unique_ptr<Devices::BaseDevice>
    create(const Devices::BaseDeviceProperties& properties);
    /**
     * Writes the reading of @p frame into @p device, a device of @p kind built by
     * create(). Returns false when the frame carries nothing for that kind; the
     * caller checks the WHERE (StateQuery::isState()). @p reported, when given,
     * gets the LiveState::Key flags of the readings the frame carried (0 for none).
     */
    static bool apply(StateQuery::Kind kind, Devices::BaseDevice* device,
                      const KelvoDriver::Message& frame, int* reported = nullptr);
};

} // namespace Commissioning
} // namespace Velmar
