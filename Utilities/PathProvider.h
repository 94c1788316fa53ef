// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QSettings>
#include <QString>

namespace Velmar {
namespace Utilities {

/**
 * Well-known folders and file names of the product family. Paths are composed as plain text:
 * nothing is normalised, created or tested for existence.
 */
class UTILITIES_EXPORT PathProvider
{
public:
    static const QString USER_CONFIG_FILE_NAME;
    static const QString SKINS_FOLDER_NAME;
    static const QString TRANSLATIONS_DIR_PATH;
    static const QString CONFIG_TEMP_FOLDER_NAME;
    static const QString CONFIG_INIT_FILE_NAME;
    static const QString CONFIG_INFO_SW_FILE_NAME;
    static const QString CONFIG_FOLDER_NAME;
    static const QString CONFIG_FILE_NAME;
    static const QString CONFIG_PROJECT_EXTENSION;
    static const QString LOG_FILE_EXTENSION;
    static const QString CONFIG_PROJECT_FILE_NAME;
    static const QString CONFIG_FOLDER;
    static const QString LOG_FOLDER;
    static const QString INI_FOLDER_NAME;
    static const QString INI_EXTENSION;
    static const QString DEMO_PROJECT_FILENAME;
    static const QString MAC_OS_APPLICATION_BUNDLE_SUFFIX;
    static const QString NAVIGATION_QML;
    static const QString FAVORITE_QML;
    static const QString ENERGY_DATA_QML;
    static const QString LOAD_DATA_QML;
    static const QString WEB_SERVER_DATA_QML;

    static QString appPath();
    static QString xmlFilesPath();
    static QString qmlFilesPath();
    static QString translationsDirPath();
    static QString configInitFullName();
    static QString configInfoSwFullName();
    static QString demoProjectFullName();

    /** The scope's INI settings folder followed by the organisation name. */
    static QString userPath(QSettings::Scope scope);
    static QString allUsersPath();
    static QString skinsDirPath();
    static QString configPath();
    static QString configPrjFullName();
    static QString currentUserConfigFileName();
    /** The application's own INI file: <user settings>/<org>/<family>/ini/<app>.ini. */
    static QString iniFilePath();
    static QString configTempPath();
    static QString configTempFullName();
    static QString userDocumentsPath();
    static QString userLogPath();

    static QString applicationExecutablePath(const QString& appName);
    static QString macOSAppBundleExecutablePath(const QString& path);

private:
    PathProvider() = delete;
};

} // namespace Utilities
} // namespace Velmar
