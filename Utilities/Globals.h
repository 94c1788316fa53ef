// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QString>
#include <QtGlobal>

namespace Velmar {
namespace Utilities {

/**
 * Identity of the running application: its brand (organisation code), the fixed names of
 * the family's applications and libraries, the keys built from them and the updater switches.
 * Every brand-dependent answer is derived afresh from QCoreApplication::organizationName().
 */
class UTILITIES_EXPORT Globals
{
public:
    static const int ORGANIZATION_DEFAULT;
    static const QString UPDATER_AUTOMATIC_UPDATE_ARGUMENT_SWITCH;
    static const QString UPDATER_INI_FILE_LOCATION_ARGUMENT_SWITCH;
    static const QString UPDATER_LOCALE_ARGUMENT_SWITCH;

    /** Returns 2 when the organisation name is exactly "Brenmoor", else 1. */
    static int company();
    static QString companyName();
    static int defaultOrganization();
    static QString domainName();

    static QString testerAppName();
    static QString configuratorAppName();
    static QString updaterAppName();
    static QString productFamily();
    static QString deviceControlAppName();
    static QString defaultSkinName();

    static QString utilitiesLibName();
    static QString logLibName();
    static QString ssdpLibName();
    static QString devicesLibName();
    static QString kelvoDriverLibName();
    static QString panelsLibName();

    /** Returns @p organizationName + "." + @p appName. */
    static QString appKey(const QString& appName, const QString& organizationName);
    static QString deviceControlAppKey();
    static QString configuratorAppKey();
    static QString updaterAppKey();

    static void installNoDebugOutputMsgHandlerIfNeeded();
    static void noDebugOutputMsgHandler(QtMsgType type, const QMessageLogContext& context,
                                        const QString& message);

private:
    Globals() = delete;
};

} // namespace Utilities
} // namespace Velmar
