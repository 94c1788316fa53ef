// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Utilities/UtilitiesGlobal.h"

#include <QtGlobal>

namespace Velmar {
namespace Utilities {
namespace Zip {

/**
 * What an archive says about one entry, as filled by Unzipper::getFileInfo. Names and comments
 * are the archive's own 8-bit text, always NUL-terminated; longer ones are cut.
 */
struct UTILITIES_EXPORT UzFileInfo
{
    static constexpr int FILE_NAME_SIZE = 261;
    static constexpr int COMMENT_SIZE = 256;

    char fileName[FILE_NAME_SIZE];
    char comment[COMMENT_SIZE];

    quint32 versionMadeBy;
    quint32 versionNeeded;
    quint32 flags;
    quint32 compressionMethod;
    quint32 dosDate;
    quint32 crc;
    quint32 compressedSize;
    quint32 uncompressedSize;
    quint32 internalAttributes;
    quint32 externalAttributes;

    bool isDirectory;
};

} // namespace Zip
} // namespace Utilities
} // namespace Velmar
