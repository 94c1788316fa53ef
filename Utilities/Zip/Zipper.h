// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Utilities/UtilitiesGlobal.h"

#include <QByteArray>
#include <QString>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Velmar {
namespace Utilities {
namespace Zip {

/** Writes one in-memory buffer as one entry of a zip archive. */
class UTILITIES_EXPORT Zipper
{
public:
    enum FileMode {
        /** A fresh archive; an existing file is replaced. */
        FileModeCreate = 1,
        /** Adds to the archive when the file exists (any value other than 1 does). */
        FileModeAdd = 2
    };

    /**
     * Writes @p data as the entry @p entryName of the archive at @p archivePath.
     *
     * @p level 0 stores the entry, 1 to 9 deflate at that level, any other value at zlib's
     * default. With @p fileNameOnly only the file-name part of @p entryName is kept; otherwise
     * its leading slashes and backslashes are dropped. Returns 0 on success, -1 when the archive
     * can't be opened or the data can't be written, or the archive library's negative error code.
     *
     * Encrypted entries are not supported: a non-empty @p password returns ZIP_PARAMERROR (-102)
     * without touching the archive.
     */
    static int zip(const QString& entryName, const QByteArray& data, const QString& archivePath,
                   FileMode mode = FileModeCreate, int level = -1, bool fileNameOnly = true,
                   const QString& password = QString());

    /**
     * Writes a fresh archive holding @p data as its one entry into @p device, which must be open
     * for writing and seekable (a QSaveFile, a QFile, a QBuffer). The device is left open so the
     * caller decides whether to keep what was written. Returns as the other overload.
     */
    static int zip(const QString& entryName, const QByteArray& data, QIODevice* device,
                   int level = -1, bool fileNameOnly = true, const QString& password = QString());

private:
    Zipper() = delete;
};

} // namespace Zip
} // namespace Utilities
} // namespace Velmar
