// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/HexStringConverter.h>

#include <QTest>

using Velmar::KelvoDriver::HexStringConverter;

namespace {

// Repeats text the given number of times, to keep the long expected values short.
QString repeated(const QString& text, int times)
{
    return text.repeated(times);
}

} // namespace

class tst_HexStringConverter : public QObject
{
    Q_OBJECT

private slots:
    // Each hex digit becomes its value as two decimal digits: "f1" gives "15" then "01", "a0"
    // gives "1000"; only 40 or 64 hex digits are accepted and anything else gives an empty string.
    void hexToIntString_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("digits");
        QTest::newRow("sha-1 size") << "a0" + repeated("0", 38) << "1000" + repeated("0", 76);
        QTest::newRow("sha-256 size") << repeated("f1", 32) << repeated("1501", 32);
        // Upper-case hex digits are accepted and give the same digits as lower case: "AB" gives
        // "1011".
        QTest::newRow("upper case") << repeated("AB", 20) << repeated("1011", 20);
        QTest::newRow("39 characters") << repeated("0", 39) << QString();
        QTest::newRow("41 characters") << repeated("0", 41) << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("g at the start") << "g" + repeated("0", 39) << QString();
        QTest::newRow("g at the end") << repeated("0", 63) + "g" << QString();
        // A single non-hex character anywhere, even a space, makes the whole result empty.
        QTest::newRow("space") << repeated("0", 20) + " " + repeated("0", 19) << QString();
    }

    void hexToIntString()
    {
        QFETCH(QString, hex);
        QFETCH(QString, digits);
        QCOMPARE(HexStringConverter::HexToIntString(hex), digits);
    }

    void bytesToText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("hex");
        // The byte overloads take only 20 or 32 bytes; 0xa5 gives "1005" as digits and "a5" as
        // lower-case hex.
        QTest::newRow("20 bytes") << QByteArray(20, '\xa5') << repeated("1005", 20)
                                  << repeated("a5", 20);
        // A last byte of 0x0f gives "0015" and "0f", with every zero byte as "0000" and "00".
        QTest::newRow("32 bytes") << QByteArray(31, '\0') + '\x0f' << repeated("0000", 31) + "0015"
                                  << repeated("00", 31) + "0f";
        QTest::newRow("19 bytes") << QByteArray(19, 'x') << QString() << QString();
        QTest::newRow("33 bytes") << QByteArray(33, 'x') << QString() << QString();
        QTest::newRow("empty") << QByteArray() << QString() << QString();
    }

    void bytesToText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, digits);
        QFETCH(QString, hex);
        QCOMPARE(HexStringConverter::HexToIntString(bytes), digits);
        QCOMPARE(HexStringConverter::HexToHexString(bytes), hex);
    }

    void intStringBack_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("hex");
        // IntStringToHex reads the digits two at a time, each pair naming one hex digit from 00 to
        // 15: "1000" gives "a0".
        QTest::newRow("80 digits") << "1000" + repeated("0", 76) << "a0" + repeated("0", 38);
        QTest::newRow("128 digits") << repeated("1501", 32) << repeated("f1", 32);
        // A pair above 15, such as "16" or "99", makes the result empty, wherever it stands.
        QTest::newRow("pair 16") << "16" + repeated("0", 78) << QString();
        QTest::newRow("pair 99 at the end") << repeated("0", 126) + "99" << QString();
        QTest::newRow("not a digit") << "0a" + repeated("0", 78) << QString();
        // A sign or a letter is refused even where a number parser could accept it.
        QTest::newRow("sign") << "+1" + repeated("0", 78) << QString();
        // Only 80 or 128 digits, the lengths for 20 and 32 bytes, are accepted.
        QTest::newRow("79 digits") << repeated("0", 79) << QString();
        QTest::newRow("82 digits") << repeated("0", 82) << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void intStringBack()
    {
        QFETCH(QString, digits);
        QFETCH(QString, hex);
        QCOMPARE(HexStringConverter::IntStringToHex(digits), hex);
        // The byte result is the same value as raw bytes, and on refusal it is empty, as fromHex
        // of an empty text is.
        QCOMPARE(HexStringConverter::IntStringToQByteArray(digits),
                 QByteArray::fromHex(hex.toLatin1()));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray all;
        // Bytes i * 8 + 3 for i from 0 to 31 are all different, so a swapped or lost position
        // would show.
        for (int i = 0; i < 32; ++i)
            all += char(i * 8 + 3);
        QTest::newRow("32 bytes") << all;
        // The 20-byte case takes the last 20 of those bytes.
        QTest::newRow("20 bytes") << all.right(20);
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        const QString digits = HexStringConverter::HexToIntString(bytes);
        // Bytes to digits and back give the same bytes, and the digits convert to the same hex as
        // the bytes do directly.
        QCOMPARE(HexStringConverter::IntStringToQByteArray(digits), bytes);
        QCOMPARE(HexStringConverter::IntStringToHex(digits),
                 HexStringConverter::HexToHexString(bytes));
        // Going through the hex text first gives the same digits as converting the bytes directly.
        QCOMPARE(HexStringConverter::HexToIntString(HexStringConverter::HexToHexString(bytes)),
                 digits);
    }
};

// The slots run under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(tst_HexStringConverter)
#include "tst_hexstringconverter.moc"
