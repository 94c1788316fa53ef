#include "CaptureWriter.h"

#include <Simulator/ReplayTable.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using Velmar::Cli::CaptureWriter;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::TrafficObserver;
using Velmar::Simulator::ReplayTable;

class tst_CaptureWriter : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void timeText_data();
    void timeText();
    void readBackByTheReplay();
    void writeFailureIsReportedOnce();
};

void tst_CaptureWriter::line_data()
{
    QTest::addColumn<int>("connection");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray head = "{\"time\":\"2024-05-17T09:30:00.125+02:00\",";
    QTest::newRow("command sent")
        << int(KelvoEnums::ConnectionTypeAction) << int(TrafficObserver::Sent) << "*1*1*21##"
        << head + "\"connection\":\"command\",\"direction\":\"sent\",\"frame\":\"*1*1*21##\"}\n";
    QTest::newRow("event received")
        << int(KelvoEnums::ConnectionTypeMonitor) << int(TrafficObserver::Received) << "*2*1*41##"
        << head + "\"connection\":\"event\",\"direction\":\"received\",\"frame\":\"*2*1*41##\"}\n";
    // A gateway's text can neither end the line nor the string, and stays readable.
    QTest::newRow("quotes, backslashes and control characters")
        << int(KelvoEnums::ConnectionTypeAction) << int(TrafficObserver::Received)
        << QStringLiteral("*1\"\\\n\r\t\x01\x1b\x7f##")
        << head
               + "\"connection\":\"command\",\"direction\":\"received\","
                 "\"frame\":\"*1\\\"\\\\\\n\\r\\t\\u0001\\u001b\\u007f##\"}\n";
    QTest::newRow("not ASCII") << int(KelvoEnums::ConnectionTypeAction)
                               << int(TrafficObserver::Received) << QStringLiteral("*1\u00e9##")
                               << head
                                      + "\"connection\":\"command\",\"direction\":\"received\","
                                        "\"frame\":\"*1\xc3\xa9##\"}\n";
}

void tst_CaptureWriter::line()
{
    QFETCH(int, connection);
    QFETCH(int, direction);
    QFETCH(QString, frame);
    QFETCH(QByteArray, expected);

    const QDateTime time(QDate(2024, 5, 17), QTime(9, 30, 0, 125), Qt::OffsetFromUTC, 7200);
    const QByteArray written = CaptureWriter::line(time, KelvoEnums::ConnectionType(connection),
                                                   TrafficObserver::Direction(direction), frame);
    QCOMPARE(written, expected);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(written, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(document.object().value(QStringLiteral("frame")).toString(), frame);
}

void tst_CaptureWriter::timeText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");

    const QDate day(2024, 1, 2);
    QTest::newRow("east") << QDateTime(day, QTime(3, 4, 5, 6), Qt::OffsetFromUTC, 3600)
                          << "2024-01-02T03:04:05.006+01:00";
    QTest::newRow("west, half hour")
        << QDateTime(day, QTime(23, 59, 59, 999), Qt::OffsetFromUTC, -(3 * 3600 + 1800))
        << "2024-01-02T23:59:59.999-03:30";
    QTest::newRow("UTC") << QDateTime(day, QTime(12, 0), Qt::UTC)
                         << "2024-01-02T12:00:00.000+00:00";
    QTest::newRow("zone with summer time")
        << QDateTime(QDate(2024, 7, 1), QTime(8, 0), QTimeZone("Europe/Rome"))
        << "2024-07-01T08:00:00.000+02:00";
}

void tst_CaptureWriter::timeText()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    QCOMPARE(CaptureWriter::timeText(time), text);
    // What the replay reads back is the same moment.
    QCOMPARE(QDateTime::fromString(text, Qt::ISODateWithMs), time);
}

void tst_CaptureWriter::readBackByTheReplay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("site.jsonl"));
    {
        CaptureWriter writer;
        QString error;
        QVERIFY2(writer.open(path, &error), qPrintable(error));
        const auto command = KelvoEnums::ConnectionTypeAction;
        writer.frameTravelled(command, TrafficObserver::Received, QStringLiteral("*#*1##"), false);
        writer.frameTravelled(command, TrafficObserver::Sent, QStringLiteral("*99*0##"), false);
        writer.frameTravelled(command, TrafficObserver::Received, QStringLiteral("*#603356072##"),
                              false);
        writer.frameTravelled(command, TrafficObserver::Sent, QStringLiteral("*#25280520##"), true);
        writer.frameTravelled(command, TrafficObserver::Received, QStringLiteral("*#*1##"), false);
        writer.frameTravelled(command, TrafficObserver::Sent, QStringLiteral("*#1*21##"), false);
        writer.frameTravelled(command, TrafficObserver::Received,
                              QStringLiteral("*1*1*\"21\"\n\x02##"), false);
        writer.frameTravelled(command, TrafficObserver::Received, QStringLiteral("*#*1##"), false);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The password answer shows its length, never its digits.
    QVERIFY(text.contains("\"frame\":\"*#********##\""));
    QVERIFY(!text.contains("25280520"));
    QCOMPARE(text.count('\n'), 8);

    ReplayTable table;
    QString error;
    QVERIFY2(table.load(path, &error), qPrintable(error));
    QCOMPARE(table.answersFor(QStringLiteral("*#1*21##")),
             QStringList({QStringLiteral("*1*1*\"21\"\n\x02##"), QStringLiteral("*#*1##")}));
    QCOMPARE(table.commandCount(), 1);
}

void tst_CaptureWriter::writeFailureIsReportedOnce()
{
    CaptureWriter writer;
    QString error;
    // Opens, but every write fails: a full disk.
    QVERIFY2(writer.open(QStringLiteral("/dev/full"), &error), qPrintable(error));
    QStringList reported;
    writer.setErrorHandler([&reported](const QString& message) { reported << message; });
    for (int i = 0; i < 3; ++i)
        writer.frameTravelled(KelvoEnums::ConnectionTypeAction, TrafficObserver::Sent,
                              QStringLiteral("*1*1*21##"), false);
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.constFirst().startsWith(QLatin1String("cannot write /dev/full: ")),
             qPrintable(reported.constFirst()));

    QVERIFY(!writer.open(QStringLiteral("/nonexistent-folder/site.jsonl"), &error));
    QCOMPARE(error, QStringLiteral("cannot write /nonexistent-folder/site.jsonl: No such file or "
                                   "directory"));
}

QTEST_GUILESS_MAIN(tst_CaptureWriter)

#include "tst_capturewriter.moc"
