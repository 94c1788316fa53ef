// SPDX-License-Identifier: BSD-3-Clause
#include "MainWindow.h"

#include "KelvoTab.h"
#include "LogExporter.h"
#include "ProjectDocument.h"
#include "ProjectWindow.h"
#include "TesterSettings.h"

#include <Commissioning/DeviceDirectory.h>
#include <Devices/DevicesCatalogue.h>
#include <Utilities/PathProvider.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalMapper>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTranslator>

namespace Velmar {
namespace Tester {

using Utilities::PathProvider;

// The locale that needs no translation files: loadLanguage installs neither translator for it, and
// the language menu's English entry carries it as its data.
static const QString DEFAULT_LOCALE = QStringLiteral("en_US");
// Compared whole in switchLayoutDirection, so only the bare "ar" turns the layout right to left; a
// locale such as "ar_EG" does not.
static const QString RIGHT_TO_LEFT_LOCALE = QStringLiteral("ar");
// Used by readSettings when no valid, non-empty size is stored, and still bounded to the screen
// after that.
static const QSize DEFAULT_SIZE(1024, 768);

// The order of the calls below matters: the actions must exist before the menus take them, the
// language menu (built in createMenus) before startLocale searches its actions, and all of them
// before loadLanguage calls retranslate, which gives every action and menu its text, as they are
// created with none.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // The same context and source text that createLanguageMenu asks each translation file for, to
    // label the language with its own name.
    m_languageName = tr("English");
    // Both translators belong to the window and are installed only while a language other than the
    // default one is loaded.
    m_appTranslator = new QTranslator(this);
    m_qtTranslator = new QTranslator(this);

    m_mdiArea = new QMdiArea(this);
    // Without scroll bars the area would be as wide as its widest window at its smallest,
    // and would widen the main window past the screen: it scrolls instead.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    // Every change of the active sub-window, including to none, runs updateMenus, so the enabled
    // actions and the project whose devices are named follow it.
    connect(m_mdiArea, SIGNAL(subWindowActivated(QMdiSubWindow*)),
            this, SLOT(updateMenus(QMdiSubWindow*)));
    // Each numbered Window menu entry is routed through the mapper to setActiveSubWindow, with the
    // QMdiSubWindow that updateWindowMenu registered for it.
    m_windowMapper = new QSignalMapper(this);
    connect(m_windowMapper, SIGNAL(mapped(QWidget*)), this, SLOT(setActiveSubWindow(QWidget*)));

    createActions();
    createMenus();
    updateMenus(nullptr);
    readSettings();
    loadLanguage(startLocale());
    setUnifiedTitleAndToolBarOnMac(true);
}

MainWindow::~MainWindow()
{
    // The project windows go with the area; what they report then must not reach it.
    const QList<ProjectWindow*> projects = projectWindows();
    for (ProjectWindow* project : projects)
        project->disconnect(this);
    // Translators die with the window; the application must not keep pointers to them.
    QCoreApplication::removeTranslator(m_appTranslator);
    Devices::DevicesCatalogue::remove();
    QCoreApplication::removeTranslator(m_qtTranslator);
}

void MainWindow::showAtStart()
{
    // Seeded before the first tester window is created below.
    TesterSettings::instance()->seedExamples();
    show();
    // An empty area gives no hint of where to start.
    if (m_mdiArea->subWindowList().isEmpty())
        newTester();
}

void MainWindow::createActions()
{
    // Each action starts without text: retranslate sets it, so a language switch relabels the
    // actions in place. The object names let findChild look them up.
    m_newAct = new QAction(this);
    m_newAct->setObjectName(QStringLiteral("newAct"));
    m_newAct->setShortcuts(QKeySequence::New);
    connect(m_newAct, SIGNAL(triggered()), this, SLOT(newTester()));

    m_openProjectAct = new QAction(this);
    m_openProjectAct->setObjectName(QStringLiteral("openProjectAct"));
    m_openProjectAct->setShortcuts(QKeySequence::Open);
    connect(m_openProjectAct, &QAction::triggered, this, &MainWindow::openProjectDialog);

    m_saveProjectAct = new QAction(this);
    m_saveProjectAct->setObjectName(QStringLiteral("saveProjectAct"));
    m_saveProjectAct->setShortcuts(QKeySequence::Save);
    // Does nothing when the active sub-window holds a tester window or when none is active.
    connect(m_saveProjectAct, &QAction::triggered, this, [this] {
        if (ProjectWindow* window = activeProjectWindow())
            window->save();
    });

    m_saveProjectAsAct = new QAction(this);
    m_saveProjectAsAct->setObjectName(QStringLiteral("saveProjectAsAct"));
    m_saveProjectAsAct->setShortcuts(QKeySequence::SaveAs);
    connect(m_saveProjectAsAct, &QAction::triggered, this, [this] {
        if (ProjectWindow* window = activeProjectWindow())
            window->saveAs();
    });

    m_exportLogAct = new QAction(this);
    m_exportLogAct->setObjectName(QStringLiteral("exportLogAct"));
    connect(m_exportLogAct, &QAction::triggered, this, &MainWindow::exportActiveLog);

    m_clearSettingsAct = new QAction(this);
    m_clearSettingsAct->setObjectName(QStringLiteral("clearSettingsAct"));
    connect(m_clearSettingsAct, SIGNAL(triggered()), this, SLOT(clearSettings()));

    m_exitAct = new QAction(this);
    m_exitAct->setObjectName(QStringLiteral("exitAct"));
    m_exitAct->setShortcuts(QKeySequence::Quit);
    // Goes through the application, so this window's closeEvent still runs and can refuse to
    // close.
    connect(m_exitAct, SIGNAL(triggered()), qApp, SLOT(closeAllWindows()));

    m_closeAct = new QAction(this);
    m_closeAct->setObjectName(QStringLiteral("closeAct"));
    connect(m_closeAct, SIGNAL(triggered()), m_mdiArea, SLOT(closeActiveSubWindow()));

    m_closeAllAct = new QAction(this);
    m_closeAllAct->setObjectName(QStringLiteral("closeAllAct"));
    connect(m_closeAllAct, SIGNAL(triggered()), m_mdiArea, SLOT(closeAllSubWindows()));

    m_tileAct = new QAction(this);
    m_tileAct->setObjectName(QStringLiteral("tileAct"));
    // The window's own tiling rather than QMdiArea's, so that no window is made smaller than its
    // minimum.
    connect(m_tileAct, &QAction::triggered, this, &MainWindow::tileSubWindows);

    m_cascadeAct = new QAction(this);
    m_cascadeAct->setObjectName(QStringLiteral("cascadeAct"));
    connect(m_cascadeAct, SIGNAL(triggered()), m_mdiArea, SLOT(cascadeSubWindows()));

    m_nextAct = new QAction(this);
    m_nextAct->setObjectName(QStringLiteral("nextAct"));
    m_nextAct->setShortcuts(QKeySequence::NextChild);
    connect(m_nextAct, SIGNAL(triggered()), m_mdiArea, SLOT(activateNextSubWindow()));

    m_previousAct = new QAction(this);
    m_previousAct->setObjectName(QStringLiteral("previousAct"));
    // Shift turns Tab into Backtab, and the menu would show "Ctrl+Shift+Backtab": the keys
    // the user presses come first, the ones the keyboard reports after them.
    QList<QKeySequence> previous{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)};
    // Platform bindings already in the list are skipped; where PreviousChild is
    // Ctrl+Shift+Backtab, the list becomes Ctrl+Shift+Tab followed by Ctrl+Shift+Backtab.
    const QList<QKeySequence> standard = QKeySequence::keyBindings(QKeySequence::PreviousChild);
    for (const QKeySequence& keys : standard) {
        if (!previous.contains(keys))
            previous << keys;
    }
    m_previousAct->setShortcuts(previous);
    connect(m_previousAct, SIGNAL(triggered()), m_mdiArea, SLOT(activatePreviousSubWindow()));

    m_separatorAct = new QAction(this);
    m_separatorAct->setObjectName(QStringLiteral("separatorAct"));
    // Separates the navigation actions from the numbered list of windows in the Window menu;
    // hidden while there is no window.
    m_separatorAct->setSeparator(true);

    m_aboutAct = new QAction(this);
    m_aboutAct->setObjectName(QStringLiteral("aboutAct"));
    connect(m_aboutAct, &QAction::triggered, this, &MainWindow::about);

    m_aboutQtAct = new QAction(this);
    m_aboutQtAct->setObjectName(QStringLiteral("aboutQtAct"));
    connect(m_aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);
}

void MainWindow::createMenus()
{
    // Menus are created with empty titles, which retranslate fills in.
    m_fileMenu = menuBar()->addMenu(QString());
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_fileMenu->addAction(m_newAct);
    m_fileMenu->addAction(m_exportLogAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_openProjectAct);
    m_recentMenu = m_fileMenu->addMenu(QString());
    m_recentMenu->setObjectName(QStringLiteral("recentProjectsMenu"));
    // Rebuilt each time it is about to show, so it lists the recent projects as the settings hold
    // them at that moment.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::fillRecentProjectsMenu);
    m_fileMenu->addAction(m_saveProjectAct);
    m_fileMenu->addAction(m_saveProjectAsAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_clearSettingsAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAct);

    // Sits between File and Window in the menu bar, and is left out entirely when there are no
    // translation files.
    createLanguageMenu();

    m_windowMenu = menuBar()->addMenu(QString());
    m_windowMenu->setObjectName(QStringLiteral("windowMenu"));
    // Filled once now so the menu has its actions before it is first shown, then again on every
    // showing.
    updateWindowMenu();
    connect(m_windowMenu, SIGNAL(aboutToShow()), this, SLOT(updateWindowMenu()));

    m_helpMenu = menuBar()->addMenu(QString());
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_helpMenu->addAction(m_aboutAct);
    m_helpMenu->addAction(m_aboutQtAct);
}

void MainWindow::createLanguageMenu()
{
    // Without the directory or a matching file there is no language menu; m_languageMenu and
    // m_languageActionGroup stay null, and languageAction and retranslate check for that.
    const QDir dir(PathProvider::translationsDirPath());
    if (!dir.exists())
        return;
    const QString prefix = QCoreApplication::applicationName() + QLatin1Char('_');
    const QStringList files = dir.entryList({prefix + QStringLiteral("*.qm")}, QDir::Files);
    if (files.isEmpty())
        return;

    m_languageMenu = new QMenu(this);
    m_languageMenu->setObjectName(QStringLiteral("languageMenu"));
    m_languageActionGroup = new QActionGroup(this);
    // Checking one language unchecks the one before.
    m_languageActionGroup->setExclusive(true);
    connect(m_languageActionGroup, SIGNAL(triggered(QAction*)),
            this, SLOT(switchLanguage(QAction*)));

    // English has no file, since it is the source text; it comes first and stays checked until
    // loadLanguage checks another entry.
    QAction* english = m_languageMenu->addAction(QStringLiteral("English"));
    english->setCheckable(true);
    english->setChecked(true);
    english->setData(DEFAULT_LOCALE);
    m_languageActionGroup->addAction(english);

    for (const QString& file : files) {
        // The locale is what lies between the prefix and ".qm": with the prefix "App_", the file
        // "App_de.qm" becomes "de.qm" and then "de".
        QString locale = file.mid(prefix.size());
        locale.chop(int(qstrlen(".qm")));
        // A translator that lives only for this step, loaded just to read the language's own name
        // for the menu entry.
        QTranslator translator;
        translator.load(file, dir.absolutePath());
        const QString name = translator.translate("Velmar::Tester::MainWindow", "English");
        QAction* action = m_languageMenu->addAction(name);
        action->setCheckable(true);
        action->setData(locale);
        m_languageActionGroup->addAction(action);
    }
    menuBar()->addMenu(m_languageMenu);
}

void MainWindow::newTester()
{
    TesterWindow* child = createMdiChild();
    child->show();
}

TesterWindow* MainWindow::createMdiChild()
{
    // A new tester window takes the device directory of the project being named, like the tester
    // windows already open.
    auto* child = new TesterWindow;
    if (m_namingProject)
        child->tab()->setDeviceDirectory(
            Commissioning::DeviceDirectory(*m_namingProject->document()->configuration()));
    // The new window is not active yet, so cascadeNewWindow places it relative to the one that is.
    cascadeNewWindow(m_mdiArea->addSubWindow(child));
    return child;
}

void MainWindow::nameDevicesOf(ProjectWindow* project)
{
    // The guard tells whether the project still exists; the plain address tells the destroyed
    // handler which window is going.
    m_namingProject = project;
    m_namingObject = project;
    // A null project gives an empty directory, which leaves the devices unnamed.
    const Commissioning::DeviceDirectory directory
        = project ? Commissioning::DeviceDirectory(*project->document()->configuration())
                  : Commissioning::DeviceDirectory();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows) {
        // Project windows fail the cast and are skipped.
        if (auto* tester = qobject_cast<TesterWindow*>(window->widget()))
            tester->tab()->setDeviceDirectory(directory);
    }
}

ProjectWindow* MainWindow::openProject(const QString& path)
{
    QString error;
    // On failure open returns null and fills in the error, which the warning shows next to the
    // path.
    ProjectDocument* document = ProjectDocument::open(path, &error);
    if (!document) {
        QMessageBox::warning(this, tr("Open Project"),
                             tr("Cannot open %1:\n%2").arg(QDir::toNativeSeparators(path), error));
        return nullptr;
    }
    auto* window = new ProjectWindow(document);
    // The path the project was saved under, so Save As adds the new name to the recent list.
    connect(window, &ProjectWindow::saved, this, [](const QString& saved) {
        TesterSettings::instance()->addRecentProject(saved);
    });
    // The tester windows name the devices of the project last opened or activated, as it
    // is edited, until it closes.
    connect(window, &ProjectWindow::projectEdited, this, [this, window] {
        // Edits in a project that is not being named leave the tester windows alone until it
        // becomes active and updateMenus switches to it.
        if (m_namingProject == window)
            nameDevicesOf(window);
    });
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        // Compared as a plain address: the window is only a QWidget by now, and the guard
        // may or may not be cleared yet.
        if (gone == m_namingObject)
            nameDevicesOf(nullptr);
    });
    // A project needs room: its tree, details and findings take the whole area.
    QMdiSubWindow* frame = m_mdiArea->addSubWindow(window);
    // Set to the viewport's size at its corner, so the project fills the visible area without
    // being maximized.
    frame->setGeometry(QRect(QPoint(0, 0), m_mdiArea->viewport()->size()));
    window->show();
    // A newly opened project takes over the naming at once, before the area reports it as active.
    nameDevicesOf(window);
    // Only a document with a file name goes into the recent list.
    if (!document->fileName().isEmpty())
        TesterSettings::instance()->addRecentProject(document->fileName());
    // The message disappears after 2000 milliseconds.
    statusBar()->showMessage(tr("Opened %1").arg(QDir::toNativeSeparators(path)), 2000);
    return window;
}

QList<ProjectWindow*> MainWindow::projectWindows() const
{
    QList<ProjectWindow*> windows;
    // Creation order, so the list follows the order of opening, whatever was activated since.
    const QList<QMdiSubWindow*> all = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : all) {
        if (auto* project = qobject_cast<ProjectWindow*>(window->widget()))
            windows << project;
    }
    return windows;
}

void MainWindow::openProjectDialog()
{
    QString folder;
    // The first entry is taken as the most recent; the dialog opens in its folder, or in the home
    // folder when the list is empty or that folder is gone.
    const QStringList recent = TesterSettings::instance()->recentProjects;
    if (!recent.isEmpty())
        folder = QFileInfo(recent.first()).absolutePath();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open Project"), folder,
        tr("Projects (*.wdprj);;Plant files (*.vro);;All files (*)"));
    if (!path.isEmpty())
        openProject(path);
}

void MainWindow::fillRecentProjectsMenu()
{
    // Clearing deletes the actions the menu created, together with their connections, before new
    // ones are made.
    m_recentMenu->clear();
    const QStringList recent = TesterSettings::instance()->recentProjects;
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        // The third entry, for example, reads "&3" followed by its path, so its number can serve
        // as its shortcut key in the menu.
        QAction* action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        // The path is captured by value, so the entry opens the path it shows even if the list
        // changes afterwards.
        connect(action, &QAction::triggered, this, [this, path] { openProject(path); });
    }
    if (recent.isEmpty())
        m_recentMenu->addAction(tr("No recent projects"))->setEnabled(false);
}

// Null when the active sub-window holds a tester window, and when none is active.
ProjectWindow* MainWindow::activeProjectWindow() const
{
    if (QMdiSubWindow* window = m_mdiArea->activeSubWindow())
        return qobject_cast<ProjectWindow*>(window->widget());
    return nullptr;
}

void MainWindow::cascadeNewWindow(QMdiSubWindow* window)
{
    // With no active window, the one created just before the new one is used: the new window is
    // last in creation order.
    QMdiSubWindow* previous = m_mdiArea->activeSubWindow();
    if (!previous) {
        const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
        if (windows.size() > 1)
            previous = windows.at(windows.size() - 2);
    }
    // The window keeps the place addSubWindow gave it when there is nothing to step from: no
    // previous window, the new window itself, or one that is maximized or minimized, whose
    // position says nothing about where it is seen.
    if (!previous || previous == window || previous->isMaximized() || previous->isMinimized())
        return;
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QSize room = m_mdiArea->viewport()->size();
    // Down and to the right while there is room to the right; down only after that, so
    // that each title bar stays in sight; back to the top once the bottom is reached.
    const int rightmost = qMax(0, room.width() - window->width());
    // With a title bar height of 30, a viewport of 1000 by 700 and a window 600 wide, a previous
    // window at (380, 300) gives x = min(410, max(380, 400)) = 400 and y = 330; from (400, 650), y
    // would be 680 and 680 + 30 > 670, so the window goes back to y = 0.
    const int x = qMin(previous->x() + step, qMax(previous->x(), rightmost));
    int y = previous->y() + step;
    if (y + step > room.height() - step)
        y = 0;
    window->move(x, y);
}

void MainWindow::tileSubWindows()
{
    QList<QMdiSubWindow*> windows;
    const QList<QMdiSubWindow*> all = m_mdiArea->subWindowList();
    for (QMdiSubWindow* window : all) {
        // Hidden and minimized windows are left where they are.
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    }
    if (windows.isEmpty())
        return;
    QSize smallest;
    for (QMdiSubWindow* window : qAsConst(windows)) {
        // A maximized window is restored first, so that the geometry set below takes effect.
        if (window->isMaximized())
            window->showNormal();
        // The largest minimum among the windows, so that a single cell size fits every one of
        // them.
        smallest = smallest.expandedTo(window->minimumSizeHint().expandedTo(window->minimumSize()));
    }
    // The viewport as it is without scroll bars: the tiling decides whether they come.
    QSize room = m_mdiArea->size();
    const int frame = m_mdiArea->frameWidth();
    room -= QSize(2 * frame, 2 * frame);
    const int count = windows.size();
    // As near a square grid as the area allows, but never narrower than a window can be.
    int columns = 1;
    while (columns * columns < count)
        ++columns;
    columns = qBound(1, qMin(columns, room.width() / qMax(1, smallest.width())), count);
    const int rows = (count + columns - 1) / columns;
    // A scroll bar takes room from the other direction.
    const int scrollBar = m_mdiArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                          m_mdiArea);
    // When the rows overflow the height, a vertical scroll bar will take width, and the other way
    // round.
    if (rows * smallest.height() > room.height())
        room.rwidth() -= scrollBar;
    if (columns * smallest.width() > room.width())
        room.rheight() -= scrollBar;
    // Never below the smallest size, so cells can overflow the area, which then scrolls.
    const int width = qMax(smallest.width(), room.width() / columns);
    const int height = qMax(smallest.height(), room.height() / rows);
    // Filled row by row in the order of the area's list.
    for (int i = 0; i < count; ++i)
        windows.at(i)->setGeometry((i % columns) * width, (i / columns) * height, width, height);
}

QString MainWindow::aboutText()
{
    // Static, so the text can be produced without a window.
    return tr("KelvoNet Client %1").arg(QCoreApplication::applicationVersion())
           + QStringLiteral("\n\n") + tr("A test bench for home-automation gateways that speak KelvoNet.")
           + QStringLiteral("\n\n") + tr("Qt %1").arg(QString::fromLatin1(qVersion()))
           + QStringLiteral("\n") + tr("Licence: %1").arg(QStringLiteral("BSD-3-Clause"));
}

void MainWindow::about()
{
    QMessageBox::about(this, tr("About KelvoNet Client"), aboutText());
}

bool MainWindow::exportLog(const QString& path, QString* errorMessage) const
{
    // Only tester windows have logs; an active project window gets the message.
    const TesterWindow* child = activeMdiChild();
    if (!child) {
        *errorMessage = tr("No tester's window is active.");
        return false;
    }
    return LogExporter::save(child->tab()->logModel(), path, errorMessage);
}

void MainWindow::exportActiveLog()
{
    // Nothing happens unless a tester window is active.
    if (!activeMdiChild())
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Not every desktop has a documents folder; the dialog would open wherever we were started.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // The suggested name carries the year, month, day, hour, minute and second, so exported files
    // sort by time.
    const QString name
        = QStringLiteral("kelvonet-log-%1.csv")
              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path
        = QFileDialog::getSaveFileName(this, tr("Export Log"), QDir(folder).filePath(name),
                                       tr("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportLog(path, &error)) {
        QMessageBox::warning(this, tr("Export Log"), error);
        return;
    }
    statusBar()->showMessage(tr("Log saved to %1").arg(QDir::toNativeSeparators(path)), 2000);
}

void MainWindow::clearSettings()
{
    // The window's position, size and language are written again when it closes, by writeSettings.
    TesterSettings::instance()->clear();
}

// The argument is not used: the state is read from the area again.
void MainWindow::updateMenus(QMdiSubWindow*)
{
    ProjectWindow* project = activeProjectWindow();
    // Activating a project makes it the project being named; activating a tester window leaves the
    // current one as it is.
    if (project && project != m_namingProject)
        nameDevicesOf(project);
    const bool hasProject = project != nullptr;
    m_saveProjectAct->setEnabled(hasProject);
    m_saveProjectAsAct->setEnabled(hasProject);
    const bool hasChild = activeMdiChild() != nullptr || hasProject;
    // Export needs a tester window, while the window management actions work with either kind.
    m_exportLogAct->setEnabled(activeMdiChild() != nullptr);
    m_closeAct->setEnabled(hasChild);
    m_closeAllAct->setEnabled(hasChild);
    m_tileAct->setEnabled(hasChild);
    m_cascadeAct->setEnabled(hasChild);
    m_nextAct->setEnabled(hasChild);
    m_previousAct->setEnabled(hasChild);
    m_separatorAct->setVisible(hasChild);
}

void MainWindow::updateWindowMenu()
{
    // Clearing only deletes actions the menu owns, so the window's own actions are added again and
    // the numbered entries are made anew.
    m_windowMenu->clear();
    m_windowMenu->addAction(m_closeAct);
    m_windowMenu->addAction(m_closeAllAct);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_tileAct);
    m_windowMenu->addAction(m_cascadeAct);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_nextAct);
    m_windowMenu->addAction(m_previousAct);
    m_windowMenu->addAction(m_separatorAct);

    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    m_separatorAct->setVisible(!windows.isEmpty());
    const TesterWindow* active = activeMdiChild();
    // The numbers follow each window's place in the area's list, skipped kinds included; only the
    // first nine get a digit as their shortcut key.
    for (int i = 0; i < windows.size(); ++i) {
        QWidget* child = windows.at(i)->widget();
        if (!qobject_cast<TesterWindow*>(child) && !qobject_cast<ProjectWindow*>(child))
            continue;
        const QString pattern = i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2");
        // The title's "[*]" is where the modified mark goes, not text.
        QString title = child->windowTitle();
        title.replace(QStringLiteral("[*]"), child->isWindowModified() ? QStringLiteral("*")
                                                                       : QString());
        QAction* action = m_windowMenu->addAction(pattern.arg(i + 1).arg(title));
        action->setCheckable(true);
        // A tester window is checked when it is active; when no tester window is, the active
        // project window is.
        action->setChecked(child == active
                           || (active == nullptr && child == activeProjectWindow()));
        connect(action, SIGNAL(triggered()), m_windowMapper, SLOT(map()));
        m_windowMapper->setMapping(action, windows.at(i));
    }
}

void MainWindow::switchLayoutDirection(const QString& locale)
{
    // The direction is changed for the whole application, and only when it would differ from the
    // present one.
    if (layoutDirection() == Qt::LeftToRight && locale == RIGHT_TO_LEFT_LOCALE)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    else if (layoutDirection() == Qt::RightToLeft && locale != RIGHT_TO_LEFT_LOCALE)
        QApplication::setLayoutDirection(Qt::LeftToRight);
}

void MainWindow::setActiveSubWindow(QWidget* window)
{
    if (!window)
        return;
    // The mapper hands the QMdiSubWindow over as a QWidget; the cast gives it back.
    m_mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window));
}

void MainWindow::switchLanguage(QAction* action)
{
    if (action)
        loadLanguage(action->data().toString());
}

void MainWindow::loadLanguage(const QString& locale)
{
    // Both translators are removed first, so that switching back to the default language leaves
    // none installed and switching between others does not install them twice.
    QCoreApplication::removeTranslator(m_appTranslator);
    QCoreApplication::removeTranslator(m_qtTranslator);
    if (locale != DEFAULT_LOCALE) {
        QCoreApplication::installTranslator(m_appTranslator);
        QCoreApplication::installTranslator(m_qtTranslator);
        const QString dir = PathProvider::translationsDirPath();
        m_appTranslator->load(QCoreApplication::applicationName() + QLatin1Char('_') + locale,
                              dir);
        // Qt's own strings come from Qt's translation directory, not the program's.
        m_qtTranslator->load(QStringLiteral("qt_") + locale,
                             QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    }
    // Runs for every locale, the default one included.
    Devices::DevicesCatalogue::install(locale, PathProvider::translationsDirPath());
    m_locale = locale;
    // Checks the menu entry also when the language comes from the settings at start rather than
    // from a click.
    if (QAction* action = languageAction(locale))
        action->setChecked(true);
    retranslate();
    switchLayoutDirection(locale);
}

QString MainWindow::startLocale() const
{
    // Only a language the menu offers: the stored text names a file to load.
    const QString saved = TesterSettings::instance()->language;
    // A stored locale that no menu entry has, or no stored locale, falls through to the session's
    // language.
    if (languageAction(saved))
        return saved;
    // Nothing chosen yet: the language of the desktop session, when the menu offers it.
    const QLocale::Language system = QLocale::system().language();
    if (m_languageActionGroup && system != QLocale::C) {
        const QList<QAction*> actions = m_languageActionGroup->actions();
        for (QAction* action : actions) {
            // Only the language is compared: with a German session and a "de" entry, the result is
            // "de". The first matching entry wins, in the order of the menu.
            if (QLocale(action->data().toString()).language() == system)
                return action->data().toString();
        }
    }
    return DEFAULT_LOCALE;
}

QAction* MainWindow::languageAction(const QString& locale) const
{
    // Null before the language menu exists, or when there is none.
    if (!m_languageActionGroup || locale.isEmpty())
        return nullptr;
    const QList<QAction*> actions = m_languageActionGroup->actions();
    for (QAction* action : actions) {
        if (action->data().toString() == locale)
            return action;
    }
    return nullptr;
}

void MainWindow::retranslate()
{
    m_newAct->setText(tr("&New"));
    m_newAct->setStatusTip(tr("Create a new tester's window"));
    m_openProjectAct->setText(tr("&Open Project…"));
    m_openProjectAct->setStatusTip(tr("Open a project or plant file in a project window"));
    m_recentMenu->setTitle(tr("&Recent Projects"));
    m_saveProjectAct->setText(tr("&Save"));
    m_saveProjectAct->setStatusTip(tr("Save the active project"));
    m_saveProjectAsAct->setText(tr("Save &As…"));
    m_saveProjectAsAct->setStatusTip(tr("Save the active project under another name"));
    m_exportLogAct->setText(tr("&Export Log…"));
    m_exportLogAct->setStatusTip(tr("Save the log of the active tester's window as CSV"));
    m_clearSettingsAct->setText(tr("&Clear Settings"));
    m_clearSettingsAct->setStatusTip(tr("Clear settings file."));
    m_exitAct->setText(tr("E&xit"));
    m_exitAct->setStatusTip(tr("Exit the application"));
    m_closeAct->setText(tr("Cl&ose"));
    m_closeAct->setStatusTip(tr("Close the active tester's window"));
    m_closeAllAct->setText(tr("Close &All"));
    m_closeAllAct->setStatusTip(tr("Close all the windows"));
    m_tileAct->setText(tr("&Tile"));
    m_tileAct->setStatusTip(tr("Tile the windows"));
    m_cascadeAct->setText(tr("&Cascade"));
    m_cascadeAct->setStatusTip(tr("Cascade the windows"));
    m_nextAct->setText(tr("Ne&xt"));
    m_nextAct->setStatusTip(tr("Move the focus to the next tester's window"));
    m_previousAct->setText(tr("Pre&vious"));
    m_previousAct->setStatusTip(tr("Move the focus to the previous tester's window"));

    m_aboutAct->setText(tr("&About KelvoNet Client"));
    m_aboutAct->setStatusTip(tr("Show the program's version and licence"));
    m_aboutQtAct->setText(tr("About &Qt"));
    m_aboutQtAct->setStatusTip(tr("Show the version of the Qt library"));

    m_fileMenu->setTitle(tr("&File"));
    if (m_languageMenu)
        m_languageMenu->setTitle(tr("&Language"));
    m_windowMenu->setTitle(tr("&Window"));
    m_helpMenu->setTitle(tr("&Help"));
    // Replaces any message shown before.
    statusBar()->showMessage(tr("Ready"));
    setWindowTitle(tr("KelvoNet Client"));
}

void MainWindow::readSettings()
{
    const TesterSettings* settings = TesterSettings::instance();
    QPoint position = settings->position;
    QSize size = settings->size;
    // An invalid or empty stored size falls back to the default size.
    if (!size.isValid() || size.isEmpty())
        size = DEFAULT_SIZE;
    // The stored geometry may come from a larger screen, or from a window that tiling
    // made wider than the screen: bring it back within the screen it is on.
    const QScreen* screen = QGuiApplication::screenAt(position);
    // When the stored position lies on no screen, the primary screen is used.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size());
        // With an available area of 1920 by 1040 at the origin, a stored size of 2500 by 900 at
        // (100, 200) shrinks to 1920 by 900 and moves to (0, 140): x is bounded to 0..0 and y to
        // 0..140.
        position.setX(qBound(available.left(), position.x(), available.right() + 1 - size.width()));
        position.setY(qBound(available.top(), position.y(), available.bottom() + 1 - size.height()));
    }
    move(position);
    resize(size);
}

void MainWindow::writeSettings()
{
    // Runs only when the window has agreed to close.
    TesterSettings* settings = TesterSettings::instance();
    settings->position = pos();
    settings->size = size();
    // English is stored too: a choice, unlike no language at all, wins over the session's.
    settings->language = m_locale;
    settings->save();
}

TesterWindow* MainWindow::activeMdiChild() const
{
    // Null when the active sub-window holds a project window, and when none is active.
    if (QMdiSubWindow* window = m_mdiArea->activeSubWindow())
        return qobject_cast<TesterWindow*>(window->widget());
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Each sub-window is asked to close; one that refuses stays open, and the whole window then
    // stays open without writing the settings.
    m_mdiArea->closeAllSubWindows();
    if (m_mdiArea->currentSubWindow()) {
        event->ignore();
        return;
    }
    writeSettings();
    event->accept();
}

} // namespace Tester
} // namespace Velmar
