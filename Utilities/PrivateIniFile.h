// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QString>

#include <functional>

class QSettings;

namespace Velmar {
namespace Utilities {

/**
 * Writes an application's INI file, which may hold secrets (the tester keeps gateway passwords
 * in it): the file is readable by its owner alone, the folders made for it too, and it is never
 * written through a symbolic link.
 */
class UTILITIES_EXPORT PrivateIniFile
{
public:
    /**
     * Opens QSettings on @p filePath in the INI format, lets @p setValues change it and writes
     * it out. Missing folders are created 0700; the file is 0600 before the write and after it,
     * an existing file included. Writes nothing and returns false when the path is a symbolic
     * link or anything but a regular file of the user; false too when the write fails.
     */
    static bool write(const QString& filePath, const std::function<void(QSettings&)>& setValues);

    /** Creates every missing folder of @p dirPath readable by its owner alone. */
    static bool makePrivatePath(const QString& dirPath);

private:
    PrivateIniFile() = delete;
};

} // namespace Utilities
} // namespace Velmar
