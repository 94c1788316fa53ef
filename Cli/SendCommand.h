// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>

namespace Velmar {
namespace Cli {

class SendCommand
{
public:
    /** Runs the subcommand; arguments start with the program name and the subcommand. */
    static int run(const QStringList& arguments);
};

} // namespace Cli
} // namespace Velmar
