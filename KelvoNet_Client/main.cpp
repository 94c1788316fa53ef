#include "MainWindow.h"

#include <Log/Logger.h>
#include <Utilities/Globals.h>
#include <Utilities/InitSettings.h>

#include <QApplication>
#include <QIcon>
#include <QStringList>

using Velmar::Log::Logger;

static Logger::Mode logModeFromArguments(const QStringList& arguments)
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

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());
    QCoreApplication::setOrganizationDomain(Velmar::Utilities::InitSettings::domainName());
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.93"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/KelvoNet_Client/KelvoNet_Client.png")));

    Logger::initialize(logModeFromArguments(QCoreApplication::arguments()),
                       QCoreApplication::applicationName());

    int result = 0;
    {
        Velmar::Tester::MainWindow window;
        window.showAtStart();
        result = app.exec();
    }
    Logger::close();
    return result;
}
