// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoNet_Client/HostValidator.h>

#include <QTest>

using Velmar::Tester::HostValidator;

class tst_HostValidator : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the text typed, the state validate must report for it, and what fixup must turn it
    // into.
    void validateAndFixup_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("fixed");

        // Thirty characters are accepted; a thirty-first makes the text Intermediate and fixup
        // cuts it back to thirty.
        const QString thirty(30, QLatin1Char('h'));
        QTest::newRow("empty") << QString() << int(QValidator::Acceptable) << QString();
        QTest::newRow("address") << "192.168.1.35" << int(QValidator::Acceptable) << "192.168.1.35";
        QTest::newRow("30 characters") << thirty << int(QValidator::Acceptable) << thirty;
        QTest::newRow("31 characters") << thirty + "X" << int(QValidator::Intermediate) << thirty;
        QTest::newRow("tab inside") << "gate\tway" << int(QValidator::Intermediate) << "gateway";
        QTest::newRow("line feed") << "gate\nway\n" << int(QValidator::Intermediate) << "gateway";
        // Fixup drops the two tabs first and then cuts, leaving all thirty h's rather than
        // twenty-eight.
        QTest::newRow("tabs removed before cutting")
            << "\t\t" + thirty << int(QValidator::Intermediate) << thirty;
        QTest::newRow("blanks are kept")
            << " host name " << int(QValidator::Acceptable) << " host name ";
    }

    void validateAndFixup()
    {
        QFETCH(QString, input);
        QFETCH(int, state);
        QFETCH(QString, fixed);
        HostValidator validator;
        QString text = input;
        // The cursor sits at the end, as after typing.
        int pos = text.length();
        QCOMPARE(int(validator.validate(text, pos)), state);
        // validate reports the state but leaves the text as it was.
        QCOMPARE(text, input);
        validator.fixup(text);
        QCOMPARE(text, fixed);
        pos = text.length();
        // Whatever fixup produced must then be Acceptable.
        QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
    }
};

QTEST_GUILESS_MAIN(tst_HostValidator)
#include "tst_hostvalidator.moc"
