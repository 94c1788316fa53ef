// SPDX-License-Identifier: BSD-3-Clause
#include "common/Files.h"
#include "common/ProcessRunner.h"

#include <Utilities/Zip/Unzipper.h>
#include <Utilities/Zip/Zipper.h>

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Utilities::Zip;
using TestCommon::readFile;
using TestCommon::runProcess;
using TestCommon::writeFile;

namespace {

// Builds 4000 nearly identical XML lines, about 180 KB, so that deflate output is easy to tell
// from stored output by size alone.
QByteArray compressibleText()
{
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += "<device id=\"" + QByteArray::number(i) + "\" description=\"Light\"/>\n";
    return text;
}

// The entry names as Python's zipfile decodes them (it honours the UTF-8 flag), one a line.
QStringList pythonNames(const QString& archive)
{
    const auto result = runProcess<QString>(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile\n"
                        "for n in zipfile.ZipFile(sys.argv[1]).namelist():\n"
                        "    sys.stdout.buffer.write(n.encode('utf-8') + b'\\n')\n"),
         archive});
    // On failure a single line carrying python3's stderr is returned, so the caller's list
    // comparison fails and shows the reason.
    return result.exitCode == 0 ? result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                : QStringList{QStringLiteral("python3 failed: ") + result.err};
}

bool unzipTestPasses(const QString& archive)
{
    // unzip -tq tests every entry's CRC quietly and exits with 0 only when the whole archive is
    // readable.
    return runProcess(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}).exitCode == 0;
}

} // namespace

class tst_Zipper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void levels_data();
    void levels();
    void createReplacesAddAppends();
    void entryNames_data();
    void entryNames();
    void passwordRefused();
    void stampsTheCurrentDate();
    void emptyData();
    void failures();
    void intoDevice();

private:
    // Replaced by init before each test function, so every test writes its archives into an empty
    // directory of its own.
    QScopedPointer<QTemporaryDir> m_dir;
    // Joins a bare file name onto the current test's temporary directory.
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void tst_Zipper::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_Zipper::levels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<quint32>("method");

    // Level 0 stores the data as zip method 0, and every other level deflates it as method 8,
    // including out-of-range levels such as 10 and -7, which fall back to the default level.
    QTest::newRow("0 stores") << 0 << 0u;
    QTest::newRow("1") << 1 << 8u;
    QTest::newRow("9") << 9 << 8u;
    QTest::newRow("-1 default") << -1 << 8u;
    QTest::newRow("10 is default") << 10 << 8u;
    QTest::newRow("-7 is default") << -7 << 8u;
}

void tst_Zipper::levels()
{
    QFETCH(int, level);
    QFETCH(quint32, method);
    const QByteArray data = compressibleText();
    const QString archive = path(QStringLiteral("levels.zip"));

    QCOMPARE(
        Zipper::zip(QStringLiteral("config.xml"), data, archive, Zipper::FileModeCreate, level), 0);
    QVERIFY(unzipTestPasses(archive));
    const auto printed
        = runProcess(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, "config.xml"});
    // unzip -p writes the entry to stdout, so the printed bytes must equal the input exactly.
    QCOMPARE(printed.out, data);

    Unzipper unzipper(archive);
    UzFileInfo info;
    QVERIFY(unzipper.getFileInfo(0, info));
    QCOMPARE(info.compressionMethod, method);
    QCOMPARE(info.uncompressedSize, quint32(data.size()));
    // Stored data keeps its size, while deflating this repetitive text must shrink it to under a
    // quarter of the input.
    if (method == 0)
        QCOMPARE(info.compressedSize, quint32(data.size()));
    else
        QVERIFY(info.compressedSize < quint32(data.size()) / 4);
}

void tst_Zipper::createReplacesAddAppends()
{
    const QString archive = path(QStringLiteral("modes.zip"));
    // Adding to a file that does not exist yet creates it.
    QCOMPARE(Zipper::zip("one.txt", "1", archive, Zipper::FileModeAdd), 0);
    QCOMPARE(Zipper::zip("two.txt", "2", archive, Zipper::FileModeAdd), 0);
    // An unknown mode value such as 7 is expected to behave like FileModeAdd, so "three.txt" is
    // appended after the other two entries.
    QCOMPARE(Zipper::zip("three.txt", "3", archive, static_cast<Zipper::FileMode>(7)), 0);
    QVERIFY(unzipTestPasses(archive));
    QCOMPARE(pythonNames(archive), QStringList({"one.txt", "two.txt", "three.txt"}));

    // FileModeCreate discards the earlier entries, so the archive holds only the new one.
    QCOMPARE(Zipper::zip("fresh.txt", "f", archive, Zipper::FileModeCreate), 0);
    QVERIFY(unzipTestPasses(archive));
    QCOMPARE(pythonNames(archive), QStringList({"fresh.txt"}));
}

void tst_Zipper::entryNames_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<bool>("fileNameOnly");
    QTest::addColumn<QString>("stored");

    QTest::newRow("folders dropped") << "dir/sub/config.xml" << true << "config.xml";
    QTest::newRow("folders kept") << "dir/sub/config.xml" << false << "dir/sub/config.xml";
    // Every leading run of slashes and backslashes is removed, while the separator inside the path
    // is kept.
    QTest::newRow("leading slashes and backslashes dropped")
        << "\\/\\/x/y.txt" << false << "x/y.txt";
    QTest::newRow("non-ASCII name in UTF-8")
        << QStringLiteral("données/clé €.xml") << false << QStringLiteral("données/clé €.xml");
}

void tst_Zipper::entryNames()
{
    QFETCH(QString, entryName);
    QFETCH(bool, fileNameOnly);
    QFETCH(QString, stored);
    const QString archive = path(QStringLiteral("names.zip"));

    QCOMPARE(Zipper::zip(entryName, "data", archive, Zipper::FileModeCreate, -1, fileNameOnly), 0);
    QVERIFY(unzipTestPasses(archive));
    // Python decodes names as UTF-8 only when the entry's UTF-8 flag is set, so a matching
    // non-ASCII name shows that the flag was written.
    QCOMPARE(pythonNames(archive), QStringList{stored});
    QByteArray out;
    Unzipper unzipper;
    // Reading back by the stored name, not by the input name, checks that the name the entry is
    // reachable under is the one Python reported.
    QVERIFY(unzipper.loadBytes(archive, stored, out));
    QCOMPARE(out, QByteArray("data"));
}

void tst_Zipper::passwordRefused()
{
    // The linked library's encryption can't be read back by anyone: refused, archive untouched.
    const QString archive = path(QStringLiteral("secret.zip"));
    // A plain archive is written first so that the refused calls can be shown to leave its bytes
    // unchanged.
    QCOMPARE(Zipper::zip("config.xml", "old", archive), 0);
    const QByteArray before = readFile(archive);
    QCOMPARE(Zipper::zip("config.xml", "new", archive, Zipper::FileModeCreate, -1, true, "s3cret"),
             -102);
    QCOMPARE(Zipper::zip("more.xml", "new", archive, Zipper::FileModeAdd, -1, true, "s3cret"),
             -102);
    // Neither the create call nor the add call wrote anything, since the file's bytes match the
    // snapshot taken before them.
    QCOMPARE(readFile(archive), before);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    QCOMPARE(Zipper::zip("config.xml", "new", &buffer, -1, true, "s3cret"), -102);
    // The device overload also refuses the password before writing, leaving the buffer empty.
    QCOMPARE(buffer.size(), 0);
}

void tst_Zipper::stampsTheCurrentDate()
{
    const QString archive = path(QStringLiteral("date.zip"));
    const QDate before = QDate::currentDate();
    QCOMPARE(Zipper::zip("a.txt", "a", archive), 0);
    const QDate after = QDate::currentDate();

    Unzipper unzipper(archive);
    UzFileInfo info;
    QVERIFY(unzipper.getFileInfo(0, info));
    // The upper 16 bits of the DOS timestamp hold the date: a 7-bit year offset from 1980, a 4-bit
    // month and a 5-bit day.
    const quint32 day = info.dosDate >> 16;
    // For example, a date value of 33 decodes to year offset 0 (1980), month (33 >> 5) & 15 = 1
    // and day 33 & 31 = 1.
    const QDate stamped(int((day >> 9) & 0x7f) + 1980, int((day >> 5) & 0x0f), int(day & 0x1f));
    // Accepting either reading taken around the call covers a run that crosses midnight.
    QVERIFY2(stamped == before || stamped == after, qPrintable(stamped.toString(Qt::ISODate)));
}

void tst_Zipper::emptyData()
{
    const QString archive = path(QStringLiteral("empty-entry.zip"));
    QCOMPARE(Zipper::zip("empty.txt", QByteArray(), archive), 0);
    QVERIFY(unzipTestPasses(archive));
    // The buffer is pre-filled; after a successful load of an empty entry it is expected to keep
    // its old contents.
    QByteArray out("kept");
    Unzipper unzipper;
    QVERIFY(unzipper.loadBytes(archive, "empty.txt", out));
    QCOMPARE(out, QByteArray("kept"));
}

void tst_Zipper::failures()
{
    // Missing parent folders are not created, so the call fails with -1.
    QCOMPARE(Zipper::zip("a.txt", "a", path(QStringLiteral("missing/folder/a.zip"))), -1);

    // Adding to something that is not an archive fails and leaves it as it was.
    const QString notZip = path(QStringLiteral("notes.zip"));
    QFile file(notZip);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just some notes\n");
    file.close();
    // Any negative code counts as failure here, and the original bytes must be left in place.
    QVERIFY(Zipper::zip("a.txt", "a", notZip, Zipper::FileModeAdd) < 0);
    QCOMPARE(readFile(notZip), QByteArray("just some notes\n"));
}

void tst_Zipper::intoDevice()
{
    const QByteArray data = compressibleText();

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    QCOMPARE(Zipper::zip("dir/config.xml", data, &buffer), 0);
    // zip leaves the caller's device open, so the caller still owns it and can go on using it.
    QVERIFY(buffer.isOpen());
    const QString fromBuffer = path(QStringLiteral("buffer.zip"));
    QFile copy(fromBuffer);
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(buffer.data());
    copy.close();
    QVERIFY(unzipTestPasses(fromBuffer));
    // With default arguments only the file name is stored, so "dir/" is dropped.
    QCOMPARE(pythonNames(fromBuffer), QStringList{"config.xml"});

    const QString saved = path(QStringLiteral("saved.zip"));
    QSaveFile saveFile(saved);
    QVERIFY(saveFile.open(QIODevice::WriteOnly));
    QCOMPARE(Zipper::zip("config.xml", data, &saveFile), 0);
    // A QSaveFile only replaces the target on commit, so the archive exists only from this point
    // on.
    QVERIFY(saveFile.commit());
    QVERIFY(unzipTestPasses(saved));
    QByteArray out;
    Unzipper unzipper;
    QVERIFY(unzipper.loadBytes(saved, "config.xml", out));
    QCOMPARE(out, data);

    // A null device and a device opened read-only are both rejected with -1.
    QCOMPARE(Zipper::zip("config.xml", data, static_cast<QIODevice*>(nullptr)), -1);
    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    QCOMPARE(Zipper::zip("config.xml", data, &readOnly), -1);
}

QTEST_GUILESS_MAIN(tst_Zipper)
#include "tst_zipper.moc"
