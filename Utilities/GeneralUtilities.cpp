// SPDX-License-Identifier: BSD-3-Clause
#include "GeneralUtilities.h"

#include "CommonIniSettings.h"
#include "CurrentApplicationIniSettings.h"
#include "Globals.h"
#include "Localization/TranslatorsManager.h"
#include "PathProvider.h"
#include "ToolExecuteInfo.h"

#include <QHostAddress>
#include <QProcess>

#include <cstring>

namespace Velmar {
namespace Utilities {

bool GeneralUtilities::isIPAddressValid(QString& address, const QChar& ignoredChar, bool normalize)
{
    // Works on a copy, so @p address changes only when the address is valid and normalize is set.
    QString text = address;
    if (!ignoredChar.isNull())
        text.remove(ignoredChar, Qt::CaseSensitive);
    QHostAddress host;
    if (!host.setAddress(text))
        return false;
    if (normalize)
        address = host.toString();
    return true;
}

QString GeneralUtilities::quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString GeneralUtilities::toWhitespacesEscapedPath(const QString& path)
{
    QString escaped = path;
    // Only blanks are escaped; tabs and other whitespace pass unchanged.
    return escaped.replace(QLatin1Char(' '), QLatin1String("\\ "));
}

char** GeneralUtilities::stringListToCStringArray(const QStringList& list)
{
    if (list.isEmpty())
        return nullptr;
    // One extra slot holds the null entry that freeCStringArrayAndElements() stops at.
    char** array = new char*[size_t(list.size()) + 1];
    for (int i = 0; i < list.size(); ++i) {
        // toLatin1() turns characters outside Latin-1 into '?'.
        const QByteArray latin1 = list.at(i).toLatin1();
        array[i] = new char[size_t(latin1.size()) + 1];
        // Copies size plus one bytes, so the zero that ends the QByteArray's data comes along.
        std::memcpy(array[i], latin1.constData(), size_t(latin1.size()) + 1);
    }
    array[list.size()] = nullptr;
    return array;
}

void GeneralUtilities::freeCStringArrayAndElements(char** array)
{
    if (!array)
        return;
    // The walk ends at the first null pointer, so it relies on the terminator set when the array
    // was built.
    for (char** element = array; *element; ++element)
        delete[] * element;
    delete[] array;
}

bool GeneralUtilities::executeWithPrivileges(const QList<ToolExecuteInfo>& tools)
{
    Q_UNUSED(tools)
    return true;
}

QStringList GeneralUtilities::updaterArguments(const QStringList& extraArguments)
{
    QStringList arguments;
    // Each switch comes before its value: "/i", the INI path, "/l", the current language.
    arguments << Globals::UPDATER_INI_FILE_LOCATION_ARGUMENT_SWITCH << PathProvider::iniFilePath()
              << Globals::UPDATER_LOCALE_ARGUMENT_SWITCH
              << Localization::TranslatorsManager::instance()->currentLanguage();
    // Extra arguments follow the fixed ones, so the automatic-update switch comes last.
    arguments << extraArguments;
    return arguments;
}

bool GeneralUtilities::startUpdater(const QStringList& extraArguments)
{
    // The updater runs detached and can outlive this process; the result is false when the process
    // could not be started.
    return QProcess::startDetached(
        PathProvider::applicationExecutablePath(Globals::updaterAppName()),
        updaterArguments(extraArguments));
}

bool GeneralUtilities::startAutoUpdateIfNeeded()
{
    // Reads the INI file again first, so the decision follows what the file holds now; the shared
    // in-memory setting is replaced as a side effect.
    CurrentApplicationIniSettings::readSettings();
    if (!CommonIniSettings::showUpdatesOnStartup())
        return false;
    return startUpdater(QStringList() << Globals::UPDATER_AUTOMATIC_UPDATE_ARGUMENT_SWITCH);
}

} // namespace Utilities
} // namespace Velmar
