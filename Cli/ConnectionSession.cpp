// SPDX-License-Identifier: BSD-3-Clause
#include "ConnectionSession.h"

#include <Commissioning/DeviceDirectory.h>
#include <KelvoDriver/Error.h>
#include <KelvoDriver/FrameDecoder.h>
#include <KelvoDriver/Message.h>
#include <Log/Logger.h>

#include <QEventLoop>
#include <QTimer>

#include <cstdio>

using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::Error;
using Velmar::KelvoDriver::FrameDecoder;
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

ConnectionSession::ConnectionSession(QEventLoop* loop, bool monitor)
    : m_loop(loop)
    , m_monitor(monitor)
{
}

ConnectionSession::~ConnectionSession() = default;

void ConnectionSession::setDecoding(bool decoding)
{
    // A decoder already present is kept on a repeated true; false drops it.
    if (decoding && !m_decoder)
        m_decoder.reset(new FrameDecoder);
    else if (!decoding)
        m_decoder.reset();
}

void ConnectionSession::disconnected(const Driver*, bool monitor)
{
    if (ignores(monitor))
        return;
    // An error usually follows in the same call chain; report it rather than this.
    QTimer::singleShot(0, m_loop, [this] {
        finishWithError(Error(Error::ErrorRemoteHostClosed).errorMessage());
    });
}

void ConnectionSession::communicationError(const Driver*, bool monitor, const Error& error)
{
    // No finished check is needed here; finishWithError() does it.
    if (monitor == m_monitor)
        finishWithError(error.errorMessage());
}

void ConnectionSession::connectionError(const Driver*, bool monitor, const Error& error)
{
    if (monitor == m_monitor)
        finishWithError(error.errorMessage());
}

void ConnectionSession::finish(int code)
{
    if (m_finished)
        return;
    // m_finished is set before finishing() runs, so a finish() called from inside finishing()
    // returns at once.
    m_finished = true;
    finishing();
    m_loop->exit(code);
}

void ConnectionSession::printFrame(const Message& message)
{
    // The gateway's text must not drive the terminal: one frame, one printable line.
    QString text = message.text;
    if (m_decoder) {
        const QStringList meanings = m_decoder->decode(message);
        if (!meanings.isEmpty())
            text += QStringLiteral("  ") + meanings.join(QStringLiteral("; "));
        const QString device
            = m_directory && !meanings.isEmpty() ? m_directory->label(message) : QString();
        if (!device.isEmpty())
            text += QStringLiteral(" (%1)").arg(device);
    }
    const QByteArray line = Log::Logger::printable(text).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

void ConnectionSession::finishWithError(const QString& message)
{
    if (m_finished)
        return;
    // Exit status 2 marks a connection that failed or closed.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    finish(2);
}

} // namespace Cli
} // namespace Velmar
