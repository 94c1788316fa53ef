// SPDX-License-Identifier: BSD-3-Clause
#include "common/Files.h"

#include <Utilities/OutputFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using TestCommon::readFile;
using TestCommon::writeFile;
using Velmar::Utilities::OutputFile;

namespace {

// lstat reports a symbolic link itself rather than its target. The mask keeps the permission bits,
// including set-id and sticky. -1 means the path could not be examined.
int modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777)
                                                                      : -1;
}

// Writes @p data to @p path through an OutputFile the way its callers do.
bool save(const QString& path, bool inPlace, OutputFile::ReplaceMode mode, const QByteArray& data,
          QString* error)
{
    // Short-circuits at the first failing step, so nothing is committed after a failed open or a
    // short write. The error string is taken in every case.
    OutputFile file(path);
    const bool ok = (inPlace ? file.openInPlace(mode) : file.open(mode))
                    && file.device()->write(data) == data.size() && file.commit();
    *error = file.errorString();
    return ok;
}

// Gives each test that uses it two rows: one writing beside the target and renaming, one writing
// the target in place.
void addWays()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("beside, renamed") << false;
    QTest::newRow("in place") << true;
}

} // namespace

class tst_OutputFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newFileIsOwnerOnly_data() { addWays(); }
    void newFileIsOwnerOnly();
    void replacedFileKeepsItsMode_data() { addWays(); }
    void replacedFileKeepsItsMode();
    void refusesWhatIsNoOwnFile_data();
    void refusesWhatIsNoOwnFile();
    void mustBeNewRefusesAnExistingFile_data() { addWays(); }
    void mustBeNewRefusesAnExistingFile();
    void refusesAFileOfAnotherUser();
    void refusesAReadOnlyFile();
    void danglingLinkExists();
    void cancelKeepsTheOldFile();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_OutputFile::init()
{
    // Each test gets a fresh, empty folder; the previous one is deleted when replaced.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_dir->setAutoRemove(true);
}

void tst_OutputFile::newFileIsOwnerOnly()
{
    QFETCH(bool, inPlace);
    const QString path = m_dir->filePath(QStringLiteral("report.xml"));
    // The mode must not depend on a permissive umask.
    const mode_t oldMask = ::umask(0);
    QString error;
    // The umask is restored right after the save, before any check that could return early and
    // leave the process with umask 0.
    const bool saved = save(path, inPlace, OutputFile::MustBeNew, "secret", &error);
    ::umask(oldMask);
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("secret"));
    QCOMPARE(modeOf(path), 0600);
    // Only the target remains, so no temporary file was left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("report.xml")});
}

void tst_OutputFile::replacedFileKeepsItsMode()
{
    QFETCH(bool, inPlace);
    const QString path = m_dir->filePath(QStringLiteral("shared.csv"));
    // The old content is longer than the new, so the content check also proves no old tail
    // survives an in-place write.
    QVERIFY(writeFile(path, "a much longer old content"));
    // 0640 differs from the 0600 a new file gets, so finding it afterwards shows the existing mode
    // is kept.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QString error;
    QVERIFY2(save(path, inPlace, OutputFile::MayReplace, "new", &error), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("new"));
    QCOMPARE(modeOf(path), 0640);
}

void tst_OutputFile::refusesWhatIsNoOwnFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    const QString link = QStringLiteral("it is a symbolic link");
    // Links and dangling links are tried with both replace modes. Folder and fifo rows use only
    // MayReplace and expect their own reason.
    for (const bool inPlace : {false, true}) {
        const char* const way = inPlace ? "in place" : "beside";
        for (const int mode : {int(OutputFile::MustBeNew), int(OutputFile::MayReplace)}) {
            const char* const replace = mode == OutputFile::MayReplace ? "replace" : "new";
            QTest::addRow("link to a file, %s, %s", way, replace)
                << QStringLiteral("link") << inPlace << mode << link;
            QTest::addRow("dangling link, %s, %s", way, replace)
                << QStringLiteral("dangling") << inPlace << mode << link;
        }
        QTest::addRow("folder, %s", way)
            << QStringLiteral("folder") << inPlace << int(OutputFile::MayReplace)
            << QStringLiteral("it is not a regular file");
        QTest::addRow("fifo, %s", way)
            << QStringLiteral("fifo") << inPlace << int(OutputFile::MayReplace)
            << QStringLiteral("it is not a regular file");
    }
}

// The attack: another user plants a link where the victim writes, pointing at a file
// of the victim's; or something that is no file at all.
void tst_OutputFile::refusesWhatIsNoOwnFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, inPlace);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    const QString victim = m_dir->filePath(QStringLiteral("victim"));
    const QString path = m_dir->filePath(QStringLiteral("out"));
    if (kind == QLatin1String("link")) {
        QVERIFY(writeFile(victim, "precious"));
        QVERIFY(QFile::link(victim, path));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(victim, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    QString error;
    // checkTarget alone refuses with the same reason that save reports, before anything is
    // written.
    QVERIFY(!OutputFile::checkTarget(path, OutputFile::ReplaceMode(mode), &error));
    QCOMPARE(error, reason);
    QVERIFY(!save(path, inPlace, OutputFile::ReplaceMode(mode), "attack", &error));
    QCOMPARE(error, reason);
    if (kind == QLatin1String("link"))
        QCOMPARE(readFile(victim), QByteArray("precious"));
    // A dangling link must not be followed to create the file it points to. In the final count,
    // QDir::System makes links and fifos visible: link rows expect the victim plus the link (2),
    // the others only the planted entry (1).
    if (kind == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(victim));
    // Nothing is left beside it either.
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                 .size(),
             kind == QLatin1String("link") ? 2 : 1);
}

void tst_OutputFile::mustBeNewRefusesAnExistingFile()
{
    QFETCH(bool, inPlace);
    const QString path = m_dir->filePath(QStringLiteral("site.wdprj"));
    QVERIFY(writeFile(path, "old"));
    QString error;
    QVERIFY(!save(path, inPlace, OutputFile::MustBeNew, "new", &error));
    // MustBeNew refuses an existing regular file, and the old content stays.
    QCOMPARE(error, QStringLiteral("it exists"));
    QCOMPARE(readFile(path), QByteArray("old"));
}

void tst_OutputFile::refusesAFileOfAnotherUser()
{
    // Changing a file's owner needs root, so other users skip the test.
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QString path = m_dir->filePath(QStringLiteral("theirs"));
    QVERIFY(writeFile(path, "theirs"));
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    for (const bool inPlace : {false, true}) {
        QString error;
        QVERIFY(!save(path, inPlace, OutputFile::MayReplace, "mine", &error));
        QCOMPARE(error, QStringLiteral("it belongs to another user"));
    }
    QCOMPARE(readFile(path), QByteArray("theirs"));
}

void tst_OutputFile::refusesAReadOnlyFile()
{
    const QString path = m_dir->filePath(QStringLiteral("kept.xml"));
    QVERIFY(writeFile(path, "kept"));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    for (const bool inPlace : {false, true}) {
        QString error;
        QVERIFY(!save(path, inPlace, OutputFile::MayReplace, "new", &error));
        // The error text is the system's own message for EACCES, and neither way of writing
        // touches the read-only file.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EACCES)));
    }
    QCOMPARE(readFile(path), QByteArray("kept"));
}

void tst_OutputFile::danglingLinkExists()
{
    const QString path = m_dir->filePath(QStringLiteral("dangling"));
    QVERIFY(!OutputFile::exists(path));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), path));
    QVERIFY(!QFileInfo::exists(path));
    // OutputFile::exists counts the dangling link itself, whereas QFileInfo::exists follows it and
    // finds nothing.
    QVERIFY(OutputFile::exists(path));
}

void tst_OutputFile::cancelKeepsTheOldFile()
{
    const QString path = m_dir->filePath(QStringLiteral("kept"));
    QVERIFY(writeFile(path, "old"));
    {
        // The inner scope ends the object's life before the checks below run.
        OutputFile file(path);
        QVERIFY(file.open(OutputFile::MayReplace));
        QCOMPARE(file.device()->write("half"), qint64(4));
        // Destroyed without commit, like a save that failed half-way.
    }
    QCOMPARE(readFile(path), QByteArray("old"));
    // Abandoning the write leaves the old content and no temporary file beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept")});
}

QTEST_GUILESS_MAIN(tst_OutputFile)

#include "tst_outputfile.moc"
