#include "common/Files.h"

#include <Devices/Serialization/UserConfigurationXmlSerializer.h>
#include <Devices/UserConfigurationProperties.h>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Velmar::Devices;
using TestCommon::readFile;
using TestCommon::writeFile;
using Velmar::Devices::Serialization::UserConfigurationXmlSerializer;

namespace {

const QString PROJECT_A = QStringLiteral("{aaaaaaaa-0000-0000-0000-000000000001}");
const QString PROJECT_B = QStringLiteral("{bbbbbbbb-0000-0000-0000-000000000002}");

} // namespace

class tst_UserConfigurationXmlSerializer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaults();
    void roundTripKeepsOtherProjects();
    void settingsOnly();
    void unknownProjectClearsSettings();
    void unreadableFiles();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void tst_UserConfigurationXmlSerializer::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_UserConfigurationXmlSerializer::defaults()
{
    const UserConfigurationProperties properties;
    QCOMPARE(properties.gui().language(), GuiProperties::DEFAULT_LANGUAGE);
    QCOMPARE(properties.gui().dimension(), 50);
    QCOMPARE(properties.gui().transparency(), 0);
    QCOMPARE(properties.gui().goHomepageTimeout(), 30);
    QCOMPARE(properties.gui().hideLabelsTimeout(), 10);
    QCOMPARE(properties.gui().temperatureUnit(), GuiProperties::TemperatureUnitCelsius);
    QVERIFY(properties.userSettings() == UserDeviceSettings());
}

void tst_UserConfigurationXmlSerializer::roundTripKeepsOtherProjects()
{
    const QString file = path(QStringLiteral("folder/WDUserConf.xml"));
    UserConfigurationProperties b;
    b.userSettings().setItemName(1, QStringLiteral("B's lamp"));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_B, b));
    const QByteArray first = readFile(file);
    QVERIFY(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userconfigurator>"));

    UserConfigurationProperties a;
    a.gui().setSkin(QStringLiteral("night"));
    a.userSettings().setPageName(2, QStringLiteral("Upstairs"));
    a.userSettings().addFavorite(UserDeviceSettings::Favorite(5, 0, 2003, 1, 2, 1.5, true, 0.5));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, a));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, a));
    const QByteArray text = readFile(file);
    QCOMPARE(text.count("<?xml"), 1);
    QCOMPARE(text.count("<project>"), 2);

    UserConfigurationProperties readA;
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), readA, false));
    QVERIFY(readA == a);
    UserConfigurationProperties readB;
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_B), readB, true));
    QVERIFY(readB.userSettings() == b.userSettings());
}

void tst_UserConfigurationXmlSerializer::settingsOnly()
{
    const QString file = path(QStringLiteral("user.xml"));
    UserConfigurationProperties written;
    written.gui().setDimension(90);
    written.userSettings().setItemTariff(3, 0.5);
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, written));

    UserConfigurationProperties read;
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), read, true));
    QCOMPARE(read.gui().dimension(), 50);
    QCOMPARE(read.userSettings().itemTariff(3), 0.5);
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), read, false));
    QCOMPARE(read.gui().dimension(), 90);
}

void tst_UserConfigurationXmlSerializer::unknownProjectClearsSettings()
{
    const QString file = path(QStringLiteral("user.xml"));
    UserConfigurationProperties written;
    written.userSettings().setItemName(1, QStringLiteral("x"));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, written));
    UserConfigurationProperties read;
    read.userSettings().setItemName(9, QStringLiteral("stale"));
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_B), read, true));
    QVERIFY(read.userSettings() == UserDeviceSettings());
}

void tst_UserConfigurationXmlSerializer::unreadableFiles()
{
    UserConfigurationProperties read;
    QVERIFY(!UserConfigurationXmlSerializer::read(path(QStringLiteral("missing.xml")),
                                                  QUuid(PROJECT_A), read, false));
    const QString broken = path(QStringLiteral("broken.xml"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<userconfigurator><usercustomization>");
    file.close();
    QVERIFY(!UserConfigurationXmlSerializer::read(broken, QUuid(PROJECT_A), read, false));

    // Writing over a file that does not parse starts a fresh document.
    UserConfigurationProperties written;
    written.userSettings().setItemName(1, QStringLiteral("x"));
    QVERIFY(UserConfigurationXmlSerializer::write(broken, PROJECT_A, written));
    QVERIFY(UserConfigurationXmlSerializer::read(broken, QUuid(PROJECT_A), read, false));
    QCOMPARE(read.userSettings().itemName(1), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(tst_UserConfigurationXmlSerializer)
#include "tst_userconfigurationxmlserializer.moc"
