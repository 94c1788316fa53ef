// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/MarginsF.h>

#include <QTest>

using Velmar::Utilities::MarginsF;

// Registers MarginsF with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(MarginsF)

class tst_MarginsF : public QObject
{
    Q_OBJECT

private slots:
    void comparison_data()
    {
        QTest::addColumn<MarginsF>("a");
        QTest::addColumn<MarginsF>("b");
        QTest::addColumn<bool>("equal");
        // The sides differ by 0.0000005 yet compare equal, so == allows a small tolerance per
        // side. The swapped row shows each side is compared with its own counterpart.
        QTest::newRow("within tolerance")
            << MarginsF(1, 2, 3, 4) << MarginsF(1, 2, 3, 4.0000005) << true;
        QTest::newRow("one side differs")
            << MarginsF(1, 2, 3, 4) << MarginsF(1, 2, 3.1, 4) << false;
        QTest::newRow("sides swapped") << MarginsF(1, 2, 3, 4) << MarginsF(4, 3, 2, 1) << false;
    }

    void comparison()
    {
        QFETCH(MarginsF, a);
        QFETCH(MarginsF, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
    }

    void null_data()
    {
        QTest::addColumn<MarginsF>("margins");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("default") << MarginsF() << true;
        // isNull tolerates values of about 0.0000005 on either side of zero, but 0.00001 already
        // counts as a margin.
        QTest::newRow("tiny bottom") << MarginsF(0, 0, 0, 0.0000005) << true;
        QTest::newRow("negative tiny") << MarginsF(-0.0000005, 0, 0, 0) << true;
        QTest::newRow("small left") << MarginsF(0.00001, 0, 0, 0) << false;
    }

    void null()
    {
        QFETCH(MarginsF, margins);
        QFETCH(bool, isNull);
        QCOMPARE(margins.isNull(), isNull);
    }

    void setters()
    {
        MarginsF margins;
        // Each setter changes only its own side, as the final comparison with MarginsF(1, 2, 3, 4)
        // shows.
        margins.setLeft(1);
        margins.setTop(2);
        margins.setRight(3);
        margins.setBottom(4);
        QCOMPARE(margins, MarginsF(1, 2, 3, 4));
    }
};

QTEST_GUILESS_MAIN(tst_MarginsF)
#include "tst_marginsf.moc"
