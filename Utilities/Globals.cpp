// SPDX-License-Identifier: BSD-3-Clause
#include "Globals.h"

#include <QCoreApplication>

namespace Velmar {
namespace Utilities {

namespace {

// Company code returned by company() for the second organization; every other organization gets
// ORGANIZATION_DEFAULT, which is 1.
const int ORGANIZATION_BRENMOOR = 2;
const QString BRENMOOR_ORGANIZATION_NAME = QStringLiteral("Brenmoor");

// Calls company() each time, so the answer follows the current organization name; set that name
// before asking for any application name.
bool isBrenmoor()
{
    return Globals::company() == ORGANIZATION_BRENMOOR;
}

} // namespace

const int Globals::ORGANIZATION_DEFAULT = 1;
const QString Globals::UPDATER_AUTOMATIC_UPDATE_ARGUMENT_SWITCH = QStringLiteral("/a");
const QString Globals::UPDATER_INI_FILE_LOCATION_ARGUMENT_SWITCH = QStringLiteral("/i");
const QString Globals::UPDATER_LOCALE_ARGUMENT_SWITCH = QStringLiteral("/l");

int Globals::company()
{
    // An exact, case-sensitive match; any other organization name gives ORGANIZATION_DEFAULT.
    if (QCoreApplication::organizationName() == BRENMOOR_ORGANIZATION_NAME)
        return ORGANIZATION_BRENMOOR;
    return ORGANIZATION_DEFAULT;
}

QString Globals::companyName()
{
    // The raw organization name, not mapped to a company code as company() does.
    return QCoreApplication::organizationName();
}

int Globals::defaultOrganization()
{
    return ORGANIZATION_DEFAULT;
}

QString Globals::domainName()
{
    return isBrenmoor() ? QStringLiteral("brenmoor.example.com")
                        : QStringLiteral("velmar.example.com");
}

QString Globals::testerAppName()
{
    return QStringLiteral("KelvoNet_Client");
}

QString Globals::configuratorAppName()
{
    return isBrenmoor() ? QStringLiteral("WatchdeskConfig") : QStringLiteral("ProWatchdesk");
}

QString Globals::updaterAppName()
{
    return isBrenmoor() ? QStringLiteral("BrenmoorWatchdeskUpdater")
                        : QStringLiteral("WatchdeskUpdater");
}

QString Globals::productFamily()
{
    return isBrenmoor() ? QStringLiteral("BrenmoorWatchdesk") : QStringLiteral("Watchdesk");
}

QString Globals::deviceControlAppName()
{
    // The device-control application shares its name with the product family, and
    // deviceControlAppKey() builds its key from that same name.
    return productFamily();
}

QString Globals::defaultSkinName()
{
    return isBrenmoor() ? QStringLiteral("Essential") : QStringLiteral("Default");
}

QString Globals::utilitiesLibName()
{
    return QStringLiteral("Utilities");
}

QString Globals::logLibName()
{
    return QStringLiteral("Log");
}

QString Globals::ssdpLibName()
{
    return QStringLiteral("Ssdp");
}

QString Globals::devicesLibName()
{
    return QStringLiteral("Devices");
}

QString Globals::kelvoDriverLibName()
{
    return QStringLiteral("KelvoDriver");
}

QString Globals::panelsLibName()
{
    return QStringLiteral("Panels");
}

QString Globals::appKey(const QString& appName, const QString& organizationName)
{
    // Example: appKey("Updater", "Org") gives "Org.Updater".
    return organizationName + QLatin1Char('.') + appName;
}

QString Globals::deviceControlAppKey()
{
    // Uses the organization name as set, not companyName()'s code mapping; both return the same
    // text.
    return appKey(productFamily(), QCoreApplication::organizationName());
}

QString Globals::configuratorAppKey()
{
    return appKey(configuratorAppName(), QCoreApplication::organizationName());
}

QString Globals::updaterAppKey()
{
    return appKey(updaterAppName(), QCoreApplication::organizationName());
}

void Globals::installNoDebugOutputMsgHandlerIfNeeded()
{
    // Installs the handler on every call, without a condition, replacing whatever handler was
    // installed before.
    qInstallMessageHandler(noDebugOutputMsgHandler);
}

void Globals::noDebugOutputMsgHandler(QtMsgType type, const QMessageLogContext& context,
                                      const QString& message)
{
    // Drops every message of every type; for a fatal message Qt still aborts after the handler
    // returns.
    Q_UNUSED(type)
    Q_UNUSED(context)
    Q_UNUSED(message)
}

} // namespace Utilities
} // namespace Velmar
