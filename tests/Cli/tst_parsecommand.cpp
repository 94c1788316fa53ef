// SPDX-License-Identifier: BSD-3-Clause
#include "common/ProcessRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Tests the "parse" command. It turns each frame given as an argument into one JSON line, and adds
// a "decoded" list when --decode is given.
class tst_ParseCommand : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void onePerLineInOrder();
    void decode_data();
    void decode();
    void decodeEnergySeriesInOrder();
    void usage_data();
    void usage();

private:
    using Result = TestCommon::ProcessResult<QByteArray>;
    // Output is kept as bytes so that the JSON can be compared byte for byte, including key order
    // and escapes.
    static Result run(const QStringList& arguments);
};

tst_ParseCommand::Result tst_ParseCommand::run(const QStringList& arguments)
{
    // Runs the program at the KELVONET path with "parse" put in front of the given arguments.
    return TestCommon::runProcess(QStringLiteral(KELVONET),
                                  QStringList{QStringLiteral("parse")} + arguments);
}

void tst_ParseCommand::frames_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("json");

    // The spaces around the frame are trimmed, so "text" becomes "*#*1##".
    QTest::newRow("ack with spaces")
        << " *#*1## "
        << QByteArray(
               R"({"authMode":3,"command":0,"dimension":0,"dimensionParameterCount":0,)"
               R"("parameters":[],"text":"*#*1##","type":"MessageAck","where":"","who":-1})");
    // A frame without its closing "##" gets it added. The values after '#' in the second field
    // become "parameters", here "300" and "50".
    QTest::newRow("command with parameters, end completed")
        << "*1*1#300#50*21"
        << QByteArray(R"({"authMode":3,"command":100001,"dimension":0,"dimensionParameterCount":0,)"
                      R"("parameters":["300","50"],"text":"*1*1#300#50*21##",)"
                      R"("type":"MessageStandard","where":"21","who":1})");
    // With one dimension parameter, the first entry of "parameters" is that parameter ("1"). The
    // values that follow ("0215", "1") come after it.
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
    // Text that is not a frame still gives exit code 0. It is typed MessageError, its quotes are
    // escaped in the JSON, and "##" is added.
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
    // Exactly one JSON line, ended by a newline, and nothing on standard error.
    QCOMPARE(result.out, json + '\n');
}

void tst_ParseCommand::onePerLineInOrder()
{
    // Five arguments but only four frames, because "--" is taken as the end of options and is not
    // printed.
    const QStringList frames{QStringLiteral("*#*1##"), QStringLiteral("*#12345678##"),
                             QStringLiteral("*#1*21##"), QStringLiteral("--"),
                             QStringLiteral("-x")};
    // "--" ends the options, so a frame may start with "-".
    const Result result = run(frames);
    QCOMPARE(result.exitCode, 0);
    // Four lines each ending in a newline split into five pieces, and the last piece is empty.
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
    // "-x" came after "--", so it is read as a frame, not an option, and gets "##" added like any
    // other frame.
    QCOMPARE(QJsonDocument::fromJson(lines.at(3)).object().value(QStringLiteral("text")).toString(),
             QStringLiteral("-x##"));
}

void tst_ParseCommand::decode_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("decoded");

    QTest::newRow("light") << "*1*1*21##" << QStringList{"light 21: on"};
    QTest::newRow("dimmer") << "*#1*21*1*175*3##" << QStringList{"light 21: level 75% at speed 3"};
    QTest::newRow("timed light") << "*1*16*21##" << QStringList{"light 21: on 100% for 15 min"};
    QTest::newRow("shutter") << "*2*2*31##" << QStringList{"shutter 31: down"};
    QTest::newRow("lux") << "*#1*21*6*150##" << QStringList{"light sensor 21: 150 lux"};
    // The three values after the dimension add up to the duration shown in seconds.
    QTest::newRow("granularity") << "*#1*21*7*0*1*30##"
                                 << QStringList{"presence sensor 21: granularity 90 s"};
    QTest::newRow("set-point") << "*#4*1*14*0210*3##" << QStringList{"zone 1: set-point 21.0 °C"};
    QTest::newRow("zone mode") << "*4*110*2##" << QStringList{"zone 2: mode manual"};
    QTest::newRow("scenario") << "*0*3*21##" << QStringList{"scenario unit 21: scenario 3"};
    QTest::newRow("CEN") << "*15*3#1*21##" << QStringList{"CEN 21 button 3: short press"};
    QTest::newRow("sound") << "*22*34#4#2*3#2#5##" << QStringList{"sound 3#2#5: on"};
    QTest::newRow("gateway clock")
        << "*#13**0*8*5*9*103##" << QStringList{"gateway: time 08:05:09 UTC-3"};
    QTest::newRow("MAC") << "*#13**12*0*3*80*1*171*255##"
                         << QStringList{"gateway: MAC address 00:03:50:01:AB:FF"};
    QTest::newRow("actuator") << "*#18*73#0*71*0*0*0*0*0*0##" << QStringList{"load 73#0: disabled"};
    // Valid frames that carry no value are named by what they ask.
    QTest::newRow("load forced") << "*18*73*71#0##" << QStringList{"load 71#0: force on"};
    QTest::newRow("load forcing ended")
        << "*18*74*71#0##" << QStringList{"load 71#0: end of forcing"};
    QTest::newRow("load counter reset")
        << "*18*75#1*71#0##" << QStringList{"load 71#0: reset counter 1"};
    QTest::newRow("series asked")
        << "*18*57#3#17*51##"
        << QStringList{"energy meter 51: day-per-hour series asked for day 17 of month 3"};
    QTest::newRow("last year's series asked")
        << "*18*510#3*53##"
        << QStringList{"energy meter 53: month-per-day series of last year asked for month 3"};
    QTest::newRow("meter status asked")
        << "*#18*51##" << QStringList{"energy meter 51: status request"};
    QTest::newRow("next station") << "*22*9*2#1##" << QStringList{"sound 2#1: next station"};
    QTest::newRow("RDS asked") << "*22*31*2#1##" << QStringList{"sound 2#1: ask RDS"};
    QTest::newRow("amplifier status asked")
        << "*#22*3#2#5##" << QStringList{"sound 3#2#5: status request"};
    QTest::newRow("external probe")
        << "*#4*1*15*1*0215*3##" << QStringList{"external probe 1: temperature 21.5 °C"};
    // A valid frame that no decoder reads, like text that is not a frame, gives an empty decoded
    // list.
    QTest::newRow("nobody reads it") << "*1*99*21##" << QStringList{};
    QTest::newRow("not a frame") << "hello" << QStringList{};
}

void tst_ParseCommand::decode()
{
    QFETCH(QString, frame);
    QFETCH(QStringList, decoded);

    // --decode comes before the frame. Frames are the positional arguments that follow the
    // options.
    const Result result = run({QStringLiteral("--decode"), frame});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    const QJsonObject object = QJsonDocument::fromJson(result.out).object();
    QCOMPARE(object.value(QStringLiteral("decoded")).toArray(),
             QJsonArray::fromStringList(decoded));
    // Without --decode the object has no such member.
    const Result plain = run({frame});
    // Runs the same frame again without --decode to check that the member is left out entirely,
    // not just left empty.
    QVERIFY(!QJsonDocument::fromJson(plain.out).object().contains(QStringLiteral("decoded")));
}

void tst_ParseCommand::decodeEnergySeriesInOrder()
{
    QStringList frames;
    // Builds 31 frames for days 1 to 31, where each value equals its day. All are passed to one
    // process, because the series is gathered across the frames of a single run.
    for (int day = 1; day <= 31; ++day)
        frames << QStringLiteral("*#18*51*513#3#%1*%2##").arg(day).arg(day);
    const Result result = run(QStringList{QStringLiteral("--decode")} + frames);
    QCOMPARE(result.exitCode, 0);
    // trimmed() removes the final newline, so the split gives exactly one piece per frame.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 31);
    const auto decoded = [&lines](int i) {
        return QJsonDocument::fromJson(lines.at(i))
            .object()
            .value(QStringLiteral("decoded"))
            .toArray();
    };
    // The first frame only reports progress, "1 of 31 frames", and has a single decoded entry.
    QCOMPARE(decoded(0), QJsonArray::fromStringList({QStringLiteral(
                             "energy meter 51: month-per-day series, 1 of 31 frames")}));
    const QJsonArray last = decoded(30);
    // Only the last frame completes the series, so it has a second entry holding the values in day
    // order, starting "1 2 3 ".
    QCOMPARE(last.size(), 2);
    QCOMPARE(last.at(0).toString(),
             QStringLiteral("energy meter 51: month-per-day series, 31 of 31 frames"));
    QVERIFY(last.at(1).toString().startsWith(
        QStringLiteral("energy meter 51: month-per-day series of month 3: 1 2 3 ")));
}

void tst_ParseCommand::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    // For help only the first line is given. usage() checks it as a prefix of the output.
    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QByteArray("Usage: kelvonet parse [options] FRAME...\n")
                          << QByteArray();
    // With no frame, the run gives exit code 2, and the one-line error points to --help.
    QTest::newRow("no frame") << QStringList() << 2 << QByteArray()
                              << QByteArray("kelvonet parse: no frame given "
                                            "(try 'kelvonet parse --help')\n");
    // An unknown option is reported with the parser's own message, wrapped in the same "kelvonet
    // parse: … (try …)" frame.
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
    // The exit code is checked first, so a failure shows the code before any output is compared.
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
