// SPDX-License-Identifier: BSD-3-Clause
#include "PathProvider.h"

#include "Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Velmar {
namespace Utilities {

const QString PathProvider::USER_CONFIG_FILE_NAME = QStringLiteral("WDUserConf.xml");
const QString PathProvider::SKINS_FOLDER_NAME = QStringLiteral("skins");
const QString PathProvider::TRANSLATIONS_DIR_PATH = QStringLiteral("translations");
const QString PathProvider::CONFIG_TEMP_FOLDER_NAME = QStringLiteral("temp");
const QString PathProvider::CONFIG_INIT_FILE_NAME = QStringLiteral("init.xml");
const QString PathProvider::CONFIG_INFO_SW_FILE_NAME = QStringLiteral("InfoSw.xml");
const QString PathProvider::CONFIG_FOLDER_NAME = QStringLiteral("config");
const QString PathProvider::CONFIG_FILE_NAME = QStringLiteral("config.xml");
const QString PathProvider::CONFIG_PROJECT_EXTENSION = QStringLiteral(".wdprj");
const QString PathProvider::LOG_FILE_EXTENSION = QStringLiteral(".log");
const QString PathProvider::CONFIG_PROJECT_FILE_NAME = QStringLiteral("config.wdprj");
const QString PathProvider::CONFIG_FOLDER = QStringLiteral(".config");
const QString PathProvider::LOG_FOLDER = QStringLiteral("logs");
const QString PathProvider::INI_FOLDER_NAME = QStringLiteral("ini");
const QString PathProvider::INI_EXTENSION = QStringLiteral(".ini");
const QString PathProvider::DEMO_PROJECT_FILENAME = QStringLiteral("DEMO_Watchdesk.wdprj");
// Compared with QFileInfo::suffix(), which has no dot, so it is stored without one.
const QString PathProvider::MAC_OS_APPLICATION_BUNDLE_SUFFIX = QStringLiteral("app");
const QString PathProvider::NAVIGATION_QML = QStringLiteral("Main.qml");
const QString PathProvider::FAVORITE_QML = QStringLiteral("Favorite.qml");
const QString PathProvider::ENERGY_DATA_QML = QStringLiteral("EnergyData.qml");
const QString PathProvider::LOAD_DATA_QML = QStringLiteral("LoadData.qml");
const QString PathProvider::WEB_SERVER_DATA_QML = QStringLiteral("WebServerData.qml");

namespace {

QString sep()
{
    // The native separator: '\' on Windows, '/' elsewhere.
    return QString(QDir::separator());
}

// Without an organisation name the folder of a scope already ends with a separator.
QString inFolder(const QString& folder, const QString& name)
{
    // On Linux, "/home/u/.config/Org" and "Fam" give "/home/u/.config/Org/Fam", while
    // "/home/u/.config/" gives "/home/u/.config/Fam" with no doubled separator.
    return folder.endsWith(sep()) ? folder + name : folder + sep() + name;
}

QString userFamilyPath()
{
    // Family folder of the user scope; the user configuration file, the ini folder and the temp
    // folder are built under it.
    return inFolder(PathProvider::userPath(QSettings::UserScope), Globals::productFamily());
}

QString systemFamilyPath()
{
    // Family folder of the system scope; skins and the configuration folder are built under it.
    return inFolder(PathProvider::userPath(QSettings::SystemScope), Globals::productFamily());
}

// "%1%2" of the major and minor numbers, each padded to two digits.
QString versionTag()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    // Missing or non-numeric parts read as 0: "1.5.3" gives "0105" and "7" gives "0700". Padding
    // never truncates, so "12.345" gives "12345".
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return QStringLiteral("%1%2")
        .arg(major, 2, 10, QLatin1Char('0'))
        .arg(minor, 2, 10, QLatin1Char('0'));
}

} // namespace

QString PathProvider::appPath()
{
    return QCoreApplication::applicationDirPath();
}

QString PathProvider::xmlFilesPath()
{
    // XML files are looked for in the executable's own folder.
    return appPath();
}

QString PathProvider::qmlFilesPath()
{
    // A Qt resource URL, not a folder on disk: the QML files are loaded from compiled-in
    // resources.
    static const QString path = QStringLiteral("qrc:///QML/");
    return path;
}

QString PathProvider::translationsDirPath()
{
    return appPath() + sep() + TRANSLATIONS_DIR_PATH;
}

QString PathProvider::configInitFullName()
{
    return xmlFilesPath() + sep() + CONFIG_INIT_FILE_NAME;
}

QString PathProvider::configInfoSwFullName()
{
    return xmlFilesPath() + sep() + CONFIG_INFO_SW_FILE_NAME;
}

QString PathProvider::demoProjectFullName()
{
    // Joined with '/', which Qt accepts on every platform, rather than with sep().
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + DEMO_PROJECT_FILENAME;
}

QString PathProvider::userPath(QSettings::Scope scope)
{
    // Organisation and application names are left empty; only the folder of the INI file name this
    // object reports is kept.
    const QSettings settings(QSettings::IniFormat, scope, QString(), QString());
    // An empty organisation name leaves a trailing separator, which inFolder() allows for.
    return QFileInfo(settings.fileName()).absolutePath() + sep()
           + QCoreApplication::organizationName();
}

QString PathProvider::allUsersPath()
{
    return userPath(QSettings::SystemScope);
}

QString PathProvider::skinsDirPath()
{
    return systemFamilyPath() + sep() + SKINS_FOLDER_NAME;
}

QString PathProvider::configPath()
{
    return systemFamilyPath() + sep() + CONFIG_FOLDER_NAME;
}

QString PathProvider::configPrjFullName()
{
    return configPath() + sep() + CONFIG_PROJECT_FILE_NAME;
}

QString PathProvider::currentUserConfigFileName()
{
    return userFamilyPath() + sep() + USER_CONFIG_FILE_NAME;
}

QString PathProvider::iniFilePath()
{
    return userFamilyPath() + sep() + INI_FOLDER_NAME + sep() + QCoreApplication::applicationName()
           + INI_EXTENSION;
}

QString PathProvider::configTempPath()
{
    return userFamilyPath() + sep() + CONFIG_TEMP_FOLDER_NAME;
}

QString PathProvider::configTempFullName()
{
    // Same file name as configPrjFullName(), but under the user scope, while that one lies under
    // the system scope.
    return configTempPath() + sep() + CONFIG_PROJECT_FILE_NAME;
}

QString PathProvider::userDocumentsPath()
{
    // Native separators become '/'. An empty location gives an empty string, and userLogPath()
    // then starts with the separator.
    return QDir::fromNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString PathProvider::userLogPath()
{
    // For version 1.5, gives "<Documents>/<company>/<app>_0105/logs", so each major.minor pair
    // gets its own log folder.
    return userDocumentsPath() + sep() + Globals::companyName() + sep()
           + Globals::deviceControlAppName() + QLatin1Char('_') + versionTag() + sep() + LOG_FOLDER;
}

QString PathProvider::applicationExecutablePath(const QString& appName)
{
#ifdef Q_OS_MACOS
    // On macOS the name is turned into the path of the executable inside its bundle.
    return macOSAppBundleExecutablePath(appName);
#else
    // On other platforms the name is returned unchanged.
    return appName;
#endif
}

QString PathProvider::macOSAppBundleExecutablePath(const QString& path)
{
    const QFileInfo info(path);
    QString result = path;
    QString executableName;
    if (info.suffix() == MAC_OS_APPLICATION_BUNDLE_SUFFIX) {
        // Already ending in "app": the name comes from QFileInfo::bundleName(), which is empty off
        // macOS or when the path is not a directory.
        executableName = info.bundleName();
    } else {
        // "/Apps/Tool" gives "/Apps/Tool.app/Contents/MacOS/Tool". completeBaseName() drops only
        // the last suffix, so "My.Tool" gives "My.Tool.app/Contents/MacOS/My".
        result += QLatin1Char('.') + MAC_OS_APPLICATION_BUNDLE_SUFFIX;
        executableName = info.completeBaseName();
    }
    return result + QStringLiteral("/Contents/MacOS/") + executableName;
}

} // namespace Utilities
} // namespace Velmar
