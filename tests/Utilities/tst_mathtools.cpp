// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/MathTools.h>
#include <Utilities/MathToolsGui.h>

#include <QPainterPath>
#include <QTest>

#include <limits>

using namespace Velmar::Utilities;

class tst_MathTools : public QObject
{
    Q_OBJECT

private slots:
    // Rows cover steps 1 and 0.5; any other step, such as 0.25, returns the value unchanged.
    // Halves round toward positive infinity: -2.5 gives -2.0, while 2.25 with step 0.5 goes up to
    // 2.5.
    void round_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("expected");
        QTest::newRow("1: below half") << 2.49 << 1.0 << 2.0;
        QTest::newRow("1: half goes up") << 2.5 << 1.0 << 3.0;
        QTest::newRow("1: negative half goes up") << -2.5 << 1.0 << -2.0;
        QTest::newRow("1: negative past half") << -2.6 << 1.0 << -3.0;
        // A value this close to zero comes back as it is instead of being rounded to 0.0.
        QTest::newRow("0.5: near zero unchanged") << 0.0000004 << 0.5 << 0.0000004;
        QTest::newRow("0.5: down to whole") << 2.2 << 0.5 << 2.0;
        QTest::newRow("0.5: quarter goes up") << 2.25 << 0.5 << 2.5;
        QTest::newRow("0.5: down to half") << 2.7 << 0.5 << 2.5;
        QTest::newRow("0.5: three quarters go up") << 2.75 << 0.5 << 3.0;
        QTest::newRow("0.5: negative") << -2.3 << 0.5 << -2.5;
        QTest::newRow("0.5: negative past half") << -2.8 << 0.5 << -3.0;
        QTest::newRow("unsupported step") << 7.3 << 0.25 << 7.3;
    }

    void round()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(double, expected);
        QCOMPARE(MathTools::round(value, step), expected);
    }

    void digitsCount_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        // Zero counts as one digit and the sign is not counted. The smallest int, whose negation
        // does not fit in an int, still gives 10.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("nine") << 9 << 1;
        QTest::newRow("ten") << 10 << 2;
        QTest::newRow("999") << 999 << 3;
        QTest::newRow("1000") << 1000 << 4;
        QTest::newRow("negative") << -1234 << 4;
        QTest::newRow("largest") << std::numeric_limits<int>::max() << 10;
        QTest::newRow("smallest") << std::numeric_limits<int>::min() << 10;
    }

    void digitsCount()
    {
        QFETCH(int, n);
        QFETCH(int, expected);
        QCOMPARE(MathTools::digitsCount(n), expected);
    }

    void equals_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same") << 1.5 << 1.5 << true;
        QTest::newRow("within") << 1.0 << 1.0000005 << true;
        QTest::newRow("outside") << 1.0 << 1.000002 << false;
        QTest::newRow("signs differ") << 0.1 << -0.1 << false;
    }

    void equals()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, expected);
        // Both argument orders are checked, so equals must be symmetric.
        QCOMPARE(MathTools::equals(a, b, MathTools::EPS), expected);
        QCOMPARE(MathTools::equals(b, a, MathTools::EPS), expected);
    }

    // Values exactly the tolerance apart are not equal: the difference must be strictly below it.
    void equalsIsStrict() { QVERIFY(!MathTools::equals(0.0, 0.5, 0.5)); }

    void sign()
    {
        // Zero counts as positive.
        QCOMPARE(MathTools::sign(0.0), 1.0);
        QCOMPARE(MathTools::sign(-0.001), -1.0);
    }

    void vectorLength()
    {
        QCOMPARE(MathTools::vectorLength(3, 4), 5.0);
        // From (4,6) to (1,2) the differences are 3 and 4, giving a length of 5.
        QCOMPARE(MathTools::vectorLength(QPoint(4, 6), QPoint(1, 2)), 5.0);
        // Squares of large coordinates must not overflow int.
        QCOMPARE(MathTools::vectorLength(QPoint(100000, 0)), 100000.0);
        // The expected value is 0.1 rounded to float, so this overload's result carries float
        // precision.
        QCOMPARE(MathTools::vectorLength(0.1, 0.0), double(0.1f));
    }

    void resizeRect()
    {
        // Position and size are both multiplied by the factor, and the int version drops the
        // fraction toward zero: 3×1.5=4.5 gives 4, −3×1.5=−4.5 gives −4, 5×1.5=7.5 gives 7, and
        // 7×1.5=10.5 gives 10.
        QCOMPARE(MathTools::resizeRect(QRect(3, -3, 5, 7), 1.5), QRect(4, -4, 7, 10));
        QCOMPARE(MathTools::resizeRect(QRectF(1, 2, 3, 4), 0.5), QRectF(0.5, 1, 1.5, 2));
    }

    void percentAtPathPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("expected");
        QTest::newRow("start") << QPointF(0, 0) << 0.0;
        QTest::newRow("quarter") << QPointF(250, 0) << 0.25;
        // A point beside the path maps to the nearest position along it, and a point past the end
        // gives 1.0.
        QTest::newRow("beside the middle") << QPointF(500, 40) << 0.5;
        QTest::newRow("past the end") << QPointF(1200, 0) << 1.0;
    }

    void percentAtPathPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(double, expected);
        QPainterPath path(QPointF(0, 0));
        path.lineTo(1000, 0);
        // The result is an estimate, so each row is only required to lie within 0.002 of the
        // expected fraction along the 1000-unit line.
        QVERIFY(qAbs(MathToolsGui::guessPercentAtPathPoint(path, point) - expected) < 0.002);
    }
};

QTEST_GUILESS_MAIN(tst_MathTools)
#include "tst_mathtools.moc"
