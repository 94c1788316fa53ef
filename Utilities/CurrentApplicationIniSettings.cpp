// SPDX-License-Identifier: BSD-3-Clause
#include "CurrentApplicationIniSettings.h"

#include "CommonIniSettings.h"
#include "PathProvider.h"

namespace Velmar {
namespace Utilities {

void CurrentApplicationIniSettings::readSettings()
{
    // Fills the static state of CommonIniSettings, replacing whatever an earlier read from another
    // path left there.
    CommonIniSettings::readSettings(PathProvider::iniFilePath());
}

void CurrentApplicationIniSettings::writeSettings()
{
    // Stores the shared in-memory values in the running application's own INI path, as
    // PathProvider gives it.
    CommonIniSettings::writeSettings(PathProvider::iniFilePath());
}

} // namespace Utilities
} // namespace Velmar
