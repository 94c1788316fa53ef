#include "MonitorCommand.h"

#include "ConnectionOptions.h"

#include <KelvoDriver/Driver.h>
#include <KelvoDriver/Listener.h>

#include <QCommandLineParser>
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

int usageError(const QString& message)
{
    std::fprintf(stderr, "kelvonet monitor: %s (try 'kelvonet monitor --help')\n",
                 message.toLocal8Bit().constData());
    return 2;
}

/** Prints the event frames and ends the event loop after enough of them or on a failure. */
class MonitorSession : public KelvoDriver::Listener
{
public:
    MonitorSession(QEventLoop* loop, int maxFrames)
        : m_loop(loop)
        , m_maxFrames(maxFrames)
    {
    }

    void messageReceived(const Driver*, const Message& message, const Message&,
                         bool monitor) override
    {
        if (!monitor || m_finished)
            return;
        const QByteArray line = message.text.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        if (m_maxFrames > 0 && ++m_frames >= m_maxFrames)
            finish(0);
    }

    void disconnected(const Driver*, bool monitor) override
    {
        if (!monitor || m_finished)
            return;
        // An error usually follows in the same call chain; report it rather than this.
        QTimer::singleShot(0, m_loop, [this] {
            finishWithError(Error(Error::ErrorRemoteHostClosed).errorMessage());
        });
    }

    void communicationError(const Driver*, bool monitor, const Error& error) override
    {
        if (monitor)
            finishWithError(error.errorMessage());
    }

    void connectionError(const Driver*, bool monitor, const Error& error) override
    {
        if (monitor)
            finishWithError(error.errorMessage());
    }

    void finish(int code)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_loop->exit(code);
    }

private:
    void finishWithError(const QString& message)
    {
        if (m_finished)
            return;
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        finish(2);
    }

    QEventLoop* m_loop;
    int m_maxFrames;
    int m_frames = 0;
    bool m_finished = false;
};

} // namespace

int MonitorCommand::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens the event connection of a gateway and prints every event frame, one per line,\n"
        "until --count frames arrived or --seconds passed (exit 0), or until the connection\n"
        "fails (exit 2)."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    ConnectionOptions connection;
    connection.addTo(parser);
    const QCommandLineOption countOption(
        QStringLiteral("count"), QStringLiteral("Stop after N frames."), QStringLiteral("N"));
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"), QStringLiteral("Stop after S seconds."), QStringLiteral("S"));
    parser.addOption(countOption);
    parser.addOption(secondsOption);

    QStringList args = arguments.mid(2);
    args.prepend(arguments.value(0) + QLatin1String(" monitor"));
    if (!parser.parse(args))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(ConnectionOptions::helpText(parser, QStringLiteral("monitor")).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));

    QString error;
    if (!connection.read(parser, &error))
        return usageError(error);
    int count = 0;
    if (parser.isSet(countOption)
        && !ConnectionOptions::parsePositive(QStringLiteral("count"), parser.value(countOption),
                                             &count, &error))
        return usageError(error);
    int seconds = 0;
    if (parser.isSet(secondsOption)
        && !ConnectionOptions::parsePositive(QStringLiteral("seconds"),
                                             parser.value(secondsOption), &seconds, &error))
        return usageError(error);

    QEventLoop loop;
    MonitorSession session(&loop, count);
    QTimer stopTimer;
    if (seconds > 0) {
        stopTimer.setSingleShot(true);
        stopTimer.setInterval(int(qMin<qint64>(qint64(seconds) * 1000,
                                               std::numeric_limits<int>::max())));
        QObject::connect(&stopTimer, &QTimer::timeout, [&session] { session.finish(0); });
        stopTimer.start();
    }
    Driver driver;
    driver.registerListener(&session);
    driver.setMonitorConnection(connection.host(), connection.port(), connection.hmac(),
                                connection.password());
    // Reconnecting is left to whoever runs the command: a failure ends it.
    driver.openMonitorConnection(false, false);
    const int code = loop.exec();
    driver.unregisterListener(&session);
    return code;
}

} // namespace Cli
} // namespace Velmar
