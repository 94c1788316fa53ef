// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/HandshakeMask.h>

#include <QTest>

using Velmar::KelvoDriver::HandshakeMask;

class tst_HandshakeMask : public QObject
{
    Q_OBJECT

private slots:
    void masked_data();
    void masked();
};

// A secret shape is "*#", digits optionally split by one '*' between two digit groups, then "##";
// every digit becomes a star and the length stays.
void tst_HandshakeMask::masked_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("masked");

    // The frames that carry a handshake's secrets: digits become stars, the length stays.
    QTest::newRow("numeric answer") << "*#25280520##" << "*#********##";
    QTest::newRow("hmac random or proof") << "*#0102030405##" << "*#**********##";
    // The separator is already a star, so nine characters of digits and separator become nine
    // stars.
    QTest::newRow("hmac client random and proof") << "*#0102*0304##" << "*#*********##";
    // Everything else stays as it is.
    QTest::newRow("acknowledge") << "*#*1##" << "*#*1##";
    QTest::newRow("refusal") << "*#*0##" << "*#*0##";
    QTest::newRow("connection type") << "*99*0##" << "*99*0##";
    QTest::newRow("hmac offer") << "*98*2##" << "*98*2##";
    QTest::newRow("command") << "*1*1*21##" << "*1*1*21##";
    QTest::newRow("two separators") << "*#1*2*3##" << "*#1*2*3##";
    // A separator at the start, at the end, or twice keeps the frame unmasked, as does any
    // non-digit, a missing end or an empty body.
    QTest::newRow("separator first") << "*#*12##" << "*#*12##";
    QTest::newRow("separator last") << "*#12*##" << "*#12*##";
    QTest::newRow("not a digit") << "*#12a##" << "*#12a##";
    QTest::newRow("no end") << "*#1234" << "*#1234";
    QTest::newRow("empty") << "*###" << "*###";
}

void tst_HandshakeMask::masked()
{
    QFETCH(QString, frame);
    QFETCH(QString, masked);
    QCOMPARE(HandshakeMask::masked(frame), masked);
    // For each row, masking changes the frame exactly when isSecretShape reports a secret shape.
    QCOMPARE(HandshakeMask::isSecretShape(frame), masked != frame);
}

// The slots run under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(tst_HandshakeMask)

#include "tst_handshakemask.moc"
