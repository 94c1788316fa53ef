// SPDX-License-Identifier: BSD-3-Clause
#include <Utilities/CommonIniSettings.h>
#include <Utilities/CurrentApplicationIniSettings.h>
#include <Utilities/CustomApplicationIniSettings.h>
#include <Utilities/InitSettings.h>
#include <Utilities/PathProvider.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Velmar::Utilities;

namespace {

// The writers of the INI file; the first and third write the path they are given.
enum Writer { CommonWriter, CurrentWriter, CustomWriter, InitWriter };

QString targetOf(int writer, const QString& givenPath)
{
    // Gives the path a writer really writes: the given path for the common and custom writers, and
    // the application's own INI path for the other two, which ignore it. For example,
    // CurrentWriter with "…/inner/app.ini" yields PathProvider::iniFilePath().
    return writer == CommonWriter || writer == CustomWriter ? givenPath
                                                            : PathProvider::iniFilePath();
}

void writeWith(int writer, const QString& givenPath)
{
    // A known value is set first so every writer has a key to store; existingFileBecomesOwnerOnly
    // reads it back as false.
    CommonIniSettings::setShowUpdatesOnStartup(false);
    switch (writer) {
    case CommonWriter:
        CommonIniSettings::writeSettings(givenPath);
        break;
    case CurrentWriter:
        CurrentApplicationIniSettings::writeSettings();
        break;
    case CustomWriter:
        // The custom writer takes its path from a static setting, not an argument, so the path is
        // set just before writing; cleanup resets it so later tests do not inherit it.
        CustomApplicationIniSettings::setIniSettingsPath(givenPath);
        CustomApplicationIniSettings::writeSettings();
        break;
    default:
        InitSettings::writeSettings();
        break;
    }
}

// The permission bits of the path itself (a link is not followed), or -1 when nothing is there.
int modeOf(const QString& path)
{
    struct stat status;
    // lstat rather than stat, so a symbolic link reports its own mode and a missing target does
    // not matter.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type bits, so an owner-only regular file compares equal to 0600.
    return int(status.st_mode & 07777);
}

} // namespace

class tst_CommonIniSettings : public QObject
{
    Q_OBJECT

private:
    // One scratch folder for the whole test case, made when the object is built and removed with
    // it, so each test picks its own file or folder name inside it.
    QTemporaryDir m_dir;

    // Shared data table for the permission tests, one row per writer;
    // newFileAndFoldersAreOwnerOnly also uses each row's tag as a folder name.
    static void writers()
    {
        QTest::addColumn<int>("writer");
        QTest::newRow("common settings") << int(CommonWriter);
        QTest::newRow("current application") << int(CurrentWriter);
        QTest::newRow("custom application") << int(CustomWriter);
        QTest::newRow("start-up settings") << int(InitWriter);
    }

private slots:
    void initTestCase()
    {
        // Test mode makes QStandardPaths return test-only locations, keeping the run away from the
        // user's real settings folders.
        QStandardPaths::setTestModeEnabled(true);
        // The names are set before any path is asked for, since the standard locations are built
        // from them.
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_commoninisettings"));
        QVERIFY(m_dir.isValid());
        // The usual mask, under which a file made without care is readable by everyone.
        ::umask(022);
    }

    void cleanup()
    {
        // Runs after every test function and data row; removing the application INI file keeps one
        // row's output from satisfying the next row's checks.
        QFile::remove(PathProvider::iniFilePath());
        CustomApplicationIniSettings::setIniSettingsPath(QString());
    }

    // A missing key must give true, and a stored string must be parsed into the matching bool.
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
        // All rows share this file, so it is removed first; in the "absent" row it then does not
        // exist at all, and reading must fall back to true.
        QFile::remove(path);
        if (!stored.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The key is written under the updateChecker group, the same place writesGroupedKey
            // expects the writer to put it.
            file.write("[updateChecker]\nshowUpdatesOnStartupKey=" + stored.toUtf8() + "\n");
        }
        // Setting the opposite value first proves that readSettings assigns the value rather than
        // leaving the old one in place.
        CommonIniSettings::setShowUpdatesOnStartup(!expected);
        CommonIniSettings::readSettings(path);
        QCOMPARE(CommonIniSettings::showUpdatesOnStartup(), expected);

        // The same check again through the overload that takes an open QSettings instead of a
        // path.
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
        // Exactly one group must exist, so the key must not also appear at the top level.
        QCOMPARE(settings.childGroups(), QStringList{QStringLiteral("updateChecker")});
        QCOMPARE(settings.value(QStringLiteral("updateChecker/showUpdatesOnStartupKey")),
                 QVariant(false));
    }

    void currentApplicationUsesItsIniFile()
    {
        // Round trip through the application's INI file: write false, flip the value in memory to
        // true, then reading must restore false.
        CommonIniSettings::setShowUpdatesOnStartup(false);
        CurrentApplicationIniSettings::writeSettings();
        QVERIFY(QFile::exists(PathProvider::iniFilePath()));
        CommonIniSettings::setShowUpdatesOnStartup(true);
        CurrentApplicationIniSettings::readSettings();
        QVERIFY(!CommonIniSettings::showUpdatesOnStartup());
    }

    void customApplicationUsesGivenIniFile()
    {
        // The "other" folder does not exist yet, so writing must create it.
        const QString path = m_dir.filePath(QStringLiteral("other/Other.ini"));
        CustomApplicationIniSettings::setIniSettingsPath(path);
        QCOMPARE(CustomApplicationIniSettings::iniSettingsPath(), path);
        CommonIniSettings::setShowUpdatesOnStartup(false);
        CustomApplicationIniSettings::writeSettings();
        QVERIFY(QFile::exists(path));
        // The custom path must replace the application's file, not add to it.
        QVERIFY(!QFile::exists(PathProvider::iniFilePath()));
        CommonIniSettings::setShowUpdatesOnStartup(true);
        CustomApplicationIniSettings::readSettings();
        QVERIFY(!CommonIniSettings::showUpdatesOnStartup());
    }

    // The tester keeps gateway passwords in the INI file.
    void newFileAndFoldersAreOwnerOnly_data() { writers(); }

    void newFileAndFoldersAreOwnerOnly()
    {
        QFETCH(int, writer);
        // Each row gets its own folder named after its data tag, so the folders whose modes are
        // checked are made by this row.
        const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        const QString target = targetOf(writer, folder + QStringLiteral("/inner/app.ini"));
        // Removing the target first makes the writer create it rather than rewrite a file left by
        // another row.
        QFile::remove(target);
        writeWith(writer, folder + QStringLiteral("/inner/app.ini"));
        // Under the 022 mask a plainly created file would be 0644, so 0600 shows the writer
        // narrows the mode itself.
        QCOMPARE(modeOf(target), 0600);
        // Only the common and custom writers write inside the row's folder; the application path's
        // parents are not made here, so their modes are not checked.
        if (target.startsWith(folder)) {
            QCOMPARE(modeOf(folder), 0700);
            QCOMPARE(modeOf(folder + QStringLiteral("/inner")), 0700);
        }
    }

    void existingFileBecomesOwnerOnly_data() { writers(); }

    void existingFileBecomesOwnerOnly()
    {
        QFETCH(int, writer);
        const QString target = targetOf(writer, m_dir.filePath(QStringLiteral("existing.ini")));
        // The application INI folder may not exist yet in test mode, so it is created before the
        // file is prepared.
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[kelvo_window]\npasswords=12345\n");
        file.close();
        // Gives the prepared file mode 0644, readable by group and others, which the writer must
        // narrow.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner
                                                  | QFile::ReadGroup | QFile::ReadOther));
        writeWith(writer, target);
        QCOMPARE(modeOf(target), 0600);
        // Reading the unrelated group back shows the writer merged its key into the file instead
        // of replacing it.
        const QSettings settings(target, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("kelvo_window/passwords")).toString(),
                 QStringLiteral("12345"));
        // The start-up settings do not write the common key.
        if (writer != InitWriter)
            QCOMPARE(settings.value(CommonIniSettings::SHOW_UPDATES_ON_STARTUP), QVariant(false));
    }

    void symbolicLinkIsNotFollowed_data()
    {
        // The link points either to an existing regular file or to nothing.
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a file") << false;
        QTest::newRow("dangling") << true;
    }

    void symbolicLinkIsNotFollowed()
    {
        QFETCH(bool, dangling);
        // Separate names per row, so the two rows do not collide in the shared folder.
        const QString target = m_dir.filePath(QStringLiteral("victim-%1").arg(dangling));
        const QString link = m_dir.filePath(QStringLiteral("link-%1.ini").arg(dangling));
        if (!dangling) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
            file.close();
            // Mode 0604 differs from the writer's 0600, so a file the writer touched would show
            // it.
            QVERIFY(QFile::setPermissions(target,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
        QVERIFY(QFile::link(target, link));
        // The writer must refuse with exactly this warning; QTest fails the test if the expected
        // message never arrives.
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("Settings not written: %1 is a symbolic link").arg(link)));
        writeWith(CommonWriter, link);
        // The link must still be a link, not replaced by a regular file.
        QVERIFY(QFileInfo(link).isSymLink());
        if (dangling) {
            // Nothing may be created where a dangling link points.
            QVERIFY(!QFile::exists(target));
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep"));
            // Both content and mode of the link's target must be unchanged.
            QCOMPARE(modeOf(target), 0604);
        }
    }
};

// Creates a QCoreApplication, enough for settings and file tests.
QTEST_GUILESS_MAIN(tst_CommonIniSettings)
#include "tst_commoninisettings.moc"
