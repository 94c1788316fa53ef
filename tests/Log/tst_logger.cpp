#include <Log/Logger.h>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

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
