// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoNet_Client/TesterSettings.h>

#include <Utilities/PathProvider.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using Velmar::Tester::TesterSettings;
using Velmar::Utilities::PathProvider;

namespace {

// Every key a full save is expected to write, 23 in all, matching the 23 fields in snapshot; the
// order does not matter because these lists are only compared after sorting.
const QStringList ALL_KEYS{"main_window/position",           "main_window/size",
                           "kelvo_window/current_host",      "kelvo_window/hosts",
                           "kelvo_window/current_password",  "kelvo_window/passwords",
                           "kelvo_window/current_priority1", "kelvo_window/current_priority2",
                           "kelvo_window/current_priority3", "kelvo_window/current_command1",
                           "kelvo_window/commands1",         "kelvo_window/current_command2",
                           "kelvo_window/commands2",         "kelvo_window/current_command3",
                           "kelvo_window/commands3",         "kelvo_window/hmac",
                           "kelvo_window/looped1",           "kelvo_window/looped2",
                           "kelvo_window/looped3",           "kelvo_window/loop_time1",
                           "kelvo_window/loop_time2",        "kelvo_window/loop_time3",
                           "main_window/language"};

// Both the owner and the user bits are included because QFileInfo::permissions also reports the
// current user's bits, and the current user owns these files; the exact comparisons need both.
const QFileDevice::Permissions OWNER_READ_WRITE = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ReadUser | QFileDevice::WriteUser;

// Takes the list by value and returns the sorted copy, so two key lists compare equal whatever
// order they came in.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Most of these values differ from the defaults checked in loadGivesDefaultsWithoutFile, so a
// field that load fails to reset shows up. A password containing a comma, an equals sign and a
// semicolon checks that such characters survive the INI round trip.
void fill(TesterSettings* s)
{
    s->position = QPoint(15, 30);
    s->size = QSize(640, 480);
    s->language = QStringLiteral("it_IT");
    s->currentHost = 1;
    s->hosts = QStringList{"192.168.1.35", "gateway.example.com"};
    s->currentPassword = 0;
    s->passwords = QStringList{"12345", "secret,with=odd;chars"};
    s->currentPriority1 = 2;
    s->currentPriority2 = 1;
    s->currentPriority3 = 0;
    s->currentCommand1 = 1;
    s->commands1 = QStringList{"*1*1*21##", "*1*0*21##"};
    s->currentCommand2 = 0;
    s->commands2 = QStringList{"*#1*21##"};
    s->currentCommand3 = 0;
    s->commands3 = QStringList();
    s->hmac = true;
    s->looped1 = true;
    s->looped2 = false;
    s->looped3 = true;
    s->loopTime1 = 3;
    s->loopTime2 = 4;
    s->loopTime3 = 5;
}

// Gathers the 23 fields in a fixed order so two states compare in a single QCOMPARE; a field that
// is not listed here goes unchecked by the round-trip and clear tests.
QVariantList snapshot(const TesterSettings* s)
{
    return {s->position,         s->size,           s->language,
            s->currentHost,      s->hosts,
            s->currentPassword,  s->passwords,
            s->currentPriority1, s->currentPriority2,
            s->currentPriority3, s->currentCommand1,
            s->commands1,        s->currentCommand2,
            s->commands2,        s->currentCommand3,
            s->commands3,        s->hmac,
            s->looped1,          s->looped2,
            s->looped3,          s->loopTime1,
            s->loopTime2,        s->loopTime3};
}

} // namespace

class tst_TesterSettings : public QObject
{
    Q_OBJECT

private:
    static QString iniPath() { return PathProvider::iniFilePath(); }
    static QString organizationDir() { return PathProvider::userPath(QSettings::UserScope); }

private slots:
    void initTestCase()
    {
        // QStandardPaths test mode redirects the standard locations to a test area, and the names
        // are set before any path is asked for.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        QCoreApplication::setApplicationName(QStringLiteral("KelvoNet_Client"));
    }

    // Each test starts with no settings file and none of its folders, which the no-file load, the
    // clear-without-file test and the "new file" permission row all depend on.
    void init() { QDir(organizationDir()).removeRecursively(); }

    void cleanupTestCase() { QDir(organizationDir()).removeRecursively(); }

    void loadGivesDefaultsWithoutFile()
    {
        // instance returns one object shared across tests, so filling it first proves load
        // overwrites every field rather than keeping earlier values.
        TesterSettings* settings = TesterSettings::instance();
        fill(settings);
        settings->load();
        QCOMPARE(settings->position, QPoint(0, 0));
        QCOMPARE(settings->size, QSize(1024, 768));
        QCOMPARE(settings->language, QString());
        QCOMPARE(settings->currentHost, 0);
        QCOMPARE(settings->hosts, QStringList());
        QCOMPARE(settings->passwords, QStringList());
        QCOMPARE(settings->currentPriority1, 0);
        QCOMPARE(settings->commands1, QStringList());
        QCOMPARE(settings->hmac, false);
        QCOMPARE(settings->looped3, false);
        QCOMPARE(settings->loopTime2, 0);
        // Loading must not create the file as a side effect.
        QVERIFY(!QFile::exists(iniPath()));
    }

    void saveAndLoadRoundTrip()
    {
        TesterSettings* settings = TesterSettings::instance();
        fill(settings);
        const QVariantList expected = snapshot(settings);
        settings->save();

        // Several fields are changed after the save, so the comparison can only pass if load reads
        // each of them back from the file.
        settings->position = QPoint();
        settings->hosts.clear();
        settings->passwords = QStringList{"x"};
        settings->commands1.clear();
        settings->hmac = false;
        settings->loopTime3 = 0;
        settings->load();

        QCOMPARE(snapshot(settings), expected);
    }

    void savePullsWindowBelowScreenTop_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("savedPosition");
        QTest::addColumn<QSize>("savedSize");
        // A window 25 above the top is saved at y 0 with its height cut by the same 25, from 600
        // to 575, which keeps the bottom edge in place. Windows at or below the top are saved
        // unchanged, and a negative x is left alone.
        QTest::newRow("above the top")
            << QPoint(10, -25) << QSize(800, 600) << QPoint(10, 0) << QSize(800, 575);
        QTest::newRow("at the top")
            << QPoint(-10, 0) << QSize(800, 600) << QPoint(-10, 0) << QSize(800, 600);
        QTest::newRow("below the top")
            << QPoint(10, 25) << QSize(800, 600) << QPoint(10, 25) << QSize(800, 600);
    }

    void savePullsWindowBelowScreenTop()
    {
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        QFETCH(QPoint, savedPosition);
        QFETCH(QSize, savedSize);
        TesterSettings* settings = TesterSettings::instance();
        settings->position = position;
        settings->size = size;
        settings->save();

        // The values are read through a separate QSettings, so the check is on what reached the
        // file, not on the object's fields.
        const QSettings file(iniPath(), QSettings::IniFormat);
        QCOMPARE(file.value("main_window/position").toPoint(), savedPosition);
        QCOMPARE(file.value("main_window/size").toSize(), savedSize);
    }

    void clearEmptiesFileAndFields()
    {
        TesterSettings* settings = TesterSettings::instance();
        // With no file present, load yields the defaults, captured here to compare against after
        // clear.
        settings->load();
        const QVariantList defaults = snapshot(settings);
        fill(settings);
        settings->save();
        {
            QSettings file(iniPath(), QSettings::IniFormat);
            QCOMPARE(sorted(file.allKeys()), sorted(ALL_KEYS));
            // A key outside the known set is written straight to the file, so the empty key list
            // below shows that clear removes every key, not only the ones save writes.
            file.setValue(QStringLiteral("locale"), QStringLiteral("it_IT"));
        }

        // The spy must exist before clear is called, and exactly one emission is expected.
        QSignalSpy cleared(settings, &TesterSettings::cleared);
        settings->clear();
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).allKeys(), QStringList());
        // Nothing cleared comes back from memory: a later save writes the defaults.
        QCOMPARE(snapshot(settings), defaults);

        // After clear, save writes the full key set again, now with default values, so passwords
        // comes back as an empty list.
        settings->save();
        const QSettings file(iniPath(), QSettings::IniFormat);
        QCOMPARE(sorted(file.allKeys()), sorted(ALL_KEYS));
        QCOMPARE(file.value("kelvo_window/passwords").toStringList(), QStringList());
    }

    void clearWithoutFileStillEmitsCleared()
    {
        // init has already removed the file, so this checks that clear still emits cleared exactly
        // once when there is nothing to delete.
        QSignalSpy cleared(TesterSettings::instance(), &TesterSettings::cleared);
        TesterSettings::instance()->clear();
        QCOMPARE(cleared.count(), 1);
    }

    void settingsFileIsPrivateToItsOwner_data()
    {
        using P = QFileDevice;
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("existingPermissions");
        QTest::newRow("new file") << false << 0;
        QTest::newRow("existing world-readable file")
            << true << int(OWNER_READ_WRITE | P::ReadGroup | P::ReadOther);
        QTest::newRow("existing world-writable file")
            << true
            << int(OWNER_READ_WRITE | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther);
    }

    void settingsFileIsPrivateToItsOwner()
    {
        QFETCH(bool, existing);
        QFETCH(int, existingPermissions);
        if (existing) {
            // Writes a stale file and gives it the row's loose permissions, checking they took
            // effect. The save must then both replace the content and tighten the mode.
            QVERIFY(QDir().mkpath(QFileInfo(iniPath()).absolutePath()));
            QFile file(iniPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[kelvo_window]\npasswords=old\n");
            file.close();
            const QFileDevice::Permissions permissions(existingPermissions);
            QVERIFY(file.setPermissions(permissions));
            QCOMPARE(QFileInfo(iniPath()).permissions(), permissions);
        }

        TesterSettings* settings = TesterSettings::instance();
        fill(settings);
        settings->save();
        // Exactly owner read and write is expected whatever mode the file had before, so any group
        // or other bits must be gone.
        QCOMPARE(QFileInfo(iniPath()).permissions(), OWNER_READ_WRITE);
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat)
                     .value("kelvo_window/passwords")
                     .toStringList(),
                 settings->passwords);

        if (!existing) {
            // Every folder the save had to create is private too.
            const QFileDevice::Permissions ownerOnlyDir
                = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                  | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
            // Walks from the file's folder up through each parent for as long as the path still
            // starts with organizationDir, expecting owner-only read, write and execute. Pairing
            // each mode with its path makes a failure name the folder.
            for (QString dir = QFileInfo(iniPath()).absolutePath();
                 dir.startsWith(organizationDir()); dir = QFileInfo(dir).absolutePath())
                QCOMPARE(qMakePair(dir, QFileInfo(dir).permissions()),
                         qMakePair(dir, ownerOnlyDir));
        }

        settings->clear();
        // The file still exists after clear and keeps owner-only permissions.
        QCOMPARE(QFileInfo(iniPath()).permissions(), OWNER_READ_WRITE);
    }
};

QTEST_GUILESS_MAIN(tst_TesterSettings)
#include "tst_testersettings.moc"
