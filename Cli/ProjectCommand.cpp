// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectCommand.h"

#include "JsonOutput.h"
#include "ProjectValidateCommand.h"
#include "SubcommandParser.h"

#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/Vro/VroSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Log/Logger.h>
#include <Utilities/GeneralUtilities.h>
#include <Utilities/InitSettings.h>
#include <Utilities/OutputFile.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

#include <unistd.h>

using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::ConfigPage;
using Velmar::Devices::Configuration;
using Velmar::Devices::DeviceAddress;
using Velmar::Devices::DeviceNetworkAddress;
using Velmar::Devices::WebServerDeviceProperties;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Devices::Vro::VroSerializer;
using Velmar::Utilities::OutputFile;

namespace Velmar {
namespace Cli {

namespace {

// Exit statuses: 2 for what could not be read (and usage errors), 1 for what could not be done.
const int EXIT_UNREADABLE = 2;
// Status 1: the input was readable but the write or the change failed.
const int EXIT_FAILED = 1;
// Projects with fewer device items load too fast to be worth a progress line.
const int PROGRESS_MINIMUM = 2000;
// Project files from this size on are announced before they are read.
const qint64 LARGE_FILE = 256 * 1024;

// Every error line carries the "kelvonet project:" prefix.
void printError(const QString& message)
{
    // Paths and reasons may hold what a file said: nothing of it drives the terminal.
    std::fprintf(stderr, "kelvonet project: %s\n",
                 Log::Logger::printable(message).toLocal8Bit().constData());
}

// Groups become a JSON array of integers, in the order the address lists them.
QJsonObject addressJson(const DeviceAddress& address)
{
    QJsonArray groups;
    for (const int group : address.groups())
        groups.append(group);
    return QJsonObject{{"area", address.areaId()}, {"point", address.pointId()},
                       {"level", address.level()}, {"interface", address.interface()},
                       {"pul", address.pul()},     {"groups", groups}};
}

// Splits the devices into two arrays. Web server entries carry their network settings; every other
// device carries its address and the id from getServerForDevice. Pages list only id and type.
QJsonObject projectJson(const Configuration& configuration)
{
    QJsonArray webServers;
    QJsonArray devices;
    for (const BaseDeviceProperties* device : configuration.devices()) {
        // The static_cast depends on objectType() reporting ObjectTypeWebServer only for
        // WebServerDeviceProperties objects.
        if (device->objectType() == BaseDeviceProperties::ObjectTypeWebServer) {
            const auto* server = static_cast<const WebServerDeviceProperties*>(device);
            const DeviceNetworkAddress& network = server->networkAddress();
            webServers.append(QJsonObject{{"id", server->id()},
                                          {"typeId", server->deviceType()},
                                          {"description", server->description()},
                                          {"ipAddressType", network.ipAddressType()},
                                          {"ip", network.ip()},
                                          {"uc", network.uc()},
                                          {"port", network.port()},
                                          {"viewer", server->viewerEnabled()}});
        } else {
            devices.append(
                QJsonObject{{"id", device->id()},
                            {"typeId", device->deviceType()},
                            {"description", device->description()},
                            {"linkedGatewayId", configuration.getServerForDevice(device->id())},
                            {"address", addressJson(device->address())}});
        }
    }
    QJsonArray pages;
    for (const ConfigPage& page : configuration.pages())
        pages.append(QJsonObject{{"id", page.id()}, {"typeId", page.pageType()}});
    // The id is written as a string through its toString().
    return QJsonObject{{"projectID", configuration.id().toString()},
                       {"projectVersion", configuration.version()},
                       {"webServers", webServers},
                       {"devices", devices},
                       {"pages", pages}};
}

// Splits "IP[:PORT]"; false with a message for an address or port that is not one.
bool parseGateway(const QString& text, QString* ip, int* port, QString* message)
{
    QString address = text;
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        address = text.left(colon);
        bool ok = false;
        *port = text.mid(colon + 1).toInt(&ok, 10);
        if (!ok || *port < 1 || *port > 65535) {
            *message
                = QStringLiteral("'%1' is not a port number (1 to 65535)").arg(text.mid(colon + 1));
            return false;
        }
    }
    // The text before the colon must pass the address check; *ip is set only after it does.
    if (!Velmar::Utilities::GeneralUtilities::isIPAddressValid(address, QChar(), true)) {
        *message = QStringLiteral("'%1' is not an IPv4 address").arg(address);
        return false;
    }
    *ip = address;
    return true;
}

// Reads the project (status 2 if it cannot be read) and prints it as a single JSON line on stdout.
// Progress goes to stderr, and only when stderr is a terminal.
int info(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("project info"),
                         QStringLiteral("Reads a project file and prints it as one JSON document: "
                                        "its id and version,\nits gateways, its devices and its "
                                        "pages."));
    cli.parser().addPositionalArgument(QStringLiteral("FILE"),
                                       QStringLiteral("The project file (.wdprj)."));
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    const QStringList positional = cli.parser().positionalArguments();
    if (positional.size() != 1)
        return cli.usageError(
            QStringLiteral("expected FILE, got %1 argument(s)").arg(positional.size()));
    const QString path = positional.at(0);

    // Piped or redirected stderr gets no progress lines and no cursor control sequences.
    const bool terminal = isatty(fileno(stderr)) != 0;
    bool progressShown = false;
    XmlSerializer::ProgressHandler progress;
    if (terminal) {
        // Extracting and parsing come first and take the longest: say so for large files.
        if (QFileInfo(path).size() > LARGE_FILE) {
            std::fprintf(stderr, "Reading %s...", path.toLocal8Bit().constData());
            std::fflush(stderr);
            progressShown = true;
        }
        // "\r\033[K" returns to the line start and clears it, so each update replaces the one
        // before, including the "Reading" line. Projects under PROGRESS_MINIMUM device items show
        // no count at all.
        progress = [&progressShown](int done, int total) {
            if (total < PROGRESS_MINIMUM)
                return;
            std::fprintf(stderr, "\r\033[KLoading devices: %d of %d", done, total);
            std::fflush(stderr);
            progressShown = true;
        };
    }
    QString error;
    const std::unique_ptr<Configuration> configuration(XmlSerializer::read(path, &error, progress));
    // The progress line is cleared before the JSON or the error message is written.
    if (progressShown)
        std::fputs("\r\033[K", stderr);
    if (!configuration) {
        // An empty reason from the serializer is replaced with a generic one, so the message is
        // never just "PATH: ".
        printError(QStringLiteral("%1: %2").arg(
            path, error.isEmpty() ? QStringLiteral("the project could not be read") : error));
        return EXIT_UNREADABLE;
    }
    // One compact JSON document followed by a newline on stdout.
    const QByteArray json = JsonOutput::compact(QJsonDocument(projectJson(*configuration)));
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

// Writes @p configuration to @p path unless the project file exists and @p force is not set.
int writeProject(const Configuration& configuration, const QString& path, bool force,
                 const SubcommandParser& cli)
{
    // The checks and messages use the actual file name from projectFilePath(), while write() is
    // handed the path as the user gave it.
    const QString target = XmlSerializer::projectFilePath(path);
    // A link, even one that points nowhere, is refused with or without --force.
    QString reason;
    // A target that fails the check is refused with status 1 before the existence test, so --force
    // cannot get around it.
    if (!OutputFile::checkTarget(target, OutputFile::MayReplace, &reason)) {
        printError(QStringLiteral("cannot write %1: %2").arg(target, reason));
        return EXIT_FAILED;
    }
    // An existing file without --force is a usage error, not a failure to write.
    if (OutputFile::exists(target) && !force)
        return cli.usageError(QStringLiteral("%1 exists; use --force to replace it").arg(target));
    if (!XmlSerializer::write(configuration, path)) {
        printError(QStringLiteral("%1 could not be written").arg(target));
        return EXIT_FAILED;
    }
    // On success the written file's name is printed to stdout.
    std::printf("%s\n", target.toLocal8Bit().constData());
    std::fflush(stdout);
    return 0;
}

// Builds a configuration holding one gateway and writes it. The gateway uses the default IP and
// open port unless --gateway overrides them; an unset --password gives an empty password.
int create(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("project new"),
                         QStringLiteral("Writes a new project with one gateway at a fixed IP "
                                        "address and the default pages.\nThe file name gets the "
                                        "extension .wdprj."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The project file."));
    const QCommandLineOption gateway(QStringLiteral("gateway"),
                                     QStringLiteral("The gateway's address (default 0.0.0.0 and "
                                                    "the default open port)."),
                                     QStringLiteral("IP[:PORT]"));
    const QCommandLineOption password(
        QStringLiteral("password"), QStringLiteral("The gateway's password."), QStringLiteral("P"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace an existing project file."));
    parser.addOptions({gateway, password, force});
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return cli.usageError(
            QStringLiteral("expected FILE, got %1 argument(s)").arg(positional.size()));

    QString ip = DeviceNetworkAddress::IP_DEFAULT_VALUE;
    int port = Velmar::Utilities::InitSettings::defaultOpenPort();
    QString message;
    // A --gateway with no port changes only the IP and keeps the default port.
    if (parser.isSet(gateway) && !parseGateway(parser.value(gateway), &ip, &port, &message))
        return cli.usageError(message);

    Configuration configuration(true, QSet<int>());
    const WebServerDeviceProperties server(-1,
                                           DeviceNetworkAddress(ip, parser.value(password), port),
                                           true, QStringLiteral("Gateway"));
    configuration.addDevice(server);
    return writeProject(configuration, positional.at(0), parser.isSet(force), cli);
}

// Reads the plant file (status 2 if it cannot be read), then writes the result with the same rules
// about replacing files as "new".
int convertPlant(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("project convert-plant"),
                         QStringLiteral("Imports a plant file into a new project file. The import "
                                        "reads the plant's\nstructure; it does not turn its "
                                        "objects into devices yet."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("PLANTFILE"), QStringLiteral("The plant file."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The project file."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace an existing project file."));
    parser.addOption(force);
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return cli.usageError(QStringLiteral("expected PLANTFILE and FILE, got %1 argument(s)")
                                  .arg(positional.size()));

    QString error;
    const std::unique_ptr<Configuration> configuration(
        VroSerializer::read(positional.at(0), &error));
    if (!configuration) {
        printError(QStringLiteral("%1: the plant file could not be read: %2")
                       .arg(positional.at(0), error));
        return EXIT_UNREADABLE;
    }
    return writeProject(*configuration, positional.at(1), parser.isSet(force), cli);
}

// Goes to stdout for --help and to stderr along with a missing or unknown action.
void printUsage(FILE* out)
{
    std::fprintf(out, "Usage: kelvonet project <action> [options] [arguments]\n\n"
                      "Actions:\n"
                      "  info           Print a project file as JSON\n"
                      "  new            Write a new project with one gateway\n"
                      "  convert-plant  Import a plant file into a project file\n"
                      "  validate       Check a project file for configuration errors\n\n"
                      "Run 'kelvonet project <action> --help' for the options of an action.\n");
}

} // namespace

int ProjectCommand::run(const QStringList& arguments)
{
    // The action is the third argument, after the program and "project"; value() gives an empty
    // string when it is absent.
    const QString action = arguments.value(2);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        printUsage(stdout);
        return 0;
    }
    // The action joins the command, so each action parses like a command of its own.
    QStringList rest = arguments;
    // Removing the action makes ["kelvonet", "project", "info", "a.wdprj"] into ["kelvonet",
    // "project", "a.wdprj"], so each action's parser sees only its own options and arguments.
    if (rest.size() > 2)
        rest.removeAt(2);
    if (action == QLatin1String("info"))
        return info(rest);
    if (action == QLatin1String("new"))
        return create(rest);
    if (action == QLatin1String("convert-plant"))
        return convertPlant(rest);
    if (action == QLatin1String("validate"))
        return ProjectValidateCommand::run(rest);
    // A missing action and an unknown action both end with status 2 and the usage on stderr.
    if (action.isEmpty())
        std::fprintf(stderr, "kelvonet project: missing action\n");
    else
        std::fprintf(stderr, "kelvonet project: unknown action '%s'\n",
                     action.toLocal8Bit().constData());
    printUsage(stderr);
    return 2;
}

} // namespace Cli
} // namespace Velmar
