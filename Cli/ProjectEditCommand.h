// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QStringList>

namespace Velmar {
namespace Cli {

/**
 * "kelvonet project add-device" and "remove-device": edit a project's devices
 * from a script, with the address checked as an editor would check it.
 */
class ProjectEditCommand
{
public:
    /** Arguments start with the program name and "project add-device". */
    static int addDevice(const QStringList& arguments);
    /** Arguments start with the program name and "project remove-device". */
    static int removeDevice(const QStringList& arguments);
};

} // namespace Cli
} // namespace Velmar
