// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/PathProvider.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

using Velmar::Utilities::PathProvider;

class tst_PathProvider : public QObject
{
    Q_OBJECT

private:
    // The platform's native separator, which the expected paths are built from.
    static QString sep() { return QString(QDir::separator()); }

    // Base of the user-scope paths; with test mode enabled it points to Qt's test location rather
    // than the user's real one.
    static QString userSettingsDir()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }

private slots:
    void initTestCase()
    {
        // Before any QSettings exists: the user settings folder is fixed on first use.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Clears organization, name and version after each test, so a test sees only what it sets
    // itself. noDoubleSeparatorWithoutOrganization relies on the organization being empty.
    void cleanup()
    {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QString());
        QCoreApplication::setApplicationVersion(QString());
    }

    // The family folder depends on the organization: the capitalized second organization gets its
    // own family, but the same name in lower case falls back to the plain family, so the choice is
    // case-sensitive.
    void iniFilePathIsComposedFromOrganizationAndApplication_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("family");
        QTest::newRow("velmar tester")
            << QStringLiteral("Velmar") << QStringLiteral("KelvoNet_Client")
            << QStringLiteral("Watchdesk");
        QTest::newRow("brenmoor tester")
            << QStringLiteral("Brenmoor") << QStringLiteral("KelvoNet_Client")
            << QStringLiteral("BrenmoorWatchdesk");
        QTest::newRow("lower-case brenmoor")
            << QStringLiteral("brenmoor") << QStringLiteral("Tool") << QStringLiteral("Watchdesk");
    }

    void iniFilePathIsComposedFromOrganizationAndApplication()
    {
        QFETCH(QString, organization);
        QFETCH(QString, application);
        QFETCH(QString, family);
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);

        // Expected layout: <config>/<organization>/<family>/ini/<application>.ini, with the user
        // configuration file and the temp folder under the same family folder.
        const QString user = userSettingsDir() + sep() + organization;
        QCOMPARE(PathProvider::userPath(QSettings::UserScope), user);
        QCOMPARE(PathProvider::iniFilePath(),
                 user + sep() + family + sep() + "ini" + sep() + application + ".ini");
        QCOMPARE(PathProvider::currentUserConfigFileName(),
                 user + sep() + family + sep() + "WDUserConf.xml");
        QCOMPARE(PathProvider::configTempFullName(),
                 user + sep() + family + sep() + "temp" + sep() + "config.wdprj");
    }

    void noDoubleSeparatorWithoutOrganization()
    {
        // No organization is set, so the family folder sits directly under the config location,
        // with one separator between them.
        QCoreApplication::setApplicationName(QStringLiteral("Tool"));
        const QString family = userSettingsDir() + sep() + "Watchdesk";
        QCOMPARE(PathProvider::iniFilePath(), family + sep() + "ini" + sep() + "Tool.ini");
        QCOMPARE(PathProvider::currentUserConfigFileName(), family + sep() + "WDUserConf.xml");
        QCOMPARE(PathProvider::configTempPath(), family + sep() + "temp");
        const QString doubled = sep() + sep();
        QVERIFY(!PathProvider::configPath().contains(doubled));
        QVERIFY(!PathProvider::skinsDirPath().contains(doubled));
    }

    void systemScopePathsUseAllUsersFolder()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        // System-scope paths end in the organization and differ from the user path. Skins and the
        // configuration project live under that all-users folder.
        const QString all = PathProvider::allUsersPath();
        QVERIFY(all.endsWith(sep() + "Velmar"));
        QVERIFY(all != PathProvider::userPath(QSettings::UserScope));
        QCOMPARE(PathProvider::skinsDirPath(), all + sep() + "Watchdesk" + sep() + "skins");
        QCOMPARE(PathProvider::configPrjFullName(),
                 all + sep() + "Watchdesk" + sep() + "config" + sep() + "config.wdprj");
    }

    void filesBesideTheExecutable()
    {
        const QString app = QCoreApplication::applicationDirPath();
        // These files sit beside the executable. The demo project is joined with a literal '/'
        // rather than the native separator, and the QML path is a resource URL rather than a
        // folder.
        QCOMPARE(PathProvider::configInitFullName(), app + sep() + "init.xml");
        QCOMPARE(PathProvider::configInfoSwFullName(), app + sep() + "InfoSw.xml");
        QCOMPARE(PathProvider::translationsDirPath(), app + sep() + "translations");
        QCOMPARE(PathProvider::demoProjectFullName(), app + "/DEMO_Watchdesk.wdprj");
        QCOMPARE(PathProvider::qmlFilesPath(), QStringLiteral("qrc:///QML/"));
    }

    void userLogPathCarriesVersionTag_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("tag");
        // The tag is the major number padded to two digits followed by the minor padded to two,
        // with anything after ignored: "2.0.93" gives "0200", "1.12" gives "0112", "7" gives
        // "0700". A longer major is not cut, so "123.4.5" gives "12304"; non-numbers or an empty
        // version count as 0.
        QTest::newRow("three numbers") << QStringLiteral("2.0.93") << QStringLiteral("0200");
        QTest::newRow("two-digit minor") << QStringLiteral("1.12") << QStringLiteral("0112");
        QTest::newRow("three-digit major") << QStringLiteral("123.4.5") << QStringLiteral("12304");
        QTest::newRow("no minor") << QStringLiteral("7") << QStringLiteral("0700");
        QTest::newRow("not numbers") << QStringLiteral("a.b") << QStringLiteral("0000");
        QTest::newRow("empty") << QString() << QStringLiteral("0000");
    }

    void userLogPathCarriesVersionTag()
    {
        QFETCH(QString, version);
        QFETCH(QString, tag);
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        QCoreApplication::setApplicationVersion(version);
        const QString documents = PathProvider::userDocumentsPath();
        // The documents path uses forward slashes only.
        QVERIFY(!documents.contains(QLatin1Char('\\')));
        QCOMPARE(PathProvider::userLogPath(),
                 documents + sep() + "Velmar" + sep() + "Watchdesk_" + tag + sep() + "logs");
    }

    void bundleExecutablePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("exact");
        QTest::newRow("plain executable")
            << QStringLiteral("/x/Tool") << QStringLiteral("/x/Tool.app/Contents/MacOS/Tool")
            << true;
        // The bundle keeps the full "My.Tool" name, but the executable inside is named only up to
        // the first dot, "My".
        QTest::newRow("dotted name") << QStringLiteral("/x/My.Tool")
                                     << QStringLiteral("/x/My.Tool.app/Contents/MacOS/My") << true;
        // The executable name inside a given bundle comes from the platform's bundle metadata.
        QTest::newRow("bundle") << QStringLiteral("/x/Tool.app")
                                << QStringLiteral("/x/Tool.app/Contents/MacOS/") << false;
    }

    void bundleExecutablePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFETCH(bool, exact);
        const QString actual = PathProvider::macOSAppBundleExecutablePath(path);
        if (exact)
            QCOMPARE(actual, expected);
        else
            QVERIFY2(actual.startsWith(expected), qPrintable(actual));
    }
};

QTEST_GUILESS_MAIN(tst_PathProvider)
#include "tst_pathprovider.moc"
