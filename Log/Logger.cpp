#include "Logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace Velmar {
namespace Log {

const QString Logger::SILENT_ARG = QStringLiteral("--silent");
const QString Logger::ERRORS_ARG = QStringLiteral("--errors");
const QString Logger::ERRORS_WARNINGS_ARG = QStringLiteral("--errors-warnings");
const QString Logger::VERBOSE_ARG = QStringLiteral("--verbose");

namespace {

struct LogState
{
    Logger::Mode mode = Logger::Errors;
    QFile file;
    Logger::LineHandler handler;
};

LogState& state()
{
    static LogState s;
    return s;
}

bool isControl(ushort c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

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
    const LogState& s = state();
    // Building the line costs more than the frame it describes: skip it when nobody reads it.
    m_enabled = s.handler || passes(s.mode, severity);
}

Logger::~Logger()
{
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
        s.file.write(line);
        s.file.flush();
    }
    if (s.mode == Verbose) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
}

void Logger::append(const QString& text)
{
    if (!m_enabled)
        return;
    if (!m_text.isEmpty())
        m_text += QLatin1Char(' ');
    m_text += printable(text);
}

Logger& Logger::operator<<(const char* text)
{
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
    if (s.file.isOpen())
        s.file.close();
    if (s.mode == Silent || name.isEmpty())
        return;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    s.file.setFileName(dir + QLatin1Char('/') + name + QStringLiteral(".log"));
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        s.file.setFileName(QString());
}

void Logger::close()
{
    LogState& s = state();
    if (s.file.isOpen())
        s.file.close();
    s.file.setFileName(QString());
}

Logger::Mode Logger::mode()
{
    return state().mode;
}

void Logger::setMode(Mode mode)
{
    state().mode = Mode(qBound(int(Silent), int(mode), int(Verbose)));
}

QString Logger::filePath()
{
    const QFile& file = state().file;
    return file.isOpen() ? file.fileName() : QString();
}

QString Logger::printable(const QString& text)
{
    const ushort* begin = text.utf16();
    const ushort* end = begin + text.size();
    const ushort* first = std::find_if(begin, end, isControl);
    if (first == end)
        return text;
    static const char HEX[] = "0123456789abcdef";
    QString result;
    result.reserve(text.size() + 16);
    result.append(text.constData(), int(first - begin));
    for (const ushort* p = first; p != end; ++p) {
        if (isControl(*p)) {
            const char escaped[] = {'\\', 'x', HEX[*p >> 4], HEX[*p & 0xf]};
            result.append(QLatin1String(escaped, 4));
        } else {
            result.append(QChar(*p));
        }
    }
    return result;
}

Logger::LineHandler Logger::setLineHandler(LineHandler handler)
{
    LineHandler previous = std::move(state().handler);
    state().handler = std::move(handler);
    return previous;
}

} // namespace Log
} // namespace Velmar
