// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>

namespace Velmar {
namespace Cli {

/**
 * "kelvonet bridge": every gateway of a project (or those named) on an MQTT
 * broker, one GatewayBridge each, until SIGINT or SIGTERM.
 */
class BridgeCommand
{
public:
    /** Arguments start with the program name and "bridge". */
    static int run(const QStringList& arguments);
};

} // namespace Cli
} // namespace Velmar
