#include "GeneralUtilities.h"

#include "CommonIniSettings.h"
#include "CurrentApplicationIniSettings.h"
#include "Globals.h"
#include "Localization/TranslatorsManager.h"
#include "PathProvider.h"

#include <QProcess>

namespace Velmar {
namespace Utilities {

QStringList GeneralUtilities::updaterArguments(const QStringList& extraArguments)
{
    QStringList arguments;
    arguments << Globals::UPDATER_INI_FILE_LOCATION_ARGUMENT_SWITCH << PathProvider::iniFilePath()
              << Globals::UPDATER_LOCALE_ARGUMENT_SWITCH
              << Localization::TranslatorsManager::instance()->currentLanguage();
    arguments << extraArguments;
    return arguments;
}

bool GeneralUtilities::startUpdater(const QStringList& extraArguments)
{
    return QProcess::startDetached(
        PathProvider::applicationExecutablePath(Globals::updaterAppName()),
        updaterArguments(extraArguments));
}

bool GeneralUtilities::startAutoUpdateIfNeeded()
{
    CurrentApplicationIniSettings::readSettings();
    if (!CommonIniSettings::showUpdatesOnStartup())
        return false;
    return startUpdater(QStringList() << Globals::UPDATER_AUTOMATIC_UPDATE_ARGUMENT_SWITCH);
}

} // namespace Utilities
} // namespace Velmar
