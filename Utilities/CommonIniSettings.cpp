// SPDX-License-Identifier: BSD-3-Clause
#include "CommonIniSettings.h"

#include "PrivateIniFile.h"

#include <QSettings>

namespace Velmar {
namespace Utilities {

// The key sits in the "updateChecker" group of the INI file, and both readSettings() and
// writeSettings() use it, so changing it loses values already stored under the old key.
const QString CommonIniSettings::SHOW_UPDATES_ON_STARTUP
    = QStringLiteral("updateChecker/showUpdatesOnStartupKey");
const bool CommonIniSettings::DEFAULT_SHOW_UPDATES_ON_STARTUP = true;

// One process-wide value shared by the current-application and custom-path INI classes; it starts
// true, so showUpdatesOnStartup() reports true before any file has been read.
bool CommonIniSettings::s_showUpdatesOnStartup = true;

void CommonIniSettings::readSettings(const QSettings& settings)
{
    // A file without the key, or a file that cannot be read, gives
    // DEFAULT_SHOW_UPDATES_ON_STARTUP.
    s_showUpdatesOnStartup
        = settings.value(SHOW_UPDATES_ON_STARTUP, DEFAULT_SHOW_UPDATES_ON_STARTUP).toBool();
}

void CommonIniSettings::writeSettings(QSettings& settings)
{
    settings.setValue(SHOW_UPDATES_ON_STARTUP, s_showUpdatesOnStartup);
}

void CommonIniSettings::readSettings(const QString& iniFilePath)
{
    // Only reads: nothing is created on disk here, and the shared value is replaced by what this
    // file holds.
    const QSettings settings(iniFilePath, QSettings::IniFormat);
    readSettings(settings);
}

void CommonIniSettings::writeSettings(const QString& iniFilePath)
{
    // The lambda hands the QSettings that PrivateIniFile::write provides to the QSettings
    // overload, which stores the in-memory value.
    PrivateIniFile::write(iniFilePath, [](QSettings& settings) { writeSettings(settings); });
}

bool CommonIniSettings::showUpdatesOnStartup()
{
    return s_showUpdatesOnStartup;
}

void CommonIniSettings::setShowUpdatesOnStartup(bool show)
{
    // Changes memory only; the file keeps the old value until writeSettings() runs.
    s_showUpdatesOnStartup = show;
}

} // namespace Utilities
} // namespace Velmar
