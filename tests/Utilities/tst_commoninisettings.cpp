#include <Utilities/CommonIniSettings.h>
#include <Utilities/CurrentApplicationIniSettings.h>
#include <Utilities/CustomApplicationIniSettings.h>
#include <Utilities/PathProvider.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Utilities;

class tst_CommonIniSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_commoninisettings"));
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        QFile::remove(PathProvider::iniFilePath());
        CustomApplicationIniSettings::setIniSettingsPath(QString());
    }

    void readsStoredValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QString() << true;
        QTest::newRow("false") << QStringLiteral("false") << false;
        QTest::newRow("true") << QStringLiteral("true") << true;
    }

    void readsStoredValue()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        const QString path = m_dir.filePath(QStringLiteral("app.ini"));
        QFile::remove(path);
        if (!stored.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[updateChecker]\nshowUpdatesOnStartupKey=" + stored.toUtf8() + "\n");
        }
        CommonIniSettings::setShowUpdatesOnStartup(!expected);
        CommonIniSettings::readSettings(path);
        QCOMPARE(CommonIniSettings::showUpdatesOnStartup(), expected);

        CommonIniSettings::setShowUpdatesOnStartup(!expected);
        const QSettings settings(path, QSettings::IniFormat);
        CommonIniSettings::readSettings(settings);
        QCOMPARE(CommonIniSettings::showUpdatesOnStartup(), expected);
    }

    void writesGroupedKey()
    {
        const QString path = m_dir.filePath(QStringLiteral("written.ini"));
        CommonIniSettings::setShowUpdatesOnStartup(false);
        CommonIniSettings::writeSettings(path);
        const QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.childGroups(), QStringList{QStringLiteral("updateChecker")});
        QCOMPARE(settings.value(QStringLiteral("updateChecker/showUpdatesOnStartupKey")),
                 QVariant(false));
    }

    void currentApplicationUsesItsIniFile()
    {
        CommonIniSettings::setShowUpdatesOnStartup(false);
        CurrentApplicationIniSettings::writeSettings();
        QVERIFY(QFile::exists(PathProvider::iniFilePath()));
        CommonIniSettings::setShowUpdatesOnStartup(true);
        CurrentApplicationIniSettings::readSettings();
        QVERIFY(!CommonIniSettings::showUpdatesOnStartup());
    }

    void customApplicationUsesGivenIniFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("other/Other.ini"));
        CustomApplicationIniSettings::setIniSettingsPath(path);
        QCOMPARE(CustomApplicationIniSettings::iniSettingsPath(), path);
        CommonIniSettings::setShowUpdatesOnStartup(false);
        CustomApplicationIniSettings::writeSettings();
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(PathProvider::iniFilePath()));
        CommonIniSettings::setShowUpdatesOnStartup(true);
        CustomApplicationIniSettings::readSettings();
        QVERIFY(!CommonIniSettings::showUpdatesOnStartup());
    }
};

QTEST_GUILESS_MAIN(tst_CommonIniSettings)
#include "tst_commoninisettings.moc"
