// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "LogGlobal.h"

#include <QString>

#include <functional>

namespace Velmar {
namespace Log {

/**
 * One log line. Create it with a severity, stream texts into it and let it go
 * out of scope: the destructor writes the line (time stamp, severity tag, the
 * streamed texts joined by one space) to the log file and, in verbose mode, to
 * stderr. Nothing is ever reported back to the caller.
 *
 * Streamed texts often come from a peer (frames): control characters in them are
 * written as printable() does, so that one line stays one line and nothing a
 * peer sends reaches a terminal raw.
 */
class LOG_EXPORT Logger
{
public:
    // Fixed underlying types: a number cast to them before it is checked stays defined.
    enum Severity : int {
        Trace = 0,   ///< traffic and protocol time-outs
        Warning = 1,
        Error = 2
    };

    /** Modes in increasing verbosity; each lets through what the previous one did and more. */
    enum Mode : int {
        Silent = 0,         ///< nothing
        Errors = 1,         ///< errors only
        ErrorsWarnings = 2, ///< errors and warnings
        Verbose = 3         ///< everything, echoed to stderr too
    };

    /** Receives every line, whatever the mode (used by tests and embedding programs). */
    using LineHandler = std::function<void(Severity severity, const QString& text)>;

    static const QString SILENT_ARG;
    static const QString ERRORS_ARG;
    static const QString ERRORS_WARNINGS_ARG;
    static const QString VERBOSE_ARG;

    explicit Logger(Severity severity);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    Logger& operator<<(const char* text);
    Logger& operator<<(const QString& text);

    /** How big the log file grows before it is rotated, by default. */
    static const qint64 DEFAULT_FILE_SIZE_LIMIT = 10 * 1024 * 1024;
    /** How many files a log keeps: "<name>.log", "<name>.log.1", ... */
    static const int KEPT_FILES = 3;

    /**
     * Opens the log file "<name>.log" in the per-user data location and sets the
     * mode. Mode numbers outside 0..3 are clamped. The folder is made the user's
     * alone (0700) and the file is readable by the user alone (0600); a symbolic
     * link in the file's place is not followed. A file that cannot be opened
     * leaves only the stderr echo of verbose mode.
     *
     * A line that would take the file past the size limit first rotates it:
     * "<name>.log" becomes "<name>.log.1", and so on up to KEPT_FILES files.
     */
    static void initialize(const Mode& mode, const QString& name);
    /** Sets the size limit of the log file, in bytes (at least one line is always written). */
    static void setFileSizeLimit(qint64 bytes);
    /** Flushes and closes the log file; later lines go only to stderr (verbose) and the handler. */
    static void close();

    static Mode mode();
    static void setMode(Mode mode);
    /** The path of the open log file, or an empty string. */
    static QString filePath();
    /** Installs a handler and returns the previous one; pass nullptr to remove it. */
    static LineHandler setLineHandler(LineHandler handler);

    /**
     * @p text with every control character (U+0000 to U+001F, U+007F to U+009F)
     * written as "\xNN", two lower-case hex digits, and every bidirectional
     * control (see isUnsafe()) as "\uNNNN". Use it wherever text that a peer
     * sent is written to a terminal or a line-based log.
     */
    static QString printable(const QString& text);
    /**
     * Whether @p c must not reach a terminal or a reader raw: a C0 or C1 control
     * character, DEL, or a bidirectional control (U+061C, U+200E, U+200F, U+202A
     * to U+202E, U+2066 to U+2069), which reorders what is shown around it.
     */
    static bool isUnsafe(QChar c);

private:
    void append(const QString& text);

    Severity m_severity;
    bool m_enabled;
    QString m_text;
};

} // namespace Log
} // namespace Velmar
