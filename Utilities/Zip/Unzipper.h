// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Utilities/UtilitiesGlobal.h"
#include "Utilities/Zip/UzFileInfo.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace Velmar {
namespace Utilities {
namespace Zip {

/**
 * Reads entries out of a zip archive, into memory or into files under an output folder.
 *
 * Failures are plain false results; error() and errorString() then tell what went wrong.
 * Archives are hostile input: extraction never writes outside the chosen folder nor through a
 * symbolic link, an entry is read into memory or written to disk only up to maxEntrySize()
 * bytes, and one extraction writes at most maxTotalSize() bytes.
 */
class UTILITIES_EXPORT Unzipper : public QObject
{
    Q_OBJECT

public:
    enum Error {
        NoError,
        NotOpenError,
        FileNotFoundError,
        OpenError,
        ArchiveInfoError,
        EntryNotFoundError,
        EntryInfoError,
        EntryTooLargeError,
        UnsafeEntryNameError,
        ReadError,
        FolderError,
        WriteError,
        TotalTooLargeError
    };
    Q_ENUM(Error)

    /** Longest path that the constructor opens. */
    static constexpr int MAX_PATH_LENGTH = 260;
    /** Default of the largest entry, declared or actual, that is read or extracted. */
    static constexpr qint64 MAX_ENTRY_SIZE = 256 * 1024 * 1024;
    /** Default of the most bytes that one extraction to disk writes. */
    static constexpr qint64 MAX_TOTAL_SIZE = 4 * MAX_ENTRY_SIZE;
    /** Bytes read from an entry at a time. */
    static constexpr int CHUNK_SIZE = 20480;

    /** Opens @p path when it is 1 to MAX_PATH_LENGTH characters long; stays closed otherwise. */
    explicit Unzipper(const QString& path = QString(), QObject* parent = nullptr);
    ~Unzipper() override;

    /**
     * Closes what is open and opens the archive at @p path; the output folder becomes the path
     * without its extension. Returns whether an archive is open.
     */
    bool openZip(const QString& path);
    void closeZip();
    bool isOpen() const { return m_handle != nullptr; }

    /** Number of entries; 0 when closed or when the archive's directory can't be read. */
    int getFileCount();
    /** Information on the current entry; false when closed or unreadable. */
    bool getFileInfo(UzFileInfo& info);
    bool getFileInfo(int index, UzFileInfo& info);

    /**
     * Moves to the first entry whose name ends in @p extension (dot included, case matters);
     * any entry when @p extension is empty.
     */
    bool gotoFirstFile(const QString& extension = QString());
    /** Moves forward to the next entry whose name ends in @p extension. */
    bool gotoNextFile(const QString& extension = QString());
    /** Moves to the entry called @p name, compared without regard to case. */
    bool gotoFile(const QString& name);
    /** Moves to the entry with the 0-based @p index. */
    bool gotoFile(int index);

    /**
     * Appends the content of the entry @p name to @p out and closes the archive, whatever the
     * result. A directory entry leaves @p out unchanged and succeeds. Fails for an entry larger
     * than maxEntrySize() and for damaged data (bytes already appended stay in @p out).
     */
    bool unzipTo(const QString& name, QByteArray& out);
    /** openZip(@p archivePath), then unzipTo(@p entryName, @p out). */
    bool loadBytes(const QString& archivePath, const QString& entryName, QByteArray& out);

    /**
     * Writes the current entry to a file under @p folder (the output folder when empty). Entry
     * names that are absolute or climb out with "..", and targets that are symbolic links or
     * lie in a linked folder outside @p folder, are refused. An entry that turns out larger than
     * allowed leaves no file behind. The archive stays open.
     */
    bool unzipFile(const QString& folder = QString());
    bool unzipFile(int index, const QString& folder = QString());
    /**
     * Extracts every entry under @p folder, stopping at the first failure. Nothing is written
     * when the entries declare more than maxTotalSize() bytes together.
     */
    bool unzipTo(const QString& folder);
    bool unzip(const QString& archivePath, const QString& folder);
    /** Extracts every entry under the output folder. */
    bool unzip();

    /** Largest entry read into memory or extracted to disk; MAX_ENTRY_SIZE at first. */
    qint64 maxEntrySize() const { return m_maxEntrySize; }
    void setMaxEntrySize(qint64 bytes) { m_maxEntrySize = bytes; }
    /** Most bytes one unzipFile() or unzipTo(folder) writes; MAX_TOTAL_SIZE at first. */
    qint64 maxTotalSize() const { return m_maxTotalSize; }
    void setMaxTotalSize(qint64 bytes) { m_maxTotalSize = bytes; }

    QString outputFolder() const { return m_outputFolder; }
    /**
     * Uses @p folder as the output folder and creates it; refuses (false, folder unchanged) when
     * it names an existing thing that is not a directory.
     */
    bool setOutputFolder(const QString& folder);

    Error error() const { return m_error; }
    /** What the last failure was, for people. */
    QString errorString() const;

    /** Makes sure the directory @p path exists, creating it and its parents when needed. */
    static bool createFolder(const QString& path);
    /** @p path without everything from its last "." on. */
    static QString stripOffExtension(const QString& path);

private:
    bool fail(Error error);
    bool fail(Error error, const QString& detail);
    bool readCurrentEntryName(QByteArray& name);
    bool extractCurrent(const QString& folder, qint64 room, qint64* written);
    bool matchesExtension(const QString& extension);

    void* m_handle = nullptr;
    QString m_outputFolder;
    Error m_error = NoError;
    QString m_errorDetail;
    qint64 m_maxEntrySize = MAX_ENTRY_SIZE;
    qint64 m_maxTotalSize = MAX_TOTAL_SIZE;
};

} // namespace Zip
} // namespace Utilities
} // namespace Velmar
