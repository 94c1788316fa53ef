// SPDX-License-Identifier: BSD-3-Clause
#include "CaptureWriter.h"

#include <Simulator/ReplayTable.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using Velmar::Cli::CaptureWriter;
using Velmar::KelvoDriver::KelvoEnums;
using Velmar::KelvoDriver::TrafficObserver;
using Velmar::Simulator::ReplayTable;

// Returns an empty array when the file cannot be opened, so a missing file fails the byte
// comparison that follows instead of stopping the test here.
static QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks CaptureWriter's JSON line format, its timestamp text, masking of flagged frames, error
// and size-limit reporting, and its refusal to write through symbolic links. Two tests also load
// the written file with ReplayTable.
class tst_CaptureWriter : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void timeText_data();
    void timeText();
    void readBackByTheReplay();
    void hmacHandshakeMaskedAndReplayed();
    void writeFailureIsReportedOnce();
    void stopsAtItsSizeLimit();
    void neverWritesThroughALink();
};

void tst_CaptureWriter::line_data()
{
    QTest::addColumn<int>("connection");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("expected");

    // The time text matches the QDateTime built in line(): 09:30:00.125 at an offset of 7200
    // seconds, which is +02:00.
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

    // The offset 7200 s is 2 h, which gives the "+02:00" that each expected row begins with.
    const QDateTime time(QDate(2024, 5, 17), QTime(9, 30, 0, 125), Qt::OffsetFromUTC, 7200);
    const QByteArray written = CaptureWriter::line(time, KelvoEnums::ConnectionType(connection),
                                                   TrafficObserver::Direction(direction), frame);
    // Comparing bytes fixes the exact key order and escaping. The parse below then proves the
    // escaping loses nothing, because the decoded frame must equal the input.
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
    // Europe/Rome keeps summer time in July, so the zone's offset on that date gives +02:00 rather
    // than its winter +01:00.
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
        // The final true marks this frame for masking. The expected text keeps the "*#" and "##"
        // around eight stars, one for each hidden digit.
        writer.frameTravelled(command, TrafficObserver::Sent, QStringLiteral("*#25280520##"), true);
        writer.frameTravelled(command, TrafficObserver::Received, QStringLiteral("*#*1##"), false);
        writer.frameTravelled(command, TrafficObserver::Sent, QStringLiteral("*#1*21##"), false);
        // A quote, a newline and a control character check that the replay reads escaped text back
        // to the original frame.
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
    // Eight frames give eight lines, so neither the masked frame nor the embedded newline changes
    // the line count.
    QCOMPARE(text.count('\n'), 8);

    ReplayTable table;
    QString error;
    QVERIFY2(table.load(path, &error), qPrintable(error));
    // The replay pairs the sent command with the two received frames that follow it.
    QCOMPARE(table.answersFor(QStringLiteral("*#1*21##")),
             QStringList({QStringLiteral("*1*1*\"21\"\n\x02##"), QStringLiteral("*#*1##")}));
    // Only one command is expected in the table, so the masked exchange before it does not count
    // as a command.
    QCOMPARE(table.commandCount(), 1);
}

// The capture keeps the handshake's steps, so that a replay follows it, but none of
// the randoms and proofs a password could be tried against offline.
void tst_CaptureWriter::hmacHandshakeMaskedAndReplayed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hmac.jsonl"));
    // The three secret frames are made of long runs of one digit each, so any leak shows as a run
    // of that digit in the file.
    const QString gatewayRandom = QStringLiteral("*#") + QString(80, QLatin1Char('7')) + "##";
    const QString clientFrame = QStringLiteral("*#") + QString(80, QLatin1Char('3')) + "*"
                                + QString(80, QLatin1Char('5')) + "##";
    const QString gatewayProof = QStringLiteral("*#") + QString(80, QLatin1Char('9')) + "##";
    {
        CaptureWriter writer;
        QString error;
        QVERIFY2(writer.open(path, &error), qPrintable(error));
        const auto command = KelvoEnums::ConnectionTypeAction;
        const auto sent = TrafficObserver::Sent;
        const auto received = TrafficObserver::Received;
        writer.frameTravelled(command, received, QStringLiteral("*#*1##"), false);
        writer.frameTravelled(command, sent, QStringLiteral("*99*0##"), false);
        writer.frameTravelled(command, received, QStringLiteral("*98*2##"), false);
        writer.frameTravelled(command, sent, QStringLiteral("*#*1##"), false);
        // The gateway's random, the client's reply and the gateway's proof are each flagged for
        // masking.
        writer.frameTravelled(command, received, gatewayRandom, true);
        writer.frameTravelled(command, sent, clientFrame, true);
        writer.frameTravelled(command, received, gatewayProof, true);
        writer.frameTravelled(command, sent, QStringLiteral("*#*1##"), false);
        writer.frameTravelled(command, sent, QStringLiteral("*#1*21##"), false);
        writer.frameTravelled(command, received, QStringLiteral("*1*1*21##"), false);
        writer.frameTravelled(command, received, QStringLiteral("*#*1##"), false);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // No run of five equal digits may survive. A run that long could only come from an unmasked
    // part of one of the three secret frames.
    for (const char digit : {'7', '3', '5', '9'})
        QVERIFY2(!text.contains(QByteArray(5, digit)), text.constData());
    // The client frame holds 80 + 1 + 80 = 161 characters between "*#" and "##". The '*' separator
    // is counted, so the length stays visible while every digit is hidden.
    QVERIFY(text.contains("\"frame\":\"*#" + QByteArray(161, '*') + "##\""));

    ReplayTable table;
    QString error;
    QVERIFY2(table.load(path, &error), qPrintable(error));
    QCOMPARE(table.answersFor(QStringLiteral("*#1*21##")),
             QStringList({QStringLiteral("*1*1*21##"), QStringLiteral("*#*1##")}));
    // The handshake's sent frames are not counted as replay commands. Only "*#1*21##" is.
    QCOMPARE(table.commandCount(), 1);
}

// A full disk: the file size limit makes every write past the first line fail.
void tst_CaptureWriter::writeFailureIsReportedOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("full.jsonl"));
    CaptureWriter writer;
    QString error;
    QVERIFY2(writer.open(path, &error), qPrintable(error));
    QStringList reported;
    writer.setErrorHandler([&reported](const QString& message) { reported << message; });
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit oldLimit;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    struct rlimit limit = oldLimit;
    // A 10-byte soft limit is smaller than one capture line, so each of the three writes below
    // runs into it.
    limit.rlim_cur = 10;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    for (int i = 0; i < 3; ++i)
        writer.frameTravelled(KelvoEnums::ConnectionTypeAction, TrafficObserver::Sent,
                              QStringLiteral("*1*1*21##"), false);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    // Three failing writes must produce a single report.
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported.constFirst().startsWith(QStringLiteral("cannot write %1: ").arg(path)),
             qPrintable(reported.constFirst()));

    // Open failures go to the error string rather than to the handler, and the system's reason is
    // appended to the path.
    QVERIFY(!writer.open(QStringLiteral("/nonexistent-folder/site.jsonl"), &error));
    QCOMPARE(error, QStringLiteral("cannot write /nonexistent-folder/site.jsonl: No such file or "
                                   "directory"));
}

// A long monitor must neither fill the disk nor make a file the replay refuses.
void tst_CaptureWriter::stopsAtItsSizeLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.jsonl"));
    CaptureWriter writer;
    QString error;
    QVERIFY2(writer.open(path, &error), qPrintable(error));
    const qint64 limit = 1000;
    writer.setMaxSize(limit);
    QStringList warnings;
    writer.setWarningHandler([&warnings](const QString& message) { warnings << message; });
    // Reaching the size limit must be reported only as a warning. Any call to the error handler
    // fails the test.
    writer.setErrorHandler([](const QString& message) { QFAIL(qPrintable(message)); });
    for (int i = 0; i < 100; ++i)
        writer.frameTravelled(KelvoEnums::ConnectionTypeMonitor, TrafficObserver::Received,
                              QStringLiteral("*1*1*21##"), false);
    // A single warning for 100 frames shows that writing stops once and is not retried for each
    // frame.
    QCOMPARE(warnings, QStringList{QStringLiteral("capture %1 reached its limit of 1000 bytes; "
                                                  "later frames are not written")
                                       .arg(path)});
    const QByteArray text = readAll(path);
    QVERIFY(text.size() <= limit);
    // The file is at most 1000 bytes but no more than 200 bytes short of that. So writing stopped
    // near the limit, at a whole line, since the text ends with a newline.
    QVERIFY(text.size() > limit - 200);
    QVERIFY(text.endsWith('\n'));
    ReplayTable table;
    // The truncated capture must still load, so the cut never leaves a partial line.
    QVERIFY2(table.load(path, &error), qPrintable(error));
}

// Another user plants a link where the capture goes; a new capture is the user's alone.
void tst_CaptureWriter::neverWritesThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QFile victimFile(victim);
    QVERIFY(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("precious");
    victimFile.close();
    const QString planted = dir.filePath(QStringLiteral("planted.jsonl"));
    const QString dangling = dir.filePath(QStringLiteral("dangling.jsonl"));
    // One link points to an existing file with content. The other points to a name that does not
    // exist yet.
    QVERIFY(QFile::link(victim, planted));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("created")), dangling));
    CaptureWriter writer;
    QString error;
    for (const QString& path : {planted, dangling}) {
        // Both kinds of link are refused with the same message, whether or not their target
        // exists.
        QVERIFY(!writer.open(path, &error));
        QCOMPARE(error, QStringLiteral("cannot write %1: it is a symbolic link").arg(path));
    }
    QCOMPARE(readAll(victim), QByteArray("precious"));
    // Opening the dangling link must not create its target.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("created"))));

    const QString fresh = dir.filePath(QStringLiteral("fresh.jsonl"));
    QVERIFY2(writer.open(fresh, &error), qPrintable(error));
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &status), 0);
    // The permission bits are exactly 0600, so the new capture is readable and writable only by
    // its owner.
    QCOMPARE(int(status.st_mode & 0777), 0600);
}

QTEST_GUILESS_MAIN(tst_CaptureWriter)

#include "tst_capturewriter.moc"
