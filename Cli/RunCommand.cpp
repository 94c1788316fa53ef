// SPDX-License-Identifier: BSD-3-Clause
#include "RunCommand.h"

#include "CaptureWriter.h"
#include "ConnectionOptions.h"
#include "RunReport.h"
#include "RunScript.h"
#include "ScriptRunner.h"
#include "SubcommandParser.h"

#include <Utilities/OutputFile.h>

#include <QEventLoop>

#include <cstdio>

using Velmar::Utilities::OutputFile;

namespace Velmar {
namespace Cli {

namespace {

/** Bounds what the results of a run may hold: steps times runs. */
const int MAX_STEP_RUNS = 100000;

/** Prints @p message on stderr and returns 2, the exit status of a run that could not be made. */
int printError(const QString& message)
{
    // Messages go out in the local 8-bit encoding, and the flush keeps them from waiting in a
    // buffer when stderr is buffered.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    return 2;
}

} // namespace

// The options, the script and the JUnit target are all checked before any connection is opened.
// The event loop then runs the script until the runner finishes, or until an error ends the loop
// with 2. The figures, the summary and the JUnit file are written only after a full run.
int RunCommand::run(const QStringList& arguments)
{
    SubcommandParser cli(
        QStringLiteral("run"),
        QStringLiteral(
            "Runs a commissioning script against a gateway: each step sends a frame and checks "
            "the\n"
            "answer, or waits for an event, and prints ok or FAIL with its time. The last line is\n"
            "\"N passed, M failed\".\n"
            "\n"
            "Steps, one a line (\"#\" starts a comment):\n"
            "  send FRAME                 the gateway acknowledges FRAME (*#*1##)\n"
            "  refuse FRAME               the gateway refuses FRAME (*#*0##)\n"
            "  expect FRAME => ANSWER     FRAME is acknowledged, and ANSWER came before that\n"
            "  event ANSWER [within MS]   ANSWER arrives on the event connection (default: the\n"
            "                             time-out), or arrived since the run started\n"
            "  wait MS                    a pause\n"
            "ANSWER is a frame, or a regular expression between slashes: /^\\*1\\*1\\*2[0-9]##$/\n"
            "\n"
            "Exit status: 0 when every step passed, 1 when any failed, 2 when the script could "
            "not\n"
            "run (a script, usage, connection or authentication error)."));
    QCommandLineParser& parser = cli.parser();
    ConnectionOptions connection;
    connection.addTo(parser);
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout-ms"),
        QStringLiteral("Longest wait for each step's answer, in milliseconds (default %1);"
                       " a connection gets at least %1.")
            .arg(ScriptRunner::DEFAULT_TIMEOUT_MS),
        QStringLiteral("N"), QString::number(ScriptRunner::DEFAULT_TIMEOUT_MS));
    const QCommandLineOption repeatOption(
        QStringLiteral("repeat"),
        QStringLiteral("Run the script N times and print the answer times of each step."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption junitOption(QStringLiteral("junit"),
                                         QStringLiteral("Write the results as JUnit XML to FILE."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption decodeOption(
        QStringLiteral("decode"),
        QStringLiteral("Add what each quoted frame means, e.g. \"light 21: on\", and show "
                       "the frame each expect or event step matched."));
    parser.addOption(timeoutOption);
    parser.addOption(repeatOption);
    parser.addOption(junitOption);
    parser.addOption(decodeOption);
    parser.addPositionalArgument(QStringLiteral("SCRIPT"), QStringLiteral("The script to run."));
    int exitCode = 0;
    // When parse returns false the command ends at once with the status left in exitCode.
    if (!cli.parse(arguments, &exitCode))
        return exitCode;

    const QStringList positional = parser.positionalArguments();
    // Exactly one script is taken: none, or a second positional argument, is a usage error.
    if (positional.isEmpty())
        return cli.usageError(QStringLiteral("no script to run"));
    if (positional.size() > 1)
        return cli.usageError(QStringLiteral("unexpected argument '%1'").arg(positional.at(1)));
    QString error;
    if (!connection.read(parser, &error))
        return cli.usageError(error);
    int timeoutMs = ScriptRunner::DEFAULT_TIMEOUT_MS;
    // Both numbers come from their option values, which default to the strings given above, so an
    // unset option goes through the same check as a given one.
    if (!ConnectionOptions::parsePositive(QStringLiteral("timeout-ms"), parser.value(timeoutOption),
                                          &timeoutMs, &error))
        return cli.usageError(error);
    int runs = 1;
    if (!ConnectionOptions::parsePositive(QStringLiteral("repeat"), parser.value(repeatOption),
                                          &runs, &error))
        return cli.usageError(error);

    const QString scriptPath = positional.constFirst();
    RunScript script;
    QStringList errors;
    // Every error that load collected is printed, one a line, before exit status 2.
    if (!script.load(scriptPath, &errors)) {
        for (const QString& message : qAsConst(errors))
            printError(message);
        return 2;
    }
    // The step count is needed, so this check follows the load. The product is formed in 64 bits
    // so that a huge --repeat cannot overflow int. Example: 1000 steps with --repeat 101 make
    // 101000 step runs, above the 100000 bound.
    if (qint64(runs) * script.steps().size() > MAX_STEP_RUNS)
        return cli.usageError(QStringLiteral("--repeat %1 makes more than %2 step runs")
                                  .arg(runs)
                                  .arg(MAX_STEP_RUNS));

    // Found out before anything is sent: a CI job must not lose a whole run's report. The
    // file is written at the end only, so that an interrupted run leaves nothing behind.
    const QString junitPath = parser.value(junitOption);
    if (parser.isSet(junitOption)) {
        OutputFile probe(junitPath);
        if (!probe.open(OutputFile::MayReplace))
            return printError(
                QStringLiteral("cannot write %1: %2").arg(junitPath, probe.errorString()));
    }

    // Every way the run ends goes through this loop: finished exits it with 0, and a set-up or
    // capture error exits it with 2.
    QEventLoop loop;
    // Before the runner: its drivers may still report frames while they go.
    CaptureWriter capture;
    if (!connection.openCapture(&capture, &error))
        return printError(error);
    // A capture write error stops the run the same way as a failed set-up.
    capture.setErrorHandler([&loop](const QString& message) {
        printError(message);
        loop.exit(2);
    });
    RunReport report(script, runs, stdout);
    // The runner is declared after the script, loop, capture and report, so it is destroyed before
    // all of them. Its signal handlers and its traffic observer refer to those objects.
    ScriptRunner runner(script, connection, timeoutMs, runs);
    runner.setDecoding(parser.isSet(decodeOption));
    if (connection.isCapturing())
        runner.setTrafficObserver(&capture);
    QObject::connect(&runner, &ScriptRunner::setUpFailed, &loop, [&loop](const QString& message) {
        printError(message);
        loop.exit(2);
    });
    QObject::connect(&runner, &ScriptRunner::runStarted, &loop,
                     [&report](int run) { report.startRun(run); });
    QObject::connect(
        &runner, &ScriptRunner::stepFinished, &loop,
        [&report](const ScriptRunner::StepResult& result) { report.addResult(result); });
    QObject::connect(&runner, &ScriptRunner::finished, &loop, [&loop] { loop.exit(0); });
    runner.start();
    // The error is already printed, and no summary and no JUnit file follow a run that did not
    // finish.
    if (loop.exec() != 0)
        return 2;

    // The figures table is printed only when there are several runs.
    if (runs > 1)
        report.printFigures();
    report.printSummary();
    if (parser.isSet(junitOption)) {
        // The host property reads "host:port", taken from the connection options.
        const QString host = QStringLiteral("%1:%2").arg(connection.host()).arg(connection.port());
        OutputFile file(junitPath);
        // The chain stops at the first failure: nothing is written when the file cannot be opened,
        // and commit comes only after writeJUnit succeeds.
        if (!file.open(OutputFile::MayReplace)
            || !report.writeJUnit(file.device(), scriptPath, host) || !file.commit())
            return printError(
                QStringLiteral("cannot write %1: %2").arg(junitPath, file.errorString()));
    }
    // A failed step in any run gives 1.
    return report.failedCount() > 0 ? 1 : 0;
}

} // namespace Cli
} // namespace Velmar
