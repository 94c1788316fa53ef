#pragma once

#include "UtilitiesGlobal.h"

#include <QString>
#include <QStringList>

namespace Velmar {
namespace Utilities {

class UTILITIES_EXPORT GeneralUtilities
{
public:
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
