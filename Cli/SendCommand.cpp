// SPDX-License-Identifier: BSD-3-Clause
#include "SendCommand.h"

#include "CaptureWriter.h"
#include "ConnectionOptions.h"
#include "ConnectionSession.h"
#include "SubcommandParser.h"

#include <KelvoDriver/Driver.h>

#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <limits>

using Velmar::KelvoDriver::Driver;
using Velmar::KelvoDriver::Error;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

namespace {

// The per-answer wait when --timeout-ms is not given; it is also the default shown in the help.
const int DEFAULT_TIMEOUT_MS = 30000;

int boundedSum(qint64 value)
{
    // Clamps a 64-bit value to the int range that QTimer and the driver take.
    return int(qMin<qint64>(value, std::numeric_limits<int>::max()));
}

/**
 * Follows the command connection: prints what the gateway sends, counts the
 * answers and ends the event loop with the exit code.
 */
class SendSession : public ConnectionSession
{
public:
    SendSession(QEventLoop* loop, int frameCount, int timeoutMs)
        : ConnectionSession(loop, false)
        , m_frameCount(frameCount)
    {
        // Bounds each wait for the next acknowledge or refusal, restarted after every one.
        m_answerTimer.setSingleShot(true);
        m_answerTimer.setInterval(timeoutMs);
        QObject::connect(&m_answerTimer, &QTimer::timeout, [this] {
            finishWithError(Error(Error::ErrorTimeout).errorMessage());
        });
        // Each step is bounded already; this only guards against a step that restarts forever.
        m_overallTimer.setSingleShot(true);
        // Timeout times (frames + 2): with 3 frames and 30000 ms this gives 150000 ms. The clamp
        // keeps a huge frame count from overflowing.
        m_overallTimer.setInterval(boundedSum(qint64(timeoutMs) * (frameCount + 2)));
        QObject::connect(&m_overallTimer, &QTimer::timeout, [this] {
            finishWithError(Error(Error::ErrorTimeout).errorMessage());
        });
    }

    void start()
    {
        // Both timers start once the frames are queued, so until authentication the answer timer
        // also bounds connecting.
        m_answerTimer.start();
        m_overallTimer.start();
    }

    void authenticated(const Driver*, bool monitor) override
    {
        // A fresh full timeout for answers once the command connection is authenticated, so the
        // connecting time is not charged against the first answer.
        if (!monitor)
            m_answerTimer.start();
    }

    void messageReceived(const Driver*, const Message& message, const Message&,
                         bool monitor) override
    {
        if (ignores(monitor))
            return;
        // Every frame of the command connection is printed, but only acknowledges and refusals
        // count toward m_frameCount.
        printFrame(message);
        if (message.messageType != KelvoEnums::MessageAck
            && message.messageType != KelvoEnums::MessageNack)
            return;
        if (message.messageType == KelvoEnums::MessageNack)
            m_refused = true;
        // The exit code is decided only at the last answer. With 3 frames and a refusal of the
        // second, the session waits for the third and ends with 3.
        if (++m_answered >= m_frameCount)
            finish(m_refused ? 3 : 0);
        else
            m_answerTimer.start();
    }

private:
    void finishing() override
    {
        // Stops both timers so neither can end the session a second time.
        m_answerTimer.stop();
        m_overallTimer.stop();
    }

    QTimer m_answerTimer;
    QTimer m_overallTimer;
    int m_frameCount;
    int m_answered = 0;
    bool m_refused = false;
};

} // namespace

int SendCommand::run(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("send"), QStringLiteral(
        "Sends frames in order on the command connection of a gateway and prints every frame\n"
        "the gateway sends back, one per line.\n"
        "Exit status: 0 when every frame was acknowledged, 3 when any was refused (*#*0##),\n"
        "2 on a usage, connection, authentication or time-out error."));
    QCommandLineParser& parser = cli.parser();
    ConnectionOptions connection;
    connection.addTo(parser);
    const QCommandLineOption priorityOption(
        QStringLiteral("priority"), QStringLiteral("Queue of the frames: 0 high (default), 1, 2."),
        QStringLiteral("0|1|2"), QStringLiteral("0"));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout-ms"),
        QStringLiteral("Longest wait for each answer, in milliseconds (default 30000)."),
        QStringLiteral("N"), QString::number(DEFAULT_TIMEOUT_MS));
    const QCommandLineOption decodeOption(
        QStringLiteral("decode"),
        QStringLiteral("Print beside each frame what it means, e.g. \"light 21: on\"."));
    parser.addOption(priorityOption);
    parser.addOption(timeoutOption);
    parser.addOption(decodeOption);
    parser.addPositionalArgument(QStringLiteral("FRAME"), QStringLiteral("Frames to send."),
                                 QStringLiteral("FRAME..."));
    int exitCode = 0;
    // On help or a parse error the parser supplies the exit code, and nothing is sent.
    if (!cli.parse(arguments, &exitCode))
        return exitCode;

    QString error;
    if (!connection.read(parser, &error))
        return cli.usageError(error);

    const QString priorityText = parser.value(priorityOption);
    bool ok = false;
    const int priority = priorityText.toInt(&ok, 10);
    // The accepted range is taken from Message's own priority bounds, so "0", "1" and "2" pass and
    // "3" or "x" is a usage error.
    if (!ok || priority < Message::PriorityHigh || priority > Message::PriorityLow)
        return cli.usageError(QStringLiteral("invalid priority '%1'").arg(priorityText));

    int timeoutMs = DEFAULT_TIMEOUT_MS;
    if (!ConnectionOptions::parsePositive(QStringLiteral("timeout-ms"),
                                          parser.value(timeoutOption), &timeoutMs, &error))
        return cli.usageError(error);

    QList<Message> frames;
    const QStringList texts = parser.positionalArguments();
    for (const QString& text : texts) {
        const Message frame(text, Message::Priority(priority));
        // The queue drops anything shorter: such a frame would never be answered.
        if (frame.text.size() < 4)
            return cli.usageError(QStringLiteral("invalid frame '%1'").arg(text));
        frames.append(frame);
    }
    // Without frames the session could never finish on answers, so this is a usage error.
    if (frames.isEmpty())
        return cli.usageError(QStringLiteral("no frame to send"));

    QEventLoop loop;
    SendSession session(&loop, frames.size(), timeoutMs);
    session.setDecoding(parser.isSet(decodeOption));
    // Before the driver: it may still report frames while it goes.
    CaptureWriter capture;
    // A capture that cannot open ends with status 2, before any connection is made.
    if (!connection.openCapture(&capture, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    // A failed capture write ends the session with that message.
    capture.setErrorHandler([&session](const QString& message) { session.finishWithError(message); });
    Driver driver;
    if (connection.isCapturing())
        driver.setTrafficObserver(&capture);
    // The session's own timer decides; the connection must neither act first nor reconnect.
    driver.setResponseTimeout(boundedSum(qint64(timeoutMs) + 1000));
    driver.registerListener(&session);
    connection.openCommandConnection(&driver);
    // Every frame is queued at once. The session counts answers rather than matching them to
    // frames, so the exit code reflects only how many were acknowledged or refused.
    for (const Message& frame : qAsConst(frames))
        driver.sendMessage(frame);
    session.start();
    // Returns the code the session ends the loop with: 0, 3, or the error code of finishWithError.
    const int code = loop.exec();
    // The driver, declared after the session, is destroyed before it, so the session is
    // unregistered first.
    driver.unregisterListener(&session);
    return code;
}

} // namespace Cli
} // namespace Velmar
