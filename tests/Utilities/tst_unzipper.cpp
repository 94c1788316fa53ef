#include "common/Files.h"
#include "common/ProcessRunner.h"

#include <Utilities/Zip/Unzipper.h>
#include <Utilities/Zip/Zipper.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Utilities::Zip;
using TestCommon::readFile;
using TestCommon::runProcess;
using TestCommon::writeFile;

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

// 257 MiB of zeros, deflated a MiB at a time: a real archive just above the limit.
const char* const PYTHON_HUGE_WRITER = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as zf:
    with zf.open('huge.bin', 'w') as entry:
        chunk = bytes(1024 * 1024)
        for _ in range(257):
            entry.write(chunk)
)";

struct Entry
{
    QString name;
    QByteArray data;
    QString kind;
    QString comment;
};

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
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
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

private:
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

bool tst_Unzipper::runPython(const char* script, const QStringList& arguments)
{
    const auto result
        = runProcess(QStringLiteral("python3"),
                     QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (result.exitCode != 0)
        qWarning("python3: %s", result.err.constData());
    return result.exitCode == 0;
}

bool tst_Unzipper::pythonZip(const QString& archive, const QList<Entry>& entries)
{
    QByteArray list;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries.at(i);
        const QString source = path(QStringLiteral("python-data/%1").arg(i));
        if (!writeFile(source, e.data))
            return false;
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
    QTest::newRow("zip") << "sh"
                         << "zip -q -r \"$1\" .";
    QTest::newRow("zip stored") << "sh"
                                << "zip -q -r -0 \"$1\" .";
    QTest::newRow("zip streamed with data descriptors") << "sh"
                                                        << "zip -q -r - . > \"$1\"";
}

void tst_Unzipper::readsArchivesOfOtherTools()
{
    QFETCH(QString, program);
    QFETCH(QString, script);

    const QMap<QString, QByteArray> files{
        {QStringLiteral("config.xml"), text(2000)},
        {QStringLiteral("sub/data.bin"), randomBytes(70000)},
        {QStringLiteral("sub/ünï €.txt"), QByteArray("small")},
    };
    const QString source = path(QStringLiteral("source"));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(source + '/' + it.key(), it.value()));
    const QString archive = path(QStringLiteral("other.zip"));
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
        QVERIFY2(unzipper.loadBytes(archive, it.key(), out), qPrintable(unzipper.errorString()));
        QCOMPARE(out, it.value());
        QVERIFY(!unzipper.isOpen());
    }

    const QString target = path(QStringLiteral("extracted"));
    QVERIFY2(unzipper.unzip(archive, target), qPrintable(unzipper.errorString()));
    QCOMPARE(filesBelow(target), QStringList(files.keys()));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QCOMPARE(readFile(target + '/' + it.key()), it.value());
}

void tst_Unzipper::fileInfo()
{
    const QString archive = path(QStringLiteral("info.zip"));
    QVERIFY(pythonZip(archive, {{"docs/", {}, "stored", ""},
                                {"docs/hello.txt", "hello world", "stored", "a comment"},
                                {"packed.xml", text(500), "deflated", ""}}));
    Unzipper unzipper(archive);
    QVERIFY(unzipper.isOpen());
    QCOMPARE(unzipper.getFileCount(), 3);

    UzFileInfo info;
    QVERIFY(unzipper.getFileInfo(0, info));
    QCOMPARE(info.fileName, "docs/");
    QVERIFY(info.isDirectory);

    QVERIFY(unzipper.getFileInfo(1, info));
    QCOMPARE(info.fileName, "docs/hello.txt");
    QCOMPARE(info.comment, "a comment");
    QVERIFY(!info.isDirectory);
    QCOMPARE(info.compressionMethod, 0u);
    QCOMPARE(info.crc, 0x0d4a1185u);
    QCOMPARE(info.compressedSize, 11u);
    QCOMPARE(info.uncompressedSize, 11u);
    const quint32 date = ((2020 - 1980) << 9) | (1 << 5) | 2;
    const quint32 time = (3 << 11) | (4 << 5) | (6 / 2);
    QCOMPARE(info.dosDate, (date << 16) | time);
    QCOMPARE(info.externalAttributes, quint32(0100644) << 16);
    QCOMPARE(info.internalAttributes, 0u);

    QVERIFY(unzipper.getFileInfo(2, info));
    QCOMPARE(info.compressionMethod, 8u);
    QCOMPARE(info.versionNeeded, 20u);
    QCOMPARE(info.uncompressedSize, quint32(text(500).size()));
    QVERIFY(info.compressedSize < info.uncompressedSize);

    QVERIFY(!unzipper.getFileInfo(3, info));
    QCOMPARE(info.fileName, "");
    unzipper.closeZip();
    QVERIFY(!unzipper.getFileInfo(info));
    QCOMPARE(unzipper.getFileCount(), 0);
}

void tst_Unzipper::longEntryName()
{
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
    QCOMPARE(readFile(path(QStringLiteral("out/")) + name), QByteArray("long"));
}

void tst_Unzipper::navigation()
{
    const QString archive = path(QStringLiteral("nav.zip"));
    QVERIFY(pythonZip(archive, {{"a.XML", "1"}, {"b.txt", "2"}, {"c", "3"}}));
    Unzipper unzipper(archive);
    QVERIFY(!unzipper.gotoFirstFile(".xml"));
    QVERIFY(unzipper.gotoFirstFile(".XML"));
    QVERIFY(unzipper.gotoFile(QStringLiteral("B.TXT")));
    UzFileInfo info;
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "b.txt");
    QVERIFY(!unzipper.gotoFile(QStringLiteral("missing.txt")));

    QVERIFY(pythonZip(archive, {{"a.txt", "1"}, {"b.xml", "2"}, {"x.y/c", "3"}, {"c.xml", "4"}}));
    QVERIFY(unzipper.openZip(archive));
    QVERIFY(unzipper.gotoFirstFile(".xml"));
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "b.xml");
    QVERIFY(unzipper.gotoNextFile(".xml"));
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "c.xml");
    QVERIFY(!unzipper.gotoNextFile(".xml"));

    QVERIFY(unzipper.gotoFirstFile());
    QVERIFY(unzipper.gotoNextFile());
    QVERIFY(unzipper.gotoNextFile());
    QVERIFY(unzipper.gotoNextFile());
    QVERIFY(!unzipper.gotoNextFile());

    QVERIFY(unzipper.gotoFile(2));
    QVERIFY(unzipper.getFileInfo(info));
    QCOMPARE(info.fileName, "x.y/c");
    QVERIFY(!unzipper.gotoFile(-1));
    QVERIFY(!unzipper.gotoFile(4));
}

void tst_Unzipper::entryIntoMemory()
{
    const QString archive = path(QStringLiteral("memory.zip"));
    const QByteArray big = randomBytes(100000);
    QVERIFY(pythonZip(archive, {{"dir/", {}}, {"big.bin", big}}));

    Unzipper unzipper;
    QByteArray out("prefix");
    QVERIFY(unzipper.loadBytes(archive, "BIG.bin", out));
    QCOMPARE(out, "prefix" + big);
    QVERIFY(!unzipper.isOpen());

    QByteArray untouched("same");
    QVERIFY(unzipper.loadBytes(archive, "dir/", untouched));
    QCOMPARE(untouched, QByteArray("same"));
    QVERIFY(!unzipper.isOpen());

    QVERIFY(!unzipper.loadBytes(archive, "missing", untouched));
    QCOMPARE(unzipper.error(), Unzipper::EntryNotFoundError);
    QCOMPARE(unzipper.errorString(), QStringLiteral("The archive has no entry \"missing\""));
    QVERIFY(!unzipper.isOpen());
    QVERIFY(!unzipper.unzipTo("big.bin", untouched));
    QCOMPARE(unzipper.error(), Unzipper::NotOpenError);
}

void tst_Unzipper::pathLengthLimit()
{
    // A real archive whose path is exactly 260 characters long, then one of 261.
    const QString folder = path(QStringLiteral("p"));
    QVERIFY(QDir().mkpath(folder));
    const int room = 260 - folder.size() - 1 - 4;
    QVERIFY(room > 10 && room < 250);
    const QString at260 = folder + '/' + QString(room, 'x') + ".zip";
    const QString at261 = folder + '/' + QString(room + 1, 'x') + ".zip";
    QCOMPARE(at260.size(), 260);
    QCOMPARE(Zipper::zip("a.txt", "a", at260), 0);
    QCOMPARE(Zipper::zip("a.txt", "a", at261), 0);

    QVERIFY(Unzipper(at260).isOpen());
    QCOMPARE(Unzipper(at260).outputFolder(), at260.chopped(4));
    QVERIFY(!Unzipper(at261).isOpen());
    QVERIFY(!Unzipper(QString()).isOpen());
    Unzipper unzipper;
    QVERIFY(unzipper.openZip(at261));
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
    QVERIFY(!unzipper.setOutputFolder(path(QStringLiteral("file"))));
    QCOMPARE(unzipper.outputFolder(), path(QStringLiteral("out/here")));
}

void tst_Unzipper::defaultOutputFolder()
{
    const QString archive = path(QStringLiteral("project.wdprj"));
    QVERIFY(pythonZip(archive, {{"config.xml", "<c/>"}, {"img/logo.png", "png"}}));
    Unzipper unzipper(archive);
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
    QCOMPARE(unzipper.error(), Unzipper::FolderError);
}

void tst_Unzipper::refusesEntriesOutsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");

    QTest::newRow("parent") << "../evil.txt" << true;
    QTest::newRow("deeper parent") << "a/../../evil.txt" << true;
    QTest::newRow("parent with backslashes") << "..\\evil.txt" << true;
    QTest::newRow("parent that stays inside") << "a/../evil.txt" << true;
    QTest::newRow("absolute") << "ABSOLUTE/evil.txt" << true;
    QTest::newRow("drive letter") << "C:/evil.txt" << true;
    QTest::newRow("dots inside a name") << "a..b/c..txt" << false;
}

void tst_Unzipper::refusesEntriesOutsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    name.replace(QLatin1String("ABSOLUTE"), m_dir->path());

    const QString archive = path(QStringLiteral("hostile.zip"));
    QVERIFY(pythonZip(archive, {{"first.txt", "1"}, {name, "evil"}}));
    const QString out = path(QStringLiteral("out/inner"));
    Unzipper unzipper;
    QCOMPARE(unzipper.unzip(archive, out), !refused);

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
    const QString declared = path(QStringLiteral("declared.zip"));
    QVERIFY(pythonZip(declared, {{"config.xml", text(100)}}));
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
    QVERIFY(runPython(PYTHON_HUGE_WRITER, {huge}));
    QVERIFY(QFileInfo(huge).size() < 2 * 1024 * 1024);
    QVERIFY(!unzipper.loadBytes(huge, "huge.bin", out));
    QCOMPARE(unzipper.error(), Unzipper::EntryTooLargeError);
    QCOMPARE(out, QByteArray("unchanged"));
}

void tst_Unzipper::refusesEntriesLargerThanDeclared()
{
    const QString archive = path(QStringLiteral("understated.zip"));
    QVERIFY(pythonZip(archive, {{"config.xml", text(1000)}}));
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

    QTest::newRow("empty file") << "empty";
    QTest::newRow("not an archive") << "text";
    QTest::newRow("first half") << "half";
    QTest::newRow("end record cut") << "cut end";
    QTest::newRow("flipped data byte") << "flip";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("folder") << "folder";
}

void tst_Unzipper::damagedArchives()
{
    QFETCH(QString, damage);
    const QString good = path(QStringLiteral("good.zip"));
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
    if (damage == "folder")
        QVERIFY(QDir().mkpath(archive));
    else if (damage != "missing")
        QVERIFY(writeFile(archive, bytes));

    Unzipper unzipper;
    QByteArray out;
    QVERIFY(!unzipper.loadBytes(archive, "config.xml", out));
    QVERIFY(!unzipper.isOpen());
    QVERIFY(unzipper.error() != Unzipper::NoError);
    QVERIFY(!unzipper.unzip(archive, path(QStringLiteral("out"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("out/config.xml")))
            || readFile(path(QStringLiteral("out/config.xml"))) != readFile(good));
}

QTEST_GUILESS_MAIN(tst_Unzipper)
#include "tst_unzipper.moc"
