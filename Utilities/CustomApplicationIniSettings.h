// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QString>

namespace Velmar {
namespace Utilities {

/** The common settings of another application's INI file, named by setIniSettingsPath(). */
class UTILITIES_EXPORT CustomApplicationIniSettings
{
public:
    static void setIniSettingsPath(const QString& path);
    static QString iniSettingsPath();
    static void readSettings();
    static void writeSettings();

    static QString s_iniSettingsPath;

private:
    CustomApplicationIniSettings() = delete;
};

} // namespace Utilities
} // namespace Velmar
