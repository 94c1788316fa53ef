// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QSplitter;
class QTimer;
class QTabWidget;
class QToolButton;
class QTreeView;
class QMenu;
QT_END_NAMESPACE

namespace Velmar {
namespace Commissioning {
class PlantSession;
class ProjectProbe;
} // namespace Commissioning
namespace Tester {

class DeviceDetails;
class FindingsModel;
class FindingsView;
class LogModel;
class LogView;
class ProjectDocument;
class ProjectTreeModel;

/**
 * A project in a sub-window of the main window: the tree of its gateways, pages and
 * devices with a filter box, the details of the selected device, the findings of the
 * project check and the log of the frames the window sent and received. Every edit is a
 * step of the document's undo stack; the title shows the file and a modified mark.
 */
class ProjectWindow : public QWidget
{
    Q_OBJECT

public:
    /** Shows @p document, which the window takes over. */
    explicit ProjectWindow(ProjectDocument* document, QWidget* parent = nullptr);
    ~ProjectWindow() override;

    ProjectDocument* document() const { return m_document; }
    ProjectTreeModel* treeModel() const { return m_treeModel; }
    QSortFilterProxyModel* filterModel() const { return m_filterModel; }
    QTreeView* treeView() const { return m_tree; }
    QLineEdit* filterEdit() const { return m_filter; }
    DeviceDetails* details() const { return m_details; }
    FindingsModel* findingsModel() const { return m_findingsModel; }
    FindingsView* findingsView() const { return m_findingsView; }
    LogModel* logModel() const { return m_logModel; }

    /** Selects device (or gateway) @p id in the tree, showing it; false when it is not shown. */
    bool selectDevice(int id);
    /** Selects the rows of @p ids that the filter shows. */
    void selectDevices(const QList<int>& ids);
    /** The id of the selected device or gateway; -1 for none or a page. */
    int selectedId() const;
    /** The gateway of the selection, or the project's first gateway; 0 when there is none. */
    int currentGatewayId() const;

    /** Adds a new device of @p type to the current gateway and selects it; returns its id. */
    int addDevice(int type);
    /** Adds a new gateway and selects it; returns its id. */
    int addGateway();
    /** Removes the selected device or gateway (with its devices). */
    void removeSelected();
    /** Moves the selected device one place up (@p steps -1) or down (1) within its page. */
    void moveSelected(int steps);

    /**
     * Opens a live session with gateway @p gatewayId at @p host and @p port (replacing one
     * that is open); the State column then follows its devices. Returns the session.
     */
    Commissioning::PlantSession* connectGateway(int gatewayId, const QString& host, int port,
                                                const QString& password, bool hmac);
    /** Asks where to connect the current gateway (the project's address at first), then connects.
     */
    void connectCurrentGateway();
    /** Closes the session of gateway @p gatewayId, if there is one. */
    void disconnectGateway(int gatewayId);
    /** The live session of gateway @p gatewayId, or null. */
    Commissioning::PlantSession* session(int gatewayId) const;
    /**
     * Asks every device of the current gateway, one after the other, for its state through
     * its session, and marks those that do not answer. False when the gateway is not online.
     */
    bool probeAll();
    /** Whether a probe runs. */
    bool isProbing() const { return m_probe != nullptr; }

    /**
     * Saves to the project's file, or asks for one. A project with errors asks first
     * whether to save it anyway. Returns whether it was saved.
     */
    bool save();
    bool saveAs();
    /** Saves to @p path without asking anything; false with @p error when it fails. */
    bool saveTo(const QString& path, QString* error);
    /** Asks what to do with unsaved changes; false when the user cancels. */
    bool maybeSave();

signals:
    /** The project was saved to @p path (for the list of recent projects). */
    void saved(const QString& path);
    /** Probe All is done: @p silent devices of @p total did not answer. */
    void probeFinished(int silent, int total);
    /** The project was edited (once for a burst of edits, when the event loop is free). */
    void projectEdited();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildActions();
    void updateTitle();
    void updateActions();
    void updateFindingsSummary();
    void onCurrentChanged();
    void retranslate();
    void fillAddMenu();
    void showState(int gatewayId, int deviceId);
    void scheduleReload(int id);
    void reloadSessions();
    void stopProbe();
    void onDeviceProbed(int index);
    void updateControls();

    ProjectDocument* m_document;
    ProjectTreeModel* m_treeModel;
    QSortFilterProxyModel* m_filterModel;
    FindingsModel* m_findingsModel;
    LogModel* m_logModel;
    QLineEdit* m_filter;
    QTreeView* m_tree;
    DeviceDetails* m_details;
    FindingsView* m_findingsView;
    LogView* m_logView;
    QTabWidget* m_bottomTabs;
    QLabel* m_summary;
    QToolButton* m_addButton;
    QMenu* m_addMenu;
    QToolButton* m_addGatewayButton;
    QToolButton* m_removeButton;
    QToolButton* m_upButton;
    QToolButton* m_downButton;
    QToolButton* m_undoButton;
    QToolButton* m_redoButton;
    QToolButton* m_connectButton;
    QToolButton* m_probeButton;
    QHash<int, Commissioning::PlantSession*> m_sessions;
    Commissioning::ProjectProbe* m_probe = nullptr;
    // A stopped probe is deleted later (it may be the one reporting), but before its session.
    QPointer<Commissioning::ProjectProbe> m_retiredProbe;
    int m_probeGateway = -1;
    QSet<int> m_reloadGateways;

    QTimer* m_reloadTimer;
};

} // namespace Tester
} // namespace Velmar
