#include "MainWindow.h"

#include "KelvoTab.h"
#include "LogExporter.h"
#include "TesterSettings.h"

#include <Utilities/PathProvider.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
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
#include <QTranslator>

namespace Velmar {
namespace Tester {

using Utilities::PathProvider;

static const QString DEFAULT_LOCALE = QStringLiteral("en_US");
static const QString RIGHT_TO_LEFT_LOCALE = QStringLiteral("ar");
static const QSize DEFAULT_SIZE(1024, 768);

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    m_languageName = tr("English");
    m_appTranslator = new QTranslator(this);
    m_qtTranslator = new QTranslator(this);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, SIGNAL(subWindowActivated(QMdiSubWindow*)),
            this, SLOT(updateMenus(QMdiSubWindow*)));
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
    // Translators die with the window; the application must not keep pointers to them.
    QCoreApplication::removeTranslator(m_appTranslator);
    QCoreApplication::removeTranslator(m_qtTranslator);
}

void MainWindow::showAtStart()
{
    TesterSettings::instance()->seedExamples();
    show();
    // An empty area gives no hint of where to start.
    if (m_mdiArea->subWindowList().isEmpty())
        newTester();
}

void MainWindow::createActions()
{
    m_newAct = new QAction(this);
    m_newAct->setObjectName(QStringLiteral("newAct"));
    m_newAct->setShortcuts(QKeySequence::New);
    connect(m_newAct, SIGNAL(triggered()), this, SLOT(newTester()));

    m_exportLogAct = new QAction(this);
    m_exportLogAct->setObjectName(QStringLiteral("exportLogAct"));
    connect(m_exportLogAct, &QAction::triggered, this, &MainWindow::exportActiveLog);

    m_clearSettingsAct = new QAction(this);
    m_clearSettingsAct->setObjectName(QStringLiteral("clearSettingsAct"));
    connect(m_clearSettingsAct, SIGNAL(triggered()), this, SLOT(clearSettings()));

    m_exitAct = new QAction(this);
    m_exitAct->setObjectName(QStringLiteral("exitAct"));
    m_exitAct->setShortcuts(QKeySequence::Quit);
    connect(m_exitAct, SIGNAL(triggered()), qApp, SLOT(closeAllWindows()));

    m_closeAct = new QAction(this);
    m_closeAct->setObjectName(QStringLiteral("closeAct"));
    connect(m_closeAct, SIGNAL(triggered()), m_mdiArea, SLOT(closeActiveSubWindow()));

    m_closeAllAct = new QAction(this);
    m_closeAllAct->setObjectName(QStringLiteral("closeAllAct"));
    connect(m_closeAllAct, SIGNAL(triggered()), m_mdiArea, SLOT(closeAllSubWindows()));

    m_tileAct = new QAction(this);
    m_tileAct->setObjectName(QStringLiteral("tileAct"));
    connect(m_tileAct, SIGNAL(triggered()), m_mdiArea, SLOT(tileSubWindows()));

    m_cascadeAct = new QAction(this);
    m_cascadeAct->setObjectName(QStringLiteral("cascadeAct"));
    connect(m_cascadeAct, SIGNAL(triggered()), m_mdiArea, SLOT(cascadeSubWindows()));

    m_nextAct = new QAction(this);
    m_nextAct->setObjectName(QStringLiteral("nextAct"));
    m_nextAct->setShortcuts(QKeySequence::NextChild);
    connect(m_nextAct, SIGNAL(triggered()), m_mdiArea, SLOT(activateNextSubWindow()));

    m_previousAct = new QAction(this);
    m_previousAct->setObjectName(QStringLiteral("previousAct"));
    m_previousAct->setShortcuts(QKeySequence::PreviousChild);
    connect(m_previousAct, SIGNAL(triggered()), m_mdiArea, SLOT(activatePreviousSubWindow()));

    m_separatorAct = new QAction(this);
    m_separatorAct->setObjectName(QStringLiteral("separatorAct"));
    m_separatorAct->setSeparator(true);
}

void MainWindow::createMenus()
{
    m_fileMenu = menuBar()->addMenu(QString());
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_fileMenu->addAction(m_newAct);
    m_fileMenu->addAction(m_exportLogAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_clearSettingsAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_exitAct);

    createLanguageMenu();

    m_windowMenu = menuBar()->addMenu(QString());
    m_windowMenu->setObjectName(QStringLiteral("windowMenu"));
    updateWindowMenu();
    connect(m_windowMenu, SIGNAL(aboutToShow()), this, SLOT(updateWindowMenu()));
}

void MainWindow::createLanguageMenu()
{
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
    m_languageActionGroup->setExclusive(true);
    connect(m_languageActionGroup, SIGNAL(triggered(QAction*)),
            this, SLOT(switchLanguage(QAction*)));

    QAction* english = m_languageMenu->addAction(QStringLiteral("English"));
    english->setCheckable(true);
    english->setChecked(true);
    english->setData(DEFAULT_LOCALE);
    m_languageActionGroup->addAction(english);

    for (const QString& file : files) {
        QString locale = file.mid(prefix.size());
        locale.chop(int(qstrlen(".qm")));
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
    auto* child = new TesterWindow;
    m_mdiArea->addSubWindow(child);
    return child;
}

bool MainWindow::exportLog(const QString& path, QString* errorMessage) const
{
    const TesterWindow* child = activeMdiChild();
    if (!child) {
        *errorMessage = tr("No tester's window is active.");
        return false;
    }
    return LogExporter::save(child->tab()->logModel(), path, errorMessage);
}

void MainWindow::exportActiveLog()
{
    if (!activeMdiChild())
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Not every desktop has a documents folder; the dialog would open wherever we were started.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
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
    TesterSettings::instance()->clear();
}

void MainWindow::updateMenus(QMdiSubWindow*)
{
    const bool hasChild = activeMdiChild() != nullptr;
    m_exportLogAct->setEnabled(hasChild);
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
    for (int i = 0; i < windows.size(); ++i) {
        auto* child = qobject_cast<TesterWindow*>(windows.at(i)->widget());
        if (!child)
            continue;
        const QString pattern = i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2");
        QAction* action = m_windowMenu->addAction(pattern.arg(i + 1).arg(child->windowTitle()));
        action->setCheckable(true);
        action->setChecked(child == active);
        connect(action, SIGNAL(triggered()), m_windowMapper, SLOT(map()));
        m_windowMapper->setMapping(action, windows.at(i));
    }
}

void MainWindow::switchLayoutDirection(const QString& locale)
{
    if (layoutDirection() == Qt::LeftToRight && locale == RIGHT_TO_LEFT_LOCALE)
        QApplication::setLayoutDirection(Qt::RightToLeft);
    else if (layoutDirection() == Qt::RightToLeft && locale != RIGHT_TO_LEFT_LOCALE)
        QApplication::setLayoutDirection(Qt::LeftToRight);
}

void MainWindow::setActiveSubWindow(QWidget* window)
{
    if (!window)
        return;
    m_mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window));
}

void MainWindow::switchLanguage(QAction* action)
{
    if (action)
        loadLanguage(action->data().toString());
}

void MainWindow::loadLanguage(const QString& locale)
{
    QCoreApplication::removeTranslator(m_appTranslator);
    QCoreApplication::removeTranslator(m_qtTranslator);
    if (locale != DEFAULT_LOCALE) {
        QCoreApplication::installTranslator(m_appTranslator);
        QCoreApplication::installTranslator(m_qtTranslator);
        const QString dir = PathProvider::translationsDirPath();
        m_appTranslator->load(QCoreApplication::applicationName() + QLatin1Char('_') + locale,
                              dir);
        m_qtTranslator->load(QStringLiteral("qt_") + locale,
                             QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    }
    m_locale = locale;
    if (QAction* action = languageAction(locale))
        action->setChecked(true);
    retranslate();
    switchLayoutDirection(locale);
}

QString MainWindow::startLocale() const
{
    // Only a language the menu offers: the stored text names a file to load.
    const QString saved = TesterSettings::instance()->language;
    if (languageAction(saved))
        return saved;
    // Nothing chosen yet: the language of the desktop session, when the menu offers it.
    const QLocale::Language system = QLocale::system().language();
    if (m_languageActionGroup && system != QLocale::C) {
        const QList<QAction*> actions = m_languageActionGroup->actions();
        for (QAction* action : actions) {
            if (QLocale(action->data().toString()).language() == system)
                return action->data().toString();
        }
    }
    return DEFAULT_LOCALE;
}

QAction* MainWindow::languageAction(const QString& locale) const
{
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

    m_fileMenu->setTitle(tr("&File"));
    if (m_languageMenu)
        m_languageMenu->setTitle(tr("&Language"));
    m_windowMenu->setTitle(tr("&Window"));
    statusBar()->showMessage(tr("Ready"));
    setWindowTitle(tr("KelvoNet Client"));
}

void MainWindow::readSettings()
{
    const TesterSettings* settings = TesterSettings::instance();
    QPoint position = settings->position;
    QSize size = settings->size;
    if (!size.isValid() || size.isEmpty())
        size = DEFAULT_SIZE;
    // The stored geometry may come from a larger screen, or from a window that tiling
    // made wider than the screen: bring it back within the screen it is on.
    const QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size());
        position.setX(qBound(available.left(), position.x(), available.right() + 1 - size.width()));
        position.setY(qBound(available.top(), position.y(), available.bottom() + 1 - size.height()));
    }
    move(position);
    resize(size);
}

void MainWindow::writeSettings()
{
    TesterSettings* settings = TesterSettings::instance();
    settings->position = pos();
    settings->size = size();
    // English is stored too: a choice, unlike no language at all, wins over the session's.
    settings->language = m_locale;
    settings->save();
}

TesterWindow* MainWindow::activeMdiChild() const
{
    if (QMdiSubWindow* window = m_mdiArea->activeSubWindow())
        return qobject_cast<TesterWindow*>(window->widget());
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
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
