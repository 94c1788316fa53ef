#include <Log/Logger.h>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <type_traits>

using Velmar::Log::Logger;

class tst_Logger : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Logger::setLineHandler(nullptr);
        Logger::close();
        Logger::setMode(Logger::Errors);
    }

    void streamedTextsFormOneLineInOrder()
    {
        QStringList lines;
        Logger::setLineHandler([&](Logger::Severity, const QString& t) { lines << t; });
        {
            Logger log(Logger::Trace);
            log << "192.0.2.1      -ACT" << QStringLiteral("Sent Q2:  ") << "*1*1*21##";
        }
        QCOMPARE(lines, QStringList{QStringLiteral("192.0.2.1      -ACT Sent Q2:   *1*1*21##")});
    }

    void modesFilterBySeverity_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("silent") << int(Logger::Silent) << QStringList();
        QTest::newRow("errors") << int(Logger::Errors) << QStringList{"e"};
        QTest::newRow("errors-warnings") << int(Logger::ErrorsWarnings) << QStringList{"w", "e"};
        QTest::newRow("verbose") << int(Logger::Verbose) << QStringList{"t", "w", "e"};
    }

    void modesFilterBySeverity()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, written);
        QCoreApplication::setApplicationName(QStringLiteral("tst_logger"));
        Logger::initialize(Logger::Mode(mode), QStringLiteral("tst_logger_%1").arg(mode));
        const QString path = Logger::filePath();
        QCOMPARE(path.isEmpty(), mode == Logger::Silent);
        Logger(Logger::Trace) << "t";
        Logger(Logger::Warning) << "w";
        Logger(Logger::Error) << "e";
        Logger::close();
        if (path.isEmpty())
            return;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList seen;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.isEmpty())
                continue;
            // "yyyy-MM-dd hh:mm:ss.zzz TAG   text"
            QVERIFY2(QRegularExpression(
                         QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "
                                        "(TRACE|WARN |ERROR) ."))
                         .match(QString::fromUtf8(line))
                         .hasMatch(),
                     line.constData());
            seen << QString::fromUtf8(line.mid(30));
        }
        QCOMPARE(seen, written);
        QFile::remove(path);
    }

    void outOfRangeNumbersAreClamped_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("mode");
        QTest::newRow("above") << 7 << int(Logger::Verbose);
        QTest::newRow("far above") << 1000 << int(Logger::Verbose);
        QTest::newRow("below") << -3 << int(Logger::Silent);
    }

    void outOfRangeNumbersAreClamped()
    {
        // A mode number from the command line is cast before it is checked: the
        // enumerations have a fixed type, so the cast itself stays defined.
        static_assert(std::is_same<std::underlying_type<Logger::Mode>::type, int>::value,
                      "Logger::Mode holds any int");
        static_assert(std::is_same<std::underlying_type<Logger::Severity>::type, int>::value,
                      "Logger::Severity holds any int");
        QFETCH(int, number);
        QFETCH(int, mode);
        const Logger::Mode requested = Logger::Mode(number);
        Logger::initialize(requested, QString());
        QCOMPARE(int(Logger::mode()), mode);

        QStringList lines;
        Logger::setLineHandler([&](Logger::Severity severity, const QString& t) {
            lines << QString::number(int(severity)) + QLatin1Char(' ') + t;
        });
        const Logger::Severity severity = Logger::Severity(number);
        Logger(severity) << "odd";
        QCOMPARE(lines, QStringList{QString::number(number) + QStringLiteral(" odd")});
    }

    void controlCharactersAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << QStringLiteral("*1*1*21##") << QStringLiteral("*1*1*21##");
        QTest::newRow("line breaks") << QStringLiteral("*1*1*21##\r\n*1*0*21##")
                                     << QStringLiteral("*1*1*21##\\x0d\\x0a*1*0*21##");
        QTest::newRow("forged line")
            << QStringLiteral("*1##\n2030-01-01 00:00:00.000 ERROR fake")
            << QStringLiteral("*1##\\x0a2030-01-01 00:00:00.000 ERROR fake");
        QTest::newRow("terminal escape") << QStringLiteral("\x1b[2J*1##")
                                         << QStringLiteral("\\x1b[2J*1##");
        QTest::newRow("zero, delete and C1")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("b\u007fc\u009bd\u00e9")
            << QStringLiteral("a\\x00b\\x7fc\\x9bd\u00e9");
    }

    void controlCharactersAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(Logger::printable(text), written);

        QStringList lines;
        Logger::setLineHandler([&](Logger::Severity, const QString& t) { lines << t; });
        Logger(Logger::Trace) << "192.0.2.1      -ACT" << text;
        QCOMPARE(lines, QStringList{QStringLiteral("192.0.2.1      -ACT ") + written});
    }

    void switchTexts()
    {
        QCOMPARE(Logger::SILENT_ARG, QStringLiteral("--silent"));
        QCOMPARE(Logger::ERRORS_ARG, QStringLiteral("--errors"));
        QCOMPARE(Logger::ERRORS_WARNINGS_ARG, QStringLiteral("--errors-warnings"));
        QCOMPARE(Logger::VERBOSE_ARG, QStringLiteral("--verbose"));
    }
};

QTEST_GUILESS_MAIN(tst_Logger)
#include "tst_logger.moc"
