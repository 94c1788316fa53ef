// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/DoubleValue.h>
#include <Utilities/InputMaskUpdater.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Velmar::Utilities;

// The input-mask updater and the observable value: the two small QObjects of the library.
class tst_InputMaskUpdater : public QObject
{
    Q_OBJECT

private slots:
    // Changing the interval never starts the timer. While it runs, a new non-negative interval
    // keeps it running. A negative interval stops it and makes start() refuse to run, and stop is
    // idempotent.
    void timerLifeCycle()
    {
        InputMaskUpdater updater;
        QCOMPARE(updater.updateInterval(), InputMaskUpdater::OPTIMAL_UPDATE_INTERVAL);
        QVERIFY(!updater.isTimerRunning());

        updater.setUpdateInterval(50);
        QVERIFY(!updater.isTimerRunning());
        updater.start();
        QVERIFY(updater.isTimerRunning());
        updater.setUpdateInterval(20);
        QCOMPARE(updater.updateInterval(), 20);
        QVERIFY(updater.isTimerRunning());

        updater.stop();
        QVERIFY(!updater.isTimerRunning());
        // A second stop on a stopped updater has no effect.
        updater.stop();
        updater.setUpdateInterval(-5);
        QCOMPARE(updater.updateInterval(), -5);
        QVERIFY(!updater.isTimerRunning());
        updater.start();
        QVERIFY(!updater.isTimerRunning());

        // resetTimer with its own interval starts the timer even though the stored interval is
        // still -5.
        updater.resetTimer(10);
        QVERIFY(updater.isTimerRunning());
        // A running timer cannot go on with a negative interval.
        updater.setUpdateInterval(-1);
        QCOMPARE(updater.updateInterval(), -1);
        QVERIFY(!updater.isTimerRunning());

        // stopTimer stops a timer started by resetTimer, just as stop() does.
        updater.resetTimer(10);
        QVERIFY(updater.isTimerRunning());
        updater.stopTimer();
        QVERIFY(!updater.isTimerRunning());
    }

    // Ticks every 1 ms must not keep the event loop from delivering another timer: QTRY_VERIFY
    // spins the loop until the single shot fires, and the updater must still be running
    // afterwards.
    void ticksDoNotDisturbOtherTimers()
    {
        InputMaskUpdater updater;
        updater.setUpdateInterval(1);
        updater.start();
        bool fired = false;
        QTimer::singleShot(20, &updater, [&fired] { fired = true; });
        QTRY_VERIFY(fired);
        QVERIFY(updater.isTimerRunning());
    }

    // valueChanged is emitted on every set, even when 1.5 is set again, so the spy counts two
    // signals.
    void doubleValueAlwaysAnnounces()
    {
        DoubleValue value(1.5);
        QSignalSpy spy(&value, &DoubleValue::valueChanged);
        value.setValue(1.5);
        // Setting through the meta-object property system emits the same signal as setValue.
        value.setProperty("value", 2.5);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toDouble(), 1.5);
        QCOMPARE(spy.at(1).at(0).toDouble(), 2.5);
        QCOMPARE(value.value(), 2.5);
    }
};

QTEST_GUILESS_MAIN(tst_InputMaskUpdater)
#include "tst_inputmaskupdater.moc"
