// SPDX-License-Identifier: BSD-3-Clause
#include "SubcommandParser.h"

#include <cstdio>

namespace Velmar {
namespace Cli {

// m_helpOption is initialized from m_parser.addHelpOption(), so m_parser must be declared before
// m_helpOption in the class, since members are built in declaration order.
SubcommandParser::SubcommandParser(const QString& command, const QString& description,
                                   ErrorStyle errorStyle)
    : m_command(command)
    , m_errorStyle(errorStyle)
    , m_helpOption(m_parser.addHelpOption())
{
    m_parser.setApplicationDescription(description);
}

bool SubcommandParser::parse(const QStringList& arguments, int* exitCode)
{
    // QCommandLineParser skips the first element as the program name. The program and the
    // subcommand are joined into that one element, so ["kelvonet","simulate","--port","1"] becomes
    // ["kelvonet simulate","--port","1"].
    QStringList args = arguments.mid(2);
    args.prepend(arguments.value(0) + QLatin1Char(' ') + m_command);
    if (!m_parser.parse(args)) {
        *exitCode = usageError(m_parser.errorText());
        return false;
    }
    // --help-all prints the same text as --help.
    if (m_parser.isSet(m_helpOption) || m_parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        *exitCode = 0;
        return false;
    }
    return true;
}

int SubcommandParser::usageError(const QString& message) const
{
    const QByteArray text = message.toLocal8Bit();
    // The two styles differ only in the prefix and the help hint. Both return exit status 2.
    if (m_errorStyle == ErrorPlain) {
        std::fprintf(stderr, "kelvonet: %s\n", text.constData());
    } else {
        const QByteArray command = m_command.toLocal8Bit();
        std::fprintf(stderr, "kelvonet %s: %s (try 'kelvonet %s --help')\n", command.constData(),
                     text.constData(), command.constData());
    }
    return 2;
}

QString SubcommandParser::helpText() const
{
    QString text = m_parser.helpText();
    // The parser names the program by its path; the subcommand belongs in the usage line.
    const QString usage = QStringLiteral("Usage: ");
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    if (text.startsWith(usage) && lineEnd > 0) {
        // From the end of the line: the path itself may hold " [".
        const int end = text.lastIndexOf(QLatin1String(" ["), lineEnd);
        // When no " [" precedes the newline, end is -1 and the text is left as the parser wrote
        // it.
        if (end >= usage.size())
            text.replace(usage.size(), end - usage.size(), QLatin1String("kelvonet ") + m_command);
    }
    return text;
}

} // namespace Cli
} // namespace Velmar
