// SPDX-License-Identifier: BSD-3-Clause
#include "BridgeCommand.h"

#include "BridgeOptions.h"
#include "CommandQueue.h"
#include "ConnectionOptions.h"
#include "GatewayBridge.h"
#include "StopSignals.h"
#include "SubcommandParser.h"

#include <Commissioning/GatewayDevices.h>
#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Log/Logger.h>

#include <QCoreApplication>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>


using Velmar::Devices::Configuration;
using Velmar::Devices::DeviceNetworkAddress;
using Velmar::Devices::WebServerDeviceProperties;

namespace Velmar {
namespace Cli {

namespace {

// Exit status when the project or a gateway cannot be bridged. Usage errors return what
// cli.usageError() gives instead, and a failed signal setup returns 1.
const int EXIT_CANNOT_RUN = 2;
// How long a stop waits for the broker to take the "offline" statuses.
const int STOP_GUARD_MS = 5000;

void printLine(const QString& line)
{
    const QByteArray text
        = QStringLiteral("%1 %2\n")
              .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), line)
              .toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

// Reports a failure that stops the command before or while the bridges are set up. It prints no
// timestamp, only the program and subcommand name in front of the message.
void printError(const QString& message)
{
    std::fprintf(stderr, "kelvonet bridge: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int BridgeCommand::run(const QStringList& arguments)
{
    // The %1, %2 and %3 in the help text are filled from CommandQueue and GatewayBridge limits, so
    // the help keeps up with those constants; MAX_BYTES is shown in whole MiB.
    SubcommandParser cli(
        QStringLiteral("bridge"),
        QStringLiteral(
            "Bridges every gateway of a project (or those given with --gateway) to an MQTT\n"
            "broker until interrupted. Under PREFIX/GATEWAY (gateway and device ids from the\n"
            "project):\n"
            "  status          online or offline (retained; the broker's last will says offline)\n"
            "  DEVICE/state    the device's state as JSON, e.g. {\"on\":true,\"level\":60} "
            "(retained)\n"
            "  DEVICE/set      commands as JSON: {\"on\":false}, {\"level\":40}, "
            "{\"position\":\"stop\"},\n"
            "                  {\"setpoint\":21.5}, {\"volume\":12}, {\"scenario\":3}\n"
            "  event           every event frame as text\n"
            "  error           {\"error\":\"...\",\"topic\":\"...\"} for each command not carried "
            "out\n"
            "  raw/set         a frame sent as given (only with --allow-raw)\n"
            "Commands for a gateway that is offline, or has %3 frames unanswered, wait (at\n"
            "most %1 commands and %2 MiB per gateway) for --command-ttl-ms, then are dropped\n"
            "with an error. Discovery configuration for hubs goes under the discovery\n"
            "prefix. Gateway addresses and passwords come from the project unless given.\n"
            "Exit status: 0 after SIGINT or SIGTERM, 2 when the bridge cannot start.")
            .arg(CommandQueue::MAX_COMMANDS)
            .arg(CommandQueue::MAX_BYTES / (1024 * 1024))
            .arg(GatewayBridge::MAX_IN_FLIGHT));
    QCommandLineParser& parser = cli.parser();
    BridgeOptions options;
    options.addTo(parser);
    int exitCode = 0;
    // When cli.parse() returns false it has already set exitCode, and run() returns that code
    // unchanged.
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty())
        return cli.usageError(QStringLiteral("unexpected argument '%1'")
                                  .arg(parser.positionalArguments().constFirst()));
    QString error;
    if (!options.read(parser, &error))
        return cli.usageError(error);

    // The configuration is owned here for the whole run. Each bridge is given a reference to it,
    // and because it is declared before the bridges vector it is destroyed after them.
    const std::unique_ptr<Configuration> configuration(
        Devices::Serialization::XmlSerializer::read(options.projectPath, &error));
    if (!configuration) {
        printError(QStringLiteral("%1: %2").arg(
            options.projectPath,
            error.isEmpty() ? QStringLiteral("the project could not be read") : error));
        return EXIT_CANNOT_RUN;
    }
    // Non-owning pointers into the configuration, in the order the gateways will be bridged.
    QList<const WebServerDeviceProperties*> gateways;
    if (options.gatewayIds.isEmpty()) {
        // Entries of webServers() that are not WebServerDeviceProperties are skipped. The project
        // is refused only when none are left.
        for (const Devices::BaseDeviceProperties* device : configuration->webServers()) {
            if (const auto* gateway = dynamic_cast<const WebServerDeviceProperties*>(device))
                gateways << gateway;
        }
        if (gateways.isEmpty()) {
            printError(QStringLiteral("%1: the project has no gateway").arg(options.projectPath));
            return EXIT_CANNOT_RUN;
        }
    } else {
        // The --gateway ids keep their order. The first id that select() cannot resolve ends the
        // command with select()'s own message.
        for (int id : qAsConst(options.gatewayIds)) {
            const WebServerDeviceProperties* gateway
                = Commissioning::GatewayDevices::select(*configuration, id, &error);
            if (!gateway) {
                printError(QStringLiteral("%1: %2").arg(options.projectPath, error));
                return EXIT_CANNOT_RUN;
            }
            gateways << gateway;
        }
    }
    // One --host address cannot serve several gateways, so it is accepted only when exactly one
    // gateway is bridged.
    if (!options.host.isEmpty() && gateways.size() != 1)
        return cli.usageError(QStringLiteral("--host needs exactly one gateway (give --gateway)"));

    // Every bridge is built from these same settings. Only the gateway id and the connection set
    // below differ between bridges.
    GatewayBridge::Settings settings;
    settings.topics = BridgeTopics(options.topicPrefix);
    settings.discovery = options.discovery;
    settings.discoveryPrefix = options.discoveryPrefix;
    settings.allowRaw = options.allowRaw;
    settings.commandTtlMs = options.commandTtlMs;
    settings.mqttHost = options.mqttHost;
    settings.mqttPort = options.mqttPort;
    settings.mqttUser = options.mqttUser;
    settings.mqttPassword = options.mqttPassword;
    settings.mqttCaFile = options.mqttCaFile;

    std::vector<std::unique_ptr<GatewayBridge>> bridges;
    for (const WebServerDeviceProperties* gateway : qAsConst(gateways)) {
        const DeviceNetworkAddress& network = gateway->networkAddress();
        QString host = options.host;
        quint16 port = options.port;
        // Without --host, the project must give a fixed IP that is neither empty nor the default
        // placeholder value; otherwise the user is told to give --host.
        if (host.isEmpty()) {
            if (network.ipAddressType() != DeviceNetworkAddress::FixedIP
                || network.ip() == DeviceNetworkAddress::IP_DEFAULT_VALUE
                || network.ip().isEmpty()) {
                printError(QStringLiteral("gateway %1 has no fixed address in the project; give "
                                          "--gateway %1 --host")
                               .arg(gateway->id()));
                return EXIT_CANNOT_RUN;
            }
            host = network.ip();
            // A project port outside 1..65535 falls back to ConnectionOptions::DEFAULT_PORT. For
            // example, port 0 gives DEFAULT_PORT, and 8080 is kept as it is.
            port = network.port() >= 1 && network.port() <= 65535 ? quint16(network.port())
                                                                  : ConnectionOptions::DEFAULT_PORT;
        }
        // BridgeOptions::read() has already checked a --password given on the command line. A
        // password taken from the project is checked here, per gateway, against the numeric
        // method.
        const QString password = options.passwordGiven ? options.password : network.password();
        if (!options.hmac && !ConnectionOptions::isNumericPassword(password)) {
            printError(QStringLiteral("gateway %1: the project's password is not digits: give "
                                      "--hmac for the HMAC method")
                           .arg(gateway->id()));
            return EXIT_CANNOT_RUN;
        }
        auto bridge = std::make_unique<GatewayBridge>(*configuration, gateway->id(), settings);
        bridge->setGatewayConnection(host, port, options.hmac, password);
        const int id = gateway->id();
        // The id is captured by value so each note line names its own gateway, for example
        // "gateway 3: connected".
        QObject::connect(bridge.get(), &GatewayBridge::note, [id](const QString& line) {
            printLine(QStringLiteral("gateway %1: %2").arg(id).arg(line));
        });
        bridges.push_back(std::move(bridge));
    }

    // Signal handling is set up before any bridge starts, so SIGINT or SIGTERM always leads to an
    // orderly stop.
    StopSignals stopSignals;
    if (!stopSignals.isValid()) {
        printError(QStringLiteral("cannot set up signal handling"));
        return 1;
    }
    // Counts the bridges that have not yet emitted stopped(). The last one to stop quits the event
    // loop.
    int running = int(bridges.size());
    // A fallback for a bridge that never reports stopped(): STOP_GUARD_MS after a stop request the
    // loop quits anyway.
    QTimer stopGuard;
    stopGuard.setSingleShot(true);
    QObject::connect(&stopGuard, &QTimer::timeout, [] { QCoreApplication::quit(); });
    for (const auto& bridge : bridges) {
        // running is captured by reference. This is fine because the event loop that delivers
        // stopped() runs and returns inside this function.
        QObject::connect(bridge.get(), &GatewayBridge::stopped, [&running] {
            if (--running == 0)
                QCoreApplication::quit();
        });
    }
    // One stop request arms the guard first and then asks every bridge to stop. Each bridge then
    // publishes its offline status and reports stopped() in its own time.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [&] {
        printLine(QStringLiteral("stopping"));
        stopGuard.start(STOP_GUARD_MS);
        for (const auto& bridge : bridges)
            bridge->stop();
    });
    // The broker host goes through Log::Logger::printable() before it is printed.
    printLine(QStringLiteral("bridging %1 gateway(s) to %2:%3 under %4/")
                  .arg(bridges.size())
                  .arg(Log::Logger::printable(options.mqttHost))
                  .arg(options.mqttPort)
                  .arg(options.topicPrefix));
    // Bridges start only after all their signals are connected, so no note or stopped() is emitted
    // without a handler.
    for (const auto& bridge : bridges)
        bridge->start();
    // Runs until QCoreApplication::quit(), which makes exec() return 0.
    const int code = QCoreApplication::exec();
    // The bridges are destroyed here, before stopGuard, stopSignals and running go out of scope.
    // Because the vector is declared before those, it would otherwise be destroyed after them.
    bridges.clear();
    return code;
}

} // namespace Cli
} // namespace Velmar
