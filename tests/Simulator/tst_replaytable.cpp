// SPDX-License-Identifier: BSD-3-Clause
#include <Simulator/GatewaySimulator.h>
#include <Simulator/ReplayTable.h>

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Velmar::Simulator::GatewaySimulator;
using Velmar::Simulator::ReplayTable;

namespace {

// Milliseconds that each RawSession::waitFor allows QTest::qWaitFor before giving up, so a silent
// simulator fails a check after 15 s instead of hanging the test.
const int WAIT = 15000;
const QString ACK = QStringLiteral("*#*1##");
const QString NACK = QStringLiteral("*#*0##");

// One capture line: C/E for the connection, > for sent and < for received, then the
// frame; @p ms is the time after a fixed start.
QByteArray line(const char* kind, const QString& frame, int ms = 0)
{
    // Static, so every capture line shares one base time and @p ms only shifts it: ms 1500 gives a
    // time 1.5 s after the base, and two lines with the same ms get equal times.
    static const QDateTime start
        = QDateTime::fromString(QStringLiteral("2024-05-17T09:30:00.000+02:00"), Qt::ISODateWithMs);
    // Only the first two characters of @p kind matter: 'E' picks the event connection and anything
    // else the command one; '>' means sent and anything else received, so "C<" yields
    // command/received.
    const bool event = kind[0] == 'E';
    const bool sent = kind[1] == '>';
    // The frame is pasted into the JSON text unescaped, so a caller that wants quotes or control
    // characters in the parsed frame must pass them already escaped, as the control-character row
    // does.
    return QStringLiteral("{\"time\":\"%1\",\"connection\":\"%2\",\"direction\":\"%3\","
                          "\"frame\":\"%4\"}\n")
        .arg(start.addMSecs(ms).toString(Qt::ISODateWithMs),
             event ? QStringLiteral("event") : QStringLiteral("command"),
             sent ? QStringLiteral("sent") : QStringLiteral("received"), frame)
        .toUtf8();
}

// The numeric handshake of one connection, as the client records it.
QByteArray numericHandshake(const char* connection, int ms = 0)
{
    // Five lines, all at the same @p ms: a received ACK, the sent session frame chosen by the
    // connection, a received number frame, a sent reply and a closing ACK; several rows check that
    // none of these become commands or events.
    const bool event = connection[0] == 'E';
    return line(event ? "E<" : "C<", ACK, ms)
           + line(event ? "E>" : "C>",
                  event ? QStringLiteral("*99*1##") : QStringLiteral("*99*0##"), ms)
           + line(event ? "E<" : "C<", QStringLiteral("*#603356072##"), ms)
           + line(event ? "E>" : "C>", QStringLiteral("*#********##"), ms)
           + line(event ? "E<" : "C<", ACK, ms);
}

bool readCapture(ReplayTable* table, const QByteArray& capture, QString* error)
{
    // The buffer is the device read() consumes; naming the source site.jsonl is why every message
    // expected in malformed_data begins with that name.
    QBuffer buffer;
    buffer.setData(capture);
    buffer.open(QIODevice::ReadOnly);
    return table->read(&buffer, QStringLiteral("site.jsonl"), error);
}

// A client of the simulator without authentication: connects, declares the session.
class RawSession
{
public:
    // connectToHost only starts the connection; nothing is known to have connected until open()
    // sees the first ACK.
    RawSession(quint16 port, const char* typeFrame)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_typeFrame = typeFrame;
    }

    // Two exchanges in order: the simulator's ACK on connecting, then, after the session frame is
    // written, a second ACK; false as soon as either is missing after WAIT.
    bool open()
    {
        if (!waitFor(ACK))
            return false;
        m_socket.write(m_typeFrame);
        return waitFor(ACK);
    }

    // Waits until the received text holds @p text, then takes everything up to it.
    bool waitFor(const QString& text, QString* taken = nullptr)
    {
        // qWaitFor keeps the event loop running between polls, so readAll sees data as the socket
        // delivers it; Latin-1 turns each byte into exactly one character.
        const bool found = QTest::qWaitFor(
            [&] {
                m_received += QString::fromLatin1(m_socket.readAll());
                return m_received.contains(text);
            },
            WAIT);
        if (!found)
            return false;
        // Everything up to and including the first match is consumed and anything after it stays
        // for the next wait: with "AB*#*1##C" buffered and ACK awaited, @p taken is "AB*#*1##" and
        // "C" remains.
        const int end = m_received.indexOf(text) + text.size();
        if (taken)
            *taken = m_received.left(end);
        m_received.remove(0, end);
        return true;
    }

    // Public so the test can write frames straight onto the socket after open().
    QTcpSocket m_socket;
    QByteArray m_typeFrame;
    // Received text not yet consumed by a waitFor; it persists across calls so data that arrives
    // early is not lost.
    QString m_received;
};

} // namespace

class tst_ReplayTable : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void events();
    void malformed_data();
    void malformed();
    void unreadableFiles();
    void simulatorAnswersFromTheCapture();
};

void tst_ReplayTable::answers_data()
{
    QTest::addColumn<QByteArray>("capture");
    QTest::addColumn<QStringList>("asked");
    // Each asked frame's answers, joined by spaces.
    QTest::addColumn<QStringList>("answers");

    const QString on = QStringLiteral("*1*1*21##");
    const QString status = QStringLiteral("*#1*0##");
    // One asked frame can have several recorded answers; they are joined by spaces so both their
    // order and the trailing ACK are compared.
    QTest::newRow("status answers of several frames, then the acknowledge")
        << numericHandshake("C") + line("C>", status) + line("C<", "*1*0*11##")
               + line("C<", "*1*1*21##") + line("C<", ACK)
        << QStringList{status} << QStringList{"*1*0*11## *1*1*21## *#*1##"};
    QTest::newRow("a refused frame is refused again")
        << numericHandshake("C") + line("C>", "*1*99*21##") + line("C<", NACK)
        << QStringList{"*1*99*21##"} << QStringList{NACK};
    // Asking for a frame the capture never sent yields the NACK, not an empty list.
    QTest::newRow("a frame never sent is refused")
        << numericHandshake("C") + line("C>", on) + line("C<", ACK) << QStringList{"*1*0*21##"}
        << QStringList{NACK};
    // Status was recorded twice with different answers: the first ask gets the first recording,
    // the second ask the second, and any later ask repeats the last one.
    QTest::newRow("recordings in turn, then the last again")
        << numericHandshake("C") + line("C>", status) + line("C<", "*1*0*21##") + line("C<", ACK)
               + line("C>", on) + line("C<", ACK) + line("C>", status) + line("C<", "*1*1*21##")
               + line("C<", ACK)
        << QStringList{status, status, status, on}
        << QStringList{"*1*0*21## *#*1##", "*1*1*21## *#*1##", "*1*1*21## *#*1##", ACK};
    // The frames the client sent during the numeric handshake are not stored as commands, so
    // asking for them gives NACK.
    QTest::newRow("handshake frames answer nothing")
        << numericHandshake("C") + line("C>", on) + line("C<", ACK)
        << QStringList{"*99*0##", "*#********##", on} << QStringList{NACK, NACK, ACK};
    // In this handshake the client sends frames before the final ACK; they are not commands, so
    // only the frame sent after it is answered.
    QTest::newRow("an HMAC handshake answers nothing")
        << line("C<", ACK) + line("C>", "*99*0##") + line("C<", "*98*2##") + line("C>", ACK)
               + line("C<", "*#1234##") + line("C>", "*#5678*9012##") + line("C<", "*#3456##")
               + line("C>", ACK) + line("C>", on) + line("C<", ACK)
        << QStringList{on, "*#5678*9012##"} << QStringList{ACK, NACK};
    // The command was never acknowledged; the client opened a new connection.
    QTest::newRow("an unanswered frame keeps what came, not the next opening")
        << numericHandshake("C") + line("C>", status) + line("C<", "*1*0*11##")
               + numericHandshake("C") + line("C>", on) + line("C<", ACK)
        << QStringList{status, on} << QStringList{"*1*0*11##", ACK};
    QTest::newRow("an acknowledged frame keeps its acknowledge when a new connection follows")
        << numericHandshake("C") + line("C>", status) + line("C<", ACK) + numericHandshake("C")
               + line("C>", on) + line("C<", ACK)
        << QStringList{status, on} << QStringList{ACK, ACK};
    // A command followed directly by another sent frame has an empty answer list, which joins to
    // an empty string rather than to NACK.
    QTest::newRow("a frame without any answer gets none")
        << numericHandshake("C") + line("C>", status) + line("C>", on) + line("C<", ACK)
        << QStringList{status, on} << QStringList{"", ACK};
    // Frames received on the event connection are not added to the answers of the command pending
    // on the command connection.
    QTest::newRow("frames on the event connection answer nothing")
        << numericHandshake("C") + numericHandshake("E") + line("C>", status)
               + line("E<", "*1*1*21##") + line("C<", "*1*0*11##") + line("C<", ACK)
        << QStringList{status} << QStringList{"*1*0*11## *#*1##"};
    QTest::newRow("a capture without handshake: every sent frame is a command")
        << line("C>", on) + line("C<", ACK) << QStringList{on} << QStringList{ACK};
    QTest::newRow("control characters and quotes travel as recorded")
        << line("C>", on) + line("C<", "*1*1*\\\"21\\u0007##") + line("C<", ACK) << QStringList{on}
        << QStringList{"*1*1*\"21\a## *#*1##"};
}

void tst_ReplayTable::answers()
{
    QFETCH(QByteArray, capture);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, answers);

    ReplayTable table;
    QString error;
    QVERIFY2(readCapture(&table, capture, &error), qPrintable(error));
    QStringList got;
    // The frames are asked in order on one table, so repeated asks walk through the recordings as
    // in the "recordings in turn" row.
    for (const QString& frame : qAsConst(asked))
        got << table.answersFor(frame).join(QLatin1Char(' '));
    QCOMPARE(got, answers);
}

void tst_ReplayTable::events()
{
    // Authenticated 1000 ms after the start; events at 1500, 1500 and 4000; the
    // keep-alive and its acknowledge and the command connection are no events; a clock
    // that went back gives no negative spacing.
    const QByteArray capture = numericHandshake("E", 1000) + line("E<", "*1*1*21##", 1500)
                               + line("E>", ACK, 1600) + line("E<", ACK, 1600)
                               + numericHandshake("C", 1700) + line("C>", "*1*0*21##", 1700)
                               + line("C<", ACK, 1700) + line("E<", "*2*1*41##", 1500)
                               + line("E<", "*1*0*21##", 4000) + line("E<", "*1*1*22##", 3000);
    // Event offsets count from the end of the event handshake, here at 1000 ms.
    ReplayTable table;
    QString error;
    QVERIFY2(readCapture(&table, capture, &error), qPrintable(error));
    QStringList frames;
    QList<qint64> offsets;
    for (const ReplayTable::Event& event : table.events()) {
        frames << event.frame;
        offsets << event.offsetMs;
    }
    QCOMPARE(frames, QStringList({"*1*1*21##", "*2*1*41##", "*1*0*21##", "*1*1*22##"}));
    // 1500 − 1000 gives 500 for both of the first events; 4000 gives 3000; the last line at 3000
    // comes after it and keeps 3000 instead of 2000, so offsets never decrease.
    QCOMPARE(offsets, QList<qint64>({500, 500, 3000, 3000}));
}

void tst_ReplayTable::malformed_data()
{
    QTest::addColumn<QByteArray>("capture");
    QTest::addColumn<QString>("message");

    const QByteArray good = line("C>", "*1*1*21##");
    // Line numbers start at 1, and the JSON parser's own message with its character position is
    // appended.
    QTest::newRow("not JSON") << QByteArray("hello\n") + good
                              << "site.jsonl:1: not JSON (illegal value at character 1)";
    QTest::newRow("truncated line")
        << good + good + good.left(good.size() / 2)
        << "site.jsonl:3: not JSON (unterminated string at character 52)";
    QTest::newRow("missing key")
        << good
               + QByteArray("{\"time\":\"2024-05-17T09:30:00.000+02:00\",\"connection\":"
                            "\"command\",\"direction\":\"sent\"}\n")
        << "site.jsonl:2: missing \"frame\"";
    QTest::newRow("not an object") << good + "[1, 2]\n"
                                   << "site.jsonl:2: not a JSON object";
    QTest::newRow("frame not a string")
        << QByteArray("{\"time\":\"2024-05-17T09:30:00.000Z\",\"connection\":\"command\","
                      "\"direction\":\"sent\",\"frame\":12}\n")
        << "site.jsonl:1: \"frame\" is not a string";
    QTest::newRow("unknown connection")
        << good + QByteArray(line("C>", "*1*1*21##")).replace("command", "scenario")
        << "site.jsonl:2: \"connection\" is neither \"command\" nor \"event\"";
    QTest::newRow("unknown direction")
        << QByteArray(line("C>", "*1*1*21##")).replace("sent", "lost")
        << "site.jsonl:1: \"direction\" is neither \"sent\" nor \"received\"";
    QTest::newRow("bad time")
        << QByteArray(line("C>", "*1*1*21##")).replace("2024-05-17", "yesterday")
        << "site.jsonl:1: \"time\" is not an ISO 8601 date and time";
    QTest::newRow("empty frame") << line("C<", QString()) << "site.jsonl:1: \"frame\" is empty";
    QTest::newRow("frame too long")
        << line("C<", QString(ReplayTable::MAX_FRAME_LENGTH + 1, QLatin1Char('1')))
        << "site.jsonl:1: \"frame\" is longer than 65536 characters";
    QTest::newRow("line too long")
        << good + QByteArray(ReplayTable::MAX_LINE_LENGTH + 1, ' ') + good
        << "site.jsonl:2: line longer than 524288 bytes";
    // Blank and whitespace-only lines are skipped; with nothing left the message carries no line
    // number.
    QTest::newRow("nothing recorded") << QByteArray("\n  \n") << "site.jsonl: no frame recorded";
}

void tst_ReplayTable::malformed()
{
    QFETCH(QByteArray, capture);
    QFETCH(QString, message);

    ReplayTable table;
    QString error;
    // Each failure must also leave the table empty, as the checks below show.
    QVERIFY(!readCapture(&table, capture, &error));
    QCOMPARE(error, message);
    // Nothing of a refused capture is kept.
    QCOMPARE(table.commandCount(), 0);
    QVERIFY(table.events().isEmpty());
    // An empty table answers any frame with NACK.
    QCOMPARE(table.answersFor(QStringLiteral("*1*1*21##")), QStringList(NACK));
}

void tst_ReplayTable::unreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ReplayTable table;
    QString error;
    const QString missing = dir.filePath(QStringLiteral("missing.jsonl"));
    // The message joins the path with the system's error text.
    QVERIFY(!table.load(missing, &error));
    QCOMPARE(error, QStringLiteral("cannot read %1: No such file or directory").arg(missing));

    // A directory cannot be loaded either; only the prefix is compared because the system's
    // message varies.
    QVERIFY(!table.load(dir.path(), &error));
    QVERIFY2(error.startsWith(QStringLiteral("cannot read %1: ").arg(dir.path())),
             qPrintable(error));

    // Sparse: its size is what is refused, before anything is read.
    QFile big(dir.filePath(QStringLiteral("big.jsonl")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // resize makes a file one byte over MAX_FILE_SIZE without writing data.
    QVERIFY(big.resize(ReplayTable::MAX_FILE_SIZE + 1));
    big.close();
    QVERIFY(!table.load(big.fileName(), &error));
    QCOMPARE(error, QStringLiteral("cannot read %1: larger than 32 MiB").arg(big.fileName()));

    // A device that never ends is read no further than a file may be long.
    QFile zero(QStringLiteral("/dev/zero"));
    QVERIFY(zero.open(QIODevice::ReadOnly));
    // /dev/zero never yields a newline, so the first line outgrows MAX_LINE_LENGTH and reading
    // stops there instead of running forever.
    QVERIFY(!table.read(&zero, QStringLiteral("/dev/zero"), &error));
    QCOMPARE(error, QStringLiteral("/dev/zero:1: line longer than 524288 bytes"));
}

void tst_ReplayTable::simulatorAnswersFromTheCapture()
{
    // The command part has no handshake; the events come 300 ms and 700 ms after the event
    // handshake ends at 1000 ms.
    const QByteArray capture = line("C>", "*#1*21##") + line("C<", "*1*1*21##") + line("C<", ACK)
                               + numericHandshake("E", 1000) + line("E<", "*1*1*21##", 1300)
                               + line("E<", "*2*1*41##", 1700);
    // Ownership of the table passes to the simulator through setReplay.
    std::unique_ptr<ReplayTable> table(new ReplayTable);
    QString error;
    QVERIFY2(readCapture(table.get(), capture, &error), qPrintable(error));

    GatewaySimulator simulator;
    simulator.setReplay(std::move(table), true);
    // Port 0 lets the system pick a free port, which port() then reports to the sessions.
    QVERIFY(simulator.listen(QHostAddress::LocalHost, 0));

    RawSession command(simulator.port(), "*99*0##");
    QVERIFY(command.open());
    QString answer;
    command.m_socket.write("*#1*21##");
    QVERIFY(command.waitFor(ACK, &answer));
    // The recorded answers arrive back to back without separators, so one waitFor for ACK takes
    // both.
    QCOMPARE(answer, QStringLiteral("*1*1*21##*#*1##"));
    // The plant is not asked: a light it would add when switched on stays unknown to it.
    command.m_socket.write("*1*1*77##");
    QVERIFY(command.waitFor(NACK, &answer));
    QCOMPARE(answer, NACK);
    QCOMPARE(simulator.lightLevel(QStringLiteral("77")), -1);

    // Started before the simulator authenticates: no event may arrive sooner than its
    // recorded spacing after that.
    QElapsedTimer clock;
    clock.start();
    RawSession event(simulator.port(), "*99*1##");
    QVERIFY(event.open());
    QVERIFY(event.waitFor(QStringLiteral("*1*1*21##"), &answer));
    QCOMPARE(answer, QStringLiteral("*1*1*21##"));
    // The limits 300 and 700 are the recorded offsets; only lower bounds are checked because the
    // clock starts before the session is even open.
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(event.waitFor(QStringLiteral("*2*1*41##"), &answer));
    QCOMPARE(answer, QStringLiteral("*2*1*41##"));
    QVERIFY2(clock.elapsed() >= 700, qPrintable(QString::number(clock.elapsed())));
}

// QTEST_GUILESS_MAIN provides the QCoreApplication whose event loop the sockets and qWaitFor rely
// on.
QTEST_GUILESS_MAIN(tst_ReplayTable)

#include "tst_replaytable.moc"
