// SPDX-License-Identifier: BSD-3-Clause
#include "common/Files.h"
#include "common/HostileXml.h"

#include <Devices/Serialization/UserConfigurationXmlSerializer.h>
#include <Devices/UserConfigurationProperties.h>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using namespace Velmar::Devices;
using TestCommon::readFile;
using TestCommon::writeFile;
using Velmar::Devices::Serialization::UserConfigurationXmlSerializer;

namespace {

// Two project ids in braced form. The file keeps each project's settings in its own "project"
// element, so the tests can save one id and check that the other's entry is kept.
const QString PROJECT_A = QStringLiteral("{aaaaaaaa-0000-0000-0000-000000000001}");
const QString PROJECT_B = QStringLiteral("{bbbbbbbb-0000-0000-0000-000000000002}");

// A settings file as another program wrote it: two projects and the GUI settings, with names
// outside ASCII, under a declaration of @p encoding.
QString handWrittenFile(const QString& encoding)
{
    // The text is built as a QString and the encoding is only named in the declaration. Each data
    // row turns it into bytes with the matching codec, so the declaration and the bytes agree.
    // Item 3's name is three spaces, and the reading test expects it back unchanged.
    return "<?xml version=\"1.0\" encoding=\"" + encoding
           + "\"?>\n<userconfigurator>\n  <usercustomization>\n"
             "    <project>\n      <prjID>"
           + PROJECT_A
           + "</prjID>\n      <main><item><id>1</id><name>K\u00fcche</name></item></main>\n"
             "    </project>\n    <project>\n      <prjID>"
           + PROJECT_B
           + "</prjID>\n      <main><item><id>2</id><name>Stra\u00dfe</name></item>"
             "<item><id>3</id><name>   </name></item></main>\n"
             "    </project>\n    <gui><skin>Gr\u00fcn</skin></gui>\n"
             "  </usercustomization>\n</userconfigurator>\n";
}

} // namespace

// init gives every test a fresh temporary folder, so no test sees files written by another.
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
    void otherEncodings_data();
    void otherEncodings();
    void whitespaceOnlyNamesAreKept();

private:
    // Reset in init before each test. Resetting deletes the previous QTemporaryDir, which by
    // default removes its folder and files.
    QScopedPointer<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void tst_UserConfigurationXmlSerializer::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// A default-constructed UserConfigurationProperties must carry these GUI values and empty user
// settings. settingsOnly relies on the dimension of 50 when a read skips the GUI part.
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
    // The file lies in a subfolder that does not exist yet, so the first write must create that
    // folder too.
    const QString file = path(QStringLiteral("folder/WDUserConf.xml"));
    UserConfigurationProperties b;
    b.userSettings().setItemName(1, QStringLiteral("B's lamp"));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_B, b));
    const QByteArray first = readFile(file);
    // A first write to a new file starts a fresh document: a UTF-8 declaration, a newline, then
    // the root element.
    QVERIFY(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userconfigurator>"));

    UserConfigurationProperties a;
    a.gui().setSkin(QStringLiteral("night"));
    a.userSettings().setPageName(2, QStringLiteral("Upstairs"));
    a.userSettings().addFavorite(UserDeviceSettings::Favorite(5, 0, 2003, 1, 2, 1.5, true, 0.5));
    // Writing project A twice checks that a later save replaces A's entry in place. The file must
    // still hold one declaration and exactly two project elements, B's and A's.
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, a));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, a));
    const QByteArray text = readFile(file);
    QCOMPARE(text.count("<?xml"), 1);
    QCOMPARE(text.count("<project>"), 2);

    UserConfigurationProperties readA;
    // With false the GUI part is read as well, so the whole of readA can be compared with a.
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), readA, false));
    QVERIFY(readA == a);
    UserConfigurationProperties readB;
    // With true the GUI part is skipped and stays at its defaults, so only B's user settings are
    // compared.
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_B), readB, true));
    QVERIFY(readB.userSettings() == b.userSettings());
}

void tst_UserConfigurationXmlSerializer::settingsOnly()
{
    const QString file = path(QStringLiteral("user.xml"));
    UserConfigurationProperties written;
    // Both a GUI value and a user setting are changed, so the read can tell which part it loaded.
    written.gui().setDimension(90);
    written.userSettings().setItemTariff(3, 0.5);
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, written));

    UserConfigurationProperties read;
    // With true only user settings are loaded: the tariff of item 3 arrives but dimension keeps
    // its default of 50, not the 90 written.
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), read, true));
    QCOMPARE(read.gui().dimension(), 50);
    QCOMPARE(read.userSettings().itemTariff(3), 0.5);
    // Reading into the same object again with false now loads the GUI part, so dimension becomes
    // 90.
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), read, false));
    QCOMPARE(read.gui().dimension(), 90);
}

void tst_UserConfigurationXmlSerializer::unknownProjectClearsSettings()
{
    // The file holds only project A, and B is then requested.
    const QString file = path(QStringLiteral("user.xml"));
    UserConfigurationProperties written;
    written.userSettings().setItemName(1, QStringLiteral("x"));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, written));
    UserConfigurationProperties read;
    read.userSettings().setItemName(9, QStringLiteral("stale"));
    // Reading an id that the file lacks still returns true but empties the user settings. The name
    // set on item 9 beforehand must be gone, not merged with anything.
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_B), read, true));
    QVERIFY(read.userSettings() == UserDeviceSettings());
}

void tst_UserConfigurationXmlSerializer::unreadableFiles()
{
    UserConfigurationProperties read;
    // A file that does not exist makes read return false.
    QVERIFY(!UserConfigurationXmlSerializer::read(path(QStringLiteral("missing.xml")),
                                                  QUuid(PROJECT_A), read, false));
    const QString broken = path(QStringLiteral("broken.xml"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A root element that is never closed cannot be parsed, so read must fail on this file too.
    file.write("<userconfigurator><usercustomization>");
    file.close();
    QVERIFY(!UserConfigurationXmlSerializer::read(broken, QUuid(PROJECT_A), read, false));

    // Writing over a file that does not parse starts a fresh document.
    UserConfigurationProperties written;
    written.userSettings().setItemName(1, QStringLiteral("x"));
    QVERIFY(UserConfigurationXmlSerializer::write(broken, PROJECT_A, written));
    // The rewritten file now parses, and project A holds the new name.
    QVERIFY(UserConfigurationXmlSerializer::read(broken, QUuid(PROJECT_A), read, false));
    QCOMPARE(read.userSettings().itemName(1), QStringLiteral("x"));
}

void tst_UserConfigurationXmlSerializer::otherEncodings_data()
{
    // Each row is the whole file as raw bytes in one encoding, and the declaration inside names
    // that same encoding.
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Latin-1")
        << QTextCodec::codecForName("ISO-8859-1")->fromUnicode(handWrittenFile("ISO-8859-1"));
    QTest::newRow("Windows-1252")
        << QTextCodec::codecForName("windows-1252")->fromUnicode(handWrittenFile("windows-1252"));
    // encodedText takes a 2-byte unit, a byte order (true gives little endian, as the row names
    // show) and whether a byte order mark leads.
    QTest::newRow("UTF-16LE with a byte order mark")
        << TestCommon::encodedText(handWrittenFile("UTF-16"), 2, true, true);
    QTest::newRow("UTF-16BE with a byte order mark")
        << TestCommon::encodedText(handWrittenFile("UTF-16"), 2, false, true);
    // This row has neither a mark nor big-endian order; the test expects the same names back as
    // for the marked rows.
    QTest::newRow("UTF-16LE without a byte order mark")
        << TestCommon::encodedText(handWrittenFile("UTF-16"), 2, true, false);
    QTest::newRow("UTF-8") << handWrittenFile("UTF-8").toUtf8();
}

void tst_UserConfigurationXmlSerializer::otherEncodings()
{
    // The bytes are written to disk exactly as given, so read must handle each encoding itself.
    QFETCH(QByteArray, bytes);

    const QString file = path(QStringLiteral("WDUserConf.xml"));
    QVERIFY(writeFile(file, bytes));
    UserConfigurationProperties a;
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), a, false));
    // Project A's item name and the file-wide GUI skin must come back as the non-ASCII text the
    // row encoded.
    QCOMPARE(a.userSettings().itemName(1), QStringLiteral("K\u00fcche"));
    QCOMPARE(a.gui().skin(), QStringLiteral("Gr\u00fcn"));

    // Saving one project's settings keeps every other project's, and the bytes now written are
    // the UTF-8 that the declaration says.
    a.userSettings().setItemName(1, QStringLiteral("K\u00fcche und Bad"));
    // Only project A is written here, so B's entry and the GUI part can only be present if the
    // save carried them over from the old file.
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, a));
    const QByteArray saved = readFile(file);
    QVERIFY2(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userconfigurator>"),
             saved.left(80).constData());
    QCOMPARE(saved.count("<?xml"), 1);
    // B's name must appear in UTF-8 even though the file began in another encoding. The literal is
    // split because a C++ hex escape takes every following hex digit, and "e" or "c" written right
    // after it would join the escape.
    QVERIFY(saved.contains("Stra\xc3\x9f"
                           "e"));
    QVERIFY(saved.contains("K\xc3\xbc"
                           "che und Bad"));

    // Project B and the shared GUI part survive the rewrite, and so does the name made of three
    // spaces.
    UserConfigurationProperties b;
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_B), b, false));
    QCOMPARE(b.userSettings().itemName(2), QStringLiteral("Stra\u00dfe"));
    // Whitespace-only text is kept, not trimmed or dropped, through both the re-encoding and the
    // read.
    QCOMPARE(b.userSettings().itemName(3), QStringLiteral("   "));
    QCOMPARE(b.gui().skin(), QStringLiteral("Gr\u00fcn"));
    UserConfigurationProperties again;
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), again, false));
    QCOMPARE(again.userSettings().itemName(1), QStringLiteral("K\u00fcche und Bad"));
}

void tst_UserConfigurationXmlSerializer::whitespaceOnlyNamesAreKept()
{
    // Names made only of spaces, a tab, and a language of one space must survive a save and a read
    // exactly.
    const QString file = path(QStringLiteral("user.xml"));
    UserConfigurationProperties written;
    written.userSettings().setItemName(1, QStringLiteral("   "));
    written.userSettings().setPageName(2, QStringLiteral("\t"));
    written.gui().setLanguage(QStringLiteral(" "));
    QVERIFY(UserConfigurationXmlSerializer::write(file, PROJECT_A, written));
    UserConfigurationProperties read;
    QVERIFY(UserConfigurationXmlSerializer::read(file, QUuid(PROJECT_A), read, false));
    QCOMPARE(read.userSettings().itemName(1), QStringLiteral("   "));
    QCOMPARE(read.userSettings().pageName(2), QStringLiteral("\t"));
    QCOMPARE(read.gui().language(), QStringLiteral(" "));
    // Beyond the checked fields, the whole object must equal what was written.
    QVERIFY(read == written);
}

QTEST_GUILESS_MAIN(tst_UserConfigurationXmlSerializer)
#include "tst_userconfigurationxmlserializer.moc"
