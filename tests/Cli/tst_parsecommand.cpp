#include "common/ProcessRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class tst_ParseCommand : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void onePerLineInOrder();
    void usage_data();
    void usage();

private:
    using Result = TestCommon::ProcessResult<QByteArray>;
    static Result run(const QStringList& arguments);
};

tst_ParseCommand::Result tst_ParseCommand::run(const QStringList& arguments)
{
    return TestCommon::runProcess(QStringLiteral(KELVONET),
                                  QStringList{QStringLiteral("parse")} + arguments);
}

void tst_ParseCommand::frames_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("ack with spaces")
        << " *#*1## "
        << QByteArray(
               R"({"authMode":3,"command":0,"dimension":0,"dimensionParameterCount":0,)"
               R"("parameters":[],"text":"*#*1##","type":"MessageAck","where":"","who":-1})");
    QTest::newRow("command with parameters, end completed")
        << "*1*1#300#50*21"
        << QByteArray(R"({"authMode":3,"command":100001,"dimension":0,"dimensionParameterCount":0,)"
                      R"("parameters":["300","50"],"text":"*1*1#300#50*21##",)"
                      R"("type":"MessageStandard","where":"21","who":1})");
    QTest::newRow("dimension answer")
        << "*#4*1*15#1*0215*1##"
        << QByteArray(R"({"authMode":3,"command":0,"dimension":400015,"dimensionParameterCount":1,)"
                      R"("parameters":["1","0215","1"],"text":"*#4*1*15#1*0215*1##",)"
                      R"("type":"MessageDimensionRequest","where":"1","who":4})");
    QTest::newRow("algorithm offer")
        << "*98*2##"
        << QByteArray(R"({"authMode":2,"command":0,"dimension":0,"dimensionParameterCount":0,)"
                      R"("parameters":[],"text":"*98*2##","type":"MessageAuthAlgorithm",)"
                      R"("where":"","who":-1})");
    QTest::newRow("unusable text is reported, not refused")
        << "hello \"there\""
        << QByteArray(R"({"authMode":3,"command":0,"dimension":0,"dimensionParameterCount":0,)"
                      R"("parameters":[],"text":"hello \"there\"##","type":"MessageError",)"
                      R"("where":"","who":-1})");
}

void tst_ParseCommand::frames()
{
    QFETCH(QString, frame);
    QFETCH(QByteArray, json);

    const Result result = run({frame});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, json + '\n');
}

void tst_ParseCommand::onePerLineInOrder()
{
    const QStringList frames{QStringLiteral("*#*1##"), QStringLiteral("*#12345678##"),
                             QStringLiteral("*#1*21##"), QStringLiteral("--"),
                             QStringLiteral("-x")};
    // "--" ends the options, so a frame may start with "-".
    const Result result = run(frames);
    QCOMPARE(result.exitCode, 0);
    const QList<QByteArray> lines = result.out.split('\n');
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.last().isEmpty());
    const QStringList types{QStringLiteral("MessageAck"), QStringLiteral("MessagePassword"),
                            QStringLiteral("MessageStatusRequest"), QStringLiteral("MessageError")};
    for (int i = 0; i < 4; ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(lines.at(i), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.object().value(QStringLiteral("type")).toString(), types.at(i));
    }
    QCOMPARE(QJsonDocument::fromJson(lines.at(3)).object().value(QStringLiteral("text")).toString(),
             QStringLiteral("-x##"));
}

void tst_ParseCommand::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QByteArray("Usage: kelvonet parse [options] FRAME...\n")
                          << QByteArray();
    QTest::newRow("no frame") << QStringList() << 2 << QByteArray()
                              << QByteArray("kelvonet parse: no frame given "
                                            "(try 'kelvonet parse --help')\n");
    QTest::newRow("unknown option") << QStringList{"--bogus", "*#*1##"} << 2 << QByteArray()
                                    << QByteArray("kelvonet parse: Unknown option 'bogus'. "
                                                  "(try 'kelvonet parse --help')\n");
}

void tst_ParseCommand::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // Help goes on past its first line; errors are exactly one line.
    if (out.isEmpty())
        QCOMPARE(result.out, QByteArray());
    else
        QVERIFY2(result.out.startsWith(out), result.out.constData());
    QCOMPARE(result.err, err);
}

QTEST_GUILESS_MAIN(tst_ParseCommand)
#include "tst_parsecommand.moc"
