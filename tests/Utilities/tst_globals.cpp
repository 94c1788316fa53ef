// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/Globals.h>

#include <QCoreApplication>
#include <QTest>

using Velmar::Utilities::Globals;

class tst_Globals : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls cleanup after every test function and after every data row, so an organization
    // name set by one row is cleared before the next row or test reads it.
    void cleanup() { QCoreApplication::setOrganizationName(QString()); }

    // The rows show that company() compares the whole organization string, case-sensitively and
    // without trimming: only the exact second name gives 2, while a case change, a trailing blank
    // or an empty name all give 1.
    void companyComparesOrganizationNameExactly_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<int>("company");
        QTest::newRow("velmar") << QStringLiteral("Velmar") << 1;
        QTest::newRow("brenmoor") << QStringLiteral("Brenmoor") << 2;
        QTest::newRow("lower-case first letter") << QStringLiteral("brenmoor") << 1;
        QTest::newRow("upper case") << QStringLiteral("BRENMOOR") << 1;
        QTest::newRow("trailing blank") << QStringLiteral("Brenmoor ") << 1;
        QTest::newRow("empty") << QString() << 1;
    }

    void companyComparesOrganizationNameExactly()
    {
        QFETCH(QString, organization);
        QFETCH(int, company);
        QCoreApplication::setOrganizationName(organization);
        QCOMPARE(Globals::company(), company);
        // companyName() returns the organization name unchanged even when it matches no brand,
        // while defaultOrganization() stays the same constant whatever name is set.
        QCOMPARE(Globals::companyName(), organization);
        QCOMPARE(Globals::defaultOrganization(), Globals::ORGANIZATION_DEFAULT);
    }

    // Each row pairs an organization with every name derived from it; the family column is checked
    // twice because the device-control app name equals the product family.
    void namesFollowTheBrand_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("configurator");
        QTest::addColumn<QString>("updater");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("domain");
        QTest::newRow("velmar") << QStringLiteral("Velmar") << QStringLiteral("ProWatchdesk")
                                << QStringLiteral("WatchdeskUpdater") << QStringLiteral("Watchdesk")
                                << QStringLiteral("Default")
                                << QStringLiteral("velmar.example.com");
        QTest::newRow("brenmoor") << QStringLiteral("Brenmoor") << QStringLiteral("WatchdeskConfig")
                                  << QStringLiteral("BrenmoorWatchdeskUpdater")
                                  << QStringLiteral("BrenmoorWatchdesk")
                                  << QStringLiteral("Essential")
                                  << QStringLiteral("brenmoor.example.com");
    }

    void namesFollowTheBrand()
    {
        QFETCH(QString, organization);
        QFETCH(QString, configurator);
        QFETCH(QString, updater);
        QFETCH(QString, family);
        QFETCH(QString, skin);
        QFETCH(QString, domain);
        QCoreApplication::setOrganizationName(organization);
        // The tester app name is the same for every organization, so it is not a data column.
        QCOMPARE(Globals::testerAppName(), QStringLiteral("KelvoNet_Client"));
        QCOMPARE(Globals::configuratorAppName(), configurator);
        QCOMPARE(Globals::updaterAppName(), updater);
        QCOMPARE(Globals::productFamily(), family);
        QCOMPARE(Globals::deviceControlAppName(), family);
        QCOMPARE(Globals::defaultSkinName(), skin);
        QCOMPARE(Globals::domainName(), domain);
        // Every app key is the organization, a dot, then the app name, built from the same names
        // checked above.
        QCOMPARE(Globals::deviceControlAppKey(), organization + QLatin1Char('.') + family);
        QCOMPARE(Globals::configuratorAppKey(), organization + QLatin1Char('.') + configurator);
        QCOMPARE(Globals::updaterAppKey(), organization + QLatin1Char('.') + updater);
    }

    void appKeyPutsOrganizationFirst()
    {
        // appKey takes the app name first and the organization second but puts the organization
        // first in the result, so ("App", "Org") gives "Org.App".
        QCOMPARE(Globals::appKey(QStringLiteral("App"), QStringLiteral("Org")),
                 QStringLiteral("Org.App"));
    }

    void noDebugOutputHandlerIsInstalled()
    {
        Globals::installNoDebugOutputMsgHandlerIfNeeded();
        // qInstallMessageHandler returns the handler it replaces, so installing nullptr both reads
        // what the call above installed and restores Qt's default handler for later output.
        const QtMessageHandler installed = qInstallMessageHandler(nullptr);
        QVERIFY(installed == &Globals::noDebugOutputMsgHandler);
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_Globals)
#include "tst_globals.moc"
