// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace Cli {

/**
 * The command-line plumbing every "kelvonet <command>" shares: the parser with
 * its help option, the help text whose usage line names the subcommand, and
 * the one-line usage error with exit status 2.
 */
class SubcommandParser
{
public:
    enum ErrorStyle {
        /** "kelvonet <command>: <message> (try 'kelvonet <command> --help')" */
        ErrorWithHelpHint,
        /** "kelvonet: <message>" */
        ErrorPlain
    };

    SubcommandParser(const QString& command, const QString& description,
                     ErrorStyle errorStyle = ErrorWithHelpHint);

    QCommandLineParser& parser() { return m_parser; }
    const QCommandLineParser& parser() const { return m_parser; }

    /**
     * Parses @p arguments, which start with the program and the subcommand.
     * Returns false when the command is done already: the help was printed
     * (*exitCode 0) or a usage error was (*exitCode 2).
     */
    bool parse(const QStringList& arguments, int* exitCode);

    /** Prints @p message as a usage error on stderr and returns 2, the exit status. */
    int usageError(const QString& message) const;

    /** The parser's help with the usage line naming "kelvonet <command>". */
    QString helpText() const;

private:
    QString m_command;
    ErrorStyle m_errorStyle;
    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
};

} // namespace Cli
} // namespace Velmar
