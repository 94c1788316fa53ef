// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/Encrypter.h>

#include <QTest>

using Velmar::KelvoDriver::Encrypter;

namespace {

// Checks Encrypter's password answer against tables of nonce, password and expected decimal
// string, and checks the helpers it is built from: rotations and shifts whose low 32 bits are
// compared, two byte permutations compared as full qint64 values, and the decimal formatting of a
// result. low32 keeps only the low 32 bits of a helper's result, so a sign-extended negative and
// its unsigned form compare equal; for example, -1 gives 4294967295. Both the encrypt rows and the
// known-answer rows call Encrypt, and a failing known-answer row also prints the rule it tests.
quint32 low32(qint64 value)
{
    // Truncates to bits 0 to 31; for example, 0x100000001 becomes 1.
    return quint32(quint64(value));
}

} // namespace

class tst_Encrypter : public QObject
{
    Q_OBJECT

private slots:
    void encrypt_data()
    {
        QTest::addColumn<QString>("nonce");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("answer");
        // With an empty nonce the password comes back cut to its low 32 bits: 4294967297 (2^32 +
        // 1) gives 1, and -1 gives 4294967295.
        QTest::newRow("empty nonce") << "" << "12345" << "12345";
        QTest::newRow("empty nonce, low 32 bits") << "" << "4294967297" << "1";
        QTest::newRow("empty nonce, negative") << "" << "-1" << "4294967295";
        // Each single-digit row fixes one step: 9 turns 0 into all ones, 4 moves bit 31 to bit 0,
        // and 8 turns 0 into 128.
        QTest::newRow("complement of zero") << "9" << "0" << "4294967295";
        QTest::newRow("rotate out bit 31") << "4" << "2147483648" << "1";
        QTest::newRow("zero gets byte 1 top bit") << "8" << "0" << "128";
        QTest::newRow("bit 31 of a positive value is cleared") << "87" << "2147483648"
                                                               << "8388608";
        QTest::newRow("both permutations") << "78" << "0" << "32768";
        QTest::newRow("every digit") << "1234567890" << "12345" << "4244438895";
        QTest::newRow("typical nonce") << "603356072" << "12345" << "25280520";
        QTest::newRow("leading zero digit") << "0123" << "99999999" << "2214336471";
        // A space in the nonce counts as digit 0, and a password that does not parse gives the
        // same answer as password 0 under the same nonce (compare the "complement of zero" row).
        QTest::newRow("other characters count as 0") << "9 8" << "5" << "4294639615";
        QTest::newRow("password not a number") << "9" << "12ab" << "4294967295";
        QTest::newRow("empty password") << "" << "" << "0";
    }

    void encrypt()
    {
        QFETCH(QString, nonce);
        QFETCH(QString, password);
        QFETCH(QString, answer);
        // The returned string is compared exactly, so any change in formatting, such as a sign,
        // fails the row.
        QCOMPARE(Encrypter::Encrypt(nonce, password), answer);
    }

    // Every answer below was worked out by hand from the published steps of the
    // numeric method (and checked again outside this project), never taken from
    // Encrypter: a fault shared by the code and its own output cannot hide here.
    void knownAnswers_data()
    {
        QTest::addColumn<QString>("nonce");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("rule");
        // The rule text is carried in each row only so that it can be printed when the row fails.
        const QString extended = QStringLiteral(
            "a rotation that sets bit 31 leaves a negative value (sign-extended from 32 bits), "
            "so byte 1' of a later permutation keeps its top bit");
        const QString complemented = QStringLiteral(
            "the complement of a sign-extended negative value is positive, so byte 1' of a "
            "later permutation loses its top bit");

        // The first four rows repeat single-step cases from encrypt_data as anchors for the
        // multi-digit rows that follow.
        QTest::newRow("worked example: empty nonce")
            << "" << "12345" << "12345" << "an empty nonce leaves the password";
        QTest::newRow("worked example: 9 on 0")
            << "9" << "0" << "4294967295" << "digit 9 complements the value";
        QTest::newRow("worked example: 4 on bit 31")
            << "4" << "2147483648" << "1" << "digit 4 rotates bit 31 into bit 0";
        QTest::newRow("worked example: 8 on 0")
            << "8" << "0" << "128" << "byte 1' of 0 has its top bit set";

        // Each row pushes a set bit into bit 31 and then permutes, so the answer depends on
        // whether the intermediate value stays sign-extended; for example, 18 on 64 gives 128, the
        // same answer as 8 on 0.
        QTest::newRow("by hand: 1 sets bit 31, then 8") << "18" << "64" << "128" << extended;
        QTest::newRow("by hand: 1 sets bit 31, then 7") << "17" << "64" << "8388608" << extended;
        QTest::newRow("by hand: 1 sets bit 31 among others, then 8")
            << "18" << "305419896" << "1756112112" << extended;
        // After 9 complements, the top bit of byte 1' is cleared: 4294967167 is all ones minus 128
        // (bit 7), and 4286578687 is all ones minus 8388608 (bit 23).
        QTest::newRow("by hand: 1 sets bit 31, then 9 and 7")
            << "197" << "64" << "4286578687" << complemented;
        QTest::newRow("by hand: 1 sets bit 31, then 9 and 8")
            << "198" << "64" << "4294967167" << complemented;
        QTest::newRow("by hand: 1, 9, 1 again, then 8")
            << "1918" << "64" << "4294967294" << extended;
        QTest::newRow("by hand: 2 sets bit 31, then 7") << "27" << "8" << "8388608" << extended;
        QTest::newRow("by hand: 3 sets bit 31, then 9 and 8")
            << "398" << "4" << "4294967167" << complemented;
        QTest::newRow("by hand: 4 sets bit 31, then 8")
            << "48" << "1073741824" << "128" << extended;
        QTest::newRow("by hand: 5 sets bit 31, then 7")
            << "57" << "67108864" << "8388608" << extended;
        QTest::newRow("by hand: 6 sets bit 31, then 8") << "68" << "524288" << "128" << extended;
    }

    void knownAnswers()
    {
        QFETCH(QString, nonce);
        QFETCH(QString, password);
        QFETCH(QString, answer);
        QFETCH(QString, rule);
        const QString result = Encrypter::Encrypt(nonce, password);
        // QVERIFY2 is used instead of QCOMPARE so the failure message names the nonce, both
        // answers and the rule the row checks.
        QVERIFY2(result == answer,
                 qPrintable(QStringLiteral("nonce \"%1\", password %2 gave %3, not %4: %5")
                                .arg(nonce, password, result, answer, rule)));
    }

    void bitOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<quint32>("expected");
        // Counts of 32 and 64 act as 0 and 33 acts as 1, and a negative count leaves the value
        // unchanged in both the rotl and shr rows.
        QTest::newRow("rotl 1") << "rotl" << qint64(0x80000001) << qint64(1) << 0x00000003u;
        QTest::newRow("rotl 33 is 1") << "rotl" << qint64(0x80000001) << qint64(33) << 0x00000003u;
        // Bit 32 of the input plays no part, so only bit 0 moves, to bit 4.
        QTest::newRow("rotl ignores high bits") << "rotl" << qint64(0x100000001) << qint64(4)
                                                << 0x00000010u;
        QTest::newRow("rotl 0") << "rotl" << qint64(0x12345678) << qint64(0) << 0x12345678u;
        QTest::newRow("rotl 32") << "rotl" << qint64(0x12345678) << qint64(32) << 0x12345678u;
        QTest::newRow("rotl negative") << "rotl" << qint64(0x12345678) << qint64(-1)
                                       << 0x12345678u;
        QTest::newRow("rotl -33") << "rotl" << qint64(0x12345678) << qint64(-33) << 0x12345678u;
        QTest::newRow("rotr 4") << "rotr" << qint64(0x12345678) << qint64(4) << 0x81234567u;
        QTest::newRow("rotr 31") << "rotr" << qint64(1) << qint64(31) << 0x00000002u;
        QTest::newRow("rotr 64") << "rotr" << qint64(0x12345678) << qint64(64) << 0x12345678u;
        QTest::newRow("shl 4") << "shl" << qint64(0x12345678) << qint64(4) << 0x23456780u;
        QTest::newRow("shl 31") << "shl" << qint64(3) << qint64(31) << 0x80000000u;
        QTest::newRow("shr 4") << "shr" << qint64(0x87654321) << qint64(4) << 0x08765432u;
        // The value is shifted as 32-bit unsigned: -1 shifted right by 28 leaves 0xf, with no sign
        // bits shifted in.
        QTest::newRow("shr of negative is logical") << "shr" << qint64(-1) << qint64(28)
                                                    << 0x0000000fu;
        QTest::newRow("shr -4") << "shr" << qint64(0x87654321) << qint64(-4) << 0x87654321u;
    }

    void bitOperations()
    {
        QFETCH(QString, operation);
        QFETCH(qint64, value);
        QFETCH(qint64, bits);
        QFETCH(quint32, expected);
        qint64 result = 0;
        // Any operation name not listed falls through to shiftRight.
        if (operation == QLatin1String("rotl"))
            result = Encrypter::rotateLeft(value, bits);
        else if (operation == QLatin1String("rotr"))
            result = Encrypter::rotateRight(value, bits);
        else if (operation == QLatin1String("shl"))
            result = Encrypter::shiftLeft(value, bits);
        else
            result = Encrypter::shiftRight(value, bits);
        QCOMPARE(low32(result), expected);
    }

    void permutations_data()
    {
        // With bytes numbered 1 to 4 from the top, 0x11223344 becomes 0x33442211 and 0x44113322;
        // unlike bitOperations, results are compared as full qint64 values, so sign extension is
        // part of what is checked.
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("swapped3421");
        QTest::addColumn<qint64>("swapped4132");
        QTest::newRow("distinct bytes") << qint64(0x11223344) << qint64(0x33442211)
                                        << qint64(0x44113322);
        // The top bit of byte 1 after permuting does not simply copy the input byte: 0 gives 0x80,
        // 0x80000000 gives 0, and -0x80000000 gives 0x80, with 3421 putting byte 1 lowest and 4132
        // putting it second from the top.
        QTest::newRow("zero sets the top bit of byte 1") << qint64(0) << qint64(0x80)
                                                         << qint64(0x00800000);
        QTest::newRow("positive clears it") << qint64(0x80000000) << qint64(0) << qint64(0);
        QTest::newRow("negative keeps it") << qint64(-0x80000000LL) << qint64(0x80)
                                           << qint64(0x00800000);
        QTest::newRow("all ones, sign-extended result") << qint64(-1) << qint64(-1) << qint64(-1);
        // Under 4132, 0xf0 lands in the top byte, so 0xf0000000 comes back sign-extended as
        // -0x10000000.
        QTest::newRow("byte 4 high bit moves to the top") << qint64(0x000000f0)
                                                          << qint64(0x00f00000)
                                                          << qint64(-0x10000000LL);
    }

    void permutations()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, swapped3421);
        QFETCH(qint64, swapped4132);
        QCOMPARE(Encrypter::swap_1234_3421(value), swapped3421);
        QCOMPARE(Encrypter::swap_1234_4132(value), swapped4132);
    }

    void extractCrypt()
    {
        // The value is formatted as signed decimal without any cut to 32 bits: 4294967295 stays as
        // it is and -5 keeps its minus sign.
        QCOMPARE(Encrypter::extractCrypt(4294967295LL), QStringLiteral("4294967295"));
        QCOMPARE(Encrypter::extractCrypt(-5), QStringLiteral("-5"));
    }
};

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(tst_Encrypter)
#include "tst_encrypter.moc"
