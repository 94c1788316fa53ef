// SPDX-License-Identifier: BSD-3-Clause
#include "BridgeCommand.h"
#include "KelvoVersion.h"
#include "MonitorCommand.h"
#include "ParseCommand.h"
#include "PasswordCommand.h"
#include "ProjectCommand.h"
#include "RunCommand.h"
#include "SendCommand.h"
#include "SimulateCommand.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace Velmar::Cli;

namespace {

// One entry per subcommand. The name is matched exactly against the first argument, the summary
// goes into the usage listing, and run gets the whole argument list.
struct Subcommand
{
    const char* name;
    const char* summary;
    int (*run)(const QStringList&);
};

// The order here is both the order of the usage listing and the order of matching.
const Subcommand SUBCOMMANDS[] = {
    {"parse", "Parse frames and print them as JSON, one object per line", &ParseCommand::run},
    {"password", "Compute the numeric password answer to a gateway nonce", &PasswordCommand::run},
    {"send", "Send frames on the command connection and print the answers", &SendCommand::run},
    {"monitor", "Print the frames of the event connection", &MonitorCommand::run},
    {"run", "Run a script of frames with their expected answers and events", &RunCommand::run},
    {"simulate", "Run a simulated gateway", &SimulateCommand::run},
    {"project", "Inspect, create and convert project files", &ProjectCommand::run},
    {"bridge", "Bridge a project's gateways to an MQTT broker", &BridgeCommand::run},
};

// Names are padded to 10 columns so that the summaries line up.
void printUsage(FILE* out)
{
    std::fprintf(out, "Usage: kelvonet <command> [options] [arguments]\n\n"
                      "A command-line client and simulator for KelvoNet gateways.\n\nCommands:\n");
    for (const Subcommand& c : SUBCOMMANDS)
        std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out, "\nRun 'kelvonet <command> --help' for the options of a command.\n");
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object must exist before arguments() is read and before any subcommand runs
    // an event loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(QStringLiteral("kelvonet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));

    const QStringList args = QCoreApplication::arguments();
    // Without a subcommand, the usage goes to stderr with status 2. An explicit request for help
    // prints it to stdout with status 0.
    if (args.size() < 2) {
        printUsage(stderr);
        return 2;
    }
    const QString command = args.at(1);
    // Help and --version are recognized only as the first argument. After a subcommand name, they
    // belong to that subcommand's parser.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")
        || command == QLatin1String("help")) {
        printUsage(stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::printf("kelvonet %s\n", KELVO_VERSION_STRING);
        return 0;
    }
    // Each subcommand receives the full list, program name and subcommand included.
    // SubcommandParser strips those first two itself.
    for (const Subcommand& c : SUBCOMMANDS) {
        if (command == QLatin1String(c.name))
            return c.run(args);
    }
    // Anything that is neither an option handled above nor a known subcommand ends with status 2.
    std::fprintf(stderr, "kelvonet: unknown command '%s' (try 'kelvonet --help')\n",
                 qPrintable(command));
    return 2;
}
