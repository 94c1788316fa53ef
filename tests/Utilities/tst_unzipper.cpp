// SPDX-License-Identifier: BSD-3-Clause
#include "common/Files.h"
#include "common/ProcessRunner.h"

#include <Utilities/Zip/Unzipper.h>
#include <Utilities/Zip/Zipper.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Utilities::Zip;
using TestCommon::readFile;
using TestCommon::runProcess;
using TestCommon::writeFile;

// Archives of other tools are made with python3 and zip; without them those tests are skipped.
#define REQUIRE_PROGRAM(name)                                                                      \
    do {                                                                                           \
        if (QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty())                        \
            QSKIP(name " is not installed");                                                       \
    } while (false)

namespace {

// Writes the archive argv[1] from the entries listed in the file argv[2], one a line:
// "<name>\t<data file or empty>\t<stored|deflated|zip64>\t<comment>".
const char* const PYTHON_WRITER = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as zf:
    for line in open(sys.argv[2], encoding='utf-8').read().split('\n'):
        if not line:
            continue
        name, source, kind, comment = line.split('\t')
        data = open(source, 'rb').read() if source else b''
        info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
        info.compress_type = zipfile.ZIP_STORED if kind == 'stored' else zipfile.ZIP_DEFLATED
        info.comment = comment.encode()
        info.external_attr = 0o100644 << 16
        if kind == 'zip64':
            with zf.open(info, 'w', force_zip64=True) as entry:
                entry.write(data)
        else:
            zf.writestr(info, data)
)";

// Sets the sizes of the first entry in both its local header and the central directory.
const char* const PYTHON_SIZE_PATCHER = R"(
import sys, struct
path, size = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, 'rb').read())
struct.pack_into('<I', data, 22, size)
central = data.find(b'PK\x01\x02')
struct.pack_into('<I', data, central + 24, size)
open(path, 'wb').write(data)
)";

// Sets the uncompressed size of every entry to argv[2] in both headers.
const char* const PYTHON_ALL_SIZES_PATCHER = R"(
import sys, struct
path, size = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, 'rb').read())
for signature, offset in ((b'PK\x03\x04', 22), (b'PK\x01\x02', 24)):
    at = data.find(signature)
    while at >= 0:
        struct.pack_into('<I', data, at + offset, size)
        at = data.find(signature, at + 4)
open(path, 'wb').write(data)
)";

// 257 MiB of zeros, deflated a MiB at a time: a real archive just above the limit.
const char* const PYTHON_HUGE_WRITER = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as zf:
    with zf.open('huge.bin', 'w') as entry:
        chunk = bytes(1024 * 1024)
        for _ in range(257):
            entry.write(chunk)
)";

// One entry for pythonZip: a name ending in '/' becomes a folder entry without data, and an empty
// kind is written as "deflated".
struct Entry
{
    QString name;
    QByteArray data;
    // "stored", "deflated" or "zip64"; the writer deflates every kind except "stored", and "zip64"
    // also forces zip64 headers.
    QString kind;
    // The list file separates fields by tabs and entries by newlines, so neither a name nor a
    // comment may contain those characters.
    QString comment;
};

// The fixed seed yields the same bytes on every call, so content generated twice for an entry and
// its expected value still matches.
QByteArray randomBytes(int size)
{
    QRandomGenerator generator(42);
    QByteArray data(size, '\0');
    for (char& c : data)
        c = char(generator.bounded(256));
    return data;
}

QByteArray text(int lines)
{
    QByteArray result;
    for (int i = 0; i < lines; ++i)
        result += "<line number=\"" + QByteArray::number(i) + "\">some text</line>\n";
    return result;
}

// Every file below @p root, as paths relative to it.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    // Hidden and system files count too, so nothing an extraction wrote is missed; folders are not
    // listed, so an empty folder leaves no trace.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // Sorted, so the result can be compared with a sorted expected list.
    files.sort();
    return files;
}

} // namespace

class tst_Unzipper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsArchivesOfOtherTools_data();
    void readsArchivesOfOtherTools();
    void fileInfo();
    void longEntryName();
    void navigation();
    void entryIntoMemory();
    void pathLengthLimit();
    void stripOffExtension_data();
    void stripOffExtension();
    void folders();
    void defaultOutputFolder();
    void refusesEntriesOutsideTheFolder_data();
    void refusesEntriesOutsideTheFolder();
    void refusesEntriesTooLarge();
    void refusesEntriesLargerThanDeclared();
    void damagedArchives_data();
    void damagedArchives();
    void extractionLimits_data();
    void extractionLimits();
    void neverWritesThroughLinks();

private:
    // Replaced in init() before every test, and deleting the previous one removes everything it
    // held.
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
    bool pythonZip(const QString& archive, const QList<Entry>& entries);
    bool runPython(const char* script, const QStringList& arguments);
};

void tst_Unzipper::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Runs "python3 -c <script>" followed by the arguments, so they arrive as sys.argv[1] onward; on
// failure the script's stderr is logged.
bool tst_Unzipper::runPython(const char* script, const QStringList& arguments)
{
    const auto result
        = runProcess(QStringLiteral("python3"),
                     QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (result.exitCode != 0)
        qWarning("python3: %s", result.err.constData());
    return result.exitCode == 0;
}

// Writes each entry's data to python-data/<index> and one tab-separated line per entry to
// python-data/list, then runs PYTHON_WRITER; these helper files stay in the temporary folder,
// which is why tests that list its files expect them.
bool tst_Unzipper::pythonZip(const QString& archive, const QList<Entry>& entries)
{
    QByteArray list;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries.at(i);
        const QString source = path(QStringLiteral("python-data/%1").arg(i));
        if (!writeFile(source, e.data))
            return false;
        // A folder entry gets an empty source field, so the writer stores it without data.
        list += (QStringList{e.name, e.name.endsWith('/') ? QString() : source,
                             e.kind.isEmpty() ? QStringLiteral("deflated") : e.kind, e.comment}
                     .join('\t')
                 + '\n')
                    .toUtf8();
    }
    const QString listFile = path(QStringLiteral("python-data/list"));
    return writeFile(listFile, list) && runPython(PYTHON_WRITER, {archive, listFile});
}

void tst_Unzipper::readsArchivesOfOtherTools_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("script");

    // Each script runs in the source folder with the archive path as $1.
    const QString walker = QStringLiteral(
        "import os, sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.%1) as zf:\n"
        "    for folder, dirs, files in sorted(os.walk('.')):\n"
        "        for d in sorted(dirs):\n"
        "            zf.write(os.path.join(folder, d))\n"
        "        for f in sorted(files):\n"
        "            path = os.path.join(folder, f)\n"
        "            if %2:\n"
        "                with open(path, 'rb') as src, zf.open(path[2:], 'w', force_zip64=True) "
        "as dst:\n"
        "                    dst.write(src.read())\n"
        "            else:\n"
        "                zf.write(path)\n");
    QTest::newRow("python deflated") << "python3" << walker.arg("ZIP_DEFLATED", "False");
    QTest::newRow("python stored") << "python3" << walker.arg("ZIP_STORED", "False");
    QTest::newRow("python zip64") << "python3" << walker.arg("ZIP_DEFLATED", "True");
    // Runs through sh, with the archive path as $1.
    QTest::newRow("zip") << "sh"
                         << "zip -q -r \"$1\" .";
    QTest::newRow("zip stored") << "sh"
                                << "zip -q -r -0 \"$1\" .";
    // With "-" the archive goes to stdout, where zip cannot seek back, so the sizes follow each
    // entry's data instead of sitting in its header.
    QTest::newRow("zip streamed with data descriptors") << "sh"
                                                        << "zip -q -r - . > \"$1\"";
}

void tst_Unzipper::readsArchivesOfOtherTools()
{
    QFETCH(QString, program);
    QFETCH(QString, script);
    if (program == QLatin1String("sh"))
        REQUIRE_PROGRAM("zip");
    else
        REQUIRE_PROGRAM("python3");

    // A file in a subfolder, a name with non-ASCII characters, and 70000 random bytes beside a
    // large text.
    const QMap<QString, QByteArray> files{
        {QStringLiteral("config.xml"), text(2000)},
        {QStringLiteral("sub/data.bin"), randomBytes(70000)},
        {QStringLiteral("sub/ünï €.txt"), QByteArray("small")},
    };
    const QString source = path(QStringLiteral("source"));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(source + '/' + it.key(), it.value()));
    const QString archive = path(QStringLiteral("other.zip"));
    // For sh, "sh" fills $0 and the archive and source become $1 and $2; for python, argv[1] is
    // the archive, argv[2] the source and argv[3] the script, run after changing into the source
    // folder.
    const QStringList arguments
        = program == QLatin1String("sh")
              ? QStringList{"-c", "cd \"$2\" && " + script, "sh", archive, source}
              : QStringList{"-c", "import os, sys; os.chdir(sys.argv[2]); exec(sys.argv[3])",
                            archive, source, script};
    const auto made = runProcess(program, arguments);
    QVERIFY2(made.exitCode == 0, made.err.constData());

    Unzipper unzipper;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QByteArray out;
        // loadBytes opens the archive, reads the one named entry and closes it again, as the
        // isOpen check after each read shows.
        QVERIFY2(unzipper.loadBytes(archive, it.key(), out), qPrintable(unzipper.errorString()));
        QCOMPARE(out, it.value());
        QVERIFY(!unzipper.isOpen());
    }

    const QString target = path(QStringLiteral("extracted"));
    QVERIFY2(unzipper.unzip(archive, target), qPrintable(unzipper.errorString()));
    // Only files are compared, because folder entries become folders that filesBelow does not
    // list.
    QCOMPARE(filesBelow(target), QStringList(files.keys()));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QCOMPARE(readFile(target + '/' + it.key()), it.value());
}

void tst_Unzipper::fileInfo()
{
    REQUIRE_PROGRAM("python3");
    const QString archive = path(QStringLiteral("info.zip"));
    QVERIFY(pythonZip(archive, {{"docs/", {}, "stored", ""},
                                {"docs/hello.txt", "hello world", "stored", "a comment"},
                                {"packed.xml", text(500), "deflated", ""}}));
    Unzipper unzipper(archive);
    QVERIFY(unzipper.isOpen());
    QCOMPARE(unzipper.getFileCount(), 3);

    UzFileInfo info;
    // Indexes follow the order in which the entries were written.
    QVERIFY(unzipper.getFileInfo(0, info));
    QCOMPARE(info.fileName, "docs/");
    QVERIFY(info.isDirectory);

    QVERIFY(unzipper.getFileInfo(1, info));
    QCOMPARE(info.fileName, "docs/hello.txt");
    QCOMPARE(info.comment, "a comment");
    QVERIFY(!info.isDirectory);
    QCOMPARE(info.compressionMethod, 0u);
    // The CRC-32 of "hello world"; stored entries keep equal compressed and uncompressed sizes of
    // 11 bytes.
    QCOMPARE(info.crc, 0x0d4a1185u);
    QCOMPARE(info.compressedSize, 11u);
    QCOMPARE(info.uncompressedSize, 11u);
    // DOS date and time of the writer's 2020-01-02 03:04:06: years since 1980 from bit 9, month
    // from bit 5, then day gives 20514; hours from bit 11, minutes from bit 5, then seconds halved
    // gives 6275; the date fills the upper 16 bits.
    const quint32 date = ((2020 - 1980) << 9) | (1 << 5) | 2;
    const quint32 time = (3 << 11) | (4 << 5) | (6 / 2);
    QCOMPARE(info.dosDate, (date << 16) | time);
    // The writer sets Unix mode 0100644 in the upper 16 bits of the external attributes.
    QCOMPARE(info.externalAttributes, quint32(0100644) << 16);
    QCOMPARE(info.internalAttributes, 0u);

    QVERIFY(unzipper.getFileInfo(2, info));
    QCOMPARE(info.compressionMethod, 8u);
    // Version 20 is what a deflated entry needs.
    QCOMPARE(info.versionNeeded, 20u);
    QCOMPARE(info.uncompressedSize, quint32(text(500).size()));
    QVERIFY(info.compressedSize < info.uncompressedSize);

    // An index past the last entry fails and leaves an empty name in info.
    QVERIFY(!unzipper.getFileInfo(3, info));
    QCOMPARE(info.fileName, "");
    unzipper.closeZip();
    // Once the archive is closed there is no current entry, and the count drops to 0.
    QVERIFY(!unzipper.getFileInfo(info));
    QCOMPARE(unzipper.getFileCount(), 0);
}

void tst_Unzipper::longEntryName()
{
    REQUIRE_PROGRAM("python3");
    // The record holds 260 characters of a name; extraction still uses all of it.
    const QString name = QString(150, 'a') + '/' + QString(149, 'b');
    const QString archive = path(QStringLiteral("long.zip"));
    QVERIFY(pythonZip(archive, {{name, "long", "deflated", QString(300, 'c')}}));

    Unzipper unzipper(archive);
    UzFileInfo info;
    QVERIFY(unzipper.getFileInfo(0, info));
    QCOMPARE(QByteArray(info.fileName), name.left(260).toLatin1());
    QCOMPARE(QByteArray(info.comment), QByteArray(255, 'c'));

    QVERIFY(unzipper.unzipFile(0, path(QStringLiteral("out"))));
    // The file lands under the full 300-character name, not the cut one.
    QCOMPARE(readFile(path(QStringLiteral("out/")) + name), QByteArray("long"));
}

void tst_Unzipper::navigation()
{
    REQUIRE_PROGRAM("python3");
    const QString archive = path(QStringLiteral("nav.zip"));
    QVERIFY(pythonZip(archive, {{"a.XML", "1"}, {"b.txt", "2"}, {"c", "3"}}));
    Unzipper unzipper(archive);
    // The suffix filter of gotoFirstFile is case-sensitive, while gotoFile by name ignores case.
    QVERIFY(!unzipper.gotoFirstFile(".xml"));
    QVERIFY(unzipper.gotoFirstFile(".XML"));
    QVERIFY(unzipper.gotoFile(QStringLiteral("B.TXT")));
    UzFileInfo info;
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "b.txt");
    QVERIFY(!unzipper.gotoFile(QStringLiteral("missing.txt")));

    // The same path is rewritten with new entries and reopened; "x.y/c" has a dot only in its
    // folder and does not match ".xml".
    QVERIFY(pythonZip(archive, {{"a.txt", "1"}, {"b.xml", "2"}, {"x.y/c", "3"}, {"c.xml", "4"}}));
    QVERIFY(unzipper.openZip(archive));
    QVERIFY(unzipper.gotoFirstFile(".xml"));
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "b.xml");
    // gotoNextFile with a suffix goes on from the current entry and skips those that do not match.
    QVERIFY(unzipper.gotoNextFile(".xml"));
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "c.xml");
    QVERIFY(!unzipper.gotoNextFile(".xml"));

    // Four entries: the first plus three steps reach the last, and one more step fails.
    QVERIFY(unzipper.gotoFirstFile());
    QVERIFY(unzipper.gotoNextFile());
    QVERIFY(unzipper.gotoNextFile());
    QVERIFY(unzipper.gotoNextFile());
    QVERIFY(!unzipper.gotoNextFile());

    QVERIFY(unzipper.gotoFile(2));
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "x.y/c");
    // Indexes outside 0 to count - 1 fail, both below and above.
    QVERIFY(!unzipper.gotoFile(-1));
    QVERIFY(!unzipper.gotoFile(4));
}

void tst_Unzipper::entryIntoMemory()
{
    REQUIRE_PROGRAM("python3");
    const QString archive = path(QStringLiteral("memory.zip"));
    const QByteArray big = randomBytes(100000);
    QVERIFY(pythonZip(archive, {{"dir/", {}}, {"big.bin", big}}));

    Unzipper unzipper;
    // loadBytes appends to what the array already holds instead of replacing it.
    QByteArray out("prefix");
    // The entry name is matched without regard to case.
    QVERIFY(unzipper.loadBytes(archive, "BIG.bin", out));
    QCOMPARE(out, "prefix" + big);
    QVERIFY(!unzipper.isOpen());

    QByteArray untouched("same");
    // A folder entry counts as found and read but appends nothing.
    QVERIFY(unzipper.loadBytes(archive, "dir/", untouched));
    QCOMPARE(untouched, QByteArray("same"));
    QVERIFY(!unzipper.isOpen());

    QVERIFY(!unzipper.loadBytes(archive, "missing", untouched));
    QCOMPARE(unzipper.error(), Unzipper::EntryNotFoundError);
    QCOMPARE(unzipper.errorString(), QStringLiteral("The archive has no entry \"missing\""));
    QVERIFY(!unzipper.isOpen());
    // loadBytes closed the archive it opened, so a later unzipTo has no archive and reports
    // NotOpenError.
    QVERIFY(!unzipper.unzipTo("big.bin", untouched));
    QCOMPARE(unzipper.error(), Unzipper::NotOpenError);
}

void tst_Unzipper::pathLengthLimit()
{
    // A real archive whose path is exactly 260 characters long, then one of 261.
    const QString folder = path(QStringLiteral("p"));
    QVERIFY(QDir().mkpath(folder));
    // Room left for x's after the folder, the '/' and ".zip"; e.g. a 40-character folder leaves
    // 215, making at260 exactly 260 characters long.
    const int room = 260 - folder.size() - 1 - 4;
    QVERIFY(room > 10 && room < 250);
    const QString at260 = folder + '/' + QString(room, 'x') + ".zip";
    const QString at261 = folder + '/' + QString(room + 1, 'x') + ".zip";
    QCOMPARE(at260.size(), 260);
    // Zipper::zip returns 0 on success, so both archives exist on disk.
    QCOMPARE(Zipper::zip("a.txt", "a", at260), 0);
    QCOMPARE(Zipper::zip("a.txt", "a", at261), 0);

    QVERIFY(Unzipper(at260).isOpen());
    // The default output folder is the archive path without ".zip".
    QCOMPARE(Unzipper(at260).outputFolder(), at260.chopped(4));
    // The constructor refuses the 261-character path, while openZip below accepts it.
    QVERIFY(!Unzipper(at261).isOpen());
    QVERIFY(!Unzipper(QString()).isOpen());
    Unzipper unzipper;
    QVERIFY(unzipper.openZip(at261));
    // A failed open of an empty path leaves the unzipper closed, even though an archive was open
    // just before.
    QVERIFY(!unzipper.openZip(QString()));
    QVERIFY(!unzipper.isOpen());
}

void tst_Unzipper::stripOffExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stripped");

    QTest::newRow("extension") << "/home/u/project.wdprj"
                               << "/home/u/project";
    QTest::newRow("two dots") << "a/b.tar.gz"
                              << "a/b.tar";
    // The cut is made at the last dot anywhere in the path, even inside a folder name, and a path
    // without a dot gives an empty string.
    QTest::newRow("dot only in a folder") << "/home/u.v/project"
                                          << "/home/u";
    QTest::newRow("no dot") << "/home/u/project"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Unzipper::stripOffExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, stripped);
    QCOMPARE(Unzipper::stripOffExtension(path), stripped);
}

void tst_Unzipper::folders()
{
    // An empty path fails, nested folders are created in one call, an existing folder succeeds
    // again, and an existing file under that name fails.
    QVERIFY(!Unzipper::createFolder(QString()));
    QVERIFY(Unzipper::createFolder(path(QStringLiteral("a/b/c"))));
    QVERIFY(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());
    QVERIFY(Unzipper::createFolder(path(QStringLiteral("a/b"))));
    QVERIFY(writeFile(path(QStringLiteral("file")), "x"));
    QVERIFY(!Unzipper::createFolder(path(QStringLiteral("file"))));

    Unzipper unzipper;
    QVERIFY(unzipper.setOutputFolder(path(QStringLiteral("out/here"))));
    QCOMPARE(unzipper.outputFolder(), path(QStringLiteral("out/here")));
    QVERIFY(QFileInfo(path(QStringLiteral("out/here"))).isDir());
    // A failed setOutputFolder keeps the previous folder.
    QVERIFY(!unzipper.setOutputFolder(path(QStringLiteral("file"))));
    QCOMPARE(unzipper.outputFolder(), path(QStringLiteral("out/here")));
}

void tst_Unzipper::defaultOutputFolder()
{
    REQUIRE_PROGRAM("python3");
    const QString archive = path(QStringLiteral("project.wdprj"));
    QVERIFY(pythonZip(archive, {{"config.xml", "<c/>"}, {"img/logo.png", "png"}}));
    Unzipper unzipper(archive);
    // Without arguments, unzip extracts into the default output folder, the archive path without
    // its extension, and leaves the archive open.
    QVERIFY(unzipper.unzip());
    QCOMPARE(filesBelow(path(QStringLiteral("project"))),
             QStringList({"config.xml", "img/logo.png"}));
    QVERIFY(unzipper.isOpen());

    // Without any dot in its path an archive has no default folder to go to.
    if (m_dir->path().contains('.'))
        QSKIP("the temporary folder's path has a dot");
    const QString plain = path(QStringLiteral("plain"));
    QVERIFY(QFile::copy(archive, plain));
    QVERIFY(unzipper.openZip(plain));
    QCOMPARE(unzipper.outputFolder(), QString());
    QVERIFY(!unzipper.unzip());
    // An empty output folder makes unzip fail with FolderError.
    QCOMPARE(unzipper.error(), Unzipper::FolderError);
}

void tst_Unzipper::refusesEntriesOutsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");

    QTest::newRow("parent") << "../evil.txt" << true;
    QTest::newRow("deeper parent") << "a/../../evil.txt" << true;
    QTest::newRow("parent with backslashes") << "..\\evil.txt" << true;
    // Any ".." component is refused, even one that would stay inside the output folder.
    QTest::newRow("parent that stays inside") << "a/../evil.txt" << true;
    // ABSOLUTE is replaced by the temporary folder's path, making an absolute name that points
    // into the test's own folder.
    QTest::newRow("absolute") << "ABSOLUTE/evil.txt" << true;
    QTest::newRow("drive letter") << "C:/evil.txt" << true;
    // Two dots inside a name are not a parent component, so this entry is extracted.
    QTest::newRow("dots inside a name") << "a..b/c..txt" << false;
}

void tst_Unzipper::refusesEntriesOutsideTheFolder()
{
    REQUIRE_PROGRAM("python3");
    QFETCH(QString, name);
    QFETCH(bool, refused);
    name.replace(QLatin1String("ABSOLUTE"), m_dir->path());

    const QString archive = path(QStringLiteral("hostile.zip"));
    QVERIFY(pythonZip(archive, {{"first.txt", "1"}, {name, "evil"}}));
    // The output folder is two levels deep, so "../" would land in out/ and "a/../../" in the
    // temporary folder itself, both places filesBelow would see.
    const QString out = path(QStringLiteral("out/inner"));
    Unzipper unzipper;
    QCOMPARE(unzipper.unzip(archive, out), !refused);

    // first.txt precedes the hostile entry and remains extracted even when the archive is refused;
    // everything else is the archive and the python helper files.
    QStringList expected{"hostile.zip", "out/inner/first.txt", "python-data/0", "python-data/1",
                         "python-data/list"};
    if (refused) {
        QCOMPARE(unzipper.error(), Unzipper::UnsafeEntryNameError);
        QVERIFY(unzipper.errorString().contains("outside the output folder"));
    } else {
        expected << "out/inner/" + name;
        expected.sort();
    }
    QCOMPARE(filesBelow(m_dir->path()), expected);
}

void tst_Unzipper::refusesEntriesTooLarge()
{
    REQUIRE_PROGRAM("python3");
    const QString declared = path(QStringLiteral("declared.zip"));
    QVERIFY(pythonZip(declared, {{"config.xml", text(100)}}));
    // Both headers now declare 300 MiB, over the default 256 MiB limit; the refusal comes before
    // any data is read, leaving out unchanged and the archive closed.
    QVERIFY(runPython(PYTHON_SIZE_PATCHER, {declared, QString::number(300 * 1024 * 1024)}));
    Unzipper unzipper;
    QByteArray out("unchanged");
    QVERIFY(!unzipper.loadBytes(declared, "config.xml", out));
    QCOMPARE(unzipper.error(), Unzipper::EntryTooLargeError);
    QCOMPARE(unzipper.errorString(),
             QStringLiteral("The archive entry \"config.xml\" is larger than 256 MiB"));
    QCOMPARE(out, QByteArray("unchanged"));
    QVERIFY(!unzipper.isOpen());

    const QString huge = path(QStringLiteral("huge.zip"));
    // A genuine 257 MiB entry whose declared size is true, compressed to under 2 MiB, is refused
    // as well.
    QVERIFY(runPython(PYTHON_HUGE_WRITER, {huge}));
    QVERIFY(QFileInfo(huge).size() < 2 * 1024 * 1024);
    QVERIFY(!unzipper.loadBytes(huge, "huge.bin", out));
    QCOMPARE(unzipper.error(), Unzipper::EntryTooLargeError);
    QCOMPARE(out, QByteArray("unchanged"));
}

void tst_Unzipper::refusesEntriesLargerThanDeclared()
{
    REQUIRE_PROGRAM("python3");
    const QString archive = path(QStringLiteral("understated.zip"));
    QVERIFY(pythonZip(archive, {{"config.xml", text(1000)}}));
    // The declared size becomes 1000 bytes while the real data is much longer; reading stops at
    // the declared size, reports ReadError and appends at most 1000 bytes.
    QVERIFY(runPython(PYTHON_SIZE_PATCHER, {archive, QStringLiteral("1000")}));
    Unzipper unzipper;
    QByteArray out;
    QVERIFY(!unzipper.loadBytes(archive, "config.xml", out));
    QCOMPARE(unzipper.error(), Unzipper::ReadError);
    QVERIFY(out.size() <= 1000);
}

void tst_Unzipper::damagedArchives_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<Unzipper::Error>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Unzipper::Error>("extractError");

    // %1 is the archive's path.
    const QString notAnArchive = QStringLiteral("%1 cannot be opened as a zip archive");
    QTest::newRow("empty file") << "empty" << Unzipper::OpenError << notAnArchive
                                << Unzipper::OpenError;
    QTest::newRow("not an archive")
        << "text" << Unzipper::OpenError << notAnArchive << Unzipper::OpenError;
    QTest::newRow("first half") << "half" << Unzipper::OpenError << notAnArchive
                                << Unzipper::OpenError;
    // The directory is found but its offsets are off: no entry can be found or read.
    QTest::newRow("end record cut")
        << "cut end" << Unzipper::EntryNotFoundError << "The archive has no entry \"config.xml\""
        << Unzipper::ReadError;
    QTest::newRow("flipped data byte")
        << "flip" << Unzipper::ReadError
        << QStringLiteral("The archive entry \"config.xml\" is damaged") << Unzipper::ReadError;
    QTest::newRow("missing file") << "missing" << Unzipper::FileNotFoundError
                                  << QStringLiteral("%1 does not exist")
                                  << Unzipper::FileNotFoundError;
    QTest::newRow("folder") << "folder" << Unzipper::OpenError << notAnArchive
                            << Unzipper::OpenError;
}

void tst_Unzipper::damagedArchives()
{
    REQUIRE_PROGRAM("python3");
    QFETCH(QString, damage);
    QFETCH(Unzipper::Error, error);
    QFETCH(QString, message);
    QFETCH(Unzipper::Error, extractError);
    const QString good = path(QStringLiteral("good.zip"));
    // 60000 hex digits compress to well over 1000 bytes, so byte 500 flipped below lies past the
    // entry's local header, inside its data.
    QVERIFY(pythonZip(good, {{"config.xml", randomBytes(30000).toHex()}}));
    QByteArray bytes = readFile(good);
    QVERIFY(bytes.size() > 1000);

    const QString archive = path(QStringLiteral("damaged.zip"));
    if (damage == "empty")
        bytes.clear();
    else if (damage == "text")
        bytes = "<configurator/>\n";
    else if (damage == "half")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "cut end")
        bytes.chop(10);
    else if (damage == "flip")
        bytes[500] = char(bytes.at(500) ^ 0x55);
    // For "folder" the archive path is a directory, and for "missing" nothing is written there.
    if (damage == "folder")
        QVERIFY(QDir().mkpath(archive));
    else if (damage != "missing")
        QVERIFY(writeFile(archive, bytes));
    message.replace(QLatin1String("%1"), archive);

    Unzipper unzipper;
    QByteArray out;
    QVERIFY(!unzipper.loadBytes(archive, "config.xml", out));
    QVERIFY(!unzipper.isOpen());
    QCOMPARE(unzipper.error(), error);
    QCOMPARE(unzipper.errorString(), message);
    // Extraction may report a different error than the read by name, e.g. ReadError instead of
    // EntryNotFoundError when the end record is cut.
    QVERIFY(!unzipper.unzip(archive, path(QStringLiteral("out"))));
    QCOMPARE(unzipper.error(), extractError);
    QVERIFY(!QFile::exists(path(QStringLiteral("out/config.xml")))
            || readFile(path(QStringLiteral("out/config.xml"))) != readFile(good));
}

void tst_Unzipper::extractionLimits_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("declared");
    QTest::addColumn<Unzipper::Error>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("extracted");

    // Entries of 1 MiB; at most 1 MiB an entry and 2 MiB in all.
    const int mebibyte = 1024 * 1024;
    QTest::newRow("two entries fill the total") << 2 << 0 << Unzipper::NoError << "" << 2;
    // Three real 1 MiB entries add up to 3 MiB, which is refused from the declared sizes before
    // any file is written.
    QTest::newRow("three entries are refused before any is written")
        << 3 << 0 << Unzipper::TotalTooLargeError << "The archive's entries hold more than 2 MiB"
        << 0;
    // One byte over the per-entry limit is enough.
    QTest::newRow("an entry declaring more than the entry limit")
        << 1 << mebibyte + 1 << Unzipper::EntryTooLargeError
        << "The archive entry \"0.bin\" is larger than 1 MiB" << 0;
    // Each entry declares 1.5 MiB, within the entry limit, but two together declare 3 MiB, over
    // the 2 MiB total.
    QTest::newRow("entries declaring more than the total together")
        << 2 << mebibyte / 2 * 3 << Unzipper::TotalTooLargeError
        << "The archive's entries hold more than 2 MiB" << 0;
}

void tst_Unzipper::extractionLimits()
{
    REQUIRE_PROGRAM("python3");
    QFETCH(int, entries);
    QFETCH(int, declared);
    QFETCH(Unzipper::Error, error);
    QFETCH(QString, message);
    QFETCH(int, extracted);

    const QString archive = path(QStringLiteral("limits.zip"));
    QList<Entry> list;
    for (int i = 0; i < entries; ++i)
        list.append({QStringLiteral("%1.bin").arg(i), QByteArray(1024 * 1024, char('a' + i)),
                     "deflated", ""});
    QVERIFY(pythonZip(archive, list));
    if (declared > 0)
        QVERIFY(runPython(PYTHON_ALL_SIZES_PATCHER, {archive, QString::number(declared)}));

    Unzipper unzipper;
    // Limits set on this unzipper apply to unzip, to unzipFile and to loadBytes alike.
    unzipper.setMaxEntrySize(1024 * 1024);
    unzipper.setMaxTotalSize(2 * 1024 * 1024);
    const QString out = path(QStringLiteral("out"));
    QCOMPARE(unzipper.unzip(archive, out), error == Unzipper::NoError);
    QCOMPARE(unzipper.error(), error);
    if (error != Unzipper::NoError)
        QCOMPARE(unzipper.errorString(), message);
    QCOMPARE(filesBelow(out).size(), extracted);

    // One entry on its own meets the same limit as one read into memory.
    QVERIFY(unzipper.openZip(archive));
    QVERIFY(unzipper.gotoFile(0));
    // The entry limit is inclusive: an unpatched 1 MiB entry fits, while 1 MiB + 1 and 1.5 MiB do
    // not.
    const bool oneFits = declared <= 1024 * 1024;
    // unzipFile extracts the current entry, selected by gotoFile(0), into the given folder.
    QCOMPARE(unzipper.unzipFile(path(QStringLiteral("single"))), oneFits);
    QByteArray bytes;
    // loadBytes opens the archive again by itself, keeping the limits set above.
    QCOMPARE(unzipper.loadBytes(archive, QStringLiteral("0.bin"), bytes), oneFits);
    if (!oneFits) {
        QCOMPARE(unzipper.error(), Unzipper::EntryTooLargeError);
        QVERIFY(!QFile::exists(path(QStringLiteral("single/0.bin"))));
    }
}

void tst_Unzipper::neverWritesThroughLinks()
{
    REQUIRE_PROGRAM("python3");
    const QString archive = path(QStringLiteral("links.zip"));
    QVERIFY(pythonZip(archive, {{"planted.txt", "from the archive"}}));
    const QString victim = path(QStringLiteral("victim.txt"));
    QVERIFY(writeFile(victim, "precious"));
    const QString out = path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // The output folder already holds a symbolic link named like the entry, pointing at a file
    // outside it.
    QVERIFY(QFile::link(victim, out + QStringLiteral("/planted.txt")));

    Unzipper unzipper;
    QVERIFY(!unzipper.unzip(archive, out));
    // The write is refused instead of following the link, and the linked file keeps its content.
    QCOMPARE(unzipper.error(), Unzipper::WriteError);
    QCOMPARE(unzipper.errorString(),
             QStringLiteral("The file \"%1/planted.txt\" cannot be written").arg(out));
    QCOMPARE(readFile(victim), QByteArray("precious"));

    // A linked folder inside the output folder leads nowhere else either.
    QVERIFY(pythonZip(archive, {{"linked/planted.txt", "from the archive"}}));
    const QString outside = path(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    // A symbolic link to a folder outside takes the place of the entry's folder; the entry is
    // refused as unsafe and nothing reaches that folder.
    QVERIFY(QFile::link(outside, out + QStringLiteral("/linked")));
    QVERIFY(!unzipper.unzip(archive, out));
    QCOMPARE(unzipper.error(), Unzipper::UnsafeEntryNameError);
    QVERIFY(QDir(outside).isEmpty());
}

QTEST_GUILESS_MAIN(tst_Unzipper)
#include "tst_unzipper.moc"
