// SPDX-License-Identifier: BSD-3-Clause
#include "common/ProcessRunner.h"

#include <QTest>

// Tests the "password" command. It takes a nonce and a password and prints the answer on one line.
class tst_PasswordCommand : public QObject
{
    Q_OBJECT

private:
    using Result = TestCommon::ProcessResult<QByteArray>;

    static Result run(const QStringList& arguments)
    {
        // Runs the program at the KELVONET path with "password" put in front of the given
        // arguments.
        return TestCommon::runProcess(QStringLiteral(KELVONET),
                                      QStringList{QStringLiteral("password")} + arguments);
    }

private slots:
    void answer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("typical") << QStringList{"603356072", "12345"} << QByteArray("25280520\n");
        // With an empty nonce, the password comes back unchanged.
        QTest::newRow("empty nonce") << QStringList{"", "12345"} << QByteArray("12345\n");
        QTest::newRow("byte 1 rule") << QStringList{"8", "0"} << QByteArray("128\n");
        // "--" ends the options, so "-1" is taken as the password and not as an option.
        QTest::newRow("after --") << QStringList{"--", "9", "-1"} << QByteArray("0\n");
    }

    void answer()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        // The output must match exactly, including the single trailing newline.
        QCOMPARE(result.out, out);
        QCOMPARE(result.err, QByteArray());
    }

    void help()
    {
        const Result result = run({QStringLiteral("--help")});
        QCOMPARE(result.exitCode, 0);
        // Help starts with the usage line and names both positional arguments.
        QVERIFY(result.out.startsWith("Usage: kelvonet password [options] NONCE PASSWORD\n"));
        QVERIFY(result.out.contains("NONCE"));
        QVERIFY(result.out.contains("PASSWORD"));
    }

    void usageError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row breaks the rule of exactly two arguments and no unknown options.
        QTest::newRow("no argument") << QStringList();
        QTest::newRow("nonce only") << QStringList{"603356072"};
        QTest::newRow("three arguments") << QStringList{"1", "2", "3"};
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "1", "2"};
    }

    void usageError()
    {
        QFETCH(QStringList, arguments);
        // The message text itself is not checked, only its form. It has the command prefix, it is
        // one line ending in a newline, it gives exit code 2 and nothing is printed on standard
        // output.
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QByteArray());
        QVERIFY(result.err.startsWith("kelvonet password: "));
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.err.endsWith('\n'));
    }
};

QTEST_GUILESS_MAIN(tst_PasswordCommand)
#include "tst_passwordcommand.moc"
