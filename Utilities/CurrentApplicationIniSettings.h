// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

namespace Velmar {
namespace Utilities {

/** The common settings of the running application's own INI file. */
class UTILITIES_EXPORT CurrentApplicationIniSettings
{
public:
    static void readSettings();
    static void writeSettings();

private:
    CurrentApplicationIniSettings() = delete;
};

} // namespace Utilities
} // namespace Velmar
