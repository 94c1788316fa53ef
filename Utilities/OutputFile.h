// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "UtilitiesGlobal.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace Velmar {
namespace Utilities {

/**
 * A file the program writes for its user: a report, a capture, a project, an
 * exported log. Such a path often lies in a folder others can write (/tmp), so
 * the file is never written through a symbolic link, never replaces anything but
 * a regular file of the user's own, and a new one is readable by the user alone
 * (0600). A replaced file keeps its mode.
 *
 * Two ways to write: open() writes a new file beside the target that commit()
 * renames over it, so that a failed save leaves the old file whole; openInPlace()
 * writes the target itself, for a file that grows while the program runs.
 *
 * The messages name no path: callers put it in front ("cannot write PATH: reason").
 */
class UTILITIES_EXPORT OutputFile
{
    Q_DECLARE_TR_FUNCTIONS(Velmar::Utilities::OutputFile)

public:
    enum ReplaceMode {
        MustBeNew, ///< refuse whatever is at the path
        MayReplace ///< replace a regular file the user owns
    };

    explicit OutputFile(const QString& path);
    /** Removes the new file of an open() that was not committed. */
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /**
     * Whether anything is at @p path itself: a symbolic link counts, even one
     * that points nowhere.
     */
    static bool exists(const QString& path);
    /**
     * Whether @p path may be written under @p mode: nothing is there, or (with
     * MayReplace) a regular file the user owns and may write. False with the reason
     * otherwise ("it is a symbolic link", ...).
     */
    static bool checkTarget(const QString& path, ReplaceMode mode, QString* errorMessage);

    /** Opens a new file beside the path for a whole-file save; see commit(). */
    bool open(ReplaceMode mode);
    /**
     * Opens the path itself, unbuffered: created 0600, or an existing file emptied.
     * The check and the open are one step: a link planted in between is refused.
     */
    bool openInPlace(ReplaceMode mode);

    /** The open file to write to. */
    QFile* device() { return &m_file; }
    /**
     * After open(): flushes the new file to disk and puts it in the place of the
     * path. After openInPlace(): closes the file. False with errorString() when
     * anything failed; the path is then as it was (open()) or as far as it got.
     */
    bool commit();
    /** Drops what open() wrote; the path stays as it was. */
    void cancel();

    QString path() const { return m_path; }
    /** Why the last step failed; "Unknown error" before any failure. */
    QString errorString() const { return m_errorString; }

private:
    bool fail(const QString& reason);

    QString m_path;
    QString m_tempPath;
    QFile m_file;
    ReplaceMode m_mode = MustBeNew;
    QString m_errorString;
};

} // namespace Utilities
} // namespace Velmar
