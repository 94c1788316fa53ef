// SPDX-License-Identifier: BSD-3-Clause
#include "common/HostileXml.h"
#include "common/MemoryLimit.h"

#include <Utilities/CommonIniSettings.h>
#include <Utilities/InitSettings.h>
#include <Utilities/PathProvider.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Velmar::Utilities::CommonIniSettings;
using Velmar::Utilities::InitSettings;
using Velmar::Utilities::PathProvider;

using IntMap = QMap<int, int>;
using NamedInts = QMap<QString, int>;
// QFETCH and addColumn need these types registered; the aliases are required because the comma
// inside QMap<int, int> would split the macro arguments.
Q_DECLARE_METATYPE(IntMap)
Q_DECLARE_METATYPE(NamedInts)

namespace {

// InitSettings keeps its values in static members that survive from one test to the next, so every
// integer goes back to NA_INT_VALUE, strings and the column map are emptied, s_read is cleared and
// showUpdatesOnStartup returns to true.
void resetInitSettings()
{
    for (int* member :
         {&InitSettings::s_minHeight, &InitSettings::s_minWidth, &InitSettings::s_maxHeight,
          &InitSettings::s_maxWidth, &InitSettings::s_favouriteMinHeight,
          &InitSettings::s_favouriteMinWidth, &InitSettings::s_favouriteMaxHeight,
          &InitSettings::s_favouriteMaxWidth, &InitSettings::s_transparencyMin,
          &InitSettings::s_transparencyMax, &InitSettings::s_maxDescriptionChars,
          &InitSettings::s_defaultOpenPort, &InitSettings::s_maxDevicesPerType})
        *member = InitSettings::NA_INT_VALUE;
    InitSettings::s_softwareUpdateLink.clear();
    InitSettings::s_locale.clear();
    InitSettings::s_confColumnWidths.clear();
    InitSettings::s_lastOpenedPath.clear();
    InitSettings::s_orgDomain.clear();
    // With s_read false, the next getter or readSettings call reads the ini file again instead of
    // reusing earlier values.
    InitSettings::s_read = false;
    CommonIniSettings::s_showUpdatesOnStartup = true;
}

// Takes a snapshot of the thirteen integer members, keyed by the names the data rows use, so a row
// checks only the members it lists and a whole snapshot can be compared before and after a read.
QMap<QString, int> initMembers()
{
    return {{"minHeight", InitSettings::s_minHeight},
            {"minWidth", InitSettings::s_minWidth},
            {"maxHeight", InitSettings::s_maxHeight},
            {"maxWidth", InitSettings::s_maxWidth},
            {"favouriteMinHeight", InitSettings::s_favouriteMinHeight},
            {"favouriteMinWidth", InitSettings::s_favouriteMinWidth},
            {"favouriteMaxHeight", InitSettings::s_favouriteMaxHeight},
            {"favouriteMaxWidth", InitSettings::s_favouriteMaxWidth},
            {"transparencyMin", InitSettings::s_transparencyMin},
            {"transparencyMax", InitSettings::s_transparencyMax},
            {"maxDescriptionChars", InitSettings::s_maxDescriptionChars},
            {"defaultOpenPort", InitSettings::s_defaultOpenPort},
            {"maxDevicesPerType", InitSettings::s_maxDevicesPerType}};
}

// Turns the hex digits written in a data row into raw bytes for comparison with what QSettings
// stores.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class tst_InitSettings : public QObject
{
    Q_OBJECT

private:
    // One temporary directory serves every test; the XML files written into it are overwritten as
    // needed and disappear with the directory when the test object is destroyed.
    QTemporaryDir m_dir;

    // Truncates any earlier file of the same name, so a shorter write leaves no old bytes behind;
    // it returns an empty path if the file cannot be opened.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(content);
        return path;
    }

    // Wraps the body in an XML declaration and an init root element; the "other root" row shows
    // that a file with a different root is ignored.
    QString writeInit(const QByteArray& body)
    {
        return writeFile(QStringLiteral("init.xml"),
                         "<?xml version=\"1.0\"?>\n<init>" + body + "</init>\n");
    }

    // Tests write the ini file through QSettings at this same path, and InitSettings reads it from
    // there.
    static QString iniPath() { return PathProvider::iniFilePath(); }

private slots:
    void initTestCase()
    {
        // Test mode sends QStandardPaths locations to test-specific folders, so a run leaves the
        // user's real files alone.
        QStandardPaths::setTestModeEnabled(true);
        // domainName and brandPalette expect this organization to be set while no row overrides
        // it.
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_initsettings"));
        QVERIFY(m_dir.isValid());
    }

    // Runs before each test function and each data row, so every row starts with not-available
    // values and no ini file.
    void init()
    {
        resetInitSettings();
        QFile::remove(iniPath());
    }

    void cleanup() { QFile::remove(iniPath()); }

    // Each row lists only the members it checks. Together they show that dimensions are accepted
    // from 50 to 900 inclusive, that an out-of-range minimum becomes 50 and an out-of-range
    // maximum becomes 900, and that a minimum above its maximum is lowered to the maximum.
    void initFileRanges_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<NamedInts>("expected");

        // A minimum with no maximum is dropped, so both values stay -1 and not just the maximum.
        QTest::newRow("minwidth without maxwidth falls back to not available")
            << QByteArray("<gui><dimension><minwidth>100</minwidth></dimension></gui>")
            << NamedInts{{"minWidth", -1}, {"maxWidth", -1}};
        // Here 10 lies outside 50..900, so the maximum becomes the upper bound 900; the minimum of
        // 60 is in range and below 900, so it is kept.
        QTest::newRow("maxheight below range becomes upper bound")
            << QByteArray("<gui><dimension><minheight>60</minheight>"
                          "<maxheight>10</maxheight></dimension></gui>")
            << NamedInts{{"minHeight", 60}, {"maxHeight", 900}};
        // Here 1000 is out of range, so the minimum becomes the lower bound 50, while the maximum
        // of 800 is in range and kept.
        QTest::newRow("minheight above range becomes lower bound")
            << QByteArray("<gui><dimension><minheight>1000</minheight>"
                          "<maxheight>800</maxheight></dimension></gui>")
            << NamedInts{{"minHeight", 50}, {"maxHeight", 800}};
        QTest::newRow("bounds themselves are accepted")
            << QByteArray("<gui><dimension><minheight>50</minheight><minwidth>900</minwidth>"
                          "<maxheight>900</maxheight><maxwidth>900</maxwidth></dimension></gui>")
            << NamedInts{
                   {"minHeight", 50}, {"minWidth", 900}, {"maxHeight", 900}, {"maxWidth", 900}};
        // Values of 49 and 901 snap by kind and not by side: both minimums become 50 and both
        // maximums become 900, even though the minimum width was too large.
        QTest::newRow("just outside the bounds")
            << QByteArray("<gui><dimension><minheight>49</minheight><minwidth>901</minwidth>"
                          "<maxheight>49</maxheight><maxwidth>901</maxwidth></dimension></gui>")
            << NamedInts{
                   {"minHeight", 50}, {"minWidth", 50}, {"maxHeight", 900}, {"maxWidth", 900}};
        // For height, 400 > 200, so the minimum becomes 200; for width, 300 > 250, so the minimum
        // becomes 250.
        QTest::newRow("minimum above maximum becomes the maximum")
            << QByteArray("<gui><dimension><minheight>400</minheight><minwidth>300</minwidth>"
                          "<maxheight>200</maxheight><maxwidth>250</maxwidth></dimension></gui>")
            << NamedInts{
                   {"minHeight", 200}, {"minWidth", 250}, {"maxHeight", 200}, {"maxWidth", 250}};
        // An explicit -1 stays "not available" and is not clamped to 50, while the maximum of 300
        // is still read.
        QTest::newRow("explicit -1 is left alone")
            << QByteArray("<gui><dimension><minwidth>-1</minwidth>"
                          "<maxwidth>300</maxwidth></dimension></gui>")
            << NamedInts{{"minWidth", -1}, {"maxWidth", 300}};
        // The favourite block has its own bounds: 10 becomes 25 and 700 becomes 600, then the
        // minimum width of 500 is above the maximum of 100, so it drops to 100. The main dimension
        // members stay -1.
        QTest::newRow("favourite ranges")
            << QByteArray("<gui><favourite><dimension><minheight>10</minheight>"
                          "<maxheight>700</maxheight><minwidth>500</minwidth>"
                          "<maxwidth>100</maxwidth></dimension></favourite></gui>")
            << NamedInts{{"favouriteMinHeight", 25}, {"favouriteMaxHeight", 600},
                         {"favouriteMinWidth", 100}, {"favouriteMaxWidth", 100},
                         {"minHeight", -1},          {"maxWidth", -1}};
        // A minimum above the maximum is handled as for dimensions: 60 drops to the maximum 40.
        QTest::newRow("transparency minimum above maximum")
            << QByteArray("<gui><transparency><minvalue>60</minvalue>"
                          "<maxvalue>40</maxvalue></transparency></gui>")
            << NamedInts{{"transparencyMin", 40}, {"transparencyMax", 40}};
        // A value of 95 is out of range for both: the minimum becomes 0 and the maximum becomes
        // 90, again snapping by kind.
        QTest::newRow("transparency outside range")
            << QByteArray("<gui><transparency><minvalue>95</minvalue>"
                          "<maxvalue>95</maxvalue></transparency></gui>")
            << NamedInts{{"transparencyMin", 0}, {"transparencyMax", 90}};
        // These three values have no range, so 5000, 0 and 123456 are all taken as written; 0
        // counts as a real value.
        QTest::newRow("values without range")
            << QByteArray("<gui><labels><maxchars>5000</maxchars></labels></gui>"
                          "<communication><defaultopenport>0</defaultopenport></communication>"
                          "<items><maxitemforpage>123456</maxitemforpage></items>")
            << NamedInts{{"maxDescriptionChars", 5000},
                         {"defaultOpenPort", 0},
                         {"maxDevicesPerType", 123456}};
        // Only plain decimal text is read: hex, exponent notation, an empty element and letters
        // all leave the member at -1.
        QTest::newRow("not a decimal integer")
            << QByteArray("<gui><dimension><minheight>0x60</minheight><maxheight>1e3</maxheight>"
                          "<maxwidth></maxwidth></dimension></gui>"
                          "<communication><defaultopenport>abc</defaultopenport></communication>")
            << NamedInts{
                   {"minHeight", -1}, {"maxHeight", -1}, {"maxWidth", -1}, {"defaultOpenPort", -1}};
        // Values come only from element text, so an attribute of the same name is ignored.
        QTest::newRow("integers in attributes are not read")
            << QByteArray("<communication defaultopenport=\"1234\"/>")
            << NamedInts{{"defaultOpenPort", -1}};
        // The communication and items blocks are siblings of gui under init and are read even when
        // gui is absent.
        QTest::newRow("communication and items read without gui")
            << QByteArray("<communication><defaultopenport>20001</defaultopenport>"
                          "</communication><items><maxitemforpage>7</maxitemforpage></items>")
            << NamedInts{{"defaultOpenPort", 20001}, {"maxDevicesPerType", 7}, {"minHeight", -1}};
    }

    void initFileRanges()
    {
        QFETCH(QByteArray, body);
        QFETCH(NamedInts, expected);
        InitSettings::readInitFile(writeInit(body));
        const QMap<QString, int> members = initMembers();
        // Pairing each key with its value makes a failure message name the member that differs.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(qMakePair(it.key(), members.value(it.key())), qMakePair(it.key(), it.value()));
    }

    // A dimension or value that was not read makes each getter return its built-in default: width
    // 80..460, transparency 0..80, 30 characters, port 20000 and 20 devices per type.
    void gettersFallBackToDefaults_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("values");
        // panel min/max width, transparency min/max, chars, port, devices per type
        QTest::newRow("nothing read") << QByteArray() << QList<int>{80, 460, 0, 80, 30, 20000, 20};
        // After the lone minimum is dropped, panelMinWidth() gives the default 80 rather than 100.
        QTest::newRow("minwidth alone is dropped")
            << QByteArray("<gui><dimension><minwidth>100</minwidth></dimension></gui>")
            << QList<int>{80, 460, 0, 80, 30, 20000, 20};
        // Read values replace the defaults, including port 0, which is not treated as missing.
        QTest::newRow("values read")
            << QByteArray("<gui><dimension><minwidth>100</minwidth><maxwidth>300</maxwidth>"
                          "</dimension><transparency><minvalue>10</minvalue>"
                          "<maxvalue>50</maxvalue></transparency><labels><maxchars>12</maxchars>"
                          "</labels></gui><communication><defaultopenport>0</defaultopenport>"
                          "</communication><items><maxitemforpage>3</maxitemforpage></items>")
            << QList<int>{100, 300, 10, 50, 12, 0, 3};
        // An unparsable port behaves as absent, so the default 20000 is returned.
        QTest::newRow("port not a number")
            << QByteArray("<communication><defaultopenport>abc</defaultopenport></communication>")
            << QList<int>{80, 460, 0, 80, 30, 20000, 20};
    }

    void gettersFallBackToDefaults()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, values);
        InitSettings::readInitFile(writeInit(body));
        const QList<int> actual{
            InitSettings::panelMinWidth(),        InitSettings::panelMaxWidth(),
            InitSettings::panelMinTransparency(), InitSettings::panelMaxTransparency(),
            InitSettings::maxDescriptionChars(),  InitSettings::defaultOpenPort(),
            InitSettings::maxDevicesPerType()};
        QCOMPARE(actual, values);
        // Heights and favourite sizes appear in no row, so their defaults 80, 460, 40 and 230 are
        // checked for every row.
        QCOMPARE(InitSettings::panelMinHeight(), 80);
        QCOMPARE(InitSettings::panelMaxHeight(), 460);
        QCOMPARE(InitSettings::favouriteMinHeight(), 40);
        QCOMPARE(InitSettings::favouriteMaxWidth(), 230);
    }

    // Each row is a file that readInitFile must refuse as a whole. When present is false no file
    // exists at the path, while "empty file" writes zero bytes.
    void unusableInitFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not xml") << QByteArray("minwidth=100") << true;
        QTest::newRow("truncated")
            << QByteArray("<init><gui><dimension><minwidth>100</minwidth>") << true;
        QTest::newRow("other root")
            << QByteArray("<settings><communication><defaultopenport>1</defaultopenport>"
                          "</communication></settings>")
            << true;
        QTest::newRow("empty file") << QByteArray() << true;
        // The same guard as for project files: no declarations, no deep nesting.
        QTest::newRow("entity declared")
            << QByteArray("<!DOCTYPE init [<!ENTITY port \"1\">]><init><communication>"
                          "<defaultopenport>&port;</defaultopenport></communication></init>")
            << true;
        // The same entity declaration must also be refused when the file is UTF-16 encoded.
        QTest::newRow("entity declared in UTF-16") << TestCommon::encodedText(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                           "<!DOCTYPE init [<!ENTITY port \"1\">]><init><communication>"
                           "<defaultopenport>&port;</defaultopenport></communication>"
                           "</init>"),
            2, true, true) << true;
        // 100000 nested elements come before an otherwise valid communication block, and its port
        // of 1 must not be taken.
        QTest::newRow("nested too deep")
            << "<init>" + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000)
                   + "<communication><defaultopenport>1</defaultopenport></communication></init>"
            << true;
    }

    void unusableInitFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        // A known good read comes first, so the comparisons below show that a refused file leaves
        // every integer, the locale and the update link as they were.
        InitSettings::readInitFile(
            writeInit("<gui><locale>it_IT</locale><dimension><minwidth>100</minwidth>"
                      "<maxwidth>300</maxwidth></dimension></gui><communication>"
                      "<defaultopenport>4321</defaultopenport>"
                      "<swupdatelink>https://velmar.example.com/sw</swupdatelink>"
                      "</communication>"));
        const QMap<QString, int> before = initMembers();

        QString path = m_dir.filePath(QStringLiteral("unusable.xml"));
        // Removes any file left by an earlier row, so a row with present false really reads a
        // missing path.
        QFile::remove(path);
        if (present)
            path = writeFile(QStringLiteral("unusable.xml"), content);
        InitSettings::readInitFile(path);

        QCOMPARE(initMembers(), before);
        QCOMPARE(InitSettings::s_locale, QStringLiteral("it_IT"));
        QCOMPARE(InitSettings::softwareUpdateLink(),
                 QStringLiteral("https://velmar.example.com/sw"));
    }

    void initFileInUtf16()
    {
        // A UTF-16 file with a matching declaration is read like a UTF-8 one: both the locale and
        // the port come through.
        InitSettings::readInitFile(writeFile(
            QStringLiteral("init.xml"),
            TestCommon::encodedText(
                QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<init><gui>"
                               "<locale>de_DE</locale></gui><communication><defaultopenport>"
                               "4321</defaultopenport></communication></init>\n"),
                2, false, true)));
        QCOMPARE(InitSettings::s_locale, QStringLiteral("de_DE"));
        QCOMPARE(InitSettings::defaultOpenPort(), 4321);
    }

    void initFileEntityBombUnderMemoryLimit()
    {
        const QString path
            = writeFile(QStringLiteral("init.xml"),
                        TestCommon::encodedText(TestCommon::entityBomb(QStringLiteral("init")), 2,
                                                true, false));
        // The read runs under a 256 MiB cap (256 * 1024 * 1024 bytes). The lambda reports whether
        // the port is still NA_INT_VALUE, and the test requires 0 from the helper.
        const int result = TestCommon::runWithMemoryLimit(
            [&path]() {
                InitSettings::readInitFile(path);
                return InitSettings::s_defaultOpenPort == InitSettings::NA_INT_VALUE;
            },
            256 * 1024 * 1024);
        QCOMPARE(result, 0);
    }

    // A second read replaces values instead of merging them: members absent from the new file go
    // back to -1, and their getters fall back to defaults.
    void rereadingOverwritesWhatIsAbsent()
    {
        InitSettings::readInitFile(
            writeInit("<gui><dimension><minwidth>100</minwidth><maxwidth>300</maxwidth>"
                      "</dimension></gui><communication><defaultopenport>4321</defaultopenport>"
                      "</communication>"));
        QCOMPARE(InitSettings::panelMaxWidth(), 300);
        // Empty gui and communication elements give nothing to read, so the width and port read
        // earlier must not survive.
        InitSettings::readInitFile(writeInit("<gui/><communication/>"));
        QCOMPARE(InitSettings::s_minWidth, -1);
        QCOMPARE(InitSettings::s_maxWidth, -1);
        QCOMPARE(InitSettings::defaultOpenPort(), 20000);
    }

    // The link behaves unlike the integers: an absent element keeps the previous value, an empty
    // element clears it, and text is taken verbatim, trailing blank included.
    void softwareUpdateLink_data()
    {
        QTest::addColumn<QByteArray>("communication");
        QTest::addColumn<QString>("link");
        QTest::newRow("absent keeps the link")
            << QByteArray("<communication/>") << QStringLiteral("old");
        QTest::newRow("empty element clears it")
            << QByteArray("<communication><swupdatelink/></communication>") << QString();
        QTest::newRow("taken whole")
            << QByteArray("<communication><swupdatelink>https://a.example.com/x?y=1 </swupdatelink>"
                          "</communication>")
            << QStringLiteral("https://a.example.com/x?y=1 ");
    }

    void softwareUpdateLink()
    {
        QFETCH(QByteArray, communication);
        QFETCH(QString, link);
        // softwareUpdateLink() returns an assignable reference, so this sets the link that an
        // absent element must keep.
        InitSettings::softwareUpdateLink() = QStringLiteral("old");
        InitSettings::readInitFile(writeInit(communication));
        QCOMPARE(InitSettings::softwareUpdateLink(), link);
    }

    // A non-empty ini locale overrides the one from init.xml, an empty ini value does not, and
    // en_US is used when both are empty.
    void localePrecedence_data()
    {
        QTest::addColumn<QString>("initLocale");
        QTest::addColumn<QString>("iniLocale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ini wins") << "it_IT"
                                  << "de_DE"
                                  << "de_DE";
        QTest::newRow("empty ini value") << "it_IT"
                                         << ""
                                         << "it_IT";
        QTest::newRow("ini only") << ""
                                  << "de_DE"
                                  << "de_DE";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "en_US";
    }

    void localePrecedence()
    {
        QFETCH(QString, initLocale);
        QFETCH(QString, iniLocale);
        QFETCH(QString, expected);
        {
            QSettings ini(iniPath(), QSettings::IniFormat);
            // The inner scope destroys the QSettings object, which writes the value to disk before
            // readSettings opens the same file.
            ini.setValue(InitSettings::LOCALE, iniLocale);
        }
        InitSettings::readInitFile(
            writeInit("<gui><locale>" + initLocale.toUtf8() + "</locale></gui>"));
        InitSettings::readSettings(iniPath());
        // Marks the settings as read so that locale() returns what readSettings just stored
        // instead of reading again.
        InitSettings::s_read = true;
        QCOMPARE(InitSettings::locale(), expected);
    }

    // readSettings reads the ini once and then ignores later changes until writeSettings clears
    // s_read; the next getter call then reads the file again.
    void readSettingsReadsOnceUntilWritten()
    {
        {
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue(InitSettings::LAST_OPENED_PATH, QStringLiteral("/first"));
        }
        InitSettings::readSettings();
        QCOMPARE(InitSettings::lastOpenedPath(), QStringLiteral("/first"));
        QVERIFY(InitSettings::s_read);

        {
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue(InitSettings::LAST_OPENED_PATH, QStringLiteral("/second"));
            ini.setValue(InitSettings::LOCALE, QStringLiteral("fr_FR"));
        }
        // s_read is already set, so the changed path and locale in the file are not picked up.
        InitSettings::readSettings();
        QCOMPARE(InitSettings::lastOpenedPath(), QStringLiteral("/first"));

        InitSettings::lastOpenedPath() = QStringLiteral("/written");
        // Writing stores /written and clears s_read, as checked next.
        InitSettings::writeSettings();
        QVERIFY(!InitSettings::s_read);
        {
            // The locale is changed after writing, so locale() returning fr_FR proves it reread
            // the file; the path stays /written because that is what was written.
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue(InitSettings::LOCALE, QStringLiteral("fr_FR"));
        }
        QCOMPARE(InitSettings::locale(), QStringLiteral("fr_FR"));
        QCOMPARE(InitSettings::lastOpenedPath(), QStringLiteral("/written"));
    }

    // writeSettings stores the locale and the last path, but not the show-updates flag, even after
    // that flag was changed.
    void writeSettingsStoresItsKeysOnly()
    {
        InitSettings::setLocale(QStringLiteral("it_IT"));
        InitSettings::lastOpenedPath() = QStringLiteral("/home/u/p.wdprj");
        CommonIniSettings::setShowUpdatesOnStartup(false);
        InitSettings::writeSettings();

        const QSettings ini(iniPath(), QSettings::IniFormat);
        QCOMPARE(ini.value(InitSettings::LOCALE).toString(), QStringLiteral("it_IT"));
        QCOMPARE(ini.value(InitSettings::LAST_OPENED_PATH).toString(),
                 QStringLiteral("/home/u/p.wdprj"));
        QVERIFY(!ini.contains(CommonIniSettings::SHOW_UPDATES_ON_STARTUP));
    }

    // The widths map is stored as binary bytes under one key; the rows fix those exact bytes,
    // including an empty map and a negative width.
    void columnWidthsFormat_data()
    {
        QTest::addColumn<IntMap>("widths");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty map holds the count only") << IntMap() << hex("00000000");
        QTest::newRow("greatest key first") << IntMap{{1, 10}, {5, 50}, {3, -2}}
                                            << hex("00000003"
                                                   "00000005"
                                                   "00000032"
                                                   "00000003"
                                                   "fffffffe"
                                                   "00000001"
                                                   "0000000a");
    }

    void columnWidthsFormat()
    {
        QFETCH(IntMap, widths);
        QFETCH(QByteArray, bytes);
        // configuratorColumnWidths() returns an assignable reference, which writeSettings then
        // stores.
        InitSettings::configuratorColumnWidths() = widths;
        InitSettings::writeSettings();
        {
            const QSettings ini(iniPath(), QSettings::IniFormat);
            QCOMPARE(ini.value(InitSettings::CONFIGURATOR_COL_WIDTHS).toByteArray(), bytes);
        }
        // Overwriting with a different map before reading proves that the equality below comes
        // from the ini file.
        InitSettings::configuratorColumnWidths() = IntMap{{9, 9}};
        InitSettings::readSettings(iniPath());
        QCOMPARE(InitSettings::configuratorColumnWidths(), widths);
    }

    // Absent, truncated, overlong and text values must all give an empty map rather than a partial
    // one.
    void unreadableColumnWidthsGiveEmptyMap_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("absent") << QVariant();
        QTest::newRow("truncated pair") << QVariant(hex("00000002"
                                                        "00000005"
                                                        "00000032"
                                                        "0000"));
        QTest::newRow("count larger than content") << QVariant(hex("7fffffff"
                                                                   "00000005"
                                                                   "00000032"));
        QTest::newRow("text") << QVariant(QStringLiteral("100,200"));
    }

    void unreadableColumnWidthsGiveEmptyMap()
    {
        QFETCH(QVariant, stored);
        if (stored.isValid()) {
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue(InitSettings::CONFIGURATOR_COL_WIDTHS, stored);
        }
        // Seeding a non-empty map shows that readSettings replaces it even when nothing usable is
        // stored.
        InitSettings::configuratorColumnWidths() = IntMap{{1, 1}};
        InitSettings::readSettings(iniPath());
        QCOMPARE(InitSettings::configuratorColumnWidths(), IntMap());
    }

    // With s_orgDomain cleared by resetInitSettings, domainName() gives the domain of the
    // organization set in initTestCase; once s_orgDomain is set, it wins.
    void domainName()
    {
        QCOMPARE(InitSettings::domainName(), QStringLiteral("velmar.example.com"));
        InitSettings::s_orgDomain = QStringLiteral("custom.example.org");
        QCOMPARE(InitSettings::domainName(), QStringLiteral("custom.example.org"));
    }

    // The colours are "r, g, b" text, and the logo and splash values are Qt resource paths.
    void brandPalette_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("velmar") << QStringLiteral("Velmar")
                                << QStringList{"203, 206, 211", "84, 89, 94",
                                               ":/Images/VelmarLogo.png",
                                               ":/Images/SplashVelmar.png"};
        QTest::newRow("brenmoor") << QStringLiteral("Brenmoor")
                                  << QStringList{"221, 238, 254", "127, 149, 176",
                                                 ":/Images/BrenmoorLogo.png",
                                                 ":/Images/SplashBrenmoor.png"};
    }

    void brandPalette()
    {
        QFETCH(QString, organization);
        QFETCH(QStringList, values);
        QCoreApplication::setOrganizationName(organization);
        const QStringList actual{InitSettings::lightGradientColor(),
                                 InitSettings::selectionDarkGradientColor(),
                                 InitSettings::logoFileName(), InitSettings::splashImageFile()};
        // Restores the organization before comparing, because a failing QCOMPARE returns from the
        // function and would skip the restore.
        QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
        QCOMPARE(actual, values);
    }
};

QTEST_GUILESS_MAIN(tst_InitSettings)
#include "tst_initsettings.moc"
