// SPDX-License-Identifier: BSD-3-Clause
#include "CaptureWriter.h"

#include "JsonOutput.h"

#include <KelvoDriver/HandshakeMask.h>
#include <Simulator/ReplayTable.h>

#include <QLocale>

#include <cstdio>

using Velmar::KelvoDriver::HandshakeMask;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::Utilities::OutputFile;
using Velmar::Simulator::ReplayTable;

namespace Velmar {
namespace Cli {

namespace {

// A JSON string: JSON's own escapes, so that control characters stay readable
// and a frame can never break its line.
void appendJsonString(QByteArray* out, const QString& text)
{
    static const char HEX[] = "0123456789abcdef";
    out->append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const uchar u = uchar(c);
        switch (c) {
        case '"':
            out->append("\\\"");
            break;
        case '\\':
            out->append("\\\\");
            break;
        case '\n':
            out->append("\\n");
            break;
        case '\r':
            out->append("\\r");
            break;
        case '\t':
            out->append("\\t");
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                const char escaped[] = {'\\', 'u', '0', '0', HEX[u >> 4], HEX[u & 0xf]};
                out->append(escaped, 6);
            } else {
                out->append(c);
            }
        }
    }
    out->append('"');
}

void appendMember(QByteArray* out, const char* key, const QString& value)
{
    // line() starts the object with '{' alone, so a size of 1 means no member yet and the first
    // member gets no comma; anything longer already holds a member.
    if (out->size() > 1)
        out->append(',');
    appendJsonString(out, QLatin1String(key));
    out->append(':');
    appendJsonString(out, value);
}

} // namespace

const qint64 CaptureWriter::DEFAULT_MAX_SIZE = ReplayTable::MAX_FILE_SIZE;

CaptureWriter::CaptureWriter() = default;

CaptureWriter::~CaptureWriter() = default;

bool CaptureWriter::open(const QString& path, QString* errorMessage)
{
    // Every field is reset, so a writer can be opened again and a failure or full state from an
    // earlier file does not carry over.
    m_path = path;
    m_failed = false;
    m_full = false;
    m_size = 0;
    // In place and unbuffered: every line reaches the file in its own write, nothing
    // waits in memory.
    m_file.reset(new OutputFile(path));
    // On failure the file is dropped, so frameTravelled() sees no file and writes nothing.
    if (!m_file->openInPlace(OutputFile::MayReplace)) {
        *errorMessage = QStringLiteral("cannot write %1: %2").arg(path, m_file->errorString());
        m_file.reset();
        return false;
    }
    return true;
}

void CaptureWriter::setErrorHandler(std::function<void(const QString&)> handler)
{
    m_errorHandler = std::move(handler);
}

void CaptureWriter::setWarningHandler(std::function<void(const QString&)> handler)
{
    m_warningHandler = std::move(handler);
}

void CaptureWriter::frameTravelled(KelvoEnums::ConnectionType connection, Direction direction,
                                   const QString& frame, bool isSecret)
{
    // Frames are dropped without a word once the file failed or filled, and before any successful
    // open.
    if (m_failed || m_full || !m_file)
        return;
    // The frame is masked before the line is built, so the size check and the write both use the
    // masked, escaped bytes.
    const QByteArray bytes = line(QDateTime::currentDateTime(), connection, direction,
                                  isSecret ? HandshakeMask::masked(frame) : frame);
    // The test is strict: with a 10 MiB limit (10485760), m_size 10485700 and a 60-byte line is
    // written and exactly fills the file, while a 61-byte line sets m_full and is dropped.
    if (m_size + bytes.size() > m_maxSize) {
        // Whole lines only: a replay reads the file as it is.
        m_full = true;
        m_file->commit();
        const qint64 mib = 1024 * 1024;
        // 10485760 divides by 1048576 and shows as "10 MiB"; 1000000 does not and shows as
        // "1000000 bytes".
        const QString limit = m_maxSize % mib == 0 ? QStringLiteral("%1 MiB").arg(m_maxSize / mib)
                                                   : QStringLiteral("%1 bytes").arg(m_maxSize);
        const QString message = QStringLiteral("capture %1 reached its limit of %2; later "
                                               "frames are not written")
                                    .arg(m_path, limit);
        if (m_warningHandler) {
            m_warningHandler(message);
        } else {
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
            std::fflush(stderr);
        }
        return;
    }
    // A short write counts as a failure; m_size grows only by lines written whole.
    if (m_file->device()->write(bytes) == bytes.size()) {
        m_size += bytes.size();
        return;
    }
    // m_failed and the early return above make the error handler run at most once; with no handler
    // set the failure goes unreported, unlike the size warning, which falls back to stderr.
    m_failed = true;
    const QString message
        = QStringLiteral("cannot write %1: %2").arg(m_path, m_file->device()->errorString());
    m_file->device()->close();
    if (m_errorHandler)
        m_errorHandler(message);
}

QByteArray CaptureWriter::line(const QDateTime& time, KelvoEnums::ConnectionType connection,
                               Direction direction, const QString& frame)
{
    QByteArray out;
    // The extra 96 bytes leave room for the keys, the time and the punctuation; it is only a
    // capacity hint.
    out.reserve(96 + frame.size());
    out.append('{');
    appendMember(&out, ReplayTable::KEY_TIME, timeText(time));
    // The monitor connection is written as the event connection; every other connection type is
    // written as the command one.
    appendMember(&out, ReplayTable::KEY_CONNECTION,
                 QLatin1String(connection == KelvoEnums::ConnectionTypeMonitor
                                   ? ReplayTable::CONNECTION_EVENT
                                   : ReplayTable::CONNECTION_COMMAND));
    appendMember(&out, ReplayTable::KEY_DIRECTION,
                 QLatin1String(direction == Sent ? ReplayTable::DIRECTION_SENT
                                                 : ReplayTable::DIRECTION_RECEIVED));
    appendMember(&out, ReplayTable::KEY_FRAME, frame);
    // The newline follows the closing brace, so each frame is exactly one line.
    out.append("}\n");
    return JsonOutput::escaped(out);
}

QString CaptureWriter::timeText(const QDateTime& time)
{
    // offsetFromUtc() is in seconds; 7200 gives 120 minutes and "+02:00", -12600 gives 210 minutes
    // and "-03:30". The sign is taken apart from qAbs so a half-hour offset west of UTC still
    // formats correctly.
    const int offset = time.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    // The C locale: digits that any reader takes, whatever the user's locale.
    return QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))
           + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2")
                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace Cli
} // namespace Velmar
