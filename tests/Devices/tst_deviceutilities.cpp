// SPDX-License-Identifier: BSD-3-Clause
#include <Devices/BaseObservable.h>
#include <Devices/Utilities.h>

#include "Devices/ChangeCounter.h"

#include <QTest>

using namespace Velmar::Devices;

// Address texts, id generation and the observer pair.
class tst_DeviceUtilities : public QObject
{
    Q_OBJECT

private slots:
    // Each row computes its text while the data is built, so the test function only compares.
    // Areas 100000 to 100002 get fixed names, 100003 already falls back to its number, and the
    // point text -2 becomes "None" while -1 stays numeric.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("group area") << Utilities::areaIdToString(100000) << "GR";
        QTest::newRow("general area") << Utilities::areaIdToString(100001) << "GEN";
        QTest::newRow("area-wide") << Utilities::areaIdToString(100002) << "AMB";
        QTest::newRow("past the special areas") << Utilities::areaIdToString(100003) << "100003";
        QTest::newRow("area 0") << Utilities::areaIdToString(0) << "0";
        QTest::newRow("area unset") << Utilities::areaIdToString(-1) << "-1";
        QTest::newRow("point none") << Utilities::pointIdToString(-2) << "None";
        QTest::newRow("point unset") << Utilities::pointIdToString(-1) << "-1";
        QTest::newRow("interface") << Utilities::interfaceToString(12) << "12";
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The used ids {1, 2, 4} make generateId() skip forward: 3, then 5 past 4, then 6. Registering
    // 7 also pushes the next generated id past 7, to 8.
    void generatedIdsSkipUsedOnes()
    {
        Utilities utilities(QSet<int>{1, 2, 4});
        QCOMPARE(Utilities::emtpyDeviceId(), -1);
        QCOMPARE(utilities.generateId(), 3);
        QCOMPARE(utilities.generateId(), 5);
        QCOMPARE(utilities.generateId(), 6);
        QVERIFY(utilities.registerId(7));
        QVERIFY(!utilities.registerId(7));
        QCOMPARE(utilities.generateId(), 8);
        // A used id can still be registered once: used ids are not consulted.
        QVERIFY(utilities.registerId(2));
        // The second registration of the same id is refused, as with 7 above.
        QVERIFY(!utilities.registerId(2));
        // Ids 1 through 8 are all taken or used by now, so the first free id from 1 is 9.
        QCOMPARE(utilities.availableId(1), 9);
    }

    // With no used ids the counter starts at 1. Registering 10 does not move it, so the next id is
    // 2, while availableId(10) has to step over the registered 10 to reach 11.
    void generatedIdsOnlyGrow()
    {
        Utilities utilities;
        QCOMPARE(utilities.generateId(), 1);
        QVERIFY(utilities.registerId(10));
        QCOMPARE(utilities.generateId(), 2);
        QCOMPARE(utilities.availableId(10), 11);
    }

    void observableReportsOnlyWithObserver()
    {
        BaseObservable observable;
        // There is no observer yet, so this report is dropped and never reaches the counter set
        // below.
        observable.reportChanged(ChangeArgs(ChangeTypeProperty));
        ChangeCounter counter;
        observable.setObserver(&counter);
        QCOMPARE(observable.observer(), &counter);
        observable.reportChanged(ChangeArgs(ChangeTypeCommands));
        QCOMPARE(counter.count(), 1);
        QCOMPARE(counter.reports.at(0).type, ChangeTypeCommands);
        QCOMPARE(counter.reports.at(0).source, &observable);
        observable.setObserver(nullptr);
        // Once the observer is cleared the report goes nowhere, so the count stays at the single
        // report made while the counter was set.
        observable.reportChanged(ChangeArgs());
        QCOMPARE(counter.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_DeviceUtilities)
#include "tst_deviceutilities.moc"
