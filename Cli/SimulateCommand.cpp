// SPDX-License-Identifier: BSD-3-Clause
#include "SimulateCommand.h"

#include "PasswordOptions.h"
#include "StopSignals.h"
#include "SubcommandParser.h"

#include <Commissioning/GatewayDevices.h>
#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Simulator/GatewaySimulator.h>
#include <Simulator/ReplayTable.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTime>

#include <memory>
#include <cstdio>

namespace Velmar {
namespace Cli {

using Simulator::GatewaySimulator;

namespace {

// Writes the line in the local 8-bit encoding, then flushes at once, so a program reading stdout
// through a pipe sees each logged frame as it happens rather than when the stdio buffer fills.
void printLine(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Only the word "localhost" is special, and it maps to the IPv4 loopback address. Any other text
// must be an IPv4 or IPv6 literal, because setAddress does no name lookup and returns false for
// anything else.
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

// Exit codes: help gives 0; usage errors and failures to load a project, a replay file or the
// listening socket give 2; a failure to set up signal handling gives 1. Otherwise it returns what
// the event loop returns once SIGINT or SIGTERM stops it.
int SimulateCommand::run(const QStringList& arguments)
{
    // ErrorPlain makes every usage error read "kelvonet: <message>", with no hint to run --help.
    SubcommandParser cli(QStringLiteral("simulate"),
                         QStringLiteral("Run a simulated KelvoNet gateway and print every frame "
                                        "it receives and sends.\n\nThe simulated installation:\n")
                             + GatewaySimulator::plantDescription()
                             + QStringLiteral("\n\nWith --project, the plant is the project's "
                                              "instead: every device of the gateway\nat the "
                                              "WHERE its address gives, and nothing else; a "
                                              "frame for a point the\nproject does not hold "
                                              "gets only the acknowledge."),
                         SubcommandParser::ErrorPlain);
    QCommandLineParser& parser = cli.parser();
    // Because of the default value, value(bindOption) is never empty, and parseAddress always gets
    // some text.
    const QCommandLineOption bindOption(QStringLiteral("bind"),
                                        QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                        QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    // isSet stays false when only this default applies, and that is what lets a project's own port
    // replace 20000 further down.
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port (default 20000; 0 = any free port)."),
                                        QStringLiteral("P"), QStringLiteral("20000"));
    // No default is given here: when --auth is absent, the mode is derived below from the password
    // options and the project.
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
    const QCommandLineOption projectOption(
        QStringLiteral("project"),
        QStringLiteral("Simulate the devices of the project FILE; its gateway's port and "
                       "password are the simulator's unless options give them."),
        QStringLiteral("FILE"));
    const QCommandLineOption gatewayOption(
        QStringLiteral("gateway"),
        QStringLiteral("With --project, the id of the gateway whose devices are simulated "
                       "(needed when the project has several)."),
        QStringLiteral("ID"));
    // Options are added in this order, and the help lists them in the same order, with the
    // password options between --auth and --fault.
    parser.addOptions({bindOption, portOption, authOption});
    passwordOptions.addTo(parser);
    parser.addOptions({faultOption, ackDelayOption, closeAfterOption, replayOption,
                       replayEventsOption, maxSessionsOption, projectOption, gatewayOption});

    // parse returns false when help was printed (exit code 0) or the arguments did not parse (exit
    // code 2), and in both cases the command ends here.
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    // The subcommand takes no positional arguments, so the first stray one is reported.
    if (!parser.positionalArguments().isEmpty())
        return cli.usageError(QStringLiteral("unexpected argument '%1'")
                                  .arg(parser.positionalArguments().first()));

    QHostAddress address;
    if (!parseAddress(parser.value(bindOption), &address))
        return cli.usageError(
            QStringLiteral("invalid address '%1'").arg(parser.value(bindOption)));

    bool ok = false;
    // toUInt fails on empty, signed or non-digit text, and values above 65535 are refused by hand.
    // Port 0 passes and asks the system for any free port.
    uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return cli.usageError(
            QStringLiteral("invalid port '%1'").arg(parser.value(portOption)));

    // Cross-option rules are checked before any file is read, so a wrong combination costs no I/O.
    if (parser.isSet(gatewayOption) && !parser.isSet(projectOption))
        return cli.usageError(QStringLiteral("--gateway needs --project"));
    if (parser.isSet(projectOption) && parser.isSet(replayOption))
        return cli.usageError(QStringLiteral("--project and --replay exclude each other"));
    // Read before listening: a client must never meet a half-made plant.
    std::unique_ptr<Devices::Configuration> project;
    // This points into the configuration owned by project. It stays valid only while project
    // lives, which is until run returns.
    const Devices::WebServerDeviceProperties* projectGateway = nullptr;
    if (parser.isSet(projectOption)) {
        // -1 stands for "no --gateway given". An id that is given must parse as a whole number of
        // at least 0.
        int gatewayId = -1;
        if (parser.isSet(gatewayOption)) {
            gatewayId = parser.value(gatewayOption).toInt(&ok);
            if (!ok || gatewayId < 0)
                return cli.usageError(
                    QStringLiteral("invalid gateway id '%1'").arg(parser.value(gatewayOption)));
        }
        QString error;
        // read returns an owned configuration, or null with error filled in. The same error string
        // then carries any complaint from select, so one message covers both failure points.
        project.reset(Devices::Serialization::XmlSerializer::read(parser.value(projectOption),
                                                                  &error));
        // Selection runs only on a project that was read. A null projectGateway below therefore
        // means either the read or the selection failed.
        if (project)
            projectGateway = Commissioning::GatewayDevices::select(*project, gatewayId, &error);
        if (!projectGateway) {
            std::fprintf(stderr, "kelvonet: %s: %s\n",
                         parser.value(projectOption).toLocal8Bit().constData(),
                         error.toLocal8Bit().constData());
            return 2;
        }
    }
    QString password;
    bool passwordGiven = false;
    QString passwordError;
    if (!passwordOptions.read(parser, &password, &passwordGiven, &passwordError))
        return cli.usageError(passwordError);
    // This is empty when there is no project or when the project's gateway has no password.
    const QString projectPassword
        = projectGateway ? projectGateway->networkAddress().password() : QString();
    // The default mode is password authentication whenever any password is known, from the options
    // or from the project. Otherwise it is none. An explicit --auth is applied after this and
    // overrides it.
    GatewaySimulator::AuthMode authMode
        = passwordGiven || !projectPassword.isEmpty() ? GatewaySimulator::AuthPassword
                                                      : GatewaySimulator::AuthNone;
    // The project password is used only when the command line gave none, so --password always
    // wins.
    if (!passwordGiven && !projectPassword.isEmpty()) {
        password = projectPassword;
        // A project password that is no number can only be the HMAC method's.
        if (!projectPassword.contains(QRegularExpression(QStringLiteral("^[0-9]{1,10}$"))))
            authMode = GatewaySimulator::AuthHmacSha256;
    }
    // Applied after the derived mode so that an explicit --auth overrides it. An unknown name is a
    // usage error that lists the accepted names.
    if (parser.isSet(authOption)
        && !GatewaySimulator::authModeFromName(parser.value(authOption), &authMode))
        return cli.usageError(
            QStringLiteral("unknown authentication '%1' (use %2)")
                .arg(parser.value(authOption),
                     GatewaySimulator::authModeNames().join(QLatin1String(", "))));
    // Every mode except none needs a non-empty password, whether it came from --password or from
    // the project.
    if (authMode != GatewaySimulator::AuthNone && password.isEmpty())
        return cli.usageError(QStringLiteral("--auth %1 needs --password")
                                  .arg(GatewaySimulator::authModeName(authMode)));
    // A numeric password must fit in 32 bits. "4294967295" passes, "4294967296" fails, and a
    // leading '+' is refused explicitly even where the conversion itself would accept it.
    if (authMode == GatewaySimulator::AuthPassword) {
        const qulonglong number = password.toULongLong(&ok);
        if (!ok || password.startsWith(QLatin1Char('+')) || number > 0xffffffffULL)
            return cli.usageError(
                QStringLiteral("the numeric password must be a number up to 4294967295"));
    }

    // Faults accumulate as flags from repeated --fault options and from comma lists: "--fault a,b
    // --fault c" sets all three. Empty pieces are skipped and names are trimmed. The first unknown
    // name ends the command, and the message quotes that name untrimmed.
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

    // The simulator is created before the remaining numeric options are parsed, so that each
    // setter can store its value as soon as it is validated.
    GatewaySimulator simulator;
    // A delay of 0 or more milliseconds is accepted. Setting it also adds the delay fault flag,
    // and that flag must be in faults before setFaults below.
    if (parser.isSet(ackDelayOption)) {
        const int delay = parser.value(ackDelayOption).toInt(&ok);
        if (!ok || delay < 0)
            return cli.usageError(
                QStringLiteral("invalid --ack-delay '%1'").arg(parser.value(ackDelayOption)));
        simulator.setAcknowledgeDelay(delay);
        faults |= GatewaySimulator::FaultDelayAcknowledge;
    }
    // At least 1 frame is required. Like --ack-delay, this option adds its fault flag before
    // setFaults is called.
    if (parser.isSet(closeAfterOption)) {
        const int frames = parser.value(closeAfterOption).toInt(&ok);
        if (!ok || frames < 1)
            return cli.usageError(
                QStringLiteral("invalid --close-after '%1'").arg(parser.value(closeAfterOption)));
        simulator.setCloseAfterFrames(frames);
        faults |= GatewaySimulator::FaultCloseAfterFrames;
    }
    // At least 1 session is required. When the option is absent, the simulator keeps its own
    // default.
    if (parser.isSet(maxSessionsOption)) {
        const int sessions = parser.value(maxSessionsOption).toInt(&ok);
        if (!ok || sessions < 1)
            return cli.usageError(
                QStringLiteral("invalid --max-sessions '%1'").arg(parser.value(maxSessionsOption)));
        simulator.setMaxSessions(sessions);
    }
    // These three setters run only after every fault flag, including the implied ones, has been
    // collected.
    simulator.setAuthMode(authMode);
    simulator.setPassword(password);
    simulator.setFaults(faults);

    // --replay-events only makes sense with a recording, so it is refused on its own.
    if (parser.isSet(replayEventsOption) && !parser.isSet(replayOption))
        return cli.usageError(QStringLiteral("--replay-events needs --replay"));
    QString replaySummary;
    // The whole recording is loaded and checked before listen. On a load error the command exits
    // with 2 and no socket is ever opened.
    if (parser.isSet(replayOption)) {
        // Refused before listening: a client must never meet half a recording.
        std::unique_ptr<Simulator::ReplayTable> table(new Simulator::ReplayTable);
        QString error;
        if (!table->load(parser.value(replayOption), &error)) {
            std::fprintf(stderr, "kelvonet: %s\n", error.toLocal8Bit().constData());
            return 2;
        }
        // The event count is reported only when events will actually be sent.
        replaySummary = QStringLiteral("; replay: %1 command frames").arg(table->commandCount());
        if (parser.isSet(replayEventsOption))
            replaySummary += QStringLiteral(", %1 events").arg(table->events().size());
        // Ownership of the table moves to the simulator. The flag decides whether event sessions
        // are fed the recorded events.
        simulator.setReplay(std::move(table), parser.isSet(replayEventsOption));
    }

    QString projectSummary;
    // The project's own port, so that a probe of the project finds its plant as it is.
    const int projectPort = projectGateway ? projectGateway->networkAddress().port() : 0;
    // An explicit --port wins, even when it equals the default. Otherwise a project port in range
    // replaces it: a project on 20001 with no --port makes the simulator listen on 20001.
    if (!parser.isSet(portOption) && projectPort >= 1 && projectPort <= 65535)
        port = uint(projectPort);
    // The plant is the gateway's devices in page order. setProjectPlant returns how many of them
    // hold a state, and that count goes into the startup line.
    if (projectGateway) {
        const auto devices = Commissioning::GatewayDevices::inPageOrder(*project,
                                                                        projectGateway->id());
        const int held = simulator.setProjectPlant(devices);
        projectSummary = QStringLiteral("; project: gateway %1, %2 devices, %3 with a state")
                             .arg(projectGateway->id())
                             .arg(devices.size())
                             .arg(held);
    }

    // Listening happens only after the plant, the replay table and all settings are in place, so
    // the first client already meets the final setup.
    if (!simulator.listen(address, quint16(port))) {
        std::fprintf(stderr, "kelvonet: cannot listen on %s:%u: %s\n",
                     qPrintable(hostText(address)), port, qPrintable(simulator.errorString()));
        return 2;
    }

    // Handlers are installed only after listening succeeds. Failing to install them exits with 1,
    // and the simulator is destroyed on return.
    StopSignals stopSignals;
    if (!stopSignals.isValid()) {
        std::fprintf(stderr, "kelvonet: cannot set up signal handling\n");
        return 1;
    }
    // The first SIGINT or SIGTERM quits the event loop, which makes exec return and lets the
    // simulator close its sessions.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [] { QCoreApplication::quit(); });

    // The address and port are read back from the simulator rather than from the options, so with
    // --port 0 the line shows the port the system actually chose.
    QString listening = QStringLiteral("Listening on %1:%2 (auth: %3")
                            .arg(hostText(simulator.address()))
                            .arg(simulator.port())
                            .arg(GatewaySimulator::authModeName(authMode));
    // The active faults are listed by walking faultNames and testing each flag. The order
    // therefore follows faultNames, not the command line, and implied faults appear too.
    QStringList faultList;
    for (const QString& name : GatewaySimulator::faultNames()) {
        GatewaySimulator::Fault fault;
        GatewaySimulator::faultFromName(name, &fault);
        if (faults.testFlag(fault))
            faultList << name;
    }
    if (!faultList.isEmpty())
        listening += QStringLiteral("; faults: %1").arg(faultList.join(QLatin1String(", ")));
    // The closing parenthesis comes after the optional replay and project summaries, so the whole
    // status fits on one line.
    printLine(listening + replaySummary + projectSummary + QLatin1Char(')'));

    // Each frame the simulator logs is printed as its own flushed line, using the simulator's
    // formatting.
    QObject::connect(&simulator, &GatewaySimulator::frameLogged,
                     [](const GatewaySimulator::FrameLogEntry& entry) {
                         printLine(GatewaySimulator::formatLogEntry(entry));
                     });

    // Capturing simulator by reference works because it lives until run returns, which is after
    // the event loop that delivers this signal. The time is local wall-clock time with
    // milliseconds.
    QObject::connect(
        &simulator, &GatewaySimulator::sessionRefused, [&simulator](const QString& peer) {
            printLine(QStringLiteral("%1 connection from %2 closed: session limit %3 "
                                     "reached (--max-sessions)")
                          .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), peer)
                          .arg(simulator.maxSessions()));
        });

    // The event loop runs until stopRequested quits it. close then runs while the simulator and
    // the signal handlers are still in place.
    const int result = QCoreApplication::exec();
    simulator.close();
    return result;
}

} // namespace Cli
} // namespace Velmar
