// SPDX-License-Identifier: BSD-3-Clause
#include "common/ProcessRunner.h"

#include <Devices/Configuration.h>
#include <Devices/DeviceAddress.h>
#include <Devices/Serialization/XmlSerializer.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Velmar::Devices;
using Velmar::Devices::Serialization::XmlSerializer;
using Result = TestCommon::ProcessResult<QString>;

// Registers DeviceAddress with Qt's meta-type system so it can be a QTest data column
// (addColumn<DeviceAddress>) and be read back with QFETCH in addedDeviceReadsBack.
Q_DECLARE_METATYPE(Velmar::Devices::DeviceAddress)

class tst_ProjectEditCommand : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls a slot named init before every test function; here it gives each test its own
    // temporary directory and a freshly made project, so devices added by one test are never seen
    // by the next.
    void init();
    void addedDeviceReadsBack_data();
    void addedDeviceReadsBack();
    void addressThatWouldBeCorrectedIsRefused_data();
    void addressThatWouldBeCorrectedIsRefused();
    void severalGatewaysNeedOne();
    void pageMustListTheType();
    void removeDevice();
    void removeRefusesGatewaysAndUnknownIds();

private:
    // Starts the command-line program whose path is the KELVONET macro with these arguments and
    // waits for its result; the tests read exitCode, out and err from it.
    static Result run(const QStringList& arguments)
    {
        return TestCommon::runProcess<QString>(QStringLiteral(KELVONET), arguments);
    }
    // Returns the file's raw bytes, or an empty array if it cannot be opened; the refusal tests
    // compare this before and after a command to show the project was left byte-for-byte
    // unchanged.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Parses the project again from disk, so every check sees what the command actually wrote; the
    // error text is dropped, and callers test the returned pointer with QVERIFY before using it.
    std::unique_ptr<Configuration> read() const
    {
        QString error;
        return std::unique_ptr<Configuration>(XmlSerializer::read(m_project, &error));
    }

    // Replaced in each init, which destroys the previous temporary directory along with the
    // project inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of site.wdprj inside m_dir; every command in these tests edits this one file.
    QString m_project;
};

void tst_ProjectEditCommand::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_project = m_dir->filePath(QStringLiteral("site.wdprj"));
    const Result made = run({"project", "new", m_project, "--gateway", "127.0.0.1:20000"});
    QCOMPARE(made.exitCode, 0);
}

void tst_ProjectEditCommand::addedDeviceReadsBack_data()
{
    // Each row gives the add-device options, the device type expected on read-back and the full
    // address expected on read-back.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("type");
    QTest::addColumn<DeviceAddress>("address");
    // Parts not given take what the check gives: a zone has neither level nor interface.
    QTest::newRow("light") << QStringList{"--type", "2003", "--area", "1", "--point", "2"} << 2003
                           << DeviceAddress(1, 2, 3, 1, 0, {});
    // Level, interface and two groups are given explicitly and read back as 4, 5 and {7, 9}; the
    // fifth address argument is 1 only in this row, the one that passes --pul.
    QTest::newRow("light on the local bus, groups")
        << QStringList{"--type",      "2002", "--area",  "2", "--point", "3", "--level", "4",
                       "--interface", "5",    "--group", "7", "--group", "9", "--pul"}
        << 2002 << DeviceAddress(2, 3, 4, 5, 1, {7, 9});
    // The area text "GEN" reads back as DeviceAddress::ADDRESS_GEN, with point 0 and the same
    // level 0 and interface 1 that the plain light row gets by default.
    QTest::newRow("general light") << QStringList{"--type", "2003", "--area", "GEN"} << 2003
                                   << DeviceAddress(DeviceAddress::ADDRESS_GEN, 0, 0, 1, 0, {});
    // A zone's level and interface read back as -1.
    QTest::newRow("zone") << QStringList{"--type", "8003", "--area", "0", "--point", "1"} << 8003
                          << DeviceAddress(0, 1, -1, -1, 0, {});
    // Only the area is given for type 7051, and point, level and interface all read back as -1.
    QTest::newRow("energy meter, unchecked") << QStringList{"--type", "7051", "--area", "3"} << 7051
                                             << DeviceAddress(3, -1, -1, -1, 0, {});
}

// Adds a device with a fixed description plus the row's options, then checks that the command
// prints nothing on stderr, and reads the project back to compare type, description, address and
// gateway.
void tst_ProjectEditCommand::addedDeviceReadsBack()
{
    QFETCH(QStringList, options);
    QFETCH(int, type);
    QFETCH(DeviceAddress, address);
    const Result added
        = run(QStringList{"project", "add-device", m_project, "--description", "Kitchen ceiling"}
              + options);
    QCOMPARE(added.err, QString());
    QCOMPARE(added.exitCode, 0);
    bool ok = false;
    // Stdout must hold just the new device's id; trimmed drops the newline, and a failed
    // conversion shows the whole output as the failure message.
    const int id = added.out.trimmed().toInt(&ok);
    QVERIFY2(ok, qPrintable(added.out));
    const auto configuration = read();
    QVERIFY(configuration);
    const BaseDeviceProperties* device = configuration->getDeviceById(id);
    QVERIFY(device);
    QCOMPARE(int(device->deviceType()), type);
    QCOMPARE(device->description(), QStringLiteral("Kitchen ceiling"));
    // The address is compared with == rather than QCOMPARE, so the failure text is built by hand
    // from area, point, level and interface to show what was actually stored.
    QVERIFY2(device->address() == address, qPrintable(QStringLiteral("%1,%2 level %3 interface %4")
                                                          .arg(device->address().areaId())
                                                          .arg(device->address().pointId())
                                                          .arg(device->address().level())
                                                          .arg(device->address().interface())));
    // With only one gateway in the project, the new device must be assigned to that first web
    // server.
    QCOMPARE(configuration->getServerForDevice(id), configuration->webServers().first()->id());
}

// Each row holds an address the program would adjust, and the text it is expected to name as the
// adjusted address; for example, a light at area 12, point 3 is expected to be reported as "0,3 -
// Private riser".
void tst_ProjectEditCommand::addressThatWouldBeCorrectedIsRefused_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("light area 12")
        << QStringList{"--type", "2003", "--area", "12", "--point", "3"} << "0,3 - Private riser";
    QTest::newRow("group point 0")
        << QStringList{"--type", "2003", "--area", "GR", "--point", "0", "--level", "0"}
        << "GR 1 - Private riser and local buses";
    QTest::newRow("zone with a level")
        << QStringList{"--type", "8003", "--area", "0", "--point", "1", "--level", "3"} << "0,1";
    QTest::newRow("sensor interface 16")
        << QStringList{"--type", "20001",   "--area", "1",           "--point",
                       "1",      "--level", "4",      "--interface", "16"}
        << "1,1 - Local Bus(1)";
}

// A refused add must exit with 2, name the corrected address followed by " (" on stderr, print
// nothing on stdout and leave the file unchanged.
void tst_ProjectEditCommand::addressThatWouldBeCorrectedIsRefused()
{
    QFETCH(QStringList, options);
    QFETCH(QString, corrected);
    // Snapshot taken before the command, so any write, even a partial one, makes the final
    // comparison fail.
    const QByteArray before = contents(m_project);
    const Result added
        = run(QStringList{"project", "add-device", m_project, "--description", "x"} + options);
    QCOMPARE(added.exitCode, 2);
    QVERIFY2(added.err.contains(QStringLiteral("corrected to ") + corrected + QStringLiteral(" (")),
             qPrintable(added.err));
    QCOMPARE(added.out, QString());
    QCOMPARE(contents(m_project), before);
}

void tst_ProjectEditCommand::severalGatewaysNeedOne()
{
    // Builds the project through the library instead of the command and writes it over the one
    // init made, so the file holds exactly these two gateways.
    Configuration configuration(true, QSet<int>());
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("10.0.0.1"), QString(), 20000), true, "A"));
    configuration.addDevice(WebServerDeviceProperties(
        -1, DeviceNetworkAddress(QStringLiteral("10.0.0.2"), QString(), 20000), true, "B"));
    QVERIFY(XmlSerializer::write(configuration, m_project));
    // Ids as they stand in the written configuration, which the command's error text and --gateway
    // option are expected to use.
    const QStringList ids = {QString::number(configuration.webServers().at(0)->id()),
                             QString::number(configuration.webServers().at(1)->id())};
    const QStringList light
        = {"project", "add-device", m_project, "--type",  "2003", "--description",
           "x",       "--area",     "1",       "--point", "1"};
    // Without --gateway the add is ambiguous and must exit with 2, listing both gateway ids in
    // order, joined by ", ".
    const Result refused = run(light);
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains(ids.join(QStringLiteral(", "))), qPrintable(refused.err));
    // An id that matches no gateway is refused with the same exit code.
    const Result unknown = run(light + QStringList{"--gateway", "999"});
    QCOMPARE(unknown.exitCode, 2);
    const Result added = run(light + QStringList{"--gateway", ids.at(1)});
    QCOMPARE(added.exitCode, 0);
    // Read-back confirms the device was attached to the second gateway, not the first.
    QCOMPARE(read()->getServerForDevice(added.out.trimmed().toInt()), ids.at(1).toInt());
}

// Finds the ids of the lighting and automation pages in the project made by init; an id stays -1
// if no page of that type is found.
void tst_ProjectEditCommand::pageMustListTheType()
{
    const auto configuration = read();
    int lighting = -1;
    int automation = -1;
    for (const ConfigPage& page : configuration->pages()) {
        if (page.pageType() == ConfigPage::PageTypeLighting)
            lighting = page.id();
        if (page.pageType() == ConfigPage::PageTypeAutomation)
            automation = page.id();
    }
    const QStringList light
        = {"project", "add-device", m_project, "--type",  "2003", "--description",
           "x",       "--area",     "1",       "--point", "1",    "--page"};
    // A light is refused on the automation page and on an unknown page id, and accepted on the
    // lighting page.
    QCOMPARE(run(light + QStringList{QString::number(automation)}).exitCode, 2);
    QCOMPARE(run(light + QStringList{"4242"}).exitCode, 2);
    QCOMPARE(run(light + QStringList{QString::number(lighting)}).exitCode, 0);
}

// Adds two devices and removes the first by the id that add-device printed, then checks that only
// that one is gone.
void tst_ProjectEditCommand::removeDevice()
{
    const Result first = run({"project", "add-device", m_project, "--type", "2003", "--description",
                              "a", "--area", "1", "--point", "1"});
    const Result second = run({"project", "add-device", m_project, "--type", "3001",
                               "--description", "b", "--area", "4", "--point", "1"});
    QCOMPARE(second.exitCode, 0);
    // The id is passed back trimmed, exactly as add-device printed it, as the positional argument.
    const Result removed = run({"project", "remove-device", m_project, first.out.trimmed()});
    QCOMPARE(removed.err, QString());
    QCOMPARE(removed.exitCode, 0);
    const auto configuration = read();
    QVERIFY(!configuration->getDeviceById(first.out.trimmed().toInt()));
    QVERIFY(configuration->getDeviceById(second.out.trimmed().toInt()));
}

// Removing a gateway, an unknown id or a non-numeric id must each exit with 2, and none of them
// may change the file.
void tst_ProjectEditCommand::removeRefusesGatewaysAndUnknownIds()
{
    const QString gateway = QString::number(read()->webServers().first()->id());
    const QByteArray before = contents(m_project);
    QCOMPARE(run({"project", "remove-device", m_project, gateway}).exitCode, 2);
    QCOMPARE(run({"project", "remove-device", m_project, "4242"}).exitCode, 2);
    QCOMPARE(run({"project", "remove-device", m_project, "x"}).exitCode, 2);
    QCOMPARE(contents(m_project), before);
    // Checked after the byte comparison, since a missing project has no contents to compare; a
    // missing file is also exit code 2.
    QCOMPARE(run({"project", "remove-device", m_dir->filePath("missing.wdprj"), "1"}).exitCode, 2);
}

// Generates main() with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(tst_ProjectEditCommand)

#include "tst_projecteditcommand.moc"
