#include "PasswordCommand.h"

#include <KelvoDriver/Encrypter.h>

#include <QCommandLineParser>

#include <cstdio>

using Velmar::KelvoDriver::Encrypter;

namespace Velmar {
namespace Cli {

namespace {

int usageError(const QString& message)
{
    std::fprintf(stderr, "kelvonet password: %s (try 'kelvonet password --help')\n",
                 message.toLocal8Bit().constData());
    return 2;
}

} // namespace

int PasswordCommand::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the answer that the numeric password method sends to a gateway's nonce.\n"
        "Characters of NONCE that are not digits count as 0, and a PASSWORD that is not\n"
        "a decimal number counts as 0, as in a real connection."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("NONCE"),
                                 QStringLiteral("The decimal nonce the gateway sent, such as "
                                                "603356072."));
    parser.addPositionalArgument(QStringLiteral("PASSWORD"),
                                 QStringLiteral("The gateway's numeric password, such as 12345."));

    const QString program = arguments.value(0) + QLatin1String(" password");
    QStringList args = arguments.mid(2);
    args.prepend(program);
    if (!parser.parse(args))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        // The parser names the program by its path; name the subcommand too.
        QString help = parser.helpText();
        const int lineEnd = help.indexOf(QLatin1Char('\n'));
        help.replace(0, lineEnd, QStringLiteral("Usage: kelvonet password [options] NONCE PASSWORD"));
        std::fputs(help.toLocal8Bit().constData(), stdout);
        return 0;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        return usageError(QStringLiteral("expected NONCE and PASSWORD, got %1 argument(s)")
                              .arg(positional.size()));
    }
    std::printf("%s\n", qPrintable(Encrypter::Encrypt(positional.at(0), positional.at(1))));
    std::fflush(stdout);
    return 0;
}

} // namespace Cli
} // namespace Velmar
