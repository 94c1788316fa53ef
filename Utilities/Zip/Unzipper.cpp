// SPDX-License-Identifier: BSD-3-Clause
#include "Unzipper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>

#include <climits>
#include <cstring>
#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace Velmar {
namespace Utilities {
namespace Zip {

namespace {

// The handle is kept untyped; each minizip call casts it back to unzFile here.
unzFile handleOf(void* handle)
{
    return static_cast<unzFile>(handle);
}

// Entry names reach messages and logs: control characters are shown as \xNN.
QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    // A tab becomes \x09 and DEL becomes \x7f; every other character, non-ASCII included, is kept.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// A limit for people: whole mebibytes as such, anything else in bytes.
QString sizeText(qint64 bytes)
{
    // A limit of 4194304 gives "4 MiB", while 1000000 gives "1000000 bytes".
    const qint64 mebibyte = 1024 * 1024;
    return bytes % mebibyte == 0 ? Unzipper::tr("%1 MiB").arg(bytes / mebibyte)
                                 : Unzipper::tr("%1 bytes").arg(bytes);
}

// A name from the archive may only name something below the output folder.
bool isSafeEntryName(const QString& name)
{
    // Absolute names with either kind of slash are refused.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // A colon as second character marks a drive such as "C:".
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes count as separators, so "a\..\b" is caught like "a/../b"; a component such as
    // "..x" passes.
    return !slashed.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

} // namespace

Unzipper::Unzipper(const QString& path, QObject* parent) : QObject(parent)
{
    // An empty or overlong path leaves no archive open; openZip can be called later.
    if (!path.isEmpty() && path.size() <= MAX_PATH_LENGTH)
        openZip(path);
}

Unzipper::~Unzipper()
{
    closeZip();
}

bool Unzipper::openZip(const QString& path)
{
    // Any previous archive is closed first, so one object holds at most one handle.
    closeZip();
    m_error = NoError;
    if (path.isEmpty())
        return fail(OpenError, path);
    const QByteArray encoded = path.toUtf8();
    m_handle = unzOpen64(encoded.constData());
    // FileNotFoundError is reported only when nothing exists at the path; anything else that
    // minizip rejects is an OpenError.
    if (!m_handle)
        return fail(QFileInfo::exists(path) ? OpenError : FileNotFoundError, path);
    // The default output folder drops the last extension: "/d/pack.zip" gives "/d/pack".
    m_outputFolder = stripOffExtension(path);
    return true;
}

void Unzipper::closeZip()
{
    if (!m_handle)
        return;
    // An entry still open from a read is closed before the archive itself.
    unzCloseCurrentFile(handleOf(m_handle));
    unzClose(handleOf(m_handle));
    m_handle = nullptr;
}

int Unzipper::getFileCount()
{
    if (!m_handle)
        return 0;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(handleOf(m_handle), &global) != UNZ_OK)
        return 0;
    // The 64-bit entry count is capped at INT_MAX; 0 also stands for no archive or unreadable
    // global info.
    return int(qMin<ZPOS64_T>(global.number_entry, ZPOS64_T(INT_MAX)));
}

bool Unzipper::getFileInfo(UzFileInfo& info)
{
    // Zeroing first means any failure leaves empty fields, never stale ones.
    std::memset(&info, 0, sizeof(info));
    if (!m_handle)
        return false;
    unz_file_info64 raw;
    // One byte less than each buffer is passed, so the zeroed last byte always ends the name and
    // comment.
    if (unzGetCurrentFileInfo64(handleOf(m_handle), &raw, info.fileName,
                                UzFileInfo::FILE_NAME_SIZE - 1, nullptr, 0, info.comment,
                                UzFileInfo::COMMENT_SIZE - 1)
        != UNZ_OK) {
        std::memset(&info, 0, sizeof(info));
        return false;
    }
    // Zip64 sizes above 4 GiB saturate at 0xffffffff in the 32-bit fields.
    const auto clamp32 = [](ZPOS64_T value) { return quint32(qMin<ZPOS64_T>(value, 0xffffffffu)); };
    info.versionMadeBy = quint32(raw.version);
    info.versionNeeded = quint32(raw.version_needed);
    info.flags = quint32(raw.flag);
    info.compressionMethod = quint32(raw.compression_method);
    info.dosDate = quint32(raw.dosDate);
    info.crc = quint32(raw.crc);
    info.compressedSize = clamp32(raw.compressed_size);
    info.uncompressedSize = clamp32(raw.uncompressed_size);
    info.internalAttributes = quint32(raw.internal_fa);
    info.externalAttributes = quint32(raw.external_fa);
    const size_t length = std::strlen(info.fileName);
    info.isDirectory = length > 0 && info.fileName[length - 1] == '/';
    return true;
}

bool Unzipper::getFileInfo(int index, UzFileInfo& info)
{
    if (!gotoFile(index)) {
        std::memset(&info, 0, sizeof(info));
        return false;
    }
    return getFileInfo(info);
}

bool Unzipper::matchesExtension(const QString& extension)
{
    UzFileInfo info;
    if (!getFileInfo(info))
        return false;
    const QString name = QString::fromLatin1(info.fileName);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension must include its dot and match case exactly: "data.XML" matches ".XML" but
    // neither "XML" nor ".xml".
    return dot >= 0 && name.midRef(dot) == extension;
}

bool Unzipper::gotoFirstFile(const QString& extension)
{
    // The first entry is tested itself before gotoNextFile scans onward.
    if (!m_handle || unzGoToFirstFile(handleOf(m_handle)) != UNZ_OK)
        return false;
    if (extension.isEmpty() || matchesExtension(extension))
        return true;
    return gotoNextFile(extension);
}

bool Unzipper::gotoNextFile(const QString& extension)
{
    if (!m_handle)
        return false;
    // The end of the list or a read error ends the search with false, leaving the current entry
    // wherever it stopped.
    while (unzGoToNextFile(handleOf(m_handle)) == UNZ_OK) {
        if (extension.isEmpty())
            return true;
        UzFileInfo info;
        if (!getFileInfo(info))
            return false;
        if (matchesExtension(extension))
            return true;
    }
    return false;
}

bool Unzipper::gotoFile(const QString& name)
{
    if (!m_handle || name.isEmpty())
        return false;
    const QByteArray encoded = name.toUtf8();
    // 2: compare without regard to case.
    return unzLocateFile(handleOf(m_handle), encoded.constData(), 2) == UNZ_OK;
}

bool Unzipper::gotoFile(int index)
{
    if (!m_handle || index < 0 || index >= getFileCount())
        return false;
    if (unzGoToFirstFile(handleOf(m_handle)) != UNZ_OK)
        return false;
    // Entries are reached only by stepping from the first, so index n costs n moves.
    for (int i = 0; i < index; ++i) {
        if (unzGoToNextFile(handleOf(m_handle)) != UNZ_OK)
            return false;
    }
    return true;
}

bool Unzipper::unzipTo(const QString& name, QByteArray& out)
{
    m_error = NoError;
    // Every failure once the archive is open also closes it, so another call needs openZip again.
    const auto failAndClose = [this](Error error, const QString& detail) {
        closeZip();
        return fail(error, detail);
    };
    if (!m_handle)
        return fail(NotOpenError);
    if (getFileCount() == 0)
        return failAndClose(ArchiveInfoError, QString());
    if (!gotoFile(name))
        return failAndClose(EntryNotFoundError, name);

    unzFile handle = handleOf(m_handle);
    unz_file_info64 raw;
    char entryName[UzFileInfo::FILE_NAME_SIZE] = {};
    if (unzGetCurrentFileInfo64(handle, &raw, entryName, UzFileInfo::FILE_NAME_SIZE - 1, nullptr, 0,
                                nullptr, 0)
        != UNZ_OK)
        return failAndClose(EntryInfoError, name);
    const size_t length = std::strlen(entryName);
    // A directory entry yields no bytes, counts as success and closes the archive.
    if (length > 0 && entryName[length - 1] == '/') {
        closeZip();
        return true;
    }
    // The declared size is checked before anything is allocated; the bytes actually inflated are
    // counted too, as the declaration may lie. A byte array holds at most INT_MAX bytes, whatever
    // it held before.
    const qint64 room = qint64(std::numeric_limits<int>::max()) - 1 - out.size();
    // With out already holding 100 bytes, the room is INT_MAX - 101, and the per-entry cap applies
    // if smaller.
    const qint64 limit = qMin(m_maxEntrySize, room);
    if (raw.uncompressed_size > ZPOS64_T(limit))
        return failAndClose(EntryTooLargeError, name);
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        return failAndClose(ReadError, name);

    // The declared size fits an int here because it is no more than limit.
    out.reserve(out.size() + int(raw.uncompressed_size));
    char chunk[CHUNK_SIZE];
    qint64 total = 0;
    int read = 0;
    while ((read = unzReadCurrentFile(handle, chunk, CHUNK_SIZE)) > 0) {
        total += read;
        // The running count catches an entry that inflates past its declared size; chunks already
        // appended stay in out.
        if (total > limit)
            return failAndClose(EntryTooLargeError, name);
        out.append(chunk, read);
    }
    // Closing the entry after reading it whole is what checks its CRC.
    const int closed = unzCloseCurrentFile(handle);
    closeZip();
    // A negative read is an inflate error and a bad CRC shows in closed; the archive is closed
    // either way.
    if (read != 0 || closed != UNZ_OK)
        return fail(ReadError, name);
    return true;
}

bool Unzipper::loadBytes(const QString& archivePath, const QString& entryName, QByteArray& out)
{
    // Opening replaces any archive held; unzipTo then closes it on success and on failure alike.
    return openZip(archivePath) && unzipTo(entryName, out);
}

bool Unzipper::readCurrentEntryName(QByteArray& name)
{
    unz_file_info64 raw;
    // The first call learns the name's length and the second fills a buffer one byte longer; an
    // embedded NUL cuts the name short.
    if (unzGetCurrentFileInfo64(handleOf(m_handle), &raw, nullptr, 0, nullptr, 0, nullptr, 0)
        != UNZ_OK)
        return false;
    name = QByteArray(int(raw.size_filename) + 1, '\0');
    if (unzGetCurrentFileInfo64(handleOf(m_handle), &raw, name.data(), uLong(name.size()), nullptr,
                                0, nullptr, 0)
        != UNZ_OK)
        return false;
    name.truncate(int(std::strlen(name.constData())));
    return true;
}

bool Unzipper::unzipFile(const QString& folder)
{
    qint64 written = 0;
    // A single entry may use the whole total budget.
    return extractCurrent(folder, m_maxTotalSize, &written);
}

bool Unzipper::extractCurrent(const QString& folder, qint64 room, qint64* written)
{
    m_error = NoError;
    *written = 0;
    const QString base = folder.isEmpty() ? m_outputFolder : folder;
    if (!m_handle)
        return fail(NotOpenError);
    if (!createFolder(base))
        return fail(FolderError, base);

    QByteArray rawName;
    if (!readCurrentEntryName(rawName))
        return fail(EntryInfoError);
    // Directory entries are skipped, since their folders appear as parents of the files below
    // them.
    if (rawName.endsWith('/'))
        return true;
    const QString entryName = QString::fromUtf8(rawName);
    if (!isSafeEntryName(entryName))
        return fail(UnsafeEntryNameError, entryName);
    unzFile handle = handleOf(m_handle);
    unz_file_info64 raw;
    if (unzGetCurrentFileInfo64(handle, &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return fail(EntryInfoError);
    // Checked before anything is created; the bytes actually inflated are counted too.
    const qint64 limit = qMin(m_maxEntrySize, room);
    // The entry is blamed when it alone exceeds m_maxEntrySize, else the shrinking total budget
    // passed in room.
    const auto tooLarge = [this, &entryName, limit](qint64 size) {
        return size > m_maxEntrySize ? fail(EntryTooLargeError, entryName)
                                     : fail(TotalTooLargeError);
    };
    // The declared size is checked before any file or folder is made.
    if (raw.uncompressed_size > ZPOS64_T(limit))
        return tooLarge(qint64(qMin<ZPOS64_T>(raw.uncompressed_size, ZPOS64_T(LLONG_MAX))));

    QString target = base;
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    if (!createFolder(target))
        return fail(FolderError, target);
    target += entryName;
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(FolderError, parent);
    // A folder inside the output folder may be a link that leads out of it.
    const QString root = QFileInfo(base).canonicalFilePath() + QLatin1Char('/');
    // Canonical paths resolve links, so a parent resolving outside base fails; the trailing '/'
    // keeps "/out2" from passing as inside "/out".
    if (!(QFileInfo(parent).canonicalFilePath() + QLatin1Char('/')).startsWith(root))
        return fail(UnsafeEntryNameError, entryName);

    QFile file;
#ifdef Q_OS_UNIX
    // Never through a link planted where the file goes.
    const int descriptor = ::open(QFile::encodeName(target).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    // O_NOFOLLOW makes open fail on a symbolic link at target; the mode 0666 is reduced by the
    // process umask.
    if (descriptor < 0)
        return fail(WriteError, target);
    // AutoCloseHandle hands the descriptor to file, which closes it from then on.
    if (!file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(WriteError, target);
    }
#else
    file.setFileName(target);
    if (QFileInfo(target).isSymLink() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(WriteError, target);
#endif
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        return fail(ReadError, entryName);

    char chunk[CHUNK_SIZE];
    int read = 0;
    bool copied = true;
    while ((read = unzReadCurrentFile(handle, chunk, CHUNK_SIZE)) > 0) {
        // Counting before each write keeps the file within limit; an oversized entry's partial
        // file is removed.
        if (*written + read > limit) {
            file.close();
            unzCloseCurrentFile(handle);
            QFile::remove(target);
            return tooLarge(*written + read);
        }
        if (file.write(chunk, read) != read) {
            copied = false;
            break;
        }
        *written += read;
    }
    file.close();
    const int closed = unzCloseCurrentFile(handle);
    // A write error is reported ahead of a read error; in both cases the partly written file stays
    // on disk.
    if (!copied || file.error() != QFileDevice::NoError)
        return fail(WriteError, target);
    if (read != 0 || closed != UNZ_OK)
        return fail(ReadError, entryName);
    return true;
}

bool Unzipper::unzipFile(int index, const QString& folder)
{
    if (!gotoFile(index))
        return fail(EntryNotFoundError, QString::number(index));
    return unzipFile(folder);
}

bool Unzipper::unzipTo(const QString& folder)
{
    m_error = NoError;
    if (!m_handle)
        return fail(NotOpenError);
    if (folder.isEmpty() || !createFolder(folder))
        return fail(FolderError, folder);
    if (getFileCount() == 0)
        return fail(ArchiveInfoError);
    unzFile handle = handleOf(m_handle);
    // What the entries declare is checked first, so that a refused archive writes nothing.
    ZPOS64_T declared = 0;
    // Each declared size is capped at one past the budget before adding, so the sum cannot wrap:
    // with a 100-byte budget, entries of 60 and 2^63 add to 161 and fail.
    for (int moved = unzGoToFirstFile(handle); moved == UNZ_OK; moved = unzGoToNextFile(handle)) {
        unz_file_info64 raw;
        if (unzGetCurrentFileInfo64(handle, &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return fail(EntryInfoError);
        declared += qMin(raw.uncompressed_size, ZPOS64_T(m_maxTotalSize) + 1);
        if (declared > ZPOS64_T(m_maxTotalSize))
            return fail(TotalTooLargeError);
    }
    // The first pass left the archive at its end, so it rewinds before extracting.
    if (unzGoToFirstFile(handle) != UNZ_OK)
        return fail(ReadError);
    qint64 total = 0;
    for (;;) {
        qint64 written = 0;
        // Each entry gets what remains of the total budget, counted from bytes actually written.
        if (!extractCurrent(folder, m_maxTotalSize - total, &written))
            return false;
        total += written;
        const int next = unzGoToNextFile(handleOf(m_handle));
        // Passing the last entry is the only success exit, and the archive stays open, unlike
        // unzipTo(name, out).
        if (next == UNZ_END_OF_LIST_OF_FILE)
            return true;
        if (next != UNZ_OK)
            return fail(ReadError);
    }
}

bool Unzipper::unzip(const QString& archivePath, const QString& folder)
{
    return openZip(archivePath) && unzipTo(folder);
}

bool Unzipper::unzip()
{
    if (!m_handle)
        return fail(NotOpenError);
    return unzipTo(m_outputFolder);
}

bool Unzipper::setOutputFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // Only an existing non-folder is refused; the folder is kept as output even if creating it
    // fails.
    if (info.exists() && !info.isDir())
        return false;
    m_outputFolder = folder;
    return createFolder(folder);
}

bool Unzipper::createFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    // Anything at the path that is not a folder, a dangling link included, blocks creation.
    if (info.exists() || info.isSymLink())
        return false;
    return QDir().mkpath(path);
}

QString Unzipper::stripOffExtension(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and no dot gives an empty string.
    return dot < 0 ? QString() : path.left(dot);
}

bool Unzipper::fail(Error error)
{
    return fail(error, QString());
}

bool Unzipper::fail(Error error, const QString& detail)
{
    m_error = error;
    // The detail is stored already made printable, so messages carry no raw control characters.
    m_errorDetail = printable(detail);
    return false;
}

QString Unzipper::errorString() const
{
    // Size limits are read at call time, so the messages show the current settings.
    switch (m_error) {
    case NoError:
        return tr("No error");
    case NotOpenError:
        return tr("No archive is open");
    case FileNotFoundError:
        return tr("%1 does not exist").arg(m_errorDetail);
    case OpenError:
        return tr("%1 cannot be opened as a zip archive").arg(m_errorDetail);
    case ArchiveInfoError:
        return tr("The archive holds no readable entries");
    case EntryNotFoundError:
        return tr("The archive has no entry \"%1\"").arg(m_errorDetail);
    case EntryInfoError:
        return tr("The information of an archive entry cannot be read");
    case EntryTooLargeError:
        return tr("The archive entry \"%1\" is larger than %2")
            .arg(m_errorDetail, sizeText(m_maxEntrySize));
    case TotalTooLargeError:
        return tr("The archive's entries hold more than %1").arg(sizeText(m_maxTotalSize));
    case UnsafeEntryNameError:
        return tr("The archive entry \"%1\" would be written outside the output folder")
            .arg(m_errorDetail);
    case ReadError:
        // A ReadError with no detail concerns the archive as a whole, as when rewinding or moving
        // between entries fails.
        return m_errorDetail.isEmpty()
                   ? tr("The archive is damaged")
                   : tr("The archive entry \"%1\" is damaged").arg(m_errorDetail);
    case FolderError:
        return tr("The folder \"%1\" cannot be created").arg(m_errorDetail);
    case WriteError:
        return tr("The file \"%1\" cannot be written").arg(m_errorDetail);
    }
    return tr("Unknown error");
}

} // namespace Zip
} // namespace Utilities
} // namespace Velmar
