// SPDX-License-Identifier: BSD-3-Clause
#include "MonitorCommand.h"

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
using Velmar::KelvoDriver::Message;

namespace Velmar {
namespace Cli {

namespace {

/** Prints the event frames and ends the event loop after enough of them or on a failure. */
class MonitorSession : public ConnectionSession
{
public:
    // A maxFrames of 0 puts no limit on the number of frames; only the timer or a failure then
    // ends the loop.
    MonitorSession(QEventLoop* loop, int maxFrames)
        : ConnectionSession(loop, true)
        , m_maxFrames(maxFrames)
    {
    }

    // The third message argument is not used here; only the event frame itself is printed.
    void messageReceived(const Driver*, const Message& message, const Message&,
                         bool monitor) override
    {
        // Frames for which the base class's ignores() is true for this monitor flag are skipped
        // and not counted.
        if (ignores(monitor))
            return;
        printFrame(message);
        // The counter moves only while a limit is set. With --count 3, the third printed frame
        // makes m_frames 3, which is >= 3, so the session finishes with 0.
        if (m_maxFrames > 0 && ++m_frames >= m_maxFrames)
            finish(0);
    }

private:
    int m_maxFrames;
    int m_frames = 0;
};

} // namespace

int MonitorCommand::run(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("monitor"), QStringLiteral(
        "Opens the event connection of a gateway and prints every event frame, one per line,\n"
        "until --count frames arrived or --seconds passed (exit 0), or until the connection\n"
        "fails (exit 2)."));
    QCommandLineParser& parser = cli.parser();
    ConnectionOptions connection;
    connection.addTo(parser);
    const QCommandLineOption countOption(
        QStringLiteral("count"), QStringLiteral("Stop after N frames."), QStringLiteral("N"));
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"), QStringLiteral("Stop after S seconds."), QStringLiteral("S"));
    const QCommandLineOption decodeOption(
        QStringLiteral("decode"),
        QStringLiteral("Print beside each frame what it means, e.g. \"light 21: on\"."));
    parser.addOption(countOption);
    parser.addOption(secondsOption);
    parser.addOption(decodeOption);
    int exitCode = 0;
    // False means help or version was shown or the arguments were wrong; exitCode then holds the
    // status to return.
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    // The command takes no positional arguments, so the first extra one is named in the error.
    if (!parser.positionalArguments().isEmpty())
        return cli.usageError(QStringLiteral("unexpected argument '%1'")
                                  .arg(parser.positionalArguments().constFirst()));

    QString error;
    if (!connection.read(parser, &error))
        return cli.usageError(error);
    // Stays 0 when --count is not given, which MonitorSession reads as no limit.
    int count = 0;
    if (parser.isSet(countOption)
        && !ConnectionOptions::parsePositive(QStringLiteral("count"), parser.value(countOption),
                                             &count, &error))
        return cli.usageError(error);
    int seconds = 0;
    if (parser.isSet(secondsOption)
        && !ConnectionOptions::parsePositive(QStringLiteral("seconds"),
                                             parser.value(secondsOption), &seconds, &error))
        return cli.usageError(error);

    QEventLoop loop;
    MonitorSession session(&loop, count);
    session.setDecoding(parser.isSet(decodeOption));
    QTimer stopTimer;
    if (seconds > 0) {
        stopTimer.setSingleShot(true);
        // The milliseconds are worked out in 64 bits and capped at the int maximum. 3,000,000
        // seconds would be 3,000,000,000 ms, which does not fit in an int, so the interval becomes
        // 2,147,483,647 ms.
        stopTimer.setInterval(int(qMin<qint64>(qint64(seconds) * 1000,
                                               std::numeric_limits<int>::max())));
        // Running out of time counts as success, as the help text promises (exit 0).
        QObject::connect(&stopTimer, &QTimer::timeout, [&session] { session.finish(0); });
        stopTimer.start();
    }
    // Before the driver: it may still report frames while it goes.
    CaptureWriter capture;
    // A capture file that cannot be opened ends the command with status 2 before any connection is
    // tried.
    if (!connection.openCapture(&capture, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    // A failed capture write ends the session as a failure with that message.
    capture.setErrorHandler([&session](const QString& message) { session.finishWithError(message); });
    Driver driver;
    // The capture writer sees traffic only when a capture was asked for.
    if (connection.isCapturing())
        driver.setTrafficObserver(&capture);
    driver.registerListener(&session);
    connection.openEventConnection(&driver);
    // Runs until the session, the timer or the capture handler ends the loop; the code the loop
    // exits with becomes the command's exit status.
    const int code = loop.exec();
    // The session is unregistered before it and the driver go out of scope, so the driver keeps no
    // pointer to it.
    driver.unregisterListener(&session);
    return code;
}

} // namespace Cli
} // namespace Velmar
