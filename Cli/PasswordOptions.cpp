// SPDX-License-Identifier: BSD-3-Clause
#include "PasswordOptions.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace Velmar {
namespace Cli {

const char* const PasswordOptions::ENVIRONMENT_VARIABLE = "KELVONET_PASSWORD";
// Definition of the constant that the class initialises in its declaration, so it has storage if
// it is ever bound to a reference.
const int PasswordOptions::MAX_LINE_LENGTH;

namespace {

// Strips every trailing '\n' and '\r', so "secret\r\n" becomes "secret", then decodes the rest
// with the local 8-bit encoding.
QString withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

} // namespace

// The warning about the process list is appended to each command's own help text for --password.
PasswordOptions::PasswordOptions(const QString& help)
    : m_passwordOption(QStringLiteral("password"),
                       help
                           + QStringLiteral(" Others can see it in the process list: prefer "
                                            "--password-file, $%1, or - to be asked.")
                                 .arg(QLatin1String(ENVIRONMENT_VARIABLE)),
                       QStringLiteral("PW"))
    , m_fileOption(QStringLiteral("password-file"),
                   QStringLiteral("Read the password from the first line of FILE."),
                   QStringLiteral("FILE"))
{
}

void PasswordOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOption(m_passwordOption);
    parser.addOption(m_fileOption);
}

// *given starts as true; only the last fallback, the environment variable, can set it to false.
bool PasswordOptions::read(const QCommandLineParser& parser, QString* password, bool* given,
                           QString* errorMessage) const
{
    *given = true;
    // Giving both options is an error, not a silent choice of one.
    if (parser.isSet(m_passwordOption) && parser.isSet(m_fileOption)) {
        *errorMessage = QStringLiteral("--password and --password-file exclude each other");
        return false;
    }
    if (parser.isSet(m_fileOption))
        return readFirstLine(parser.value(m_fileOption), password, errorMessage);
    if (parser.isSet(m_passwordOption)) {
        *password = parser.value(m_passwordOption);
        // Only the exact value "-" reads from standard input; any other value is the password
        // itself.
        return *password != QLatin1String("-") || readFromStandardInput(password, errorMessage);
    }
    // qgetenv returns a null array when the variable is unset. A variable that is set but empty
    // counts as given, with an empty password.
    const QByteArray environment = qgetenv(ENVIRONMENT_VARIABLE);
    *given = !environment.isNull();
    *password = QString::fromLocal8Bit(environment);
    return true;
}

bool PasswordOptions::readFirstLine(const QString& path, QString* line, QString* errorMessage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errorMessage = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *line = withoutLineEnd(file.readLine(MAX_LINE_LENGTH + 1));
    return true;
}

bool PasswordOptions::readFromStandardInput(QString* password, QString* errorMessage)
{
    // Without a terminal there is no prompt and no echo change; the first line of standard input
    // is read as it is.
    const bool terminal = ::isatty(STDIN_FILENO);
    struct termios saved;
    bool quietened = false;
    if (terminal) {
        // Echo goes off before the prompt shows: nothing typed after it is echoed or lost.
        quietened = ::tcgetattr(STDIN_FILENO, &saved) == 0;
        if (quietened) {
            struct termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
    }
    // fgets stores at most MAX_LINE_LENGTH + 1 characters, which leaves room for a full-length
    // line, its '\n' and the terminating zero. Anything longer stays unread on standard input.
    char buffer[MAX_LINE_LENGTH + 2];
    const bool ok = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    // The saved settings are restored whether or not the read succeeded, so echo never stays off.
    if (quietened)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // The Enter key was not echoed, so the line is ended on stderr for the terminal.
    if (terminal)
        std::fputc('\n', stderr);
    // fgets fails on end of input before any byte, for example an empty pipe.
    if (!ok) {
        *errorMessage = QStringLiteral("no password on standard input");
        return false;
    }
    *password = withoutLineEnd(QByteArray(buffer));
    return true;
}

} // namespace Cli
} // namespace Velmar
