// SPDX-License-Identifier: BSD-3-Clause
#include "Logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmar {
namespace Log {

// These spellings are shared with the command-line parsing and the help text.
const QString Logger::SILENT_ARG = QStringLiteral("--silent");
const QString Logger::ERRORS_ARG = QStringLiteral("--errors");
const QString Logger::ERRORS_WARNINGS_ARG = QStringLiteral("--errors-warnings");
const QString Logger::VERBOSE_ARG = QStringLiteral("--verbose");
// Out-of-class definitions of constants initialised in the header, needed wherever they are used
// by reference.
const qint64 Logger::DEFAULT_FILE_SIZE_LIMIT;
const int Logger::KEPT_FILES;

namespace {

// The single logging state; every Logger line and every static call reach it through state().
struct LogState
{
    Logger::Mode mode = Logger::Errors;
    QFile file;
    QString path;
    // Bytes in the current file, starting from its size when it was opened, so that text already
    // in a reopened file counts toward rotation.
    qint64 size = 0;
    qint64 sizeLimit = Logger::DEFAULT_FILE_SIZE_LIMIT;
    Logger::LineHandler handler;
};

LogState& state()
{
    static LogState s;
    return s;
}

// True for C0 controls, for DEL through the C1 controls, and for the bidirectional marks. For
// example '\n' (0x0a) and U+202E are unsafe, while 'A' and U+00A0 are not.
bool isUnsafeCode(ushort c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e)
           || (c >= 0x2066 && c <= 0x2069);
}

// The traffic log may show what a peer sent and when: it is the user's alone, and
// it is never written through a link someone put in its place.
bool openLogFile(LogState& s)
{
    // O_NOFOLLOW refuses a symbolic link as the final component. The 0600 mode applies only when
    // the file is created, hence the fchmod below.
    const int fd = ::open(QFile::encodeName(s.path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat status;
    // A log written by an older version may be readable by others: it is not any more.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || ::fchmod(fd, 0600) != 0
        || !s.file.open(fd, QIODevice::WriteOnly | QIODevice::Append,
                        QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    s.size = status.st_size;
    return true;
}

// With KEPT_FILES 3, ".log.1" is renamed to ".log.2", then ".log" to ".log.1", and a fresh ".log"
// is opened. Failed renames are ignored. If the reopen fails, the path is cleared and later lines
// reach only stderr and the handler.
void rotate(LogState& s)
{
    s.file.close();
    for (int i = Logger::KEPT_FILES - 1; i >= 1; --i) {
        const QString older = s.path + QLatin1Char('.') + QString::number(i);
        const QString newer = i == 1 ? s.path : s.path + QLatin1Char('.') + QString::number(i - 1);
        ::rename(QFile::encodeName(newer).constData(), QFile::encodeName(older).constData());
    }
    // With a single kept file the loop does nothing, so the current file is deleted instead.
    if (Logger::KEPT_FILES <= 1)
        ::unlink(QFile::encodeName(s.path).constData());
    if (!openLogFile(s))
        s.path.clear();
}

// For example ErrorsWarnings passes Warning and Error but not Trace. Any other mode value passes
// nothing, and setMode clamps modes so none arises.
bool passes(Logger::Mode mode, Logger::Severity severity)
{
    switch (mode) {
    case Logger::Silent:
        return false;
    case Logger::Errors:
        return severity >= Logger::Error;
    case Logger::ErrorsWarnings:
        return severity >= Logger::Warning;
    case Logger::Verbose:
        return true;
    }
    return false;
}

// Every tag is five characters wide, so the texts line up in one column; "?    " covers a severity
// value outside the enum.
const char* severityTag(Logger::Severity severity)
{
    switch (severity) {
    case Logger::Trace:
        return "TRACE";
    case Logger::Warning:
        return "WARN ";
    case Logger::Error:
        return "ERROR";
    }
    return "?    ";
}

} // namespace

Logger::Logger(Severity severity)
    : m_severity(severity)
{
    // Decided once at construction; a handler gets every line, so the line is built whenever one
    // is installed.
    const LogState& s = state();
    // Building the line costs more than the frame it describes: skip it when nobody reads it.
    m_enabled = s.handler || passes(s.mode, severity);
}

Logger::~Logger()
{
    // The handler receives the bare text before the mode filter; only the file and stderr get the
    // time stamp and tag.
    if (!m_enabled)
        return;
    LogState& s = state();
    if (s.handler)
        s.handler(m_severity, m_text);
    if (!passes(s.mode, m_severity))
        return;
    const QByteArray line = (QDateTime::currentDateTime().toString(
                                 QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                             + QLatin1Char(' ') + QLatin1String(severityTag(m_severity))
                             + QLatin1Char(' ') + m_text + QLatin1Char('\n'))
                                .toUtf8();
    if (s.file.isOpen()) {
        // The s.size > 0 test lets an empty file take one line of any size. With a 10-byte limit
        // and a 50-byte line, the line goes into the empty file and the next line rotates first.
        if (s.size > 0 && s.size + line.size() > s.sizeLimit)
            rotate(s);
        // Checked again because rotate() may have failed to reopen the file.
        if (s.file.isOpen()) {
            s.file.write(line);
            s.file.flush();
            s.size += line.size();
        }
    }
    // The stderr echo does not depend on the file, so verbose output survives a file that could
    // not be opened.
    if (s.mode == Verbose) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
}

void Logger::append(const QString& text)
{
    if (!m_enabled)
        return;
    // Streamed texts are joined by one space and sanitised as they arrive.
    if (!m_text.isEmpty())
        m_text += QLatin1Char(' ');
    m_text += printable(text);
}

Logger& Logger::operator<<(const char* text)
{
    // Tested before the UTF-8 decode, so a disabled line costs no conversion.
    if (m_enabled)
        append(QString::fromUtf8(text));
    return *this;
}

Logger& Logger::operator<<(const QString& text)
{
    append(text);
    return *this;
}

void Logger::initialize(const Mode& mode, const QString& name)
{
    LogState& s = state();
    setMode(mode);
    // Calling initialize again closes the earlier file before a new one is chosen.
    if (s.file.isOpen())
        s.file.close();
    if (s.mode == Silent || name.isEmpty())
        return;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The folder is restricted to its owner (0700); if it cannot be made or restricted, no file is
    // used.
    if (dir.isEmpty() || !QDir().mkpath(dir)
        || ::chmod(QFile::encodeName(dir).constData(), S_IRWXU) != 0)
        return;
    s.path = dir + QLatin1Char('/') + name + QStringLiteral(".log");
    if (!openLogFile(s))
        s.path.clear();
}

void Logger::close()
{
    LogState& s = state();
    if (s.file.isOpen())
        s.file.close();
    // Clearing the path keeps filePath() empty and stops rotate() from reusing it.
    s.path.clear();
}

void Logger::setFileSizeLimit(qint64 bytes)
{
    // Not bounded: with 0 or less, every line rotates a non-empty file first.
    state().sizeLimit = bytes;
}

Logger::Mode Logger::mode()
{
    return state().mode;
}

void Logger::setMode(Mode mode)
{
    // Clamped, so Mode(7) becomes Verbose and Mode(-1) becomes Silent; the fixed underlying type
    // keeps such casts defined.
    state().mode = Mode(qBound(int(Silent), int(mode), int(Verbose)));
}

QString Logger::filePath()
{
    const LogState& s = state();
    return s.file.isOpen() ? s.path : QString();
}

QString Logger::printable(const QString& text)
{
    const ushort* begin = text.utf16();
    const ushort* end = begin + text.size();
    const ushort* first = std::find_if(begin, end, isUnsafeCode);
    // Text without unsafe characters is returned unchanged; otherwise the safe prefix is copied
    // once and the rest is scanned.
    if (first == end)
        return text;
    static const char HEX[] = "0123456789abcdef";
    QString result;
    result.reserve(text.size() + 16);
    result.append(text.constData(), int(first - begin));
    for (const ushort* p = first; p != end; ++p) {
        if (*p <= 0xff && isUnsafeCode(*p)) {
            const char escaped[] = {'\\', 'x', HEX[*p >> 4], HEX[*p & 0xf]};
            result.append(QLatin1String(escaped, 4));
        } else if (isUnsafeCode(*p)) {
            const char escaped[] = {'\\', 'u', HEX[*p >> 12], HEX[(*p >> 8) & 0xf],
                                    HEX[(*p >> 4) & 0xf], HEX[*p & 0xf]};
            result.append(QLatin1String(escaped, 6));
        } else {
            result.append(QChar(*p));
        }
    }
    return result;
}

bool Logger::isUnsafe(QChar c)
{
    return isUnsafeCode(c.unicode());
}

Logger::LineHandler Logger::setLineHandler(LineHandler handler)
{
    // The previous handler is handed back so that a caller can put it back later.
    LineHandler previous = std::move(state().handler);
    state().handler = std::move(handler);
    return previous;
}

} // namespace Log
} // namespace Velmar
