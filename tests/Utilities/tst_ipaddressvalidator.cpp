// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/IpAddressValidator.h>

#include <QLineEdit>
#include <QTest>

using Velmar::Utilities::IpAddressValidator;

class tst_IpAddressValidator : public QObject
{
    Q_OBJECT

private slots:
    void validate_data()
    {
        QTest::addColumn<bool>("normalize");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("after");
        QTest::newRow("complete") << false << "10.0.0.1" << int(QValidator::Acceptable)
                                  << "10.0.0.1";
        // A half-typed address is never Intermediate: the mask's blanks make it invalid.
        QTest::newRow("half typed") << false << "10.0.__" << int(QValidator::Invalid) << "10.0.__";
        QTest::newRow("kept as typed")
            << false << "10._0.0.1" << int(QValidator::Acceptable) << "10._0.0.1";
        QTest::newRow("normalised")
            << true << "10._0.0.1" << int(QValidator::Acceptable) << "10.0.0.1";
    }

    void validate()
    {
        QFETCH(bool, normalize);
        QFETCH(QString, input);
        QFETCH(int, state);
        QFETCH(QString, after);
        IpAddressValidator validator(QLatin1Char('_'), normalize);
        // The cursor starts at the end; because normalizing can shorten the text, the check below
        // makes sure it still lies within the result.
        int pos = input.size();
        QCOMPARE(int(validator.validate(input, pos)), state);
        QCOMPARE(input, after);
        QVERIFY(pos <= input.size());
    }

    // fixup rewrites the same text only when normalize is set; otherwise it leaves it untouched.
    void fixupOnlyWhenNormalizing()
    {
        QString input = QStringLiteral("10._0.0.1");
        IpAddressValidator(QLatin1Char('_'), false).fixup(input);
        QCOMPARE(input, QStringLiteral("10._0.0.1"));
        IpAddressValidator(QLatin1Char('_'), true).fixup(input);
        QCOMPARE(input, QStringLiteral("10.0.0.1"));
    }

    // The mask fills unused places with its blank character, which the validator skips.
    void maskedLineEdit()
    {
        // QLineEdit is a widget, so QTEST_MAIN below creates a full QApplication.
        QLineEdit edit;
        // Each 0 in the mask is an optional digit, and the blank character after the semicolon
        // matches the one given to the validator.
        edit.setInputMask(QStringLiteral("000.000.000.000;_"));
        IpAddressValidator validator(QLatin1Char('_'), false);
        edit.setValidator(&validator);
        edit.setText(QStringLiteral("192.168.1.10"));
        QVERIFY(edit.hasAcceptableInput());
        // Two groups are left blank, so the text is not acceptable, as in the "half typed" row.
        edit.setText(QStringLiteral("192.168"));
        QVERIFY(!edit.hasAcceptableInput());
    }
};

// QTEST_MAIN is used instead of the GUI-less variant because the QLineEdit test needs a
// QApplication.
QTEST_MAIN(tst_IpAddressValidator)
#include "tst_ipaddressvalidator.moc"
