// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/DateUtilities.h>

#include <QTest>

using Velmar::Utilities::DateUtilities;

class tst_DateUtilities : public QObject
{
    Q_OBJECT

private slots:
    // A two-digit year maps into the reference year's century unless that would lie after the
    // reference year, in which case it falls back a century: 30 against 2026 gives 1930, and 99
    // against 2000 gives 1999.
    void twoDigitYears_data()
    {
        QTest::addColumn<int>("yy");
        QTest::addColumn<QDate>("reference");
        QTest::addColumn<int>("expected");
        QTest::newRow("this year") << 26 << QDate(2026, 6, 1) << 2026;
        QTest::newRow("earlier this century") << 5 << QDate(2026, 6, 1) << 2005;
        QTest::newRow("last century") << 30 << QDate(2026, 6, 1) << 1930;
        QTest::newRow("century start") << 0 << QDate(2000, 1, 1) << 2000;
        QTest::newRow("century start, 99") << 99 << QDate(2000, 1, 1) << 1999;
    }

    void twoDigitYears()
    {
        QFETCH(int, yy);
        QFETCH(QDate, reference);
        QFETCH(int, expected);
        QCOMPARE(DateUtilities::guessYearFromTwoDigits(yy, reference), expected);
    }

    // fromMonth is the answer from the month alone, fromMonthDay from month and day; a month or
    // date after the reference falls in the year before.
    void monthAndDay_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("reference");
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<int>("fromMonthDay");
        const QDate january15(2026, 1, 15);
        // December is after January, so both guesses move back to 2025.
        QTest::newRow("new year's eve") << 12 << 31 << january15 << 2025 << 2025;
        QTest::newRow("same month, earlier day") << 1 << 1 << january15 << 2026 << 2026;
        QTest::newRow("reference day") << 1 << 15 << january15 << 2026 << 2026;
        // Same month but a later day: the month alone stays in 2026, while the full date is after
        // 15 January and moves to 2025.
        QTest::newRow("same month, later day") << 1 << 16 << january15 << 2026 << 2025;
        // 29 February 2026 is not a date; with the reference in March the month is already past,
        // so both give 2026.
        QTest::newRow("leap day in a common year") << 2 << 29 << QDate(2026, 3, 1) << 2026 << 2026;
        // A day that the reference year lacks is not a date, so it is never after the reference.
        QTest::newRow("leap day missing, reference before it")
            << 2 << 29 << QDate(2026, 2, 28) << 2026 << 2026;
        // By month, February is after January, giving 2024; the date 29 February 2025 is not
        // valid, so it is not after the reference and stays 2025.
        QTest::newRow("leap day missing, reference in January")
            << 2 << 29 << QDate(2025, 1, 15) << 2024 << 2025;
        // 2028 is a leap year, so 29 February 2028 is after the 28th and the date moves to 2027,
        // while the same month alone stays 2028.
        QTest::newRow("leap day of a leap year, after the reference")
            << 2 << 29 << QDate(2028, 2, 28) << 2028 << 2027;
        // 31 April is not a date, so it is never after the reference and stays 2026.
        QTest::newRow("31 April") << 4 << 31 << QDate(2026, 4, 15) << 2026 << 2026;
        // Month 13 counts as later than January by month, giving 2025, but as a date it is invalid
        // and stays 2026.
        QTest::newRow("month 13") << 13 << 1 << january15 << 2025 << 2026;
    }

    void monthAndDay()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, reference);
        QFETCH(int, fromMonth);
        QFETCH(int, fromMonthDay);
        QCOMPARE(DateUtilities::guessYearFromMonth(month, reference), fromMonth);
        QCOMPARE(DateUtilities::guessYearFromMonthDay(month, day, reference), fromMonthDay);
    }

    void lastYear_data()
    {
        // Rows depend on the day the test runs.
        const QDate today = QDate::currentDate();
        // The window starts on the first day of the month eleven months back, so it holds the
        // current month and the eleven before it; on 2026-05-20 it starts at 2025-06-01.
        const QDate firstDay = QDate(today.year(), today.month(), 1).addMonths(-11);
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("expected");
        QTest::newRow("today") << today << true;
        QTest::newRow("first day eleven months back") << firstDay << true;
        QTest::newRow("the day before") << firstDay.addDays(-1) << false;
        // An invalid date is never inside the window.
        QTest::newRow("invalid") << QDate() << false;
    }

    void lastYear()
    {
        QFETCH(QDate, date);
        QFETCH(bool, expected);
        QCOMPARE(DateUtilities::isDateInLastYear(date), expected);
    }
};

QTEST_GUILESS_MAIN(tst_DateUtilities)
#include "tst_dateutilities.moc"
