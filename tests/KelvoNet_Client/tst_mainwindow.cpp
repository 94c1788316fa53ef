// SPDX-License-Identifier: BSD-3-Clause
#include "common/ClosedPort.h"
#include "common/LanguageAction.h"

#include <KelvoNet_Client/KelvoTab.h>
#include <KelvoNet_Client/MainWindow.h>
#include <KelvoNet_Client/TesterSettings.h>
#include <KelvoNet_Client/TesterWindow.h>

#include <Simulator/GatewaySimulator.h>
#include <Utilities/Globals.h>
#include <Utilities/PathProvider.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

using Velmar::Simulator::GatewaySimulator;
using Velmar::Tester::KelvoTab;
using Velmar::Tester::MainWindow;
using Velmar::Tester::TesterSettings;
using Velmar::Tester::TesterWindow;
using Velmar::Utilities::PathProvider;

namespace {

const QStringList ARRANGING_ACTIONS{"closeAct", "closeAllAct", "tileAct",
                                    "cascadeAct", "nextAct", "previousAct"};

// Looks an action up by object name anywhere under the window and returns null when none has that
// name; the callers below mostly dereference the result directly, so a renamed action makes a test
// crash rather than fail.
QAction* action(const QWidget& window, const QString& name)
{
    return window.findChild<QAction*>(name);
}

// Same lookup for menus. windowEntries() dereferences the result at once, so it relies on a menu
// named "windowMenu" existing.
QMenu* menu(const QWidget& window, const QString& name)
{
    return window.findChild<QMenu*>(name);
}

using TestCommon::languageAction;

// The numbered entries of the Window menu, as shown once the menu is about to open.
QList<QAction*> windowEntries(MainWindow& window)
{
    // The test never opens the menu, so the rebuild that opening would trigger is run here
    // directly; without it the list could reflect an earlier set of testers.
    window.updateWindowMenu();
    QList<QAction*> entries;
    const QList<QAction*> actions = menu(window, "windowMenu")->actions();
    // Only checkable actions are kept. The tests count on the fixed arranging actions not being
    // checkable: the list is empty with no testers and has exactly ten entries with ten.
    for (QAction* candidate : actions) {
        if (candidate->isCheckable())
            entries << candidate;
    }
    return entries;
}

// Searches only under the tester's own tab. Every tester has widgets with the same object names,
// such as "hostBox", so searching the whole main window could pick another tester's box.
template<typename T>
T* tabChild(TesterWindow* window, const QString& name)
{
    return window->tab()->findChild<T*>(name);
}

// The sub-window of @p tester, in the coordinates of the area's viewport.
QRect frameOf(TesterWindow* tester)
{
    // The tester's parent is the sub-window frame, and geometry() is relative to that frame's
    // parent. Comparing it with viewport->rect() therefore needs no coordinate mapping.
    return tester->parentWidget()->geometry();
}

QWidget* viewportOf(MainWindow& window)
{
    // Takes the first QMdiArea found and returns its viewport, where the sub-windows actually
    // live; the scrollbars sit outside it.
    return window.findChild<QMdiArea*>()->viewport();
}

// Shows the window active with a new tester window whose box @p boxName has the focus, as
// when the user is typing in it; null when the focus cannot be had.
QLineEdit* editingInNewTester(MainWindow& window, const QString& boxName)
{
    // Keyboard focus only reaches a widget in the active window, so the window is shown and
    // activated first. The wait fails on platforms that refuse activation, and the helper then
    // returns null.
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    TesterWindow* tester = window.createMdiChild();
    tester->show();
    QLineEdit* edit = tabChild<QComboBox>(tester, boxName)->lineEdit();
    edit->setFocus();
    // qWaitFor keeps processing events until focus arrives or the default timeout runs out.
    // Callers QVERIFY the result so that a platform without focus fails cleanly instead of typing
    // into nothing.
    return QTest::qWaitFor([edit] { return edit->hasFocus(); }) ? edit : nullptr;
}

using TestCommon::closedPort;

} // namespace

// QTest runs the private slots in declaration order. initTestCase() runs once, and init() and
// cleanup() run around every test function and around every row of a _data table, so each row
// starts from a fresh settings file.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void arrangingActionsFollowTheActiveTester();
    void windowMenuListsTesters();
    void testerNumbersAreNeverReused();
    void clearSettingsEmptiesEveryTab();
    void clearedSettingsStayClearedOnExit();
    void positionAndSizeWrittenAndReadBack_data();
    void positionAndSizeWrittenAndReadBack();
    void restoredGeometryKeptWithinTheScreen_data();
    void restoredGeometryKeptWithinTheScreen();
    void closingSavesTheTextBeingEdited();
    void closingSavesTheHostBeingEditedFixedUp_data();
    void closingSavesTheHostBeingEditedFixedUp();
    void firstStartSeedsHistories_data();
    void firstStartSeedsHistories();
    void laterStartsOpenATesterWithTheirHistories();

    void languageMenuListsTranslations();
    void switchingLanguageTranslatesTexts_data();
    void switchingLanguageTranslatesTexts();
    void languageChangeRepaintsTheLabelsState_data();
    void languageChangeRepaintsTheLabelsState();
    void languageChangeKeepsTesterWithinTheArea();
    void tileFitsTheArea();
    void newWindowsCascade();
    void helpMenuShowsVersionAndLicence();
    void previousWindowShortcutReadsAsTyped();
    void arabicTurnsLayoutRightToLeft();
    void languageRememberedAcrossStarts_data();
    void languageRememberedAcrossStarts();
    void firstStartFollowsTheSession();
    void savedChoiceWinsOverTheSession_data();
    void savedChoiceWinsOverTheSession();
};

void tst_MainWindow::initTestCase()
{
    // Set once before any window or settings object exists. The translations directory is checked
    // early, with its path as the message, because the language tests cannot pass without it.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());
    QVERIFY2(QDir(PathProvider::translationsDirPath()).exists(),
             qPrintable(PathProvider::translationsDirPath()));
}

void tst_MainWindow::init()
{
    // Deleting the ini file makes every test begin as a first start. The settings singleton
    // outlives each MainWindow, so its fields are reset by hand as well.
    QFile::remove(PathProvider::iniFilePath());
    TesterSettings* settings = TesterSettings::instance();
    settings->position = QPoint(0, 0);
    settings->size = QSize(1024, 768);
    settings->language.clear();
    // switchingLanguageTranslatesTexts expects "Connection was refused!" after clicking the event
    // button. That depends on this seeded host pointing at a port that closedPort() gives and
    // where nothing listens.
    settings->hosts = QStringList{QStringLiteral("127.0.0.1:%1").arg(closedPort())};
    settings->passwords = QStringList{QStringLiteral("12345")};
    settings->commands1 = QStringList{QStringLiteral("*1*1*21##")};
    settings->commands2.clear();
    settings->commands3.clear();
}

void tst_MainWindow::cleanup()
{
    // switchLanguage() with "ar" can leave the application right-to-left. cleanup() runs even
    // after a failed check, so the following tests always start left-to-right.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// Before any tester exists, all arranging actions must be disabled, the Window menu must hold no
// numbered entries, and the separator must be hidden. Adding and then closing one tester must
// toggle all of this together.
void tst_MainWindow::arrangingActionsFollowTheActiveTester()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString& name : ARRANGING_ACTIONS) {
        QVERIFY2(action(window, name), qPrintable(name));
        QVERIFY2(!action(window, name)->isEnabled(), qPrintable(name));
    }
    QVERIFY(windowEntries(window).isEmpty());
    QVERIFY(!action(window, "separatorAct")->isVisible());

    action(window, "newAct")->trigger();
    // QTRY_ is used because the actions are updated on a signal that can arrive after trigger()
    // returns; a plain check could run too early.
    QTRY_VERIFY(action(window, "closeAct")->isEnabled());
    for (const QString& name : ARRANGING_ACTIONS)
        QVERIFY2(action(window, name)->isEnabled(), qPrintable(name));
    QVERIFY(action(window, "separatorAct")->isVisible());

    action(window, "closeAct")->trigger();
    QTRY_VERIFY(!action(window, "closeAct")->isEnabled());
    for (const QString& name : ARRANGING_ACTIONS)
        QVERIFY2(!action(window, name)->isEnabled(), qPrintable(name));
}

// Ten testers check where the keyboard accelerators stop. Entries 1 to 9 get "&n", so i=0 gives
// "&1 Client N", while the tenth gets plain "10 Client N". Only the active sub-window, index 4, is
// checked.
void tst_MainWindow::windowMenuListsTesters()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<TesterWindow*> testers;
    for (int i = 0; i < 10; ++i) {
        testers << window.createMdiChild();
        testers.last()->show();
    }
    auto* area = window.findChild<QMdiArea*>();
    QVERIFY(area);
    // The test assumes subWindowList() is in creation order, matching the testers list, so index 4
    // is the fifth tester created.
    area->setActiveSubWindow(area->subWindowList().at(4));

    const QList<QAction*> entries = windowEntries(window);
    QCOMPARE(entries.size(), 10);
    for (int i = 0; i < entries.size(); ++i) {
        const QString title = QStringLiteral("Client %1").arg(testers.at(i)->clientNumber());
        QCOMPARE(testers.at(i)->windowTitle(), title);
        const QString expected = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                       : QStringLiteral("%1 %2").arg(i + 1).arg(title);
        QCOMPARE(entries.at(i)->text(), expected);
        QCOMPARE(entries.at(i)->isChecked(), i == 4);
    }
    QVERIFY(action(window, "separatorAct")->isVisible());

    // Triggering the third entry must activate the third sub-window. The comparison is retried
    // because activation can be completed through the event loop.
    entries.at(2)->trigger();
    QTRY_COMPARE(area->activeSubWindow(), area->subWindowList().at(2));
}

// Numbers come from a counter that only grows. After the first tester is closed, the next one is
// second+1 and not the freed number, and its title uses the same number.
void tst_MainWindow::testerNumbersAreNeverReused()
{
    MainWindow window;
    TesterWindow* first = window.createMdiChild();
    TesterWindow* second = window.createMdiChild();
    QCOMPARE(second->clientNumber(), first->clientNumber() + 1);
    const int secondNumber = second->clientNumber();

    // QVERIFY guards close() because a sub-window may refuse to close, and the test would then
    // check numbering under the wrong assumption.
    QVERIFY(first->parentWidget()->close());
    TesterWindow* third = window.createMdiChild();
    QCOMPARE(third->clientNumber(), secondNumber + 1);
    QCOMPARE(third->windowTitle(), QStringLiteral("Client %1").arg(secondNumber + 1));
}

// A frameBox2 history is saved before the window exists so that each new tab loads exactly one
// entry. After Clear Settings, the file must have no keys and every history box in both testers
// must be empty.
void tst_MainWindow::clearSettingsEmptiesEveryTab()
{
    TesterSettings::instance()->commands2 = QStringList{QStringLiteral("*#1*21##")};
    TesterSettings::instance()->save();
    MainWindow window;
    const QList<TesterWindow*> testers{window.createMdiChild(), window.createMdiChild()};
    for (TesterWindow* tester : testers)
        QCOMPARE(tabChild<QComboBox>(tester, "frameBox2")->count(), 1);

    action(window, "clearSettingsAct")->trigger();

    QSettings file(PathProvider::iniFilePath(), QSettings::IniFormat);
    QVERIFY(file.allKeys().isEmpty());
    const QStringList boxes{"hostBox", "passwordBox", "frameBox1", "frameBox2", "frameBox3"};
    for (TesterWindow* tester : testers) {
        for (const QString& name : boxes)
            QCOMPARE(tabChild<QComboBox>(tester, name)->count(), 0);
    }
}

// The inner scope destroys the window before the file is read. Closing still writes a file, since
// it must not be empty, but neither the saved password nor the command seeded by init() may
// reappear. Closing must not bring the cleared histories back from memory.
void tst_MainWindow::clearedSettingsStayClearedOnExit()
{
    TesterSettings::instance()->passwords = QStringList{QStringLiteral("secret-1234")};
    TesterSettings::instance()->save();
    {
        MainWindow window;
        action(window, "clearSettingsAct")->trigger();
        QVERIFY(window.close());
    }
    const QString written = [] {
        QFile file(PathProvider::iniFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    QVERIFY(!written.isEmpty());
    QVERIFY2(!written.contains(QStringLiteral("secret-1234")), qPrintable(written));
    QVERIFY2(!written.contains(QStringLiteral("*1*1*21##")), qPrintable(written));
}

// Each row gives what the window is moved and sized to, and what the file must then hold.
void tst_MainWindow::positionAndSizeWrittenAndReadBack_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("storedPosition");
    QTest::addColumn<QSize>("storedSize");

    // Sizes that fit the test screen (the offscreen one is 800 x 600): a restored window
    // is kept within the screen.
    QTest::newRow("on screen") << QPoint(30, 40) << QSize(700, 500) << QPoint(30, 40)
                               << QSize(700, 500);
    // The top edge is clamped to the screen and the bottom edge stays where it was. The position
    // goes from (10,-25) to (10,0), and the height goes from 480 to 455 (480-25), so the window is
    // cut rather than shifted down.
    QTest::newRow("above the screen top")
        << QPoint(10, -25) << QSize(640, 480) << QPoint(10, 0) << QSize(640, 455);
}

// Rows are built from the primary screen's available geometry, so they hold on any test screen,
// with origin as its top-left corner.
void tst_MainWindow::restoredGeometryKeptWithinTheScreen_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("restored");

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint origin = screen.topLeft();
    const QSize half = screen.size() / 2;
    QTest::newRow("fits") << origin + QPoint(20, 30) << half
                          << QRect(origin + QPoint(20, 30), half);
    // The width is cut to the screen width, screen.width()+740 down to screen.width(). The
    // position and height are kept.
    QTest::newRow("wider than the screen after tiling")
        << origin << QSize(screen.width() + 740, half.height())
        << QRect(origin, QSize(screen.width(), half.height()));
    // A window twice the screen's height is cut to the screen height and moved up to the top. The
    // x offset of 10 is kept.
    QTest::newRow("taller and lower than the screen")
        << origin + QPoint(10, 200) << QSize(half.width(), screen.height() * 2)
        << QRect(origin + QPoint(10, 0), QSize(half.width(), screen.height()));
    // A window of half the screen's size placed 100 and 50 pixels from the right and bottom edges
    // keeps its size and is pushed left and up. Its right and bottom edges then meet the screen's
    // edges.
    QTest::newRow("hanging over the right and bottom edges")
        << origin + QPoint(screen.width() - 100, screen.height() - 50) << half
        << QRect(origin + QPoint(screen.width() - half.width(), screen.height() - half.height()),
                 half);
    // A position far outside every screen falls back to the screen origin, keeping the size.
    QTest::newRow("on a screen no longer there")
        << QPoint(-30000, -30000) << half << QRect(origin, half);
    // A size of (-1,-1) falls back to 1024x768, bounded by the screen. On an 800x600 screen that
    // gives 800x600.
    QTest::newRow("damaged size") << origin << QSize(-1, -1)
                                  << QRect(origin, QSize(1024, 768).boundedTo(screen.size()));
}

// The fields are set on the singleton without load() or save(). The MainWindow constructor reads
// them directly, so the restored rectangle comes from the constructor alone.
void tst_MainWindow::restoredGeometryKeptWithinTheScreen()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QRect, restored);

    TesterSettings* settings = TesterSettings::instance();
    settings->position = position;
    settings->size = size;
    MainWindow window;
    QCOMPARE(QRect(window.pos(), window.size()), restored);
}

// The first scope writes geometry through close(). The file must then hold the clamped values from
// the data row, not necessarily the values moved to.
void tst_MainWindow::positionAndSizeWrittenAndReadBack()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QPoint, storedPosition);
    QFETCH(QSize, storedSize);

    {
        MainWindow window;
        window.move(position);
        window.resize(size);
        QCOMPARE(window.pos(), position);
        QVERIFY(window.close());
    }
    QSettings file(PathProvider::iniFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value("main_window/position").toPoint(), storedPosition);
    QCOMPARE(file.value("main_window/size").toSize(), storedSize);

    TesterSettings* settings = TesterSettings::instance();
    // Values that no row uses are put in the singleton so that the second window can only match
    // the file if load() really overwrote them.
    settings->position = QPoint(500, 500);
    settings->size = QSize(10, 10);
    settings->load();
    MainWindow restored;
    QCOMPARE(restored.pos(), storedPosition);
    QCOMPARE(restored.size(), storedSize);
}

// The typed text is never committed with Enter. Closing must pick it up from the line edit.
// commands3 was emptied in init(), so the saved history is just this entry and its current index
// is 0.
void tst_MainWindow::closingSavesTheTextBeingEdited()
{
    MainWindow window;
    QLineEdit* edit = editingInNewTester(window, "frameBox3");
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("*#13**0##"));

    QVERIFY(window.close());
    QSettings file(PathProvider::iniFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value("kelvo_window/commands3").toStringList(),
             QStringList{QStringLiteral("*#13**0##")});
    QCOMPARE(file.value("kelvo_window/current_command3").toInt(), 0);
    // The main window's geometry is written in the same save as the tab histories.
    QVERIFY(file.contains("main_window/position"));
}

void tst_MainWindow::closingSavesTheHostBeingEditedFixedUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    // This host is exactly 30 characters. The "too long" row appends two more and expects them
    // dropped. The tab row expects the tab removed and the rest kept.
    const QString thirty = QStringLiteral("gateway-in-the-cellar.lan:2000");
    QTest::newRow("too long") << thirty + "01" << thirty;
    QTest::newRow("with a tab") << "192.168.1.35\t:20000" << "192.168.1.35:20000";
}

void tst_MainWindow::closingSavesTheHostBeingEditedFixedUp()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);

    MainWindow window;
    QLineEdit* edit = editingInNewTester(window, "hostBox");
    QVERIFY(edit);
    // Clearing first removes the seeded host, so the edit holds only the typed text and the saved
    // entry comes from it alone.
    edit->clear();
    // Inserted as pasted: a typed tab would move the focus and finish the editing.
    edit->insert(typed);
    QCOMPARE(edit->text(), typed);

    QVERIFY(window.close());
    QSettings file(PathProvider::iniFilePath(), QSettings::IniFormat);
    const QStringList hosts = file.value("kelvo_window/hosts").toStringList();
    // The saved host is located through the stored current index. The typed, unfixed form must
    // appear nowhere in the list.
    QCOMPARE(hosts.value(file.value("kelvo_window/current_host").toInt()), saved);
    QVERIFY2(!hosts.contains(typed), qPrintable(hosts.join(QLatin1Char('|'))));
}

void tst_MainWindow::firstStartSeedsHistories_data()
{
    QTest::addColumn<bool>("afterClear");

    QTest::newRow("no settings file") << false;
    QTest::newRow("after Clear Settings and an exit") << true;
}

// Both routes must seed the same histories: having no file at all, and having a file emptied by
// Clear Settings and written again on exit.
void tst_MainWindow::firstStartSeedsHistories()
{
    QFETCH(bool, afterClear);
    TesterSettings* settings = TesterSettings::instance();
    if (afterClear) {
        // Saving first ensures a file exists to clear. The exit afterwards must still leave a file
        // behind, which the later QVERIFY checks.
        settings->save();
        MainWindow window;
        action(window, "clearSettingsAct")->trigger();
        QVERIFY(window.close());
        QVERIFY(QFile::exists(PathProvider::iniFilePath()));
    } else {
        QVERIFY(!QFile::exists(PathProvider::iniFilePath()));
    }
    settings->load();

    // The expected texts are not what init() left in the singleton. init() emptied frameBox2 and
    // frameBox3 and gave the host a port. So these values come from seeding when no histories are
    // found.
    MainWindow window;
    window.showAtStart();
    const QList<TesterWindow*> testers = window.findChildren<TesterWindow*>();
    QCOMPARE(testers.size(), 1);
    TesterWindow* tester = testers.first();
    QVERIFY(tester->isVisible());
    QCOMPARE(tabChild<QComboBox>(tester, "hostBox")->currentText(), QStringLiteral("127.0.0.1"));
    QCOMPARE(tabChild<QComboBox>(tester, "passwordBox")->currentText(),
             QStringLiteral("12345"));
    QCOMPARE(tabChild<QComboBox>(tester, "frameBox1")->currentText(),
             QStringLiteral("*1*1*21##"));
    QCOMPARE(tabChild<QComboBox>(tester, "frameBox2")->currentText(),
             QStringLiteral("*#1*21##"));
    QCOMPARE(tabChild<QComboBox>(tester, "frameBox3")->currentText(),
             QStringLiteral("*#13**0##"));
}

// A file that already has histories, even partly empty ones, must not be reseeded. The host stays
// the saved one, commands1 stays empty in the singleton, and frameBox1 has no entries.
void tst_MainWindow::laterStartsOpenATesterWithTheirHistories()
{
    TesterSettings* settings = TesterSettings::instance();
    settings->hosts = QStringList{QStringLiteral("gw.example.com")};
    settings->passwords.clear();
    settings->commands1.clear();
    settings->save();
    settings->load();

    MainWindow window;
    window.showAtStart();
    const QList<TesterWindow*> testers = window.findChildren<TesterWindow*>();
    QCOMPARE(testers.size(), 1);
    QVERIFY(testers.first()->isVisible());
    QCOMPARE(settings->hosts, QStringList{QStringLiteral("gw.example.com")});
    QVERIFY(settings->commands1.isEmpty());
    QCOMPARE(tabChild<QComboBox>(testers.first(), "hostBox")->currentText(),
             QStringLiteral("gw.example.com"));
    QCOMPARE(tabChild<QComboBox>(testers.first(), "frameBox1")->count(), 0);
}

// Menu entries show the language's own name and carry the locale code as data; languageAction()
// looks entries up by that data. English is ticked because init() cleared the stored language.
void tst_MainWindow::languageMenuListsTranslations()
{
    MainWindow window;
    QMenu* languages = menu(window, "languageMenu");
    QVERIFY(languages);
    QCOMPARE(languages->title(), QStringLiteral("&Language"));

    QStringList texts;
    QStringList locales;
    const QList<QAction*> actions = languages->actions();
    for (QAction* entry : actions) {
        texts << entry->text();
        locales << entry->data().toString();
    }
    QCOMPARE(texts, (QStringList{"English", "Deutsch", "Italiano"}));
    QCOMPARE(locales, (QStringList{"en_US", "de_DE", "it_IT"}));
    QVERIFY(actions.first()->isChecked());
}

// The texts column follows the order of current() in the test. qtCopy is Qt's own catalogue text
// for "&Copy", and refused is the event label after a refused connection.
void tst_MainWindow::switchingLanguageTranslatesTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("qtCopy");
    QTest::addColumn<QString>("refused");

    // File menu, Window menu, Help menu, status bar, Send button, event button, priority.
    QTest::newRow("Italiano") << "it_IT"
                              << QStringList{"&File", "F&inestra", "&Aiuto", "Pronto", "Invia",
                                             "Apri eventi", "Coda 0"}
                              << "&Copia" << "Eventi: disconnesso \nConnessione rifiutata!";
    QTest::newRow("Deutsch") << "de_DE"
                             << QStringList{"&Datei", "&Fenster", "&Hilfe", "Bereit", "Senden",
                                            "Ereignisse öffnen", "Schlange 0"}
                             << "&Kopieren"
                             << "Ereignisse getrennt \nVerbindung wurde abgelehnt!";
}

// A tester is created before switching, so the check covers retranslating texts already shown, not
// just texts of new windows.
void tst_MainWindow::switchingLanguageTranslatesTexts()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    QFETCH(QString, qtCopy);
    QFETCH(QString, refused);

    MainWindow window;
    TesterWindow* tester = window.createMdiChild();
    auto* eventButton = tabChild<QPushButton>(tester, "eventButton");
    auto* eventLabel = tabChild<QLabel>(tester, "eventLabel");
    auto current = [&] {
        return QStringList{menu(window, "fileMenu")->title(), menu(window, "windowMenu")->title(),
                           menu(window, "helpMenu")->title(),
                           window.statusBar()->currentMessage(),
                           tabChild<QPushButton>(tester, "sendButton1")->text(),
                           eventButton->text(),
                           tabChild<QComboBox>(tester, "priorityBox1")->currentText()};
    };
    const QStringList english{"&File", "&Window", "&Help", "Ready", "Send", "Open Event", "Queue 0"};
    QCOMPARE(current(), english);

    QAction* entry = languageAction(window, locale);
    QVERIFY(entry);
    entry->trigger();
    QVERIFY(entry->isChecked());
    // Retranslation may arrive through language-change events, hence the retry. The window titles
    // must stay as they were, because they are not translated.
    QTRY_COMPARE(current(), texts);
    QCOMPARE(window.windowTitle(), QStringLiteral("KelvoNet Client"));
    QCOMPARE(tester->windowTitle(), QStringLiteral("Client %1").arg(tester->clientNumber()));
    // The first two letters pick the Qt catalogue: "it_IT" gives qt_it.qm. Qt's own texts are
    // checked only when that file ships.
    const QString lang = locale.left(2);
    if (QFile::exists(PathProvider::translationsDirPath() + "/qt_" + lang + ".qm"))
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), qtCopy);

    // Texts of the driver's errors are translated too.
    QTest::mouseClick(eventButton, Qt::LeftButton);
    // The click connects to the host seeded in init(). The resulting refusal must be shown in the
    // chosen language.
    QTRY_COMPARE(eventLabel->text(), refused);

    languageAction(window, "en_US")->trigger();
    QTRY_COMPARE(current(), english);
    // Switching back must retranslate the stored error state too, and must remove the Qt catalogue
    // so that "&Copy" returns to its source text.
    QCOMPARE(eventLabel->text(), QStringLiteral("Event Disconnected \nConnection was refused!"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copy"));
}

void tst_MainWindow::languageChangeRepaintsTheLabelsState_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("translated");

    QTest::newRow("Italiano") << "it_IT"
                              << "Command disconnesso \nHandshake non riuscito!\n"
                                 "Il gateway ha richiesto il metodo HMAC.";
    QTest::newRow("Deutsch") << "de_DE"
                             << "Command getrennt \nHandshake fehlgeschlagen!\n"
                                "Das Gateway verlangt die HMAC-Methode.";
}

// The label's text and tooltip are rebuilt from the stored failure on every switch. Going back and
// forth twice catches a label that was translated only once.
void tst_MainWindow::languageChangeRepaintsTheLabelsState()
{
    QFETCH(QString, locale);
    QFETCH(QString, translated);

    // The simulator is set to ask for HMAC so that the handshake fails with a known detail line.
    // Port 0 lets the system choose a free port, and that port is written into the hosts before
    // the window reads them.
    GatewaySimulator gateway;
    gateway.setAuthMode(GatewaySimulator::AuthHmacSha256);
    QVERIFY(gateway.listen(QHostAddress::LocalHost, 0));
    TesterSettings::instance()->hosts
        = QStringList{QStringLiteral("127.0.0.1:%1").arg(gateway.port())};
    MainWindow window;
    TesterWindow* tester = window.createMdiChild();
    auto* label = tabChild<QLabel>(tester, "commandLabel");
    const QString english = QStringLiteral(
        "Command Disconnected \nHandshake has failed!\nThe gateway asked for the HMAC method.");

    // Failed in one language, read in another: the detail line follows too.
    languageAction(window, locale)->trigger();
    QTest::mouseClick(tabChild<QPushButton>(tester, "sendButton1"), Qt::LeftButton);
    QTRY_COMPARE(label->text(), translated);
    QCOMPARE(label->toolTip(), translated);
    languageAction(window, "en_US")->trigger();
    QTRY_COMPARE(label->text(), english);
    QCOMPARE(label->toolTip(), english);
    languageAction(window, locale)->trigger();
    QTRY_COMPARE(label->text(), translated);
    languageAction(window, "en_US")->trigger();
    QTRY_COMPARE(label->text(), english);
}

// The main window is made wide and the tester is shrunk to its minimum and pushed flush against
// the area's right edge. Longer German or Italian texts then have to grow the frame leftward, not
// out of sight.
void tst_MainWindow::languageChangeKeepsTesterWithinTheArea()
{
    MainWindow window;
    // Wide enough for the longest translation with the test platform's fonts.
    window.resize(1600, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TesterWindow* tester = window.createMdiChild();
    tester->show();
    QWidget* viewport = viewportOf(window);
    // As small as it may be in English, where a window cascaded to the right edge stands.
    QWidget* frame = tester->parentWidget();
    frame->resize(frame->minimumSizeHint());
    frame->move(viewport->width() - frame->width(), 0);
    const int mainWidth = window.width();

    auto* send = tabChild<QPushButton>(tester, "sendButton1");
    // German appears twice so that a second switch into the same language is checked, and
    // returning to English checks that shrinking texts also keep the frame inside.
    const QList<QPair<QString, QString>> languages{
        {"de_DE", "Senden"}, {"it_IT", "Invia"}, {"en_US", "Send"}, {"de_DE", "Senden"},
        {"en_US", "Send"}};
    for (const auto& language : languages) {
        languageAction(window, language.first)->trigger();
        QTRY_COMPARE(send->text(), language.second);
        // Once the window has taken in the new texts it holds what the tab needs...
        QTRY_VERIFY(frame->width() >= frame->minimumSizeHint().width());
        // ...and stays within the area, its title bar and close button in sight.
        QVERIFY2(viewport->rect().contains(frameOf(tester)),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                                .arg(language.first)
                                .arg(frameOf(tester).x())
                                .arg(frameOf(tester).y())
                                .arg(frameOf(tester).width())
                                .arg(frameOf(tester).height())
                                .arg(viewport->width())
                                .arg(viewport->height())));
        // Any growth must happen inside the area; the main window itself must not get wider.
        QCOMPARE(window.width(), mainWidth);
    }
}

// Tiling three testers in a 1400-pixel window must not enlarge the main window. Every frame must
// lie within the viewport's width, start at or below its top, keep at least its minimum width, and
// overlap no earlier frame.
void tst_MainWindow::tileFitsTheArea()
{
    MainWindow window;
    window.resize(1400, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<TesterWindow*> testers;
    for (int i = 0; i < 3; ++i) {
        testers << window.createMdiChild();
        testers.last()->show();
    }
    const QSize before = window.size();

    action(window, "tileAct")->trigger();
    // Processing events lets the tiling's geometry changes land before the frames are measured.
    QCoreApplication::processEvents();
    // The main window keeps its size; the area scrolls instead.
    QCOMPARE(window.size(), before);
    QWidget* viewport = viewportOf(window);
    // The style's title bar height is the limit for the first tile's top, so that its title bar is
    // fully visible.
    const int titleBar = testers.first()->parentWidget()->style()->pixelMetric(
        QStyle::PM_TitleBarHeight, nullptr, testers.first()->parentWidget());
    for (int i = 0; i < testers.size(); ++i) {
        const QRect frame = frameOf(testers.at(i));
        // Side by side within the width, each title bar with its buttons in the area.
        QVERIFY2(frame.left() >= 0 && frame.right() < viewport->width(),
                 qPrintable(QStringLiteral("%1: %2..%3 of %4")
                                .arg(i)
                                .arg(frame.left())
                                .arg(frame.right())
                                .arg(viewport->width())));
        QVERIFY(frame.top() >= 0);
        // Never smaller than the tab needs: nothing of it is cut.
        QVERIFY(frame.width() >= testers.at(i)->parentWidget()->minimumSizeHint().width());
        for (int j = 0; j < i; ++j)
            QVERIFY2(!frame.intersects(frameOf(testers.at(j))), qPrintable(QString::number(i)));
    }
    // The first tile starts at the top, its title bar in sight.
    QVERIFY(frameOf(testers.first()).top() < titleBar);
}

// Each of four new testers must land on a distinct corner, strictly lower than the previous one.
// Events are processed after each show() so that the placement is applied before it is measured.
void tst_MainWindow::newWindowsCascade()
{
    MainWindow window;
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<QPoint> corners;
    for (int i = 0; i < 4; ++i) {
        TesterWindow* tester = window.createMdiChild();
        tester->show();
        QCoreApplication::processEvents();
        const QPoint corner = frameOf(tester).topLeft();
        QVERIFY2(!corners.contains(corner), qPrintable(QStringLiteral("%1: %2,%3")
                                                           .arg(i)
                                                           .arg(corner.x())
                                                           .arg(corner.y())));
        // Each further down than the one before, so that every title bar stays in sight.
        if (!corners.isEmpty())
            QVERIFY(corner.y() > corners.last().y());
        corners << corner;
    }
}

void tst_MainWindow::helpMenuShowsVersionAndLicence()
{
    // The version is set before aboutText() is called, because the first line must read "KelvoNet
    // Client 2.0.93". The Qt version checked is the runtime one from qVersion().
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.93"));
    MainWindow window;
    QMenu* help = menu(window, "helpMenu");
    QVERIFY(help);
    QCOMPARE(help->title(), QStringLiteral("&Help"));
    QVERIFY(help->actions().contains(action(window, "aboutAct")));
    QCOMPARE(action(window, "aboutAct")->text(), QStringLiteral("&About KelvoNet Client"));
    // Help comes last in the menu bar.
    QCOMPARE(window.menuBar()->actions().last(), help->menuAction());

    const QString about = MainWindow::aboutText();
    QVERIFY2(about.startsWith(QStringLiteral("KelvoNet Client 2.0.93\n")), qPrintable(about));
    QVERIFY2(about.contains(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))),
             qPrintable(about));
    QVERIFY2(about.contains(QStringLiteral("BSD-3-Clause")), qPrintable(about));
}

// The primary shortcut, which the menu shows, must be Ctrl+Shift+Tab. Every platform binding for
// PreviousChild must also be among the action's shortcuts, so that the keys as the keyboard
// reports them still trigger it.
void tst_MainWindow::previousWindowShortcutReadsAsTyped()
{
    MainWindow window;
    QAction* previous = action(window, "previousAct");
    // The menu shows the first: the keys the user presses.
    QCOMPARE(previous->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
    QCOMPARE(previous->shortcut().toString(QKeySequence::PortableText),
             QStringLiteral("Ctrl+Shift+Tab"));
    // What the keyboard reports for them still works.
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::PreviousChild))
        QVERIFY2(previous->shortcuts().contains(keys), qPrintable(keys.toString()));
}

// An action that is not in the menu is passed straight to switchLanguage(), since only its data is
// read. "ar" must turn both the main window and the tester right-to-left, and a later "it_IT" must
// turn them back.
void tst_MainWindow::arabicTurnsLayoutRightToLeft()
{
    MainWindow window;
    TesterWindow* tester = window.createMdiChild();
    QCOMPARE(window.layoutDirection(), Qt::LeftToRight);

    QAction arabic;
    arabic.setData(QStringLiteral("ar"));
    window.switchLanguage(&arabic);
    QCOMPARE(window.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(tester->layoutDirection(), Qt::RightToLeft);
    // No Arabic texts are shipped: the texts stay English.
    QTRY_COMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready"));

    QAction italian;
    italian.setData(QStringLiteral("it_IT"));
    window.switchLanguage(&italian);
    QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(tester->layoutDirection(), Qt::LeftToRight);
}

// The stored column is the saved language; an empty value means it is chosen in the menu and saved
// at close. An unknown locale or a path-like value must start the window in English.
void tst_MainWindow::languageRememberedAcrossStarts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("startsIn");
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("send");

    QTest::newRow("chosen in the menu") << QString() << "de_DE" << "Bereit" << "Senden";
    QTest::newRow("stored") << "it_IT" << "it_IT" << "Pronto" << "Invia";
    QTest::newRow("no longer shipped") << "fr_FR" << "en_US" << "Ready" << "Send";
    QTest::newRow("a path") << "../../../tmp/x" << "en_US" << "Ready" << "Send";
}

// The language is cleared before load() so that whatever the window starts in can only come from
// the file.
void tst_MainWindow::languageRememberedAcrossStarts()
{
    QFETCH(QString, stored);
    QFETCH(QString, startsIn);
    QFETCH(QString, ready);
    QFETCH(QString, send);

    TesterSettings* settings = TesterSettings::instance();
    if (stored.isEmpty()) {
        MainWindow window;
        languageAction(window, startsIn)->trigger();
        QVERIFY(window.close());
        QSettings file(PathProvider::iniFilePath(), QSettings::IniFormat);
        QCOMPARE(file.value("main_window/language").toString(), startsIn);
        QVERIFY(file.contains("kelvo_window/hosts"));
    } else {
        settings->language = stored;
        settings->save();
    }
    settings->language.clear();
    settings->load();

    MainWindow window;
    QCOMPARE(window.statusBar()->currentMessage(), ready);
    QAction* ticked = languageAction(window, startsIn);
    QVERIFY(ticked);
    QVERIFY(ticked->isChecked());
    // The tester is created after startup, so its Send text shows that the translation chosen at
    // start applies to new tabs.
    TesterWindow* tester = window.createMdiChild();
    QCOMPARE(tabChild<QPushButton>(tester, "sendButton1")->text(), send);

    // Back to English for the tests that follow.
    languageAction(window, "en_US")->trigger();
}

// CTest runs these in an English session (LANG=C.UTF-8) and again in an Italian one
// (tst_mainwindow_italian, LANG=it_IT.UTF-8).
void tst_MainWindow::firstStartFollowsTheSession()
{
    // The part of LANG before the first dot is the session locale: "it_IT.UTF-8" gives "it_IT",
    // and "C.UTF-8" gives "C", which counts as English. Closing must save the ticked locale as the
    // choice.
    const QString session = qEnvironmentVariable("LANG").section(QLatin1Char('.'), 0, 0);
    const bool italian = session == QLatin1String("it_IT");
    MainWindow window;
    QAction* ticked = languageAction(window, italian ? "it_IT" : "en_US");
    QVERIFY(ticked);
    QVERIFY(ticked->isChecked());
    QCOMPARE(window.statusBar()->currentMessage(), QString(italian ? "Pronto" : "Ready"));
    QVERIFY(window.close());
    QSettings file(PathProvider::iniFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value("main_window/language").toString(), ticked->data().toString());
}

void tst_MainWindow::savedChoiceWinsOverTheSession_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("ready");
    QTest::newRow("English") << "en_US" << "Ready";
    QTest::newRow("German") << "de_DE" << "Bereit";
}

// A saved language must take priority whatever the session is, so "en_US" must show "Ready" even
// in the Italian run. English is restored at the end for the tests that follow.
void tst_MainWindow::savedChoiceWinsOverTheSession()
{
    QFETCH(QString, stored);
    QFETCH(QString, ready);
    TesterSettings* settings = TesterSettings::instance();
    settings->language = stored;
    settings->save();
    settings->language.clear();
    settings->load();

    MainWindow window;
    QVERIFY(languageAction(window, stored)->isChecked());
    QCOMPARE(window.statusBar()->currentMessage(), ready);
    languageAction(window, "en_US")->trigger();
}

// QTEST_MAIN creates the application object, runs every private slot in turn and returns the
// number of failures as the exit code.
QTEST_MAIN(tst_MainWindow)

#include "tst_mainwindow.moc"
