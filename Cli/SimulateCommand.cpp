// SPDX-License-Identifier: BSD-3-Clause
#include "SimulateCommand.h"

#include "PasswordOptions.h"
#include "SubcommandParser.h"

#include <Simulator/GatewaySimulator.h>
#include <Simulator/ReplayTable.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTime>

#include <csignal>
#include <memory>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace Velmar {
namespace Cli {

using Simulator::GatewaySimulator;

namespace {

// Written by the signal handler, read by a QSocketNotifier in the event loop:
// the handler itself may do nothing but write(2).
int s_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    const ssize_t written = ::write(s_signalPipe[1], &byte, 1);
    Q_UNUSED(written)
}

void printLine(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool parseAddress(const QString& text, QHostAddress* address)
{
    if (text == QLatin1String("localhost")) {
        *address = QHostAddress(QHostAddress::LocalHost);
        return true;
    }
    return address->setAddress(text);
}

QString hostText(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QStringLiteral("[%1]").arg(address.toString())
               : address.toString();
}

} // namespace

int SimulateCommand::run(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("simulate"),
                         QStringLiteral("Run a simulated KelvoNet gateway and print every frame "
                                        "it receives and sends.\n\nThe simulated installation:\n")
                             + GatewaySimulator::plantDescription(),
                         SubcommandParser::ErrorPlain);
    QCommandLineParser& parser = cli.parser();
    const QCommandLineOption bindOption(QStringLiteral("bind"),
                                        QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                        QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port (default 20000; 0 = any free port)."),
                                        QStringLiteral("P"), QStringLiteral("20000"));
    const QCommandLineOption authOption(
        QStringLiteral("auth"),
        QStringLiteral("Authentication: %1 (default none, or password when --password is given).")
            .arg(GatewaySimulator::authModeNames().join(QLatin1String(", "))),
        QStringLiteral("MODE"));
    const PasswordOptions passwordOptions(QStringLiteral("The gateway password."));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("Fault to inject; may be repeated: %1.")
            .arg(GatewaySimulator::faultNames().join(QLatin1String(", "))),
        QStringLiteral("NAME"));
    const QCommandLineOption ackDelayOption(
        QStringLiteral("ack-delay"),
        QStringLiteral("Answer commands MS milliseconds late (implies --fault delay-acknowledge)."),
        QStringLiteral("MS"));
    const QCommandLineOption closeAfterOption(
        QStringLiteral("close-after"),
        QStringLiteral("Close a session at its N-th frame (implies --fault close-after-frames)."),
        QStringLiteral("N"));
    const QCommandLineOption replayOption(
        QStringLiteral("replay"),
        QStringLiteral("Answer each command frame as the capture FILE (kelvonet send, monitor or "
                       "run --capture) shows; a frame it never sent gets *#*0##."),
        QStringLiteral("FILE"));
    const QCommandLineOption replayEventsOption(
        QStringLiteral("replay-events"),
        QStringLiteral("With --replay, send each event session the recorded events with their "
                       "recorded spacing."));
    const QCommandLineOption maxSessionsOption(
        QStringLiteral("max-sessions"),
        QStringLiteral("The most sessions open at once (default %1); a connection beyond "
                       "them is closed as it is accepted.")
            .arg(GatewaySimulator::DEFAULT_MAX_SESSIONS),
        QStringLiteral("N"));
    parser.addOptions({bindOption, portOption, authOption});
    passwordOptions.addTo(parser);
    parser.addOptions({faultOption, ackDelayOption, closeAfterOption, replayOption,
                       replayEventsOption, maxSessionsOption});

    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty())
        return cli.usageError(QStringLiteral("unexpected argument '%1'")
                                  .arg(parser.positionalArguments().first()));

    QHostAddress address;
    if (!parseAddress(parser.value(bindOption), &address))
        return cli.usageError(
            QStringLiteral("invalid address '%1'").arg(parser.value(bindOption)));

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return cli.usageError(
            QStringLiteral("invalid port '%1'").arg(parser.value(portOption)));

    QString password;
    bool passwordGiven = false;
    QString passwordError;
    if (!passwordOptions.read(parser, &password, &passwordGiven, &passwordError))
        return cli.usageError(passwordError);
    GatewaySimulator::AuthMode authMode
        = passwordGiven ? GatewaySimulator::AuthPassword : GatewaySimulator::AuthNone;
    if (parser.isSet(authOption)
        && !GatewaySimulator::authModeFromName(parser.value(authOption), &authMode))
        return cli.usageError(
            QStringLiteral("unknown authentication '%1' (use %2)")
                .arg(parser.value(authOption),
                     GatewaySimulator::authModeNames().join(QLatin1String(", "))));
    if (authMode != GatewaySimulator::AuthNone && password.isEmpty())
        return cli.usageError(QStringLiteral("--auth %1 needs --password")
                                  .arg(GatewaySimulator::authModeName(authMode)));
    if (authMode == GatewaySimulator::AuthPassword) {
        const qulonglong number = password.toULongLong(&ok);
        if (!ok || password.startsWith(QLatin1Char('+')) || number > 0xffffffffULL)
            return cli.usageError(
                QStringLiteral("the numeric password must be a number up to 4294967295"));
    }

    GatewaySimulator::Faults faults;
    for (const QString& value : parser.values(faultOption)) {
        for (const QString& name : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            GatewaySimulator::Fault fault;
            if (!GatewaySimulator::faultFromName(name.trimmed(), &fault))
                return cli.usageError(QStringLiteral("unknown fault '%1' (use %2)")
                                          .arg(name, GatewaySimulator::faultNames().join(
                                                         QLatin1String(", "))));
            faults |= fault;
        }
    }

    GatewaySimulator simulator;
    if (parser.isSet(ackDelayOption)) {
        const int delay = parser.value(ackDelayOption).toInt(&ok);
        if (!ok || delay < 0)
            return cli.usageError(
                QStringLiteral("invalid --ack-delay '%1'").arg(parser.value(ackDelayOption)));
        simulator.setAcknowledgeDelay(delay);
        faults |= GatewaySimulator::FaultDelayAcknowledge;
    }
    if (parser.isSet(closeAfterOption)) {
        const int frames = parser.value(closeAfterOption).toInt(&ok);
        if (!ok || frames < 1)
            return cli.usageError(
                QStringLiteral("invalid --close-after '%1'").arg(parser.value(closeAfterOption)));
        simulator.setCloseAfterFrames(frames);
        faults |= GatewaySimulator::FaultCloseAfterFrames;
    }
    if (parser.isSet(maxSessionsOption)) {
        const int sessions = parser.value(maxSessionsOption).toInt(&ok);
        if (!ok || sessions < 1)
            return cli.usageError(
                QStringLiteral("invalid --max-sessions '%1'").arg(parser.value(maxSessionsOption)));
        simulator.setMaxSessions(sessions);
    }
    simulator.setAuthMode(authMode);
    simulator.setPassword(password);
    simulator.setFaults(faults);

    if (parser.isSet(replayEventsOption) && !parser.isSet(replayOption))
        return cli.usageError(QStringLiteral("--replay-events needs --replay"));
    QString replaySummary;
    if (parser.isSet(replayOption)) {
        // Refused before listening: a client must never meet half a recording.
        std::unique_ptr<Simulator::ReplayTable> table(new Simulator::ReplayTable);
        QString error;
        if (!table->load(parser.value(replayOption), &error)) {
            std::fprintf(stderr, "kelvonet: %s\n", error.toLocal8Bit().constData());
            return 2;
        }
        replaySummary = QStringLiteral("; replay: %1 command frames").arg(table->commandCount());
        if (parser.isSet(replayEventsOption))
            replaySummary += QStringLiteral(", %1 events").arg(table->events().size());
        simulator.setReplay(std::move(table), parser.isSet(replayEventsOption));
    }

    if (!simulator.listen(address, quint16(port))) {
        std::fprintf(stderr, "kelvonet: cannot listen on %s:%u: %s\n",
                     qPrintable(hostText(address)), port, qPrintable(simulator.errorString()));
        return 2;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalPipe) != 0) {
        std::fprintf(stderr, "kelvonet: cannot set up signal handling\n");
        return 1;
    }
    QSocketNotifier notifier(s_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&notifier] {
        notifier.setEnabled(false);
        char byte;
        const ssize_t count = ::read(s_signalPipe[0], &byte, 1);
        Q_UNUSED(count)
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction oldInt = {};
    struct sigaction oldTerm = {};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);

    QString listening = QStringLiteral("Listening on %1:%2 (auth: %3")
                            .arg(hostText(simulator.address()))
                            .arg(simulator.port())
                            .arg(GatewaySimulator::authModeName(authMode));
    QStringList faultList;
    for (const QString& name : GatewaySimulator::faultNames()) {
        GatewaySimulator::Fault fault;
        GatewaySimulator::faultFromName(name, &fault);
        if (faults.testFlag(fault))
            faultList << name;
    }
    if (!faultList.isEmpty())
        listening += QStringLiteral("; faults: %1").arg(faultList.join(QLatin1String(", ")));
    printLine(listening + replaySummary + QLatin1Char(')'));

    QObject::connect(&simulator, &GatewaySimulator::frameLogged,
                     [](const GatewaySimulator::FrameLogEntry& entry) {
                         printLine(GatewaySimulator::formatLogEntry(entry));
                     });

    QObject::connect(
        &simulator, &GatewaySimulator::sessionRefused, [&simulator](const QString& peer) {
            printLine(QStringLiteral("%1 connection from %2 closed: session limit %3 "
                                     "reached (--max-sessions)")
                          .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), peer)
                          .arg(simulator.maxSessions()));
        });

    const int result = QCoreApplication::exec();

    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    simulator.close();
    ::close(s_signalPipe[0]);
    ::close(s_signalPipe[1]);
    s_signalPipe[0] = s_signalPipe[1] = -1;
    return result;
}

} // namespace Cli
} // namespace Velmar
