// SPDX-License-Identifier: BSD-3-Clause
#include "Devices/ValidationFixture.h"
#include "common/ProcessRunner.h"

#include <Devices/Serialization/XmlSerializer.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ValidationFixture;
using Velmar::Devices::Serialization::XmlSerializer;

// Runs the project validate subcommand as a child process on project files written into a fresh
// temporary directory, then checks its exit code, standard output and standard error: 0 without
// errors, 1 with at least one error, 2 for unreadable files and usage errors.
class tst_ProjectValidateCommand : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before every test function, so each test writes into its own new directory;
    // resetting the scoped pointer deletes the previous one with its files.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // A plant with a single light yields no finding, so plain output and standard error stay empty
    // and JSON output is exactly an empty array and a newline, each with exit code 0.
    void validProject()
    {
        Project project(true);
        const int p = project.plant("Home");
        project.add(p, light(T::TypeOnOff, addr(1, 1)));
        const QString file = save(project, "home");

        Result result = run({"validate", file});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, QString());
        result = run({"validate", "--json", file});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("[]\n"));
    }

    // Two loads sharing address 2 give only a warning, which keeps exit code 0; a plain line is
    // tab-separated as kind, error type, comma-joined device ids and message.
    void warningsOnly()
    {
        Project project(true);
        const int p = project.plant("Home");
        const int a = project.add(p, load(2));
        const int b = project.add(p, load(2));
        const Result result = run({"validate", save(project, "loads")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("warning\t26\t%1,%2\tIn Load management system of "
                                            "\"Home\" plant, there are loads with the same address "
                                            "\"2\"\n")
                                 .arg(a)
                                 .arg(b));
    }

    // Findings come out in a fixed order that is not the order the devices were added: the
    // shutter's error comes before the lighting conflict although the two lights were added first,
    // and the warning comes last; one error is enough for exit code 1.
    void errorsInOrder()
    {
        Project project(true);
        const int p = project.plant("Home");
        const int on = project.add(p, light(T::TypeOnOff, addr(2, 2, 4, 3)));
        const int dimmer = project.add(p, light(T::TypeDimmer100, addr(2, 2, 4, 3)));
        const int unset = project.add(p, shutter(addr(0, 0)));
        const int l1 = project.add(p, load(2));
        const int l2 = project.add(p, load(2));
        const QString file = save(project, "errors");
        const QStringList expected = project.items();
        QCOMPARE(expected.size(), 3);

        Result result = run({"validate", file});
        QCOMPARE(result.exitCode, 1);
        QStringList lines = result.out.split('\n');
        // Every line, the last included, ends with a newline, so split leaves one empty element at
        // the end.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), 3);
        // section(0, 2) keeps only the first three tab-separated fields; the message text in the
        // fourth field is checked separately below.
        QCOMPARE(lines.at(0).section('\t', 0, 2), QStringLiteral("error\t0\t%1").arg(unset));
        QCOMPARE(lines.at(1).section('\t', 0, 2),
                 QStringLiteral("error\t15\t%1,%2").arg(on).arg(dimmer));
        QCOMPARE(lines.at(2).section('\t', 0, 2),
                 QStringLiteral("warning\t26\t%1,%2").arg(l1).arg(l2));
        QCOMPARE(lines.at(1).section('\t', 3),
                 QStringLiteral("In Lighting system of \"Home\" plant, there are items of "
                                "different types with the same automation address \"2,2 - Local "
                                "Bus(3)\""));

        // --json is accepted after the file as well as before it; the array holds the same
        // findings in the same order, and each message equals the fourth field of the matching
        // plain line.
        result = run({"validate", file, "--json"});
        QCOMPARE(result.exitCode, 1);
        const QJsonArray items = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(items.size(), 3);
        const QJsonObject lighting = items.at(1).toObject();
        QCOMPARE(lighting.value("itemType").toString(), QStringLiteral("error"));
        QCOMPARE(lighting.value("errorType").toInt(), 15);
        QCOMPARE(lighting.value("deviceIds").toArray(), (QJsonArray{on, dimmer}));
        QCOMPARE(lighting.value("message").toString(), lines.at(1).section('\t', 3));
        QCOMPARE(items.at(2).toObject().value("itemType").toString(), QStringLiteral("warning"));
    }

    void namesCannotBreakLines()
    {
        Project project(true);
        // Tab, line feed, the one-character terminal escape (U+009B) and a right-to-left
        // override all fit in XML.
        const int p = project.plant(QString::fromUtf8("Home\tfloor\n2\u009b31m\u202eexe"));
        project.add(p, load(1));
        project.add(p, load(1));
        const QString file = save(project, "names");

        Result result = run({"validate", file});
        QCOMPARE(result.exitCode, 0);
        // One finding, so exactly one line terminator and the three field separators, none taken
        // from the name.
        QCOMPARE(result.out.count('\n'), 1);
        QCOMPARE(result.out.count('\t'), 3);
        QVERIFY2(result.out.contains("\"Home\\tfloor\\n2\\x9b31m\\u202eexe\" plant"),
                 qPrintable(result.out));

        result = run({"validate", "--json", file});
        // Neither character may appear raw in the JSON text, only as an escape.
        QVERIFY(!result.out.contains(QChar(0x9b)));
        QVERIFY(!result.out.contains(QChar(0x202e)));
        QVERIFY2(result.out.contains("2\\u009b31m\\u202eexe"), qPrintable(result.out));
        const QJsonArray items = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QVERIFY(items.at(0).toObject().value("message").toString().contains(
            QString::fromUtf8("\"Home\tfloor\n2\u009b31m\u202eexe\" plant")));
    }

    // Non-project content and a path that doesn't exist both end with exit code 2, an empty
    // standard output and an error on standard error prefixed with the tool's name, the subcommand
    // and the path.
    void unreadableFiles()
    {
        const QString garbage = m_dir->filePath("garbage.wdprj");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a project");
        file.close();
        for (const QString& path : {garbage, m_dir->filePath("missing.wdprj")}) {
            const Result result = run({"validate", path});
            QCOMPARE(result.exitCode, 2);
            QCOMPARE(result.out, QString());
            QVERIFY2(result.err.startsWith("kelvonet project: " + path + ": "),
                     qPrintable(result.err));
        }
    }

    // Each row pairs the locale variables set for the child with the message expected for the same
    // lighting conflict as in errorsInOrder: German and Italian catalogues, English for C, for
    // nothing set and for a language without a catalogue.
    void messagesFollowTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("message");

        const QString english = QStringLiteral(
            "In Lighting system of \"Home\" plant, there are items of different types with the "
            "same automation address \"2,2 - Local Bus(3)\"");
        const QString german = QStringLiteral(
            "Im System Beleuchtung der Anlage \"Home\" gibt es Elemente verschiedener Typen mit "
            "derselben Automationsadresse \"2,2 - Lokaler Bus(3)\"");
        const QString italian = QStringLiteral(
            "Nel sistema Illuminazione dell'impianto \"Home\" ci sono elementi di tipi diversi "
            "con lo stesso indirizzo di automazione \"2,2 - Bus locale(3)\"");
        QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << german;
        QTest::newRow("Italian") << QStringList{"LANG=it_IT.UTF-8"} << italian;
        QTest::newRow("C") << QStringList{"LANG=C.UTF-8"} << english;
        QTest::newRow("nothing set") << QStringList{} << english;
        QTest::newRow("a language without a catalogue") << QStringList{"LANG=fr_FR.UTF-8"}
                                                        << english;
        // de_AT has no catalogue of its own, so the German one is used.
        QTest::newRow("the country falls back on the language")
            << QStringList{"LANG=de_AT.UTF-8"} << german;
        // LC_ALL wins over LANG, and LC_MESSAGES wins over LANG even when it selects C.
        QTest::newRow("LC_ALL before LANG")
            << QStringList{"LANG=it_IT.UTF-8", "LC_ALL=de_DE.UTF-8"} << german;
        QTest::newRow("LC_MESSAGES before LANG")
            << QStringList{"LANG=de_DE.UTF-8", "LC_MESSAGES=C"} << english;
    }

    // The installer reads the findings in the session's language.
    void messagesFollowTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, message);

        Project project(true);
        const int p = project.plant("Home");
        project.add(p, light(T::TypeOnOff, addr(2, 2, 4, 3)));
        project.add(p, light(T::TypeDimmer100, addr(2, 2, 4, 3)));
        const QString file = save(project, "languages");

        // QProcess is used directly instead of run() so the child's environment can be controlled.
        QProcess process;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // All four locale variables are removed first so the caller's own settings can't leak into
        // a row.
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            variables.remove(QLatin1String(name));
        for (const QString& variable : environment)
            variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
        process.setProcessEnvironment(variables);
        process.start(QStringLiteral(KELVONET), {"project", "validate", file});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
        // One finding plus the empty string after the final newline.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).section('\t', 0, 1), QStringLiteral("error\t15"));
        QCOMPARE(lines.at(0).section('\t', 3), message);
    }

    // No file or two files is a usage error with exit code 2; --help on the subcommand lists its
    // --json option, and --help on the project command lists validate.
    void usage()
    {
        Result result = run({"validate"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("expected FILE"));
        result = run({"validate", "a", "b"});
        QCOMPARE(result.exitCode, 2);
        result = run({"validate", "--help"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.contains("--json"));
        result = run({"--help"});
        QVERIFY(result.out.contains("validate"));
    }

private:
    using Result = TestCommon::ProcessResult<QString>;

    // Prepends "project" and starts the executable named by KELVONET, returning its exit code and
    // both output streams as text.
    static Result run(const QStringList& arguments)
    {
        return TestCommon::runProcess<QString>(QStringLiteral(KELVONET),
                                               QStringList{QStringLiteral("project")} + arguments);
    }

    // Writes the configuration as XML to name.wdprj in the temporary directory. A failed write
    // only logs a warning and still returns the path, so the test then fails on the command's
    // output.
    QString save(const Project& project, const QString& name) const
    {
        const QString path = m_dir->filePath(name + ".wdprj");
        if (!XmlSerializer::write(*project.configuration(), path))
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

    QScopedPointer<QTemporaryDir> m_dir;
};

// Creates a core application without GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(tst_ProjectValidateCommand)
#include "tst_projectvalidatecommand.moc"
