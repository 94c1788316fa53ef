// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/Devices/DeviceEnums.h>
#include <Utilities/MeasurementUnitsConverter.h>

#include <QMetaEnum>
#include <QTest>

using Velmar::Utilities::MeasurementUnitsConverter;
using Velmar::Utilities::Devices::DeviceEnums;

class tst_DeviceEnums : public QObject
{
    Q_OBJECT

private slots:
    void currencyKeys_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("key");
        // Values 0, 8 and 14 must keep these exact key names.
        QTest::newRow("first") << 0 << QByteArray("CurrencyEUR");
        QTest::newRow("IRN") << 8 << QByteArray("CurrencyIRN");
        QTest::newRow("last") << 14 << QByteArray("CurrencyCHF");
        // Values outside 0 to 14 have no key; valueToKey then returns null, which becomes an empty
        // QByteArray.
        QTest::newRow("past the end") << 15 << QByteArray();
        QTest::newRow("negative") << -1 << QByteArray();
    }

    // Project files store the key names, so a value must map to its key and back.
    void currencyKeys()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, key);
        const QMetaEnum currency = QMetaEnum::fromType<DeviceEnums::Currency>();
        QCOMPARE(QByteArray(currency.valueToKey(value)), key);
        // A value without a key has nothing to look up in reverse.
        if (key.isEmpty())
            return;
        bool ok = false;
        // Checking ok as well tells a real match apart from a failed lookup that happens to return
        // the same number.
        QCOMPARE(currency.keyToValue(key.constData(), &ok), value);
        QVERIFY(ok);
    }

    void currencyHasFifteenKeys()
    {
        // Fifteen keys fits values 0 to 14, matching the "last" and "past the end" rows.
        QCOMPARE(QMetaEnum::fromType<DeviceEnums::Currency>().keyCount(), 15);
    }

    // Results are computed while building the table; QCOMPARE on doubles allows a small relative
    // error, which the imperial factors rely on.
    void conversions_data()
    {
        using C = MeasurementUnitsConverter;
        QTest::addColumn<double>("result");
        QTest::addColumn<double>("expected");
        QTest::newRow("litres to cubic metres") << C::litersToCubicMeters(1500) << 1.5;
        QTest::newRow("cubic metres to litres") << C::cubicMetersToLiters(1.5) << 1500.0;
        QTest::newRow("litres to decalitres") << C::litersToDecaliters(25) << 2.5;
        QTest::newRow("litres to hectolitres") << C::litersToHectoliters(250) << 2.5;
        // 12 deci-kilowatts are 1.2 kilowatts, which is 1200 watts.
        QTest::newRow("deci-kilowatts to watts") << C::deciKilowattsToWatts(12) << 1200.0;
        QTest::newRow("watts to kilowatts") << C::wattsToKilowatts(2500) << 2.5;
        // Each input is one unit of the target measure written in litres, so each conversion must
        // give 1.
        QTest::newRow("litres to cubic feet") << C::litersToCubicFeet(28.316846592) << 1.0;
        QTest::newRow("litres to cubic yards") << C::litersToCubicYards(764.554857984) << 1.0;
        QTest::newRow("litres to US gallons") << C::litersToUSGallons(3.785411784) << 1.0;
        // The stored UK gallon, not the exact 4.54609 litres.
        QTest::newRow("litres to UK gallons") << C::litersToUKGallons(4.5460900034147125) << 1.0;
        // Converting the exact 4.54609 litres gives the ratio to the stored gallon, just under 1.
        QTest::newRow("UK gallon constant")
            << C::litersToUKGallons(4.54609) << 4.54609 / 4.5460900034147125;
    }

    void conversions()
    {
        QFETCH(double, result);
        QFETCH(double, expected);
        QCOMPARE(result, expected);
    }

    void caloriesPerHourToKilowatts()
    {
        const double kilowatts = MeasurementUnitsConverter::caloriesPerHourToKilowatts(860000);
        // Rounding to five decimals checks 0.99951 kilowatts without depending on later digits.
        QCOMPARE(qRound64(kilowatts * 100000), qint64(99951));
    }
};

QTEST_GUILESS_MAIN(tst_DeviceEnums)
#include "tst_deviceenums.moc"
