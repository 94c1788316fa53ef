// SPDX-License-Identifier: BSD-3-Clause
#include "Zipper.h"

#include <QDateTime>
#include <QFileInfo>
#include <QIODevice>

#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>

namespace Velmar {
namespace Utilities {
namespace Zip {

namespace {

// Bit 11 of the general purpose flags: the entry name is UTF-8.
const uLong UTF8_NAME_FLAG = 1 << 11;
// minizip's own "made by" value.
const uLong VERSION_MADE_BY = 0;

// minizip file functions over an open QIODevice, passed in place of a file name. Closing leaves
// the device open: whoever opened it decides what becomes of it.
voidpf ZCALLBACK deviceOpen(voidpf, const void* device, int)
{
    // The device pointer that zipOpen2_64 was given in place of a file name comes straight back,
    // so it becomes the stream that minizip passes to every later callback.
    return const_cast<void*>(device);
}

uLong ZCALLBACK deviceRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    const qint64 read
        = static_cast<QIODevice*>(stream)->read(static_cast<char*>(buffer), qint64(size));
    // A failed read (-1) is reported to minizip as 0 bytes, a short read, because the return type
    // is unsigned.
    return read < 0 ? 0 : uLong(read);
}

uLong ZCALLBACK deviceWrite(voidpf, voidpf stream, const void* buffer, uLong size)
{
    const qint64 written
        = static_cast<QIODevice*>(stream)->write(static_cast<const char*>(buffer), qint64(size));
    // A failed write likewise becomes 0 bytes written, which minizip sees as a short write.
    return written < 0 ? 0 : uLong(written);
}

ZPOS64_T ZCALLBACK deviceTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QIODevice*>(stream)->pos());
}

long ZCALLBACK deviceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QIODevice* device = static_cast<QIODevice*>(stream);
    qint64 position = qint64(offset);
    // Relative origins become an absolute position before seeking; for example, offset 0 from
    // ZLIB_FILEFUNC_SEEK_END on a 100-byte device seeks to 100. An unknown origin fails with -1.
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        position += device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        position += device->size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    return device->seek(position) ? 0 : -1;
}

int ZCALLBACK deviceClose(voidpf, voidpf)
{
    return 0;
}

// Always reports no error; failures reach minizip only through short reads and writes and failed
// seeks.
int ZCALLBACK deviceError(voidpf, voidpf)
{
    return 0;
}

// With fileNameOnly, "a/b/c.txt" is stored as "c.txt". Otherwise only the leading separators go,
// so "//\\dir/x.txt" becomes "dir/x.txt" and inner separators are kept.
QString storedName(const QString& entryName, bool fileNameOnly)
{
    if (fileNameOnly)
        return QFileInfo(entryName).fileName();
    int start = 0;
    while (start < entryName.size()
           && (entryName.at(start) == QLatin1Char('/') || entryName.at(start) == QLatin1Char('\\')))
        ++start;
    return entryName.mid(start);
}

int writeEntry(zipFile archive, const QString& entryName, const QByteArray& data, int level,
               bool fileNameOnly)
{
    zip_fileinfo info;
    // Zeroing sets dosDate and both attribute fields to 0; the entry's time is given through
    // tmz_date alone.
    std::memset(&info, 0, sizeof(info));
    const QDateTime now = QDateTime::currentDateTime();
    info.tmz_date.tm_sec = uInt(now.time().second());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_mday = uInt(now.date().day());
    // tm_mon counts from 0, so March (3) is stored as 2.
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_year = uInt(now.date().year());

    const QString name = storedName(entryName, fileNameOnly);
    const QByteArray encodedName = name.toUtf8();
    // UTF-8 byte count equals the UTF-16 length only when every character is ASCII. For example,
    // "é.txt" has 5 characters and 6 bytes, so it gets the UTF-8 name flag.
    const bool asciiName = encodedName.size() == name.size();
    const int method = level == 0 ? 0 : Z_DEFLATED;
    // Level 0 stores the entry (method 0) and 1 to 9 deflate at that level. -1 or 12 deflate at
    // Z_DEFAULT_COMPRESSION.
    const int zipLevel = level >= 0 && level <= 9 ? level : Z_DEFAULT_COMPRESSION;

    // -MAX_WBITS asks for raw deflate data without a zlib header. The null password and CRC 0
    // write the entry unencrypted.
    const int opened
        = zipOpenNewFileInZip4_64(archive, encodedName.constData(), &info, nullptr, 0, nullptr, 0,
                                  nullptr, method, zipLevel, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                  nullptr, 0, VERSION_MADE_BY, asciiName ? 0 : UTF8_NAME_FLAG, 0);
    // Every exit from writeEntry closes the archive, including each failure, so the callers never
    // close it themselves.
    if (opened != ZIP_OK) {
        zipCloseFileInZip(archive);
        zipClose(archive, nullptr);
        return opened;
    }
    if (zipWriteInFileInZip(archive, data.constData(), unsigned(data.size())) < 0) {
        zipCloseFileInZip(archive);
        zipClose(archive, nullptr);
        return -1;
    }
    const int closedEntry = zipCloseFileInZip(archive);
    if (closedEntry != ZIP_OK) {
        zipClose(archive, nullptr);
        return closedEntry;
    }
    // zipClose writes the central directory, and its result (ZIP_OK, 0, on success) is the
    // function's result.
    return zipClose(archive, nullptr);
}

} // namespace

// The linked minizip reads zlib's 32-bit CRC table through an unsigned long pointer, so on 64-bit
// builds its traditional encryption writes entries that no program can decrypt. A password is
// therefore refused rather than turned into lost data.
int Zipper::zip(const QString& entryName, const QByteArray& data, const QString& archivePath,
                FileMode mode, int level, bool fileNameOnly, const QString& password)
{
    if (!password.isEmpty())
        return ZIP_PARAMERROR;
    // FileModeAdd on a path that does not exist yet creates a new archive rather than failing.
    const bool add = mode != FileModeCreate && QFileInfo::exists(archivePath);
    const QByteArray encodedPath = archivePath.toUtf8();
    zipFile archive
        = zipOpen64(encodedPath.constData(), add ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    if (!archive)
        return -1;
    return writeEntry(archive, entryName, data, level, fileNameOnly);
}

int Zipper::zip(const QString& entryName, const QByteArray& data, QIODevice* device, int level,
                bool fileNameOnly, const QString& password)
{
    if (!password.isEmpty())
        return ZIP_PARAMERROR;
    // Sequential devices are refused because minizip seeks back through deviceSeek while writing.
    // Nothing is written in that case.
    if (!device || !device->isWritable() || device->isSequential())
        return -1;
    // minizip does all of its I/O through these functions. opaque stays null because every
    // callback ignores its first argument.
    zlib_filefunc64_def functions;
    functions.zopen64_file = deviceOpen;
    functions.zread_file = deviceRead;
    functions.zwrite_file = deviceWrite;
    functions.ztell64_file = deviceTell;
    functions.zseek64_file = deviceSeek;
    functions.zclose_file = deviceClose;
    functions.zerror_file = deviceError;
    functions.opaque = nullptr;
    // A device always receives a fresh archive, so APPEND_STATUS_CREATE is used whatever it
    // already holds.
    zipFile archive = zipOpen2_64(device, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!archive)
        return -1;
    return writeEntry(archive, entryName, data, level, fileNameOnly);
}

} // namespace Zip
} // namespace Utilities
} // namespace Velmar
