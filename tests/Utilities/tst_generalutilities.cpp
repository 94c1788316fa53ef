// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/CommonIniSettings.h>
#include <Utilities/GeneralUtilities.h>
#include <Utilities/InitSettings.h>
#include <Utilities/Localization/TranslatorsManager.h>
#include <Utilities/PathProvider.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Utilities;
using Velmar::Utilities::Localization::TranslatorsManager;

namespace {

// A stand-in updater on PATH that records its arguments, one a line, once it has them all.
const QByteArray RECORDING_UPDATER = "#!/bin/sh\n"
                                     "dir=$(dirname \"$0\")\n"
                                     "printf '%s\\n' \"$@\" > \"$dir/args.tmp\"\n"
                                     "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n";

} // namespace

class tst_GeneralUtilities : public QObject
{
    Q_OBJECT

private:
    // PATH as it was at start, put back after every test.
    QByteArray m_path;
    // Recreated in init, so each test gets a fresh folder with no args.txt from an earlier run.
    QScopedPointer<QTemporaryDir> m_binDir;

    // Writes the recording script under the given name as an owner-only executable; false on any
    // failure, so callers can QVERIFY it.
    bool installUpdater(const QString& name)
    {
        QFile file(m_binDir->filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(RECORDING_UPDATER);
        file.close();
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The script writes args.tmp and then renames it, so args.txt exists only once the full
    // argument list is in it.
    QString recordedArgumentsFile() const { return m_binDir->filePath(QStringLiteral("args.txt")); }

    static QStringList readLines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringList();
        // Gives an empty list when the file is missing; skipping empty parts drops the trailing
        // newline.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static void writeIni(const QString& key, const QVariant& value)
    {
        QSettings ini(PathProvider::iniFilePath(), QSettings::IniFormat);
        // QSettings writes to disk at the latest when it is destroyed, so the value is stored by
        // the time this returns.
        ini.setValue(key, value);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("tst_generalutilities"));
        // Saved once, before init first changes PATH.
        m_path = qgetenv("PATH");
    }

    void init()
    {
        // Reset for each test because the brand rows change the organization name.
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        m_binDir.reset(new QTemporaryDir);
        QVERIFY(m_binDir->isValid());
        // The bin folder goes first, so the recording updater is found before any other program of
        // that name.
        qputenv("PATH", QFile::encodeName(m_binDir->path()) + ':' + m_path);
        // Clears InitSettings' static fields so each test starts from the same state whatever
        // earlier tests read.
        InitSettings::s_read = false;
        InitSettings::s_locale.clear();
        QFile::remove(PathProvider::iniFilePath());
    }

    void cleanup()
    {
        // Puts the shown language back so a row that switched it does not change the next test's
        // arguments.
        TranslatorsManager::instance()->updateTranslators(QStringLiteral("en_US"));
        qputenv("PATH", m_path);
        QFile::remove(PathProvider::iniFilePath());
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    }

    void argumentsStartWithIniPathAndLanguage()
    {
        // The language shown, not the one stored for the next start.
        writeIni(InitSettings::LOCALE, QStringLiteral("it_IT"));
        // The shown language is switched to one different from the stored locale; the arguments
        // must carry this one.
        TranslatorsManager::instance()->updateTranslators(QStringLiteral("de_DE"));
        // The ini path and language lead the list, and the caller's arguments follow in their own
        // order.
        QCOMPARE(
            GeneralUtilities::updaterArguments({QStringLiteral("/x"), QStringLiteral("y")}),
            (QStringList{QStringLiteral("/i"), PathProvider::iniFilePath(), QStringLiteral("/l"),
                         QStringLiteral("de_DE"), QStringLiteral("/x"), QStringLiteral("y")}));
    }

    void autoUpdateStartsBrandUpdater_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("updater");
        QTest::addColumn<QVariant>("showUpdates");
        // The organization name picks the updater's file name; a missing key and a true key both
        // mean start.
        QTest::newRow("key absent")
            << QStringLiteral("Velmar") << QStringLiteral("WatchdeskUpdater") << QVariant();
        QTest::newRow("key true") << QStringLiteral("Velmar") << QStringLiteral("WatchdeskUpdater")
                                  << QVariant(true);
        QTest::newRow("brenmoor") << QStringLiteral("Brenmoor")
                                  << QStringLiteral("BrenmoorWatchdeskUpdater") << QVariant();
    }

    void autoUpdateStartsBrandUpdater()
    {
        QFETCH(QString, organization);
        QFETCH(QString, updater);
        QFETCH(QVariant, showUpdates);
        QCoreApplication::setOrganizationName(organization);
        QVERIFY(installUpdater(updater));
        if (showUpdates.isValid())
            writeIni(CommonIniSettings::SHOW_UPDATES_ON_STARTUP, showUpdates);
        // The in-memory value is false, yet the updater must start, showing the decision comes
        // from the INI file.
        CommonIniSettings::setShowUpdatesOnStartup(false);

        QVERIFY(GeneralUtilities::startAutoUpdateIfNeeded());
        // The updater is a separate process, so the file is polled until it appears.
        QTRY_VERIFY(QFile::exists(recordedArgumentsFile()));
        // Automatic start adds "/a" after the common ini path and language arguments.
        QCOMPARE(
            readLines(recordedArgumentsFile()),
            (QStringList{QStringLiteral("/i"), PathProvider::iniFilePath(), QStringLiteral("/l"),
                         QStringLiteral("en_US"), QStringLiteral("/a")}));
    }

    void autoUpdateSwitchedOffStartsNothing()
    {
        QVERIFY(installUpdater(QStringLiteral("WatchdeskUpdater")));
        // The file says false while memory says true: nothing may start, and the file's value must
        // be copied into memory.
        writeIni(CommonIniSettings::SHOW_UPDATES_ON_STARTUP, false);
        CommonIniSettings::setShowUpdatesOnStartup(true);
        QVERIFY(!GeneralUtilities::startAutoUpdateIfNeeded());
        QVERIFY(!CommonIniSettings::showUpdatesOnStartup());
    }

    void ipAddressCheck_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QChar>("ignored");
        QTest::addColumn<bool>("normalize");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("after");
        // A null QChar means no character is ignored.
        const QChar none;
        const QChar blank = QLatin1Char('_');
        QTest::newRow("plain") << "192.168.1.35" << none << true << true << "192.168.1.35";
        // Ignored blanks are accepted, but without normalising the string is left as typed.
        QTest::newRow("mask blanks ignored")
            << "192.168.1.35__" << blank << false << true << "192.168.1.35__";
        QTest::newRow("mask blanks not ignored")
            << "192.168.1.35__" << none << false << false << "192.168.1.35__";
        // With normalising the blanks are removed and the cleaned address written back.
        QTest::newRow("mask blanks normalised")
            << "192.168.__1.35" << blank << true << true << "192.168.1.35";
        // Normalising rewrites IPv6 into its short form.
        QTest::newRow("IPv6 normalised") << "0:0:0:0:0:0:0:1" << none << true << true << "::1";
        QTest::newRow("octet too large")
            << "192.168.1.256" << none << true << false << "192.168.1.256";
        QTest::newRow("empty") << "" << none << true << false << "";
        QTest::newRow("host name") << "gateway" << none << true << false << "gateway";
        // Nothing but blanks leaves no address, so it is invalid and kept unchanged.
        QTest::newRow("only blanks")
            << "___.___.___.___" << blank << true << false << "___.___.___.___";
    }

    void ipAddressCheck()
    {
        QFETCH(QString, address);
        QFETCH(QChar, ignored);
        QFETCH(bool, normalize);
        QFETCH(bool, valid);
        QFETCH(QString, after);
        QCOMPARE(GeneralUtilities::isIPAddressValid(address, ignored, normalize), valid);
        // The address is passed by reference; only a valid address with normalising on may change.
        QCOMPARE(address, after);
    }

    void quotingAndEscaping()
    {
        // quoted wraps the text in double quotes; escaping puts a backslash before every space,
        // leading and repeated ones included.
        QCOMPARE(GeneralUtilities::quoted(QStringLiteral("a b")), QStringLiteral("\"a b\""));
        QCOMPARE(GeneralUtilities::toWhitespacesEscapedPath(QStringLiteral(" a  b")),
                 QStringLiteral("\\ a\\ \\ b"));
    }

    void cStringArray()
    {
        // An empty list gives nullptr, and freeing nullptr must be accepted.
        QCOMPARE(GeneralUtilities::stringListToCStringArray(QStringList()), nullptr);
        GeneralUtilities::freeCStringArrayAndElements(nullptr);

        // A null QString must become an empty C string.
        const QStringList list{QStringLiteral("first"), QString(), QStringLiteral("caf\u00e9")};
        char** array = GeneralUtilities::stringListToCStringArray(list);
        QVERIFY(array);
        QCOMPARE(array[0], "first");
        QCOMPARE(array[1], "");
        // The accented letter arrives as the single byte 0xE9, so the strings are Latin-1 encoded,
        // not UTF-8.
        QCOMPARE(QByteArray(array[2]), QByteArray("caf\xe9"));
        // The array ends with a null pointer, one past the last string.
        QCOMPARE(array[3], nullptr);
        GeneralUtilities::freeCStringArrayAndElements(array);
    }

    void missingUpdaterReportsFailure()
    {
        // No updater was installed in this test's fresh folder, so both starts must report
        // failure.
        QVERIFY(!GeneralUtilities::startUpdater({QStringLiteral("/a")}));
        QVERIFY(!GeneralUtilities::startAutoUpdateIfNeeded());
        // With the INI file removed by init, the setting reads back as true.
        QVERIFY(CommonIniSettings::showUpdatesOnStartup());
    }
};

QTEST_GUILESS_MAIN(tst_GeneralUtilities)
#include "tst_generalutilities.moc"
