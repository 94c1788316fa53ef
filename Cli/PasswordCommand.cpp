// SPDX-License-Identifier: BSD-3-Clause
#include "PasswordCommand.h"

#include "SubcommandParser.h"

#include <KelvoDriver/Encrypter.h>

#include <cstdio>

using Velmar::KelvoDriver::Encrypter;

namespace Velmar {
namespace Cli {

int PasswordCommand::run(const QStringList& arguments)
{
    SubcommandParser cli(QStringLiteral("password"), QStringLiteral(
        "Prints the answer that the numeric password method sends to a gateway's nonce.\n"
        "Characters of NONCE that are not digits count as 0, and a PASSWORD that is not\n"
        "a decimal number counts as 0, as in a real connection."));
    QCommandLineParser& parser = cli.parser();
    parser.addPositionalArgument(QStringLiteral("NONCE"),
                                 QStringLiteral("The decimal nonce the gateway sent, such as "
                                                "603356072."));
    parser.addPositionalArgument(QStringLiteral("PASSWORD"),
                                 QStringLiteral("The gateway's numeric password, such as 12345."));
    int exitCode = 0;
    if (!cli.parse(arguments, &exitCode))
        return exitCode;

    const QStringList positional = parser.positionalArguments();
    // Exactly two positional arguments are needed; any other count is a usage error that reports
    // the count found.
    if (positional.size() != 2) {
        return cli.usageError(QStringLiteral("expected NONCE and PASSWORD, got %1 argument(s)")
                                  .arg(positional.size()));
    }
    // Encrypter::Encrypt takes the nonce first and the password second; its answer is printed as
    // one line.
    std::printf("%s\n", qPrintable(Encrypter::Encrypt(positional.at(0), positional.at(1))));
    std::fflush(stdout);
    return 0;
}

} // namespace Cli
} // namespace Velmar
