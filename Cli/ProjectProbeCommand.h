// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>

namespace Velmar {
namespace Cli {

/**
 * "kelvonet project probe": asks every device of a project's gateway for its
 * state and says, device by device, whether the plant is wired the way the
 * project says.
 */
class ProjectProbeCommand
{
public:
    /** Arguments start with the program name and "project probe". */
    static int run(const QStringList& arguments);
};

} // namespace Cli
} // namespace Velmar
