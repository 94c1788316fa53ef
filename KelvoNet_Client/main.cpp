// SPDX-License-Identifier: BSD-3-Clause
#include "MainWindow.h"
#include "KelvoVersion.h"

#include <Log/Logger.h>
#include <Utilities/Globals.h>
#include <Utilities/InitSettings.h>

#include <QApplication>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using Velmar::Log::Logger;

namespace {

// The settings path is built from the plain version; --version also names the build.
const char VERSION[] = KELVO_VERSION;

// Every argument is compared case-insensitively and the last mode option wins, so "--silent
// --VERBOSE" gives Verbose; with no mode option the log keeps errors only.
Logger::Mode logModeFromArguments(const QStringList& arguments)
{
    Logger::Mode mode = Logger::Errors;
    for (const QString& argument : arguments) {
        const QString lower = argument.toLower();
        if (lower == Logger::SILENT_ARG)
            mode = Logger::Silent;
        else if (lower == Logger::ERRORS_ARG)
            mode = Logger::Errors;
        else if (lower == Logger::ERRORS_WARNINGS_ARG)
            mode = Logger::ErrorsWarnings;
        else if (lower == Logger::VERBOSE_ARG)
            mode = Logger::Verbose;
    }
    return mode;
}

// The project files named on the command line: whatever is left once Qt took its options,
// that is not a log mode.
QStringList projectArguments(const QStringList& arguments)
{
    QStringList projects;
    // Index 0 is the program path. Any argument starting with '-' is dropped, whether Qt left it
    // or it is -h or -v, so "a.wdprj --verbose b.vro" yields the two files and a path that begins
    // with a dash is never opened from here.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString lower = arguments.at(i).toLower();
        if (lower == Logger::SILENT_ARG || lower == Logger::ERRORS_ARG
            || lower == Logger::ERRORS_WARNINGS_ARG || lower == Logger::VERBOSE_ARG
            || arguments.at(i).startsWith(QLatin1Char('-')))
            continue;
        projects << arguments.at(i);
    }
    return projects;
}

// Works on the raw argv before QApplication exists, and only exact matches count: "-hv" or
// "--help=x" are not recognised.
bool hasArgument(int argc, char* argv[], const char* longName, const char* shortName)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], longName) == 0 || std::strcmp(argv[i], shortName) == 0)
            return true;
    }
    return false;
}

void printHelp()
{
    // The mode names come from the same Logger constants that the parsers compare against, so the
    // help text cannot drift from what is accepted.
    const QString text
        = QStringLiteral(
              "Usage: KelvoNet_Client [LOG MODE] [Qt options] [PROJECT...]\n"
              "A desktop test bench for home-automation gateways that speak KelvoNet.\n"
              "Each PROJECT (a .wdprj project, or a .vro plant file to import) opens in a\n"
              "project window.\n"
              "\n"
              "Log modes (the traffic log and the program's messages):\n"
              "  %1            nothing\n"
              "  %2            errors (the default)\n"
              "  %3   errors and warnings\n"
              "  %4           everything, every frame sent and received included\n"
              "\n"
              "  -h, --help          show this help and exit\n"
              "  -v, --version       show the version and exit\n"
              "\n"
              "It needs a display (DISPLAY or WAYLAND_DISPLAY); QT_QPA_PLATFORM=offscreen\n"
              "runs it without one.\n")
              .arg(Logger::SILENT_ARG, Logger::ERRORS_ARG, Logger::ERRORS_WARNINGS_ARG,
                   Logger::VERBOSE_ARG);
    // Converted to the local 8-bit encoding so that the terminal shows it in its own charset.
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

// What Qt says while it looks for a display is held back: when it finds none it aborts
// with a page of advice, and one line says it better.
QtMessageHandler s_previousHandler = nullptr;
// At most 100 messages are held; beyond that the oldest is dropped first.
QList<std::pair<QtMsgType, QString>> s_heldMessages;

// Installed only while QApplication is being built. Non-fatal messages are held back for
// releaseHeldMessages(). A fatal one ends the process with one line: if DISPLAY, WAYLAND_DISPLAY
// and QT_QPA_PLATFORM are all unset it says there is no display, otherwise it names the values
// that were tried.
void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message)
{
    if (type != QtFatalMsg) {
        s_heldMessages.append({type, message});
        if (s_heldMessages.size() > 100)
            s_heldMessages.removeFirst();
        return;
    }
    Q_UNUSED(context)
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("KelvoNet_Client: no display (DISPLAY is not set); start it in a desktop "
                   "session, or with QT_QPA_PLATFORM=offscreen\n",
                   stderr);
    } else {
        std::fprintf(stderr,
                     "KelvoNet_Client: cannot open a display (DISPLAY=%s, QT_QPA_PLATFORM=%s); "
                     "start it in a desktop session, or with QT_QPA_PLATFORM=offscreen\n",
                     display.constData(), qgetenv("QT_QPA_PLATFORM").constData());
    }
    std::fflush(stderr);
    // _Exit ends the process at once with status 2, without atexit handlers or static destructors,
    // so Qt's own fatal handling never runs.
    std::_Exit(2);
}

void releaseHeldMessages()
{
    // The previous handler goes back first, so that anything logged from here on bypasses the
    // hold. Held messages are replayed through it with an empty context, which loses their source
    // file and line; if no previous handler was recorded they are dropped.
    qInstallMessageHandler(s_previousHandler);
    const QMessageLogContext context;
    for (const auto& held : qAsConst(s_heldMessages)) {
        if (s_previousHandler)
            s_previousHandler(held.first, context, held.second);
    }
    s_heldMessages.clear();
}

} // namespace

// Help and version come first, before any display is needed. The start-up handler must be in place
// before QApplication is constructed, because that is where Qt looks for a display.
int main(int argc, char* argv[])
{
    // Answered before Qt looks for a display, so that they work without one.
    if (hasArgument(argc, argv, "--help", "-h")) {
        printHelp();
        // Exits with 1 if stdout cannot be flushed, for example to a closed pipe.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (hasArgument(argc, argv, "--version", "-v")) {
        std::printf("KelvoNet_Client %s\n", KELVO_VERSION_STRING);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    s_previousHandler = qInstallMessageHandler(startUpMessageHandler);
    QApplication app(argc, argv);
    releaseHeldMessages();
    // These names must be set before Logger::initialize, which names the log after applicationName
    // and places it under the per-user data location that they decide.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());
    QCoreApplication::setOrganizationDomain(Velmar::Utilities::InitSettings::domainName());
    QCoreApplication::setApplicationVersion(QString::fromLatin1(VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/KelvoNet_Client/KelvoNet_Client.png")));

    // QCoreApplication::arguments() no longer holds the options that Qt took for itself.
    Logger::initialize(logModeFromArguments(QCoreApplication::arguments()),
                       QCoreApplication::applicationName());

    int result = 0;
    {
        // The window lives in an inner scope, so it is destroyed before Logger::close and whatever
        // it logs while closing still reaches the file.
        Velmar::Tester::MainWindow window;
        const QStringList projects = projectArguments(QCoreApplication::arguments());
        // Without projects the window opens in its start-up state; otherwise each project is
        // opened in command-line order.
        if (projects.isEmpty()) {
            window.showAtStart();
        } else {
            window.show();
            for (const QString& project : projects)
                window.openProject(project);
        }
        result = app.exec();
    }
    Logger::close();
    return result;
}
