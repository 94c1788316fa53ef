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

    /**
     * Opens the log file "<name>.log" in the per-user data location and sets the
     * mode. Mode numbers outside 0..3 are clamped. A file that cannot be opened
     * leaves only the stderr echo of verbose mode.
     */
    static void initialize(const Mode& mode, const QString& name);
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
     * written as "\xNN", two lower-case hex digits. Use it wherever text that a
     * peer sent is written to a terminal or a line-based log.
     */
    static QString printable(const QString& text);

private:
    void append(const QString& text);

    Severity m_severity;
    bool m_enabled;
    QString m_text;
};

} // namespace Log
} // namespace Velmar
