// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QChar>
#include <QList>

#include <QString>
#include <QStringList>

namespace Velmar {
namespace Utilities {

class ToolExecuteInfo;

class UTILITIES_EXPORT GeneralUtilities
{
public:
    /**
     * Whether @p address, with every @p ignoredChar removed (none when it is the null
     * character), is an address QHostAddress accepts. When it is and @p normalize is set,
     * @p address is replaced by the canonical text of the address.
     */
    static bool isIPAddressValid(QString& address, const QChar& ignoredChar, bool normalize);

    /** @p text with a double quote added at both ends. */
    static QString quoted(const QString& text);
    /** @p path with every blank preceded by a backslash. */
    static QString toWhitespacesEscapedPath(const QString& path);
    /**
     * A new null-terminated array of new zero-terminated Latin-1 copies of @p list, or null for
     * an empty list. Release it with freeCStringArrayAndElements().
     */
    static char** stringListToCStringArray(const QStringList& list);
    /** Frees an array made by stringListToCStringArray() and its elements; null is ignored. */
    static void freeCStringArrayAndElements(char** array);
    /** Runs nothing and returns true: no platform of this build needs elevation. */
    static bool executeWithPrivileges(const QList<ToolExecuteInfo>& tools);

    /**
     * The updater's arguments: "/i", the INI path, "/l", the language the application shows,
     * then @p extraArguments.
     */
    static QStringList updaterArguments(const QStringList& extraArguments);
    /** Starts the updater detached; false when it could not be started (e.g. not installed). */
    static bool startUpdater(const QStringList& extraArguments = QStringList());
    /**
     * Starts the updater in automatic mode when the INI file asks for updates on start-up.
     * Returns whether it was started.
     */
    static bool startAutoUpdateIfNeeded();

private:
    GeneralUtilities() = delete;
};

} // namespace Utilities
} // namespace Velmar
