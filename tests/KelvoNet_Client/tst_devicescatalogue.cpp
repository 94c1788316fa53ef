// SPDX-License-Identifier: BSD-3-Clause
#include "Devices/ValidationFixture.h"
#include "common/LanguageAction.h"

#include <Devices/ConfigUtilities.h>
#include <Devices/DevicesCatalogue.h>
#include <KelvoNet_Client/MainWindow.h>
#include <KelvoNet_Client/TesterSettings.h>
#include <Utilities/Globals.h>
#include <Utilities/PathProvider.h>

#include <QMenu>
#include <QTest>

#include <memory>

using namespace ValidationFixture;
using Velmar::Devices::DevicesCatalogue;
using Velmar::Tester::MainWindow;
using Velmar::Tester::TesterSettings;

// The Devices library's own texts in the tester's language: the findings of a
// project check are read by the installer.
class tst_DevicesCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findingsFollowTheLanguageMenu_data();
    void findingsFollowTheLanguageMenu();
    void catalogueIsNoLanguageOfItsOwn();
    void installFallsBackOnTheLanguage_data();
    void installFallsBackOnTheLanguage();

private:
    // The message of the one finding of a plant with two lights of different types at
    // the same address.
    static QString finding();
};

// The organization and application names are set before the settings instance is used. The saved
// language is cleared so no stored choice applies before each test picks one from the menu.
void tst_DevicesCatalogue::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());
    TesterSettings::instance()->language.clear();
}

QString tst_DevicesCatalogue::finding()
{
    // Two lights of different types at the same address make exactly one finding. Any other count
    // returns an empty string, so comparisons with a message fail instead of matching the wrong
    // finding.
    Project project(true);
    const int p = project.plant(QStringLiteral("Home"));
    project.add(p, light(T::TypeOnOff, addr(2, 2, 4, 3)));
    project.add(p, light(T::TypeDimmer100, addr(2, 2, 4, 3)));
    const QList<Velmar::Devices::Validation::ValidationItem> items = project.validate();
    return items.size() == 1 ? items.first().itemString() : QString();
}

void tst_DevicesCatalogue::findingsFollowTheLanguageMenu_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("typeName");

    // German type name is "Ein/Aus"; the Italian and English catalogues both name it "On/Off".
    QTest::newRow("German") << "de_DE"
                            << "Im System Beleuchtung der Anlage \"Home\" gibt es Elemente "
                               "verschiedener Typen mit derselben Automationsadresse \"2,2 - "
                               "Lokaler Bus(3)\""
                            << "Ein/Aus";
    QTest::newRow("Italian") << "it_IT"
                             << "Nel sistema Illuminazione dell'impianto \"Home\" ci sono "
                                "elementi di tipi diversi con lo stesso indirizzo di automazione "
                                "\"2,2 - Bus locale(3)\""
                             << "On/Off";
    QTest::newRow("English") << "en_US"
                             << "In Lighting system of \"Home\" plant, there are items of "
                                "different types with the same automation address \"2,2 - "
                                "Local Bus(3)\""
                             << "On/Off";
}

void tst_DevicesCatalogue::findingsFollowTheLanguageMenu()
{
    QFETCH(QString, locale);
    QFETCH(QString, message);
    QFETCH(QString, typeName);

    MainWindow window;
    window.show();
    // From another language first, so that the switch has something to replace.
    QAction* start = TestCommon::languageAction(window, locale == QLatin1String("de_DE")
                                                            ? QStringLiteral("it_IT")
                                                            : QStringLiteral("de_DE"));
    QAction* chosen = TestCommon::languageAction(window, locale);
    QVERIFY(start && chosen);
    start->trigger();
    QVERIFY(finding() != message);
    chosen->trigger();
    QCOMPARE(finding(), message);
    QCOMPARE(Velmar::Devices::ConfigUtilities::getDeviceTypeString(T::TypeOnOff), typeName);
}

// The catalogue sits beside the tester's, and the Language menu lists languages,
// not catalogues.
void tst_DevicesCatalogue::catalogueIsNoLanguageOfItsOwn()
{
    // Both Devices catalogues sit in the translations directory, yet the menu's actions must carry
    // exactly en_US, de_DE and it_IT in that order, with no entry for the catalogues.
    const QDir dir(Velmar::Utilities::PathProvider::translationsDirPath());
    QVERIFY(dir.exists(QStringLiteral("Devices_de_DE.qm")));
    QVERIFY(dir.exists(QStringLiteral("Devices_it_IT.qm")));
    MainWindow window;
    auto* menu = window.findChild<QMenu*>(QStringLiteral("languageMenu"));
    QVERIFY(menu);
    QStringList names;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions)
        names << action->data().toString();
    QCOMPARE(names, QStringList({"en_US", "de_DE", "it_IT"}));
}

void tst_DevicesCatalogue::installFallsBackOnTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("typeName");

    QTest::newRow("de_DE") << "de_DE" << true << "Ein/Aus";
    // Regional locales fall back to their language's catalogue; fr_FR, "C" and the empty locale
    // have none and stay English.
    QTest::newRow("de_CH takes de_DE") << "de_CH" << true << "Ein/Aus";
    QTest::newRow("it_CH takes it_IT") << "it_CH" << true << "On/Off";
    QTest::newRow("fr_FR has none") << "fr_FR" << false << "On/Off";
    QTest::newRow("C is English") << "C" << false << "On/Off";
    QTest::newRow("empty is English") << "" << false << "On/Off";
}

void tst_DevicesCatalogue::installFallsBackOnTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(QString, typeName);

    // A German catalogue first: whatever comes next replaces it.
    const QString dir = Velmar::Utilities::PathProvider::translationsDirPath();
    // German is installed first so that a later failed install must still leave English text: the
    // expected "Up/Down" for fr_FR, "C" and "" means a failed install also drops the catalogue
    // before it.
    QVERIFY(DevicesCatalogue::install(QStringLiteral("de_DE"), dir));
    QCOMPARE(DevicesCatalogue::install(locale, dir), installed);
    // Worked cases: it_CH installs and starts with "it", giving "Su/Giù"; de_CH installs, giving
    // "Auf/Ab"; fr_FR does not install, giving "Up/Down".
    QCOMPARE(Velmar::Devices::ConfigUtilities::getDeviceTypeString(T::TypeUpDown),
             installed && locale.startsWith(QLatin1String("it")) ? QStringLiteral("Su/Giù")
             : installed                                         ? QStringLiteral("Auf/Ab")
                                                                 : QStringLiteral("Up/Down"));
    QCOMPARE(Velmar::Devices::ConfigUtilities::getDeviceTypeString(T::TypeOnOff), typeName);
    // Removing the catalogue must restore the English name whatever was installed before.
    DevicesCatalogue::remove();
    QCOMPARE(Velmar::Devices::ConfigUtilities::getDeviceTypeString(T::TypeUpDown),
             QStringLiteral("Up/Down"));
}

QTEST_MAIN(tst_DevicesCatalogue)
#include "tst_devicescatalogue.moc"
