// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QString>

class QSettings;

namespace Velmar {
namespace Utilities {

/** The settings every application of the family keeps in its own INI file. */
class UTILITIES_EXPORT CommonIniSettings
{
public:
    static const QString SHOW_UPDATES_ON_STARTUP;
    static const bool DEFAULT_SHOW_UPDATES_ON_STARTUP;

    static void readSettings(const QSettings& settings);
    static void writeSettings(QSettings& settings);
    static void readSettings(const QString& iniFilePath);
    static void writeSettings(const QString& iniFilePath);

    static bool showUpdatesOnStartup();
    static void setShowUpdatesOnStartup(bool show);

    static bool s_showUpdatesOnStartup;

private:
    CommonIniSettings() = delete;
};

} // namespace Utilities
} // namespace Velmar
