// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>

namespace Velmar {
namespace Cli {

/**
 * "kelvonet project validate FILE [--json]": checks a project file and prints its validation
 * items, one per line or as one JSON array. Exit status 0 for a valid project (warnings
 * allowed), 1 when it has errors, 2 when it cannot be read.
 */
class ProjectValidateCommand
{
public:
    /** Runs the action; arguments start with the program name and the subcommand. */
    static int run(const QStringList& arguments);
};

} // namespace Cli
} // namespace Velmar
