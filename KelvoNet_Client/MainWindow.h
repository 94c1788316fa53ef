// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "TesterWindow.h"

#include <QMainWindow>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSignalMapper;
class QTranslator;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

class ProjectWindow;

/**
 * The tester's main window: a multi-document area of tester windows, with menus to
 * create, close and arrange them, to clear the saved settings and to switch the
 * user-interface language among the translation files next to the program.
 */
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /**
     * Shows the window as the program starts: with a tester window to work in, whose
     * histories hold examples when they hold nothing else.
     */
    void showAtStart();

public slots:
    void updateMenus(QMdiSubWindow* mdiChild = nullptr);
    void newTester();
    void clearSettings();
    void updateWindowMenu();
    void switchLayoutDirection(const QString& locale);
    void setActiveSubWindow(QWidget* window);
    void switchLanguage(QAction* action);

public:
    Q_INVOKABLE Velmar::Tester::TesterWindow* createMdiChild();
    /**
     * Saves the log of the active tester window as CSV to @p path; false with a
     * translated message when there is no such window or the file cannot be written.
     */
    bool exportLog(const QString& path, QString* errorMessage) const;
    /**
     * Opens the project (or plant) file @p path in a new project window and lists it among
     * the recent projects. A file that cannot be read is named in a warning with the
     * reader's message, and nothing else changes; returns null then.
     */
    ProjectWindow* openProject(const QString& path);
    /** The project windows, in the order they were opened. */
    QList<ProjectWindow*> projectWindows() const;
    /** What the About box says: the program's version, Qt's version and the licence. */
    static QString aboutText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createLanguageMenu();
    /**
     * Lays the tester windows out side by side and one under the other, as many to a row
     * as fit at their smallest; the area scrolls to those that do not fit.
     */
    void tileSubWindows();
    /** Puts a new tester window below and right of the active one, its title bar showing. */
    void cascadeNewWindow(QMdiSubWindow* window);
    void about();
    /** Asks where to save the active tester's log, saves it and says how it went. */
    void exportActiveLog();
    void loadLanguage(const QString& locale);
    QString startLocale() const;
    QAction* languageAction(const QString& locale) const;
    void retranslate();
    void readSettings();
    void writeSettings();
    TesterWindow* activeMdiChild() const;
    ProjectWindow* activeProjectWindow() const;
    void openProjectDialog();
    void fillRecentProjectsMenu();
    /** Lets the tester windows' logs name the devices of @p project (none for null). */
    void nameDevicesOf(ProjectWindow* project);

    QString m_languageName;
    QString m_locale;
    QTranslator* m_appTranslator = nullptr;
    QTranslator* m_qtTranslator = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QSignalMapper* m_windowMapper = nullptr;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    // The project whose devices the tester windows' logs name: the last one active.
    QPointer<ProjectWindow> m_namingProject;
    // Only compared, never followed: tells which window is going when it is destroyed.
    const QObject* m_namingObject = nullptr;
    QMenu* m_languageMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QActionGroup* m_languageActionGroup = nullptr;

    QAction* m_newAct = nullptr;
    QAction* m_exportLogAct = nullptr;
    QAction* m_openProjectAct = nullptr;
    QAction* m_saveProjectAct = nullptr;
    QAction* m_saveProjectAsAct = nullptr;
    QAction* m_clearSettingsAct = nullptr;
    QAction* m_exitAct = nullptr;
    QAction* m_closeAct = nullptr;
    QAction* m_closeAllAct = nullptr;
    QAction* m_tileAct = nullptr;
    QAction* m_cascadeAct = nullptr;
    QAction* m_nextAct = nullptr;
    QAction* m_previousAct = nullptr;
    QAction* m_separatorAct = nullptr;
    QAction* m_aboutAct = nullptr;
    QAction* m_aboutQtAct = nullptr;
};

} // namespace Tester
} // namespace Velmar
