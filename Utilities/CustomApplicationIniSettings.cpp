// SPDX-License-Identifier: BSD-3-Clause
#include "CustomApplicationIniSettings.h"

#include "CommonIniSettings.h"

namespace Velmar {
namespace Utilities {

// Empty until setIniSettingsPath() is called; the read and write methods pass it on without
// checking it, so it is set first.
QString CustomApplicationIniSettings::s_iniSettingsPath;

void CustomApplicationIniSettings::setIniSettingsPath(const QString& path)
{
    s_iniSettingsPath = path;
}

QString CustomApplicationIniSettings::iniSettingsPath()
{
    return s_iniSettingsPath;
}

void CustomApplicationIniSettings::readSettings()
{
    // Reads into the same static values that CurrentApplicationIniSettings uses, so reading
    // another application's file replaces the current application's values in memory.
    CommonIniSettings::readSettings(s_iniSettingsPath);
}

void CustomApplicationIniSettings::writeSettings()
{
    CommonIniSettings::writeSettings(s_iniSettingsPath);
}

} // namespace Utilities
} // namespace Velmar
