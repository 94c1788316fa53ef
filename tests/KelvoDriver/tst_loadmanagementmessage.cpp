// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>

#include <QTest>

#include <algorithm>
#include <random>

using namespace Velmar::KelvoDriver;
using namespace Velmar::KelvoDriver::UserMessages;

namespace {

// Address of the meter that most tests use; cleanup clears pending answers for this meter only.
const QString METER = QStringLiteral("51");

// New-format series: one value per frame, keyed by day or hour.
QStringList newSeries(int dimensionCode, int frames, const QString& prefix)
{
    // Builds one frame per value, each "*#18*51*<code>#<prefix><index>*<100 + i>##". Indexes count
    // from 0 for the hourly codes 511 and 512 and from 1 otherwise, so newSeries(511, 25, "3#17#")
    // starts with "*#18*51*511#3#17#0*100##" and its values run 100, 101 and so on.
    QStringList result;
    for (int i = 0; i < frames; ++i)
        result << QStringLiteral("*#18*%1*%2#%3%4*%5##")
                      .arg(METER)
                      .arg(dimensionCode)
                      .arg(prefix)
                      .arg(dimensionCode == 511 || dimensionCode == 512 ? i : i + 1)
                      .arg(100 + i);
    return result;
}

// Old-format series: three values per frame after the header fields, which end in the index.
QStringList oldSeries(int dimensionCode, const QString& header, const QList<int>& values,
                      int base = 0)
{
    // Frame n carries index n + base and values 3n to 3n + 2, so 75 values give 25 frames, and a
    // count not divisible by three leaves a short last frame.
    QStringList result;
    for (int frame = 0; frame * 3 < values.size(); ++frame) {
        QString text = QStringLiteral("*#18*%1*%2#%3#%4")
                           .arg(METER)
                           .arg(dimensionCode)
                           .arg(header)
                           .arg(frame + base);
        for (int i = frame * 3; i < frame * 3 + 3 && i < values.size(); ++i)
            text += QLatin1Char('*') + QString::number(values.at(i));
        result << text + QStringLiteral("##");
    }
    return result;
}

// A month of daily values as the old format writes them: high and low byte per day.
QList<int> oldMonthPerDayBytes(QList<int>* days)
{
    // Day 4 is written as the pair 255, 255 and expected as 0; every other day d is 300 + d split
    // into high and low byte, so 300 gives 1, 44. Days are appended to *days, so callers pass an
    // empty list. Padding with 255 fills 75 bytes, which is 25 frames.
    QList<int> bytes;
    for (int day = 0; day < 31; ++day) {
        const int value = day == 4 ? 0 : 300 + day;
        days->append(value);
        bytes << (day == 4 ? 255 : value / 256) << (day == 4 ? 255 : value % 256);
    }
    while (bytes.size() < 25 * 3)
        bytes << 255;
    return bytes;
}

LoadManagementMessage receiveAll(const QStringList& frames)
{
    // Feeds every frame and keeps only the last return value, which is the joined answer once the
    // last frame has arrived.
    LoadManagementMessage result;
    for (const QString& frame : frames)
        result = LoadManagementMessage::receiveMessage(Message(frame));
    return result;
}

} // namespace

class tst_LoadManagementMessage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void singleFrames_data();
    void singleFrames();
    void newFormatSeries_data();
    void newFormatSeries();
    void pendingAnswerIsJoinedUntilCleared();
    void wholeAnswersAgreeWithCopies_data();
    void wholeAnswersAgreeWithCopies();
    void oldMonthPerDay();
    void oldMonthPerHour();
    void oldDayPerHour();
    void oldSeriesOutOfOrder();
    void oldSeriesCountingFromOne();
    void oldSeriesThatDoNotFit_data();
    void oldSeriesThatDoNotFit();
    void truncatedSeriesStaysPending();
    void tableIsCapped();
    void tableIsCappedInBytes();
    void copiesAreDeep();
};

// Runs after every test function. Pending answers persist between calls, so this clears the
// leftovers for meter 51, and the table must then be empty; any test that leaves another meter
// pending fails here.
void tst_LoadManagementMessage::cleanup()
{
    const KelvoEnums::DimensionType dimensions[]
        = {KelvoEnums::DimensionLoadDayPerHour,       KelvoEnums::DimensionLoadMonthPerHour,
           KelvoEnums::DimensionLoadMonthPerDay,      KelvoEnums::DimensionLoadMonthPerDayPrev,
           KelvoEnums::DimensionLoad_OLD_DayPerHour,  KelvoEnums::DimensionLoad_OLD_MonthPerDay,
           KelvoEnums::DimensionLoad_OLD_MonthPerHour};
    for (const KelvoEnums::DimensionType dimension : dimensions)
        LoadManagementMessage::clearPendingMessage(METER, dimension);
    QCOMPARE(LoadManagementMessage::pendingMessagesCount(), 0);
}

void tst_LoadManagementMessage::singleFrames_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("energyType");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("fields"); // year, month, day, hour, minute

    const QList<int> none{0, 0, 0, 0, 0};
    // kind is 2 for instant readings, 1 for auto-update, 3 for the day total, 4 for the month
    // total so far, 5 for the month total, 10 for counters and 0 for the force command; codes 113,
    // 1130, 1132 and 1134 give energyType 1 to 4.
    QTest::newRow("instant energy")
        << "*#18*51*113*1500##" << true << 2 << 1 << QList<int>{1500} << none;
    QTest::newRow("instant gas") << "*#18*51*1130*12##" << true << 2 << 2 << QList<int>{12} << none;
    QTest::newRow("instant heat") << "*#18*51*1132*7##" << true << 2 << 3 << QList<int>{7} << none;
    QTest::newRow("instant water")
        << "*#18*51*1134*40##" << true << 2 << 4 << QList<int>{40} << none;
    QTest::newRow("instant without value")
        << "*#18*51*113##" << false << 2 << 0 << QList<int>{} << none;
    QTest::newRow("auto-update") << "*#18*51*#1200#1*255##" << true << 1 << 1 << QList<int>{}
                                 << none;
    QTest::newRow("day total") << "*#18*51*54*1234##" << true << 3 << 0 << QList<int>{1234} << none;
    QTest::newRow("month total so far")
        << "*#18*51*53*4321##" << true << 4 << 0 << QList<int>{4321} << none;
    // "52#24#3" sets year 24 and month 3, and the value after it is required.
    QTest::newRow("month total") << "*#18*51*52#24#3*5678##" << true << 5 << 0 << QList<int>{5678}
                                 << QList<int>{24, 3, 0, 0, 0};
    QTest::newRow("month total short")
        << "*#18*51*52#24#3##" << false << 5 << 0 << QList<int>{} << none;
    // The counters frame lists value, day, month, year, hour and minute, so 999*17*3*24*8*5 gives
    // 24, 3, 17, 8, 5 in the column's order; dropping the minute makes it invalid.
    QTest::newRow("counters") << "*#18*73#0*72#2*999*17*3*24*8*5##" << true << 10 << 0
                              << QList<int>{999} << QList<int>{24, 3, 17, 8, 5};
    QTest::newRow("counters short")
        << "*#18*73#0*72#2*999*17*3*24*8##" << false << 10 << 0 << QList<int>{} << none;
    QTest::newRow("force command") << "*18*73*73#0##" << true << 0 << 0 << QList<int>{} << none;
    QTest::newRow("unknown dimension")
        << "*#18*51*99*1##" << false << 0 << 0 << QList<int>{} << none;
    QTest::newRow("other system") << "*#4*1*0*0235##" << false << 0 << 0 << QList<int>{} << none;
}

void tst_LoadManagementMessage::singleFrames()
{
    QFETCH(QString, frame);
    QFETCH(bool, valid);
    QFETCH(QList<int>, fields);

    const LoadManagementMessage message = LoadManagementMessage::receiveMessage(Message(frame));
    QCOMPARE(message.valid, valid);
    // A frame that is a whole answer counts as one part out of one, even when it is invalid, and
    // leaves nothing pending.
    QCOMPARE(message.maxPartialMessagesCount(), 1);
    QCOMPARE(message.partialMessages().size(), 1);
    QCOMPARE(LoadManagementMessage::pendingMessagesCount(), 0);
    if (!valid)
        return;
    QTEST(int(message.kind), "kind");
    QTEST(message.energyType, "energyType");
    QTEST(message.values, "values");
    QCOMPARE((QList<int>{message.year, message.month, message.day, message.hour, message.minute}),
             fields);
}

void tst_LoadManagementMessage::newFormatSeries_data()
{
    QTest::addColumn<int>("dimensionCode");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("year");

    // Frame count and kind per series: 25 frames for the hourly series and 31 for the daily ones;
    // the previous year's series reports year -1.
    QTest::newRow("day per hour") << 511 << 25 << 8 << 0;
    QTest::newRow("month per hour") << 512 << 25 << 7 << 0;
    QTest::newRow("month per day") << 513 << 31 << 6 << 0;
    QTest::newRow("previous year's month per day") << 514 << 31 << 6 << -1;
}

void tst_LoadManagementMessage::newFormatSeries()
{
    QFETCH(int, dimensionCode);
    QFETCH(int, frames);
    // The DimensionType value is 1800000 plus the frame's dimension code, so 511 gives 1800511.
    const auto dimension = KelvoEnums::DimensionType(1800000 + dimensionCode);
    const QStringList burst
        = newSeries(dimensionCode, frames,
                    dimensionCode == 511 ? QStringLiteral("3#17#") : QStringLiteral("3#"));

    // Each frame before the last returns an invalid snapshot whose part count grows by one and
    // whose expected total is the full frame count, and the answer stays pending under meter and
    // dimension.
    for (int i = 0; i < frames - 1; ++i) {
        const LoadManagementMessage partial
            = LoadManagementMessage::receiveMessage(Message(burst.at(i)));
        QVERIFY(!partial.valid);
        QCOMPARE(partial.partialMessages().size(), i + 1);
        QCOMPARE(partial.maxPartialMessagesCount(), frames);
        QVERIFY(partial.isPartialMessageArrived());
        QVERIFY(LoadManagementMessage::hasPendingMessage(METER, dimension));
    }
    // The last frame completes the answer and removes it from the table, giving month 3 from the
    // prefix, the values in frame order, and day 17 only for the day-per-hour series.
    const LoadManagementMessage result
        = LoadManagementMessage::receiveMessage(Message(burst.last()));
    QVERIFY(result.valid);
    QVERIFY(!LoadManagementMessage::hasPendingMessage(METER, dimension));
    QCOMPARE(LoadManagementMessage::pendingMessagesCount(), 0);
    QTEST(int(result.kind), "kind");
    QTEST(result.year, "year");
    QCOMPARE(result.month, 3);
    QCOMPARE(result.values.size(), frames);
    QCOMPARE(result.values.first(), 100);
    QCOMPARE(result.values.last(), 100 + frames - 1);
    QCOMPARE(result.hour, 0);
    QCOMPARE(result.day, dimensionCode == 511 ? 17 : 0);
}

void tst_LoadManagementMessage::pendingAnswerIsJoinedUntilCleared()
{
    // A second request for the same series joins the pending answer.
    const QStringList burst = newSeries(511, 25, QStringLiteral("3#17#"));
    // New-format frames are not rejected as repeats here: the same first frame twice gives two
    // parts.
    LoadManagementMessage::receiveMessage(Message(burst.at(0)));
    const LoadManagementMessage second
        = LoadManagementMessage::receiveMessage(Message(burst.at(0)));
    QCOMPARE(second.partialMessages().size(), 2);
    // Clearing drops the joined answer, so the same frame then opens a new answer with one part.
    LoadManagementMessage::clearPendingMessage(METER, KelvoEnums::DimensionLoadDayPerHour);
    QVERIFY(!LoadManagementMessage::hasPendingMessage(METER, KelvoEnums::DimensionLoadDayPerHour));
    const LoadManagementMessage fresh = LoadManagementMessage::receiveMessage(Message(burst.at(0)));
    QCOMPARE(fresh.partialMessages().size(), 1);
}

void tst_LoadManagementMessage::wholeAnswersAgreeWithCopies_data()
{
    QTest::addColumn<QStringList>("frames");

    QTest::newRow("single frame") << QStringList{QStringLiteral("*#18*51*113*1500##")};
    QTest::newRow("day per hour") << newSeries(511, 25, QStringLiteral("3#17#"));
    QTest::newRow("month per day") << newSeries(513, 31, QStringLiteral("3#"));
    QList<int> days;
    QTest::newRow("old month per day") << oldSeries(510, QStringLiteral("3"),
                                                    oldMonthPerDayBytes(&days));
}

void tst_LoadManagementMessage::wholeAnswersAgreeWithCopies()
{
    // The reader of whole answers (the driver's) and the reader of copies see the
    // same progress and the same answer; each gets a meter of its own.
    QFETCH(QStringList, frames);
    const QString otherMeter = QStringLiteral("*52*");
    LoadManagementMessage copy;
    LoadManagementMessage whole;
    for (int i = 0; i < frames.size(); ++i) {
        copy = LoadManagementMessage::receiveMessage(Message(frames.at(i)));
        // Only the WHERE: values may hold "*51*" too.
        QString other = frames.at(i);
        // indexOf finds the first "*51*", which is the address right after "*#18"; replacing a
        // later match could change a value.
        other.replace(other.indexOf(QStringLiteral("*51*")), otherMeter.size(), otherMeter);
        int received = -1;
        int expected = -1;
        // This overload fills whole and the two counts, and returns true only when the frame
        // completes the answer, so it must be false for every frame but the last.
        const bool complete
            = LoadManagementMessage::receiveMessage(Message(other), &whole, &received, &expected);
        QCOMPARE(complete, i == frames.size() - 1);
        // received and expected must match the counts that the copy reports after the same frame.
        QCOMPARE(received, copy.partialMessages().size());
        QCOMPARE(expected, copy.maxPartialMessagesCount());
    }
    QVERIFY(copy.valid);
    QCOMPARE(whole.valid, copy.valid);
    QCOMPARE(whole.where, QStringLiteral("52"));
    QCOMPARE(whole.kind, copy.kind);
    QCOMPARE(whole.month, copy.month);
    QCOMPARE(whole.day, copy.day);
    QCOMPARE(whole.values, copy.values);
    QCOMPARE(LoadManagementMessage::pendingMessagesCount(), 0);
}

void tst_LoadManagementMessage::oldMonthPerDay()
{
    QList<int> days;
    const QList<int> bytes = oldMonthPerDayBytes(&days);
    QStringList burst = oldSeries(510, QStringLiteral("3"), bytes);
    // 75 bytes taken three at a time make 25 frames: 31 days of two bytes each, plus padding.
    QCOMPARE(burst.size(), 25);
    // The pair 1, 44 reads 300.
    QVERIFY(burst.first().startsWith(QStringLiteral("*#18*51*510#3#0*1*44*")));

    // The 62 day bytes are read in pairs, so 1 and 44 give 256 + 44 = 300 for the first day.
    const LoadManagementMessage result = receiveAll(burst);
    QVERIFY(result.valid);
    QCOMPARE(int(result.kind), int(LoadManagementMessage::KindMonthPerDay));
    QCOMPARE(result.month, 3);
    QCOMPARE(result.values, days);
    QCOMPARE(result.values.at(4), 0); // the pair 255, 255
}

void tst_LoadManagementMessage::oldMonthPerHour()
{
    // Frame 0 holds three values that are not read; each hour h then follows as the pair 1, h,
    // which reads as 256 + h.
    QList<int> bytes{9, 9, 9}; // frame 0 is not read
    QList<int> hours;
    for (int hour = 0; hour < 24; ++hour) {
        hours << 256 + hour;
        bytes << 1 << hour;
    }
    // Pads to 57 values, which is 19 frames, using 7s that the answer must not use.
    while (bytes.size() < 19 * 3)
        bytes << 7;
    const LoadManagementMessage result = receiveAll(oldSeries(57, QStringLiteral("3"), bytes));
    QVERIFY(result.valid);
    QCOMPARE(int(result.kind), int(LoadManagementMessage::KindMonthPerHour));
    QCOMPARE(result.values, hours);
}

void tst_LoadManagementMessage::oldDayPerHour()
{
    // Frame 0: hour 0 between two values not read; frames 1 to 7: hours 1 to 21;
    // frame 8: hours 22 and 23 and the high byte of the total; frame 9: its low byte.
    QList<int> values{77};
    // Hour 3 sent as 255 and hour 4 sent as 65535 are both expected as 0; every other hour sends
    // 10 + hour.
    for (int hour = 0; hour < 24; ++hour) {
        values << (hour == 3 ? 255 : hour == 4 ? 65535 : 10 + hour);
        if (hour == 0)
            values << 99;
    }
    // 2 and 3 are the high and low byte of the total; the two zeros pad the last frame, giving 30
    // values and 10 frames.
    values << 2 << 3 << 0 << 0;
    const LoadManagementMessage result = receiveAll(oldSeries(56, QStringLiteral("3#17"), values));
    QVERIFY(result.valid);
    QCOMPARE(int(result.kind), int(LoadManagementMessage::KindDayPerHour));
    QCOMPARE(result.month, 3);
    QCOMPARE(result.day, 17);
    // 24 hours plus the total: index 23 is hour 23 (10 + 23 = 33) and index 24 is 2 * 256 + 3 =
    // 515.
    QCOMPARE(result.values.size(), 25);
    QCOMPARE(result.values.at(0), 10);
    QCOMPARE(result.values.at(3), 0);
    QCOMPARE(result.values.at(4), 0);
    QCOMPARE(result.values.at(23), 33);
    QCOMPARE(result.values.at(24), 2 * 256 + 3);
}

void tst_LoadManagementMessage::oldSeriesOutOfOrder()
{
    QList<int> days;
    QStringList burst = oldSeries(510, QStringLiteral("3"), oldMonthPerDayBytes(&days));
    // A fixed seed keeps the shuffled order the same on every run; old-format frames are placed by
    // their index, not by their order of arrival.
    std::mt19937 random(7);
    std::shuffle(burst.begin(), burst.end(), random);
    const LoadManagementMessage result = receiveAll(burst);
    QVERIFY(result.valid);
    QCOMPARE(result.values, days);
}

void tst_LoadManagementMessage::oldSeriesCountingFromOne()
{
    QList<int> days;
    // Indexes 1 to 25 instead of 0 to 24 must give the same days.
    const LoadManagementMessage result
        = receiveAll(oldSeries(510, QStringLiteral("3"), oldMonthPerDayBytes(&days), 1));
    QVERIFY(result.valid);
    QCOMPARE(result.values, days);
}

// Each burst is the month-per-day or day-per-hour series with one frame spoiled; every case must
// end invalid, with no values and no answer left pending.
void tst_LoadManagementMessage::oldSeriesThatDoNotFit_data()
{
    QTest::addColumn<QStringList>("burst");

    QList<int> days;
    const QStringList month = oldSeries(510, QStringLiteral("3"), oldMonthPerDayBytes(&days));

    QStringList duplicated = month;
    // Frame 2 arrives twice and frame 3 never does, so 25 frames arrive but the set is incomplete.
    duplicated[3] = duplicated.at(2);
    QTest::newRow("a frame twice, another missing") << duplicated;

    QStringList foreign = month;
    // Index 40 lies beyond the 25 frames of a month-per-day answer.
    foreign[24] = QStringLiteral("*#18*51*510#3#40*1*1*1##");
    QTest::newRow("an index past the end") << foreign;

    QStringList shortFrame = month;
    shortFrame[0] = QStringLiteral("*#18*51*510#3##");
    QTest::newRow("a frame without index") << shortFrame;

    QStringList notBytes = month;
    // 70000 does not fit in a byte.
    notBytes[1] = QStringLiteral("*#18*51*510#3#1*70000*1*1##");
    QTest::newRow("a value that is no byte") << notBytes;

    // 77 followed by 29 ones makes 30 values, the ten frames of the day-per-hour series, before
    // one frame is replaced.
    QList<int> values{77};
    for (int i = 0; i < 29; ++i)
        values << 1;
    QStringList day = oldSeries(56, QStringLiteral("3#17"), values);
    // Frame 9 must carry the low byte of the total; here it carries nothing.
    day[9] = QStringLiteral("*#18*51*56#3#17#9##");
    QTest::newRow("day per hour, last frame without value") << day;

    QStringList dayShort = oldSeries(56, QStringLiteral("3#17"), values);
    // Frame 8 needs three values: two hours and the high byte of the total.
    dayShort[8] = QStringLiteral("*#18*51*56#3#17#8*1*1##");
    QTest::newRow("day per hour, frame 8 short") << dayShort;

    QStringList dayOverflow = oldSeries(56, QStringLiteral("3#17"), values);
    // The third value is the high byte of the total, and 2000000000 times 256 is past the int
    // range.
    dayOverflow[8] = QStringLiteral("*#18*51*56#3#17#8*1*1*2000000000##");
    QTest::newRow("day per hour, total overflowing") << dayOverflow;
}

void tst_LoadManagementMessage::oldSeriesThatDoNotFit()
{
    QFETCH(QStringList, burst);
    const LoadManagementMessage result = receiveAll(burst);
    QVERIFY(!result.valid);
    QVERIFY(result.values.isEmpty());
    QCOMPARE(LoadManagementMessage::pendingMessagesCount(), 0);
}

void tst_LoadManagementMessage::truncatedSeriesStaysPending()
{
    QList<int> days;
    const QStringList burst = oldSeries(510, QStringLiteral("3"), oldMonthPerDayBytes(&days));
    // Twelve of the 25 frames leave an invalid answer pending, with twelve parts.
    const LoadManagementMessage partial = receiveAll(burst.mid(0, 12));
    QVERIFY(!partial.valid);
    QCOMPARE(partial.partialMessages().size(), 12);
    QVERIFY(
        LoadManagementMessage::hasPendingMessage(METER, KelvoEnums::DimensionLoad_OLD_MonthPerDay));
    QCOMPARE(LoadManagementMessage::pendingMessagesCount(), 1);

    // Clearing first lets the full burst start a new answer, which then completes with every day.
    LoadManagementMessage::clearPendingMessage(METER, KelvoEnums::DimensionLoad_OLD_MonthPerDay);
    const LoadManagementMessage result = receiveAll(burst);
    QVERIFY(result.valid);
    QCOMPARE(result.values, days);
}

void tst_LoadManagementMessage::tableIsCapped()
{
    // Opens MAX_PENDING_MESSAGES + 44 answers, each for its own meter "50", "51" and so on, and
    // each left incomplete after one of its 31 frames.
    const int answers = LoadManagementMessage::MAX_PENDING_MESSAGES + 44;
    for (int i = 0; i < answers; ++i)
        LoadManagementMessage::receiveMessage(
            Message(QStringLiteral("*#18*5%1*513#3#1*1##").arg(i)));
    QCOMPARE(LoadManagementMessage::pendingMessagesCount(),
             LoadManagementMessage::MAX_PENDING_MESSAGES);
    // The table holds exactly its limit, the oldest meter 50 has been dropped and the newest meter
    // has been kept.
    QVERIFY(!LoadManagementMessage::hasPendingMessage(QStringLiteral("50"),
                                                      KelvoEnums::DimensionLoadMonthPerDay));
    QVERIFY(LoadManagementMessage::hasPendingMessage(QStringLiteral("5%1").arg(answers - 1),
                                                     KelvoEnums::DimensionLoadMonthPerDay));
    // cleanup clears only meter 51, so every meter used here must be cleared before cleanup checks
    // that the table is empty.
    for (int i = 0; i < answers; ++i)
        LoadManagementMessage::clearPendingMessage(QStringLiteral("5%1").arg(i),
                                                   KelvoEnums::DimensionLoadMonthPerDay);
}

void tst_LoadManagementMessage::tableIsCappedInBytes()
{
    // Old-format frames carry as many values as the peer writes: a few large
    // frames must not keep megabytes waiting.
    QString values;
    // 20000 copies of "*1" make each frame about 40000 characters long.
    for (int i = 0; i < 20000; ++i)
        values += QStringLiteral("*1");
    for (int i = 0; i < 40; ++i) {
        LoadManagementMessage::receiveMessage(
            Message(QStringLiteral("*#18*5%1*510#3#0%2##").arg(i).arg(values)));
    }
    QVERIFY(LoadManagementMessage::pendingMessagesCount() < 40);
    // Meter 539, the last one opened, must survive while older large answers are dropped.
    QVERIFY(LoadManagementMessage::hasPendingMessage(QStringLiteral("539"),
                                                     KelvoEnums::DimensionLoad_OLD_MonthPerDay));
    for (int i = 0; i < 40; ++i)
        LoadManagementMessage::clearPendingMessage(QStringLiteral("5%1").arg(i),
                                                   KelvoEnums::DimensionLoad_OLD_MonthPerDay);
}

void tst_LoadManagementMessage::copiesAreDeep()
{
    // Three frames of a 31-frame series leave the answer pending, and the fourth frame extends
    // that same pending answer.
    const QStringList burst = newSeries(513, 31, QStringLiteral("3#"));
    LoadManagementMessage copy = receiveAll(burst.mid(0, 3));
    const LoadManagementMessage fourth
        = LoadManagementMessage::receiveMessage(Message(burst.at(3)));
    QCOMPARE(copy.partialMessages().size(), 3);
    QCOMPARE(fourth.partialMessages().size(), 4);
    // Clearing the parts of the assigned copy must leave the other message's four parts in place,
    // so the two messages do not share their list; cleanup removes the answer that is still
    // pending.
    copy = fourth;
    copy.clearPartialMessages();
    QCOMPARE(fourth.partialMessages().size(), 4);
}

QTEST_GUILESS_MAIN(tst_LoadManagementMessage)
#include "tst_loadmanagementmessage.moc"
