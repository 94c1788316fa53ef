// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QCommandLineOption>
#include <QString>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace Velmar {
namespace Cli {

/**
 * Where a command takes a gateway password from: --password PW, --password-file
 * FILE (its first line) or the KELVONET_PASSWORD environment variable, in that
 * order. "--password -" asks for it on the terminal without echo, or reads the
 * first line of standard input when that is no terminal. A password on the
 * command line is seen by every local user (ps); the other ways are not.
 */
class PasswordOptions
{
public:
    static const char* const ENVIRONMENT_VARIABLE;
    /** The longest password line read, in bytes. */
    static const int MAX_LINE_LENGTH = 4096;

    /** @p help describes --password for this command. */
    explicit PasswordOptions(const QString& help);

    void addTo(QCommandLineParser& parser) const;
    /**
     * The password from the first source given; *given says whether any was.
     * False with a one-line message when a file or the terminal cannot be read,
     * or both options are given.
     */
    bool read(const QCommandLineParser& parser, QString* password, bool* given,
              QString* errorMessage) const;

    /** The first line of @p path, its line end dropped; false with "cannot read PATH: reason". */
    static bool readFirstLine(const QString& path, QString* line, QString* errorMessage);

private:
    static bool readFromStandardInput(QString* password, QString* errorMessage);

    QCommandLineOption m_passwordOption;
    QCommandLineOption m_fileOption;
};

} // namespace Cli
} // namespace Velmar
