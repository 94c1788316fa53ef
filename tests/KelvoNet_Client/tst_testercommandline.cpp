// SPDX-License-Identifier: BSD-3-Clause
#include "common/ProcessRunner.h"

#include <QTest>

#ifndef KELVONET_CLIENT
#error "Define KELVONET_CLIENT as the path of the tester program"
#endif

using TestCommon::runProcess;

// Runs the tester program as a child process through runProcess and checks its exit code and both
// output streams, with the display variables set by each test so the result does not depend on the
// session the tests run in.
class tst_TesterCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void noDisplaySaysSoInOneLine_data();
    void noDisplaySaysSoInOneLine();
};

// Covers the long and short forms of help and version; the second column is the prefix standard
// output must begin with, and a prefix starting with "Usage" is what marks a row as a help row in
// the test below.
void tst_TesterCommandLine::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("startsWith");

    QTest::newRow("--help") << "--help"
                            << "Usage: KelvoNet_Client ";
    QTest::newRow("-h") << "-h"
                        << "Usage: KelvoNet_Client ";
    QTest::newRow("--version") << "--version"
                               << "KelvoNet_Client 2.0.93";
    QTest::newRow("-v") << "-v"
                        << "KelvoNet_Client 2.0.93";
}

void tst_TesterCommandLine::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, argument);
    QFETCH(QString, startsWith);

    // All three display variables are cleared so the program has no display to reach; a pass then
    // shows that help and version are answered before any display is needed.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    const auto result = runProcess<QString>(QStringLiteral(KELVONET_CLIENT), {argument});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.startsWith(startsWith), qPrintable(result.out));
    QCOMPARE(result.err, QString());
    // The branch is picked by the expected prefix, not by the argument. Help rows must mention
    // every listed option somewhere in the usage text. Version rows must be exactly one line.
    if (startsWith.startsWith(QStringLiteral("Usage"))) {
        for (const char* option :
             {"--silent", "--errors", "--errors-warnings", "--verbose", "--help", "--version"})
            QVERIFY2(result.out.contains(QLatin1String(option)), option);
    } else {
        // The build may add its commit to the version: one line all the same.
        QCOMPARE(result.out.count(QLatin1Char('\n')), 1);
        // Together with the count of one, this requires the only newline to be the last character,
        // so a second line or a trailing blank line fails.
        QVERIFY(result.out.endsWith(QLatin1Char('\n')));
    }
}

// One row leaves both variables unset. The other forces xcb with a DISPLAY value that has no
// display behind it. That message must quote both values back.
void tst_TesterCommandLine::noDisplaySaysSoInOneLine_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("message");

    QTest::newRow("no display set")
        << QByteArray() << QByteArray()
        << "KelvoNet_Client: no display (DISPLAY is not set); start it in a desktop session, "
           "or with QT_QPA_PLATFORM=offscreen\n";
    QTest::newRow("a display that is not there")
        << QByteArray(":4321") << QByteArray("xcb")
        << "KelvoNet_Client: cannot open a display (DISPLAY=:4321, QT_QPA_PLATFORM=xcb); start "
           "it in a desktop session, or with QT_QPA_PLATFORM=offscreen\n";
}

void tst_TesterCommandLine::noDisplaySaysSoInOneLine()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, platform);
    QFETCH(QString, message);

    // WAYLAND_DISPLAY is always cleared so that only DISPLAY and the platform decide the outcome;
    // an empty column means the variable is unset, not set to an empty string.
    qunsetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);
    if (platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", platform);
    // No arguments are given, so the program goes on to open its window and hits the missing
    // display.
    const auto result = runProcess<QString>(QStringLiteral(KELVONET_CLIENT), {});
    QVERIFY(result.finished);
    // Not Qt's abort (which gives no exit code at all) and its page of advice.
    QCOMPARE(result.exitCode, 2);
    // The message is compared in full, including its trailing newline, so it must be a single line
    // on standard error, and standard output must stay empty.
    QCOMPARE(result.err, message);
    QCOMPARE(result.out, QString());
}

QTEST_GUILESS_MAIN(tst_TesterCommandLine)

#include "tst_testercommandline.moc"
