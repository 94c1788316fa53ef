// SPDX-License-Identifier: BSD-3-Clause
#include "common/ProcessRunner.h"

#include <Devices/ActuatorDeviceProperties.h>
#include <Devices/Configuration.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>
#include <Utilities/Zip/Zipper.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Velmar::Devices;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Utilities::Zip::Zipper;

namespace {

// Returns a file's permission bits, for example 0600, or -1 if lstat fails. lstat looks at a
// symbolic link itself, not at its target, so a link is never mistaken for the file it points to.
int modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777)
                                                                      : -1;
}

} // namespace

// Tests the "project" subcommands (new, info, convert-plant) by running the program on files in a
// fresh temporary folder. Results are checked through the JSON from "info" and, where noted,
// through the library's own XML reader.
class tst_ProjectCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newProjectReadsBack();
    void newRefusesToReplace();
    void newProjectIsTheOwnersAlone();
    void newNeverFollowsALink_data();
    void newNeverFollowsALink();
    void newRefusesBadGateway_data();
    void newRefusesBadGateway();
    void infoListsDevices();
    void infoEscapesTerminalControls();
    void infoOnUnreadableFiles_data();
    void infoOnUnreadableFiles();
    void convertPlant();
    void usage();

private:
    using Result = TestCommon::ProcessResult<QByteArray>;
    static Result run(const QStringList& arguments);
    static QJsonObject info(const QString& file);
    // Every file a test makes lives in that test's temporary folder.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced in init for each test. QTemporaryDir removes its folder when it is destroyed, by
    // default.
    QScopedPointer<QTemporaryDir> m_dir;
};

tst_ProjectCommand::Result tst_ProjectCommand::run(const QStringList& arguments)
{
    // Runs the program at the KELVONET path with "project" put in front of the given arguments.
    return TestCommon::runProcess(QStringLiteral(KELVONET),
                                  QStringList{QStringLiteral("project")} + arguments);
}

QJsonObject tst_ProjectCommand::info(const QString& file)
{
    const Result result = run({"info", file});
    // On failure the error text is printed as a warning, and the unparsable output gives an empty
    // object, so the comparisons that follow fail instead of crashing.
    if (result.exitCode != 0)
        qWarning("%s", result.err.constData());
    return QJsonDocument::fromJson(result.out).object();
}

void tst_ProjectCommand::init()
{
    m_dir.reset(new QTemporaryDir);
    // Without a usable folder none of the paths below would work, so the test stops here.
    QVERIFY(m_dir->isValid());
}

void tst_ProjectCommand::newProjectReadsBack()
{
    // The name is given without an extension, and the program adds ".wdprj" and prints the full
    // path it wrote.
    const Result made
        = run({"new", path("site"), "--gateway", "192.168.1.35:20001", "--password", "12345"});
    QCOMPARE(made.exitCode, 0);
    QCOMPARE(made.out, (path("site.wdprj") + '\n').toUtf8());

    const QJsonObject project = info(path("site.wdprj"));
    // A new project gets a non-null id and starts at version 0, with no devices and one gateway.
    QVERIFY(!QUuid(project.value("projectID").toString()).isNull());
    QCOMPARE(project.value("projectVersion").toInt(-1), 0);
    QCOMPARE(project.value("devices").toArray(), QJsonArray());
    const QJsonArray servers = project.value("webServers").toArray();
    QCOMPARE(servers.size(), 1);
    const QJsonObject server = servers.at(0).toObject();
    QCOMPARE(server.value("typeId").toInt(), 22001);
    QCOMPARE(server.value("ipAddressType").toInt(-1), 0);
    QCOMPARE(server.value("ip").toString(), QStringLiteral("192.168.1.35"));
    QCOMPARE(server.value("port").toInt(), 20001);
    QCOMPARE(server.value("uc").toInt(-1), 0);
    QVERIFY(server.value("viewer").toBool());
    QStringList pageTypes;
    // The page type ids are collected in file order, so both the set of pages and their order are
    // checked.
    for (const QJsonValue& page : project.value("pages").toArray())
        pageTypes << QString::number(page.toObject().value("typeId").toInt());
    QCOMPARE(pageTypes.join(' '),
             QStringLiteral("1000 2000 3000 8000 20000 21000 22000 23000 7000 18000"));

    // The library's own reader agrees, password included.
    QString error;
    // The library's reader must accept the file. The cast assumes that the first gateway entry is
    // the gateway properties type.
    const std::unique_ptr<Configuration> read(XmlSerializer::read(path("site.wdprj"), &error));
    QVERIFY2(read, qPrintable(error));
    const auto* gateway = static_cast<const WebServerDeviceProperties*>(read->webServers().at(0));
    QCOMPARE(gateway->networkAddress().password(), QStringLiteral("12345"));
    QCOMPARE(read->id().toString(), project.value("projectID").toString());
}

void tst_ProjectCommand::newRefusesToReplace()
{
    // Makes a default project first, so that the next call finds a file already there.
    QCOMPARE(run({"new", path("site.wdprj")}).exitCode, 0);
    QFile file(path("site.wdprj"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Without --force the existing file is refused with exit code 2, and its bytes must stay as
    // they were.
    const Result refused = run({"new", path("site.wdprj"), "--gateway", "10.0.0.1"});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains("use --force"), refused.err.constData());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    // With --force the file is replaced, and the new gateway address shows up in info.
    QCOMPARE(run({"new", path("site.wdprj"), "--gateway", "10.0.0.1", "--force"}).exitCode, 0);
    const QJsonObject project = info(path("site.wdprj"));
    QCOMPARE(project.value("webServers").toArray().at(0).toObject().value("ip").toString(),
             QStringLiteral("10.0.0.1"));
}

// The project holds the gateway's password.
void tst_ProjectCommand::newProjectIsTheOwnersAlone()
{
    // A new file is created readable and writable by its owner only.
    QCOMPARE(run({"new", path("site"), "--password", "987654321"}).exitCode, 0);
    QCOMPARE(modeOf(path("site.wdprj")), 0600);
    // A file the user opened up on purpose keeps its mode when replaced.
    QVERIFY(QFile::setPermissions(path("site.wdprj"), QFile::ReadOwner | QFile::WriteOwner
                                                         | QFile::ReadGroup));
    QCOMPARE(run({"new", path("site"), "--force"}).exitCode, 0);
    // After replacing the file with --force, the mode set by the user is kept: 0640, not 0600.
    QCOMPARE(modeOf(path("site.wdprj")), 0640);
}

void tst_ProjectCommand::newNeverFollowsALink_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<bool>("force");
    // The four rows cover a link to a real file and a link to nothing, each with and without
    // --force.
    QTest::newRow("link to a file, --force") << false << true;
    QTest::newRow("link to a file") << false << false;
    QTest::newRow("dangling link") << true << false;
    QTest::newRow("dangling link, --force") << true << true;
}

// Another user plants a link where the project goes, in a folder both can write.
void tst_ProjectCommand::newNeverFollowsALink()
{
    QFETCH(bool, dangling);
    QFETCH(bool, force);
    const QString victim = path("victim");
    // For the non-dangling rows, the link target holds known content, so any write through the
    // link would show.
    if (!dangling) {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    // The link takes the exact name that "new" will write, so the command finds a link there.
    QVERIFY(QFile::link(victim, path("site.wdprj")));
    QStringList arguments{"new", path("site")};
    if (force)
        arguments << "--force";
    const Result result = run(arguments);
    // Refusing a link gives exit code 1 with a fixed message, even with --force.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, "kelvonet project: cannot write " + path("site.wdprj").toUtf8()
                             + ": it is a symbolic link\n");
    if (dangling) {
        // A dangling link must not lead to its target being created.
        QVERIFY(!QFile::exists(victim));
    } else {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }
}

void tst_ProjectCommand::newRefusesBadGateway_data()
{
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QByteArray>("message");

    // 300 is outside the range of an IPv4 octet.
    QTest::newRow("not an address") << "300.1.1.1" << QByteArray("'300.1.1.1' is not an IPv4");
    QTest::newRow("port zero") << "10.0.0.1:0" << QByteArray("'0' is not a port number");
    // 65536 is one more than the largest 16-bit port number.
    QTest::newRow("port too big") << "10.0.0.1:65536" << QByteArray("is not a port number");
    QTest::newRow("port not a number") << "10.0.0.1:http" << QByteArray("is not a port number");
}

void tst_ProjectCommand::newRefusesBadGateway()
{
    QFETCH(QString, gateway);
    QFETCH(QByteArray, message);
    const Result result = run({"new", path("bad"), "--gateway", gateway});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), result.err.constData());
    // A refused gateway means no project file is written at all.
    QVERIFY(!QFile::exists(path("bad.wdprj")));
}

void tst_ProjectCommand::infoListsDevices()
{
    Configuration configuration(true, QSet<int>());
    configuration.incrementVersion();
    // Adds a gateway. Its id is read back afterwards so the device can be linked to it.
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(4711, 42, QStringLiteral("pw")), false, QStringLiteral("DHCP")));
    const int server = configuration.webServers().at(0)->id();
    // The device description holds quotes, a newline and an escape sequence, to test both how XML
    // saves it and how info prints it.
    QVERIFY(configuration.addDevice(
        server,
        new ActuatorDeviceProperties(-1, BaseDeviceProperties::TypeOnOff,
                                     DeviceAddress(DeviceAddress::ADDRESS_GEN, -1, 3, 1, 0, {2, 4}),
                                     QStringLiteral("All \"lights\"\n\x1b[31m"))));
    QVERIFY(XmlSerializer::write(configuration, path("devices.wdprj")));

    const QJsonObject project = info(path("devices.wdprj"));
    // The single incrementVersion() call shows up as projectVersion 1.
    QCOMPARE(project.value("projectVersion").toInt(), 1);
    const QJsonObject gateway = project.value("webServers").toArray().at(0).toObject();
    QCOMPARE(gateway.value("ipAddressType").toInt(), 1);
    QCOMPARE(gateway.value("uc").toInt(), 4711);
    QVERIFY(!gateway.value("viewer").toBool(true));
    const QJsonArray devices = project.value("devices").toArray();
    QCOMPARE(devices.size(), 1);
    const QJsonObject light = devices.at(0).toObject();
    QCOMPARE(light.value("typeId").toInt(), 2003);
    QCOMPARE(light.value("linkedGatewayId").toInt(), server);
    // Characters XML can't hold are dropped on saving; the rest stays.
    QCOMPARE(light.value("description").toString(), QStringLiteral("All \"lights\"\n[31m"));
    const QJsonObject address = light.value("address").toObject();
    // The expected address values follow from the DeviceAddress built above, including the groups
    // 2 and 4.
    QCOMPARE(address.value("area").toInt(), 100001);
    QCOMPARE(address.value("point").toInt(), -1);
    QCOMPARE(address.value("level").toInt(), 3);
    QCOMPARE(address.value("interface").toInt(), 1);
    QCOMPARE(address.value("pul").toInt(-1), 0);
    QCOMPARE(address.value("groups").toArray(), QJsonArray({2, 4}));

    // Control characters of the file's texts never reach the terminal raw.
    const Result raw = run({"info", path("devices.wdprj")});
    QVERIFY(!raw.out.contains('\x1b'));
    QVERIFY(raw.err.isEmpty());
}

// A C1 control (U+009B is a whole terminal escape) or a right-to-left override in a
// name must reach neither the terminal nor a JSON reader raw.
void tst_ProjectCommand::infoEscapesTerminalControls()
{
    Configuration configuration(true, QSet<int>());
    // The name mixes a C1 control, a right-to-left override, isolate marks and direction marks
    // with plain letters.
    const QString name = QString::fromUtf8("Kitchen\u009b31m\u202eexe.\u2066x\u2069\u200f\u061c");
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("10.0.0.1"), QString(), 20000), true, name));
    QVERIFY(XmlSerializer::write(configuration, path("names.wdprj")));

    const Result result = run({"info", path("names.wdprj")});
    QCOMPARE(result.exitCode, 0);
    const QString out = QString::fromUtf8(result.out);
    // None of these characters may appear in the output as the character itself.
    for (const ushort c : {0x9b, 0x202e, 0x2066, 0x2069, 0x200f, 0x061c})
        QVERIFY2(!out.contains(QChar(c)), qPrintable(QString::number(c, 16)));
    QVERIFY2(result.out.contains("Kitchen\\u009b31m\\u202eexe.\\u2066x\\u2069\\u200f\\u061c"),
             result.out.constData());
    // A JSON reader still gets back the original name, so the escaping loses nothing.
    const QJsonObject project = QJsonDocument::fromJson(result.out).object();
    QCOMPARE(project.value("webServers").toArray().at(0).toObject().value("description").toString(),
             name);
}

void tst_ProjectCommand::infoOnUnreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("zipped");
    QTest::addColumn<QByteArray>("message");

    // Rows marked as not zipped write the raw bytes. Zipped rows put the bytes in a "config.xml"
    // entry of an archive.
    QTest::newRow("not an archive")
        << QByteArray("hello") << false << QByteArray("cannot be opened as a zip archive");
    // An empty file fails at the same step as other files that are not archives.
    QTest::newRow("empty") << QByteArray() << false << QByteArray("cannot be opened");
    QTest::newRow("not XML") << QByteArray("<<<") << true
                             << QByteArray("Contents of the file could not be parsed to a valid "
                                           "xml file!");
    QTest::newRow("no gateways") << QByteArray("<configurator><ver_xml>2.0.0</ver_xml>"
                                               "</configurator>")
                                 << true
                                 << QByteArray("No valid webserver was found in the selected "
                                               "project!");
    // A file whose version number is higher than the reader accepts is refused with a message
    // about a newer version.
    QTest::newRow("newer version")
        << QByteArray("<configurator><ver_xml>3.0.0</ver_xml><gwlist/></configurator>") << true
        << QByteArray("Selected project has been created by newer version");
}

void tst_ProjectCommand::infoOnUnreadableFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, zipped);
    QFETCH(QByteArray, message);
    const QString file = path("bad.wdprj");
    if (zipped) {
        // Zipper::zip returns 0 on success.
        QCOMPARE(Zipper::zip("config.xml", content, file), 0);
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    const Result result = run({"info", file});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    // Each broken file gives exit code 2, prints nothing on standard output and gives its own
    // error message.
    QVERIFY2(result.err.contains(message), result.err.constData());
    // Not a terminal: no progress line.
    QVERIFY(!result.err.contains('\r'));

    // A path that does not exist also gives exit code 2, with a message of its own.
    const Result missing = run({"info", path("missing.wdprj")});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.err.contains("does not exist"), missing.err.constData());
}

void tst_ProjectCommand::convertPlant()
{
    const QString plant = path("house.vro");
    // The archive entry is named after the archive's base name plus "_L3.xml". The entry holds one
    // interface, two objects and one group.
    QCOMPARE(Zipper::zip("house_L3.xml",
                         "<PLANT_PROJECT><XML_DATA><XML_VMAJ>1</XML_VMAJ><XML_VMIN>2</XML_VMIN>"
                         "<XML_REV>3</XML_REV></XML_DATA><APARTMENT_FUNCTIONS><BUS>"
                         "<COLLECTION_INTERFACE><INTERFACE/></COLLECTION_INTERFACE><SYSTEM>"
                         "<COLLECTION_OBJECTS><OBJECT/><OBJECT/></COLLECTION_OBJECTS>"
                         "<COLLECTION_GROUP><GROUP/></COLLECTION_GROUP></SYSTEM></BUS>"
                         "</APARTMENT_FUNCTIONS></PLANT_PROJECT>",
                         plant),
             0);
    const Result converted = run({"convert-plant", plant, path("house")});
    QCOMPARE(converted.exitCode, 0);
    const QJsonObject project = info(path("house.wdprj"));
    // The converted project has no devices and no gateways, but still has the ten default pages.
    QCOMPARE(project.value("devices").toArray(), QJsonArray());
    QCOMPARE(project.value("webServers").toArray(), QJsonArray());
    QCOMPARE(project.value("pages").toArray().size(), 10);
    // The converted file must also load with the library's reader.
    QVERIFY(std::unique_ptr<Configuration>(XmlSerializer::read(path("house.wdprj"), nullptr)));
    // A second conversion to the same target fails with exit code 2 because the file already
    // exists.
    QCOMPARE(run({"convert-plant", plant, path("house")}).exitCode, 2);

    // This archive has no "empty_L3.xml" entry, so the conversion finds nothing to read.
    QCOMPARE(Zipper::zip("other.xml", "<PLANT_PROJECT/>", path("empty.vro")), 0);
    const Result refused = run({"convert-plant", path("empty.vro"), path("empty")});
    QCOMPARE(refused.exitCode, 2);
    // The error names the entry it looked for, and no project file is left behind.
    QVERIFY2(refused.err.contains("empty_L3.xml"), refused.err.constData());
    QVERIFY(!QFile::exists(path("empty.wdprj")));
}

void tst_ProjectCommand::usage()
{
    // Running with no subcommand or an unknown one is a usage error and gives exit code 2.
    QCOMPARE(run({}).exitCode, 2);
    QCOMPARE(run({"frobnicate"}).exitCode, 2);
    const Result help = run({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("convert-plant"));
    // Each subcommand has its own help that starts with its own usage line.
    const Result infoHelp = run({"info", "--help"});
    QCOMPARE(infoHelp.exitCode, 0);
    QVERIFY(infoHelp.out.startsWith("Usage: kelvonet project info"));
    QCOMPARE(run({"info"}).exitCode, 2);
    // "info" with no file, or convert-plant with only one of its two paths, is a usage error.
    QCOMPARE(run({"convert-plant", "one"}).exitCode, 2);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ProjectCommand)
#include "tst_projectcommand.moc"
