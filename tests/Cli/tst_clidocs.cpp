// SPDX-License-Identifier: BSD-3-Clause
// The manual pages and the bash completion are written by hand; these checks hold them to
// what the programs really accept, as their own help prints it.

#include "common/Files.h"
#include "common/ProcessRunner.h"

#include <Log/Logger.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Runs the built kelvonet program, reads the commands, actions and options from its help output,
// and compares them with the hand-written man pages and with what the bash completion script
// offers.
class tst_CliDocs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandsInManPage_data();
    void commandsInManPage();
    void simulatorNamesInManPage();
    void manPageVersions();
    void testerLogModesInManPage();
    void completionMatchesHelp_data();
    void completionMatchesHelp();
    void completionValues_data();
    void completionValues();

private:
    using Result = TestCommon::ProcessResult<QString>;
    // Runs the program at the path given by the KELVONET build definition and collects its exit
    // code and output as text.
    static Result kelvonet(const QStringList& arguments);
    static QStringList namesUnder(const QString& help, const QString& heading);
    static QStringList optionsOf(const QString& help);
    static QStringList listAfter(const QString& help, const QString& pattern);
    static QString manSection(const QString& man, const QString& start);
    QStringList complete(const QString& line) const;

    QString m_man;
    QString m_testerMan;
    QString m_simulateHelp;
    // "parse", ..., "project info", ...: every command and project action.
    QStringList m_commands;
    QStringList m_topCommands;
    QStringList m_projectActions;
    // Holds the files that completion lists when a command expects a file name.
    QTemporaryDir m_files;
    // Set only when the system bash-completion script exists. Without it, the completion tests
    // skip instead of failing.
    bool m_haveBashCompletion = false;
};

static const char* const BASH_COMPLETION = "/usr/share/bash-completion/bash_completion";

tst_CliDocs::Result tst_CliDocs::kelvonet(const QStringList& arguments)
{
    return TestCommon::runProcess<QString>(QStringLiteral(KELVONET), arguments);
}

// The first word of each line of the block that follows "heading:" in a help text.
QStringList tst_CliDocs::namesUnder(const QString& help, const QString& heading)
{
    QStringList names;
    // The block runs from just after "heading:" up to the first blank line. A missing heading
    // gives an empty block and no names.
    const QString block
        = help.section(heading + QLatin1String(":\n"), 1).section(QLatin1String("\n\n"), 0, 0);
    // Matches lines indented by exactly two spaces whose first word is followed by at least two
    // spaces. For example, "  parse    Reads ..." gives "parse", while deeper-indented wrapped
    // description lines are skipped.
    static const QRegularExpression name(QStringLiteral("^  (\\S+)\\s{2,}"),
                                         QRegularExpression::MultilineOption);
    auto it = name.globalMatch(block);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

QStringList tst_CliDocs::optionsOf(const QString& help)
{
    QStringList options;
    const QString block
        = help.section(QLatin1String("Options:\n"), 1).section(QLatin1String("\n\n"), 0, 0);
    // Captures the long form after an optional short one. For example, "  -h, --help  ..." gives
    // "--help". A line with only a short option is not listed.
    static const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--[\\w-]+)"),
                                           QRegularExpression::MultilineOption);
    auto it = option.globalMatch(block);
    while (it.hasNext())
        options << it.next().captured(1);
    return options;
}

// The names listed, separated by commas, after @p pattern (which captures the list).
QStringList tst_CliDocs::listAfter(const QString& help, const QString& pattern)
{
    QString flat = help;
    // Whitespace runs, newlines included, become single spaces, so a list wrapped over several
    // help lines still matches as one.
    flat.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(flat);
    QStringList names;
    // With no match the capture is empty, and the result is an empty list. For example, "a, b-c"
    // gives "a" and "b-c".
    for (const QString& name : match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << name.trimmed();
    return names;
}

// From the line @p start up to the next section or sub-section heading.
QString tst_CliDocs::manSection(const QString& man, const QString& start)
{
    // The start text must fill a whole line, so ".SS project" does not match the start of ".SS
    // project info".
    const int from = man.indexOf(QLatin1Char('\n') + start + QLatin1Char('\n'));
    if (from < 0)
        return QString();
    // The search begins after 'from' because the start heading itself begins with "\n.S". Without
    // a later heading, the section runs to the end of the page.
    const int to = man.indexOf(QRegularExpression(QStringLiteral("\n\\.S[HS] ")), from + 1);
    return man.mid(from, to < 0 ? -1 : to - from);
}

// What bash-completion offers for @p line, completed at its end, in a folder of test files.
QStringList tst_CliDocs::complete(const QString& line) const
{
    // The script rebuilds the COMP_* variables that bash sets during completion. It adds an empty
    // word when the line ends in a space, so that a new word is completed. It then calls _kelvonet
    // with the command, the current word and the previous word, and prints COMPREPLY one entry per
    // line.
    static const QString script
        = QStringLiteral(
              "source %1; source %2\n"
              "COMP_LINE=$1; COMP_POINT=${#COMP_LINE}\n"
              "read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
              "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
              "_kelvonet kelvonet \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
              .arg(QLatin1String(BASH_COMPLETION), QStringLiteral(DOC_DIR "/completion/kelvonet"));
    QProcess bash;
    bash.setWorkingDirectory(m_files.path());
    // After "-c script", "bash" becomes $0 and the line becomes $1, which the script reads as
    // COMP_LINE.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("-c"), script, QStringLiteral("bash"), line});
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0) {
        qWarning() << "bash failed:" << bash.readAllStandardError();
        // A sentinel entry that no expected list contains, so a bash failure shows as a mismatch.
        return {QStringLiteral("(bash failed)")};
    }
    QStringList replies = QString::fromUtf8(bash.readAllStandardOutput())
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so that the comparison ignores the order in which the script offers entries.
    replies.sort();
    return replies;
}

void tst_CliDocs::initTestCase()
{
    m_man = QString::fromUtf8(TestCommon::readFile(QStringLiteral(DOC_DIR "/man/kelvonet.1")));
    m_testerMan
        = QString::fromUtf8(TestCommon::readFile(QStringLiteral(DOC_DIR "/man/KelvoNet_Client.1")));
    QVERIFY(!m_man.isEmpty());
    QVERIFY(!m_testerMan.isEmpty());
    // roff writes a minus sign as "\-"; the help writes "-".
    m_man.replace(QLatin1String("\\-"), QLatin1String("-"));
    m_testerMan.replace(QLatin1String("\\-"), QLatin1String("-"));

    const Result help = kelvonet({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    m_topCommands = namesUnder(help.out, QStringLiteral("Commands"));
    QVERIFY(m_topCommands.contains(QLatin1String("parse")));
    const Result project = kelvonet({QStringLiteral("project"), QStringLiteral("--help")});
    QCOMPARE(project.exitCode, 0);
    m_projectActions = namesUnder(project.out, QStringLiteral("Actions"));
    QVERIFY(m_projectActions.contains(QLatin1String("info")));
    // "project" itself is left out. Its actions are checked instead as "project <action>".
    for (const QString& command : qAsConst(m_topCommands)) {
        if (command != QLatin1String("project"))
            m_commands << command;
    }
    for (const QString& action : qAsConst(m_projectActions))
        m_commands << QStringLiteral("project ") + action;

    const Result simulate = kelvonet({QStringLiteral("simulate"), QStringLiteral("--help")});
    QCOMPARE(simulate.exitCode, 0);
    m_simulateHelp = simulate.out;

    m_haveBashCompletion = QFile::exists(QLatin1String(BASH_COMPLETION));
    QVERIFY(m_files.isValid());
    // Two files with different suffixes let the completion tests tell "any file" apart from
    // "project files only".
    QVERIFY(TestCommon::writeFile(m_files.filePath(QStringLiteral("site.wdprj")), "x"));
    QVERIFY(TestCommon::writeFile(m_files.filePath(QStringLiteral("check.kns")), "x"));
}

void tst_CliDocs::commandsInManPage_data()
{
    QTest::addColumn<QString>("command");
    for (const QString& command : qAsConst(m_commands))
        QTest::newRow(qPrintable(command)) << command;
}

void tst_CliDocs::commandsInManPage()
{
    QFETCH(QString, command);
    // Each command needs a ".SS <command>" sub-section and a ".B kelvonet <command>" entry in
    // SYNOPSIS.
    const QString section = manSection(m_man, QStringLiteral(".SS ") + command);
    QVERIFY2(!section.isEmpty(), "no sub-section of its own under COMMANDS");
    const QString common = manSection(m_man, QStringLiteral(".SH COMMON OPTIONS"));
    QVERIFY(!common.isEmpty());
    QVERIFY2(manSection(m_man, QStringLiteral(".SH SYNOPSIS"))
                 .contains(QStringLiteral(".B kelvonet ") + command),
             "missing from the synopsis");

    // "project info" is split into two arguments before "--help" is added.
    const Result help = kelvonet(command.split(QLatin1Char(' ')) << QStringLiteral("--help"));
    QCOMPARE(help.exitCode, 0);
    const QStringList options = optionsOf(help.out);
    QVERIFY(options.contains(QLatin1String("--help")));
    for (const QString& option : options) {
        // The lookarounds forbid a word character or hyphen on either side, so "--host" is not
        // found inside "--hostname".
        const QRegularExpression word(QStringLiteral("(?<![\\w-])")
                                      + QRegularExpression::escape(option)
                                      + QStringLiteral("(?![\\w-])"));
        // An option counts as described if it appears in the command's own sub-section or under
        // COMMON OPTIONS.
        QVERIFY2(section.contains(word) || common.contains(word),
                 qPrintable(option + QLatin1String(" is not described")));
    }
}

void tst_CliDocs::simulatorNamesInManPage()
{
    const QString section = manSection(m_man, QStringLiteral(".SS simulate"));
    // The fault names and the authentication modes are read from two phrases of the simulate help.
    const QStringList names
        = listAfter(m_simulateHelp, QStringLiteral("may be repeated: ([\\w, -]+)\\."))
          + listAfter(m_simulateHelp, QStringLiteral("Authentication: ([\\w, -]+) \\("));
    QVERIFY(names.contains(QLatin1String("reject-password")));
    QVERIFY(names.contains(QLatin1String("hmac-sha256")));
    for (const QString& name : names) {
        // Each name must begin a .B or .BR line in the simulate sub-section, and must not be
        // merely the prefix of a longer name.
        const QRegularExpression term(QStringLiteral("^\\.BR? ") + QRegularExpression::escape(name)
                                          + QStringLiteral("(?![\\w-])"),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(section.contains(term), qPrintable(name));
    }
}

void tst_CliDocs::manPageVersions()
{
    const Result version = kelvonet({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The pages name the program's own version, without the package's commit and revision.
    const QString number
        = version.out.trimmed().section(QLatin1Char(' '), 1).section(QLatin1Char('+'), 0, 0);
    QVERIFY(!number.isEmpty());
    QVERIFY2(m_man.contains(QStringLiteral("\"kelvonet %1\"").arg(number)), "kelvonet.1");
    QVERIFY2(m_testerMan.contains(QStringLiteral("\"KelvoNet_Client %1\"").arg(number)),
             "KelvoNet_Client.1");
}

void tst_CliDocs::testerLogModesInManPage()
{
    const QString options = manSection(m_testerMan, QStringLiteral(".SH OPTIONS"));
    for (const QString& mode :
         {Velmar::Log::Logger::SILENT_ARG, Velmar::Log::Logger::ERRORS_ARG,
          Velmar::Log::Logger::ERRORS_WARNINGS_ARG, Velmar::Log::Logger::VERBOSE_ARG})
        QVERIFY2(options.contains(QStringLiteral(".B ") + mode + QLatin1Char('\n')),
                 qPrintable(mode));
}

void tst_CliDocs::completionMatchesHelp_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");

    QStringList top = m_topCommands;
    // At the top level, the completion also offers the two global options beside the commands.
    top << QStringLiteral("--help") << QStringLiteral("--version");
    QTest::newRow("commands") << QStringLiteral("kelvonet ") << top;
    QTest::newRow("project actions") << QStringLiteral("kelvonet project ")
                                     << (QStringList(m_projectActions) << QStringLiteral("--help"));
    for (const QString& command : qAsConst(m_commands)) {
        const Result help = kelvonet(command.split(QLatin1Char(' ')) << QStringLiteral("--help"));
        // For every command, "kelvonet <command> --" must complete to exactly the options its own
        // help lists.
        QTest::newRow(qPrintable(command + QLatin1String(" options")))
            << QStringLiteral("kelvonet %1 --").arg(command) << optionsOf(help.out);
    }
    QTest::newRow("faults") << QStringLiteral("kelvonet simulate --fault ")
                            << listAfter(m_simulateHelp,
                                         QStringLiteral("may be repeated: ([\\w, -]+)\\."));
    QTest::newRow("authentication")
        << QStringLiteral("kelvonet simulate --auth ")
        << listAfter(m_simulateHelp, QStringLiteral("Authentication: ([\\w, -]+) \\("));
}

void tst_CliDocs::completionMatchesHelp()
{
    if (!m_haveBashCompletion)
        QSKIP("bash-completion is not installed");
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QVERIFY(!expected.isEmpty());
    // Sorted because complete() returns its replies sorted.
    expected.sort();
    QCOMPARE(complete(line), expected);
}

void tst_CliDocs::completionValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");

    // Completing inside a comma-separated list keeps the names already typed as a prefix.
    QTest::newRow("second fault of a list") << "kelvonet simulate --fault reject-password,nev"
                                            << QStringList{"reject-password,never-acknowledge"};
    QTest::newRow("fault after =")
        << "kelvonet simulate --fault=never" << QStringList{"never-acknowledge"};
    QTest::newRow("priority") << "kelvonet send --priority " << QStringList{"0", "1", "2"};
    // An empty list means no suggestions at all for a value the user supplies.
    QTest::newRow("host is the user's") << "kelvonet send --host " << QStringList{};
    QTest::newRow("script: any file") << "kelvonet run " << QStringList{"check.kns", "site.wdprj"};
    QTest::newRow("project: project files")
        << "kelvonet project validate " << QStringList{"site.wdprj"};
    QTest::newRow("capture: any file")
        << "kelvonet monitor --capture " << QStringList{"check.kns", "site.wdprj"};
    QTest::newRow("unknown command") << "kelvonet frobnicate --" << QStringList{};
}

void tst_CliDocs::completionValues()
{
    if (!m_haveBashCompletion)
        QSKIP("bash-completion is not installed");
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    // No sort here, so each expected list in completionValues_data is written in sorted order.
    QCOMPARE(complete(line), expected);
}

QTEST_GUILESS_MAIN(tst_CliDocs)
#include "tst_clidocs.moc"
