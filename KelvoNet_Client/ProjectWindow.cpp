// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectWindow.h"

#include "AddDeviceCommand.h"
#include "ConnectDialog.h"
#include "DeviceControls.h"
#include "DeviceDetails.h"
#include "DriverLog.h"
#include "EnergyChart.h"
#include "FindingsModel.h"
#include "FindingsView.h"
#include "LiveStateText.h"
#include "LogModel.h"
#include "LogView.h"
#include "MoveDeviceCommand.h"
#include "ProjectDocument.h"
#include "ProjectTreeModel.h"
#include "RemoveDeviceCommand.h"

#include <Commissioning/DeviceDirectory.h>
#include <Commissioning/DeviceFactory.h>
#include <Commissioning/GatewayDevices.h>
#include <Commissioning/PlantSession.h>
#include <Commissioning/ProjectProbe.h>
#include <Devices/AddressVerification/AddressVerifier.h>
#include <Devices/ConfigPage.h>
#include <Devices/ConfigUtilities.h>
#include <Devices/Configuration.h>
#include <Devices/DeviceNetworkAddress.h>
#include <Devices/WebServerDeviceProperties.h>
#include <KelvoDriver/OpenDriver.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

namespace Velmar {
namespace Tester {

using Devices::BaseDeviceProperties;
using Devices::ConfigUtilities;
using Devices::DeviceAddress;
using Devices::AddressVerification::AddressVerifier;
using Type = Devices::BaseDeviceProperties::DeviceType;

namespace {

// Room for a day's 24 bars and their labels.
const int ENERGY_CHART_HEIGHT = 320;

// Up to this many devices every page opens expanded; a larger project opens at its gateways.
const int EXPANDED_DEVICES_MAX = 1000;

// The types the Add menu offers, by system.
const QList<QList<Type>> ADDABLE_TYPES{
    {Type::TypeOnOff, Type::TypeDimmer100, Type::TypeDimmer10},
    {Type::TypeUpDown, Type::TypeOpenClose},
    {Type::TypeScenario, Type::TypeScenarioPlus, Type::TypeScheduledScenario},
    {Type::TypeZone99, Type::TypeZone4, Type::TypeNotControlledProbe, Type::TypeExternalProbe,
     Type::TypeAirConditioningBasic, Type::TypeAirConditioningAdvanced},
    {Type::TypeLightSensor, Type::TypeMovementSensor, Type::TypeLightMovementSensor},
    {Type::TypeRadio, Type::TypeAux, Type::TypeMultimedia, Type::TypeAmplifier},
    {Type::TypeElectricity, Type::TypeWater, Type::TypeGas, Type::TypeDomesticHotWater,
     Type::TypeHeatingCooling},
    {Type::TypeLoadBasic, Type::TypeLoadAdvanced}};

// A text-only button with an object name; its text is set later, by retranslate, updateActions or
// a default action.
QToolButton* toolButton(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

ProjectWindow::ProjectWindow(ProjectDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    // The window deletes itself on close, and with it the document it takes over two lines down.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("projectWindow"));
    // The window now owns the document; its destructor deletes it explicitly, ahead of the other
    // children.
    document->setParent(this);

    m_treeModel = new ProjectTreeModel(document, this);
    m_filterModel = new QSortFilterProxyModel(this);
    m_filterModel->setSourceModel(m_treeModel);
    // Recursive filtering keeps the gateway and page above any matching device visible; key column
    // -1 matches against every column, so name, address, type and state all count.
    m_filterModel->setRecursiveFilteringEnabled(true);
    m_filterModel->setFilterKeyColumn(-1);
    m_filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_findingsModel = new FindingsModel(document, this);
    m_logModel = new LogModel(this);
    // The log names devices through this directory; reloadSessions builds it anew after each batch
    // of edits.
    m_logModel->setDeviceDirectory(Commissioning::DeviceDirectory(*document->configuration()));

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filterEdit"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setMinimumWidth(220);
    // The filter text is matched literally, not as a wildcard or regular expression.
    connect(m_filter, &QLineEdit::textChanged, m_filterModel,
            &QSortFilterProxyModel::setFilterFixedString);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("projectTree"));
    m_tree->setModel(m_filterModel);
    m_tree->setUniformRowHeights(true);
    m_tree->setAlternatingRowColors(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_tree->header()->resizeSection(ProjectTreeModel::ColumnName, 220);
    m_tree->header()->resizeSection(ProjectTreeModel::ColumnAddress, 180);
    m_tree->header()->resizeSection(ProjectTreeModel::ColumnType, 120);
    m_tree->header()->setStretchLastSection(true);
    // Connected after setModel, since setModel gives the view a new selection model.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ProjectWindow::onCurrentChanged);

    m_details = new DeviceDetails(document, this);
    auto* detailsScroll = new QScrollArea(this);
    detailsScroll->setWidgetResizable(true);
    // Only vertical scrolling: the details take the pane's width.
    detailsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailsScroll->setWidget(m_details);
    detailsScroll->setMinimumWidth(360);

    m_findingsView = new FindingsView(this);
    m_findingsView->setModel(m_findingsModel);
    // The message says what is wrong; the names of the devices fit in less.
    m_findingsView->header()->setStretchLastSection(false);
    m_findingsView->header()->setSectionResizeMode(FindingsModel::ColumnMessage,
                                                   QHeaderView::Stretch);
    m_findingsView->header()->resizeSection(FindingsModel::ColumnDevices, 280);
    connect(m_findingsView, &FindingsView::devicesActivated, this, &ProjectWindow::selectDevices);
    connect(m_findingsModel, &FindingsModel::checked, this, &ProjectWindow::updateFindingsSummary);

    m_logView = new LogView(this);
    m_logView->setObjectName(QStringLiteral("projectLog"));
    m_logView->setModel(m_logModel);

    m_bottomTabs = new QTabWidget(this);
    m_bottomTabs->setObjectName(QStringLiteral("bottomTabs"));
    // The tab titles start empty; updateFindingsSummary and retranslate set them.
    m_bottomTabs->addTab(m_findingsView, QString());
    m_bottomTabs->addTab(m_logView, QString());

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("findingsSummary"));

    m_addButton = toolButton(QStringLiteral("addDeviceButton"), this);
    m_addMenu = new QMenu(m_addButton);
    m_addButton->setMenu(m_addMenu);
    m_addButton->setPopupMode(QToolButton::InstantPopup);
    m_addGatewayButton = toolButton(QStringLiteral("addGatewayButton"), this);
    m_removeButton = toolButton(QStringLiteral("removeButton"), this);
    m_upButton = toolButton(QStringLiteral("moveUpButton"), this);
    m_downButton = toolButton(QStringLiteral("moveDownButton"), this);
    m_undoButton = toolButton(QStringLiteral("undoButton"), this);
    m_redoButton = toolButton(QStringLiteral("redoButton"), this);
    m_connectButton = toolButton(QStringLiteral("connectButton"), this);
    m_probeButton = toolButton(QStringLiteral("probeButton"), this);
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setSingleShot(true);
    // A single-shot zero-interval timer merges the signals of one edit, or of several in the same
    // turn of the event loop, into one reloadSessions call; start() on a running timer only
    // restarts it.
    m_reloadTimer->setInterval(0);
    connect(m_reloadTimer, &QTimer::timeout, this, &ProjectWindow::reloadSessions);
    // Must run before retranslate, which sets texts on the undo and redo buttons' default actions
    // made here.
    buildActions();

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_filter, 1);
    for (QToolButton* button :
         {m_addButton, m_addGatewayButton, m_removeButton, m_upButton, m_downButton, m_undoButton,
          m_redoButton, m_connectButton, m_probeButton})
        tools->addWidget(button);

    auto* top = new QSplitter(Qt::Horizontal, this);
    top->setObjectName(QStringLiteral("treeSplitter"));
    top->addWidget(m_tree);
    top->addWidget(detailsScroll);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    // The details pane holds a day's 24 bars with their hours when a meter is connected.
    top->setSizes({540, 500});
    auto* vertical = new QSplitter(Qt::Vertical, this);
    vertical->addWidget(top);
    vertical->addWidget(m_bottomTabs);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 1);
    vertical->setSizes({600, 200});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(vertical, 1);
    layout->addWidget(m_summary);

    connect(document, &ProjectDocument::modifiedChanged, this, &ProjectWindow::updateTitle);
    connect(document, &ProjectDocument::fileNameChanged, this, &ProjectWindow::updateTitle);
    // Undo and redo change the project under an unchanged selection, so the buttons are checked
    // again.
    connect(document->undoStack(), &QUndoStack::indexChanged, this, &ProjectWindow::updateActions);
    // A running session takes the project afresh after every edit; a probe holds devices
    // that an edit may delete, so it stops.
    connect(document, &ProjectDocument::deviceInserted, this, &ProjectWindow::scheduleReload);
    connect(document, &ProjectDocument::deviceChanged, this, &ProjectWindow::scheduleReload);
    connect(document, &ProjectDocument::deviceAboutToBeRemoved, this, [this](int id) {
        // The device can still be looked up here, so a gateway's session is ended before its rows
        // and devices go.
        if (m_document->serverOf(id) == id)
            disconnectGateway(id);
        scheduleReload(id);
    });

    // Depth 1 opens gateways and their pages, showing every device; depth 0 opens only the
    // gateways, showing their pages. A project of 1200 devices opens at depth 0.
    m_tree->expandToDepth(document->configuration()->devices().size() <= EXPANDED_DEVICES_MAX ? 1
                                                                                              : 0);
    // retranslate fills the texts and the Add menu; then title, buttons and summary take their
    // first state.
    retranslate();
    updateTitle();
    updateActions();
    updateFindingsSummary();
    resize(1000, 700);
}

ProjectWindow::~ProjectWindow()
{
    // The live controls listen to a session's driver: they go before the sessions.
    delete m_details->takeControls();
    // stopProbe hands a running probe to m_retiredProbe, which is deleted on the next line, before
    // the sessions whose drivers it uses.
    stopProbe();
    delete m_retiredProbe;
    // Deleting a session also deletes its DriverLog, which is a child of the session.
    qDeleteAll(m_sessions);
    m_sessions.clear();
    // The document goes first, while the window is whole: its stack reports as it is cleared.
    m_document->undoStack()->disconnect(this);
    m_document->disconnect(this);
    // Deleting it takes it out of the window's children, so QWidget's cleanup does not delete it a
    // second time.
    delete m_document;
    m_document = nullptr;
}

void ProjectWindow::buildActions()
{
    QUndoStack* stack = m_document->undoStack();
    auto* undo = new QAction(this);
    undo->setObjectName(QStringLiteral("undoAct"));
    // WidgetWithChildrenShortcut limits the shortcut to this window and its children, so several
    // open project windows do not compete for it; addAction registers the action with the window.
    undo->setShortcuts(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    undo->setEnabled(stack->canUndo());
    connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    // Enabled state and tooltip follow the stack; the tooltip is the command's text, such as
    // "Move" with the device's name.
    connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, undo, &QAction::setToolTip);
    addAction(undo);
    m_undoButton->setDefaultAction(undo);
    auto* redo = new QAction(this);
    redo->setObjectName(QStringLiteral("redoAct"));
    redo->setShortcuts(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    redo->setEnabled(stack->canRedo());
    connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(stack, &QUndoStack::redoTextChanged, redo, &QAction::setToolTip);
    addAction(redo);
    m_redoButton->setDefaultAction(redo);
    // Lambdas, because clicked carries a bool these slots do not take, and moveSelected needs its
    // step.
    connect(m_addGatewayButton, &QToolButton::clicked, this, [this] { addGateway(); });
    connect(m_removeButton, &QToolButton::clicked, this, &ProjectWindow::removeSelected);
    connect(m_upButton, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_downButton, &QToolButton::clicked, this, [this] { moveSelected(1); });
    connect(m_connectButton, &QToolButton::clicked, this, [this] {
        // One button works both ways: with a session for the current gateway it disconnects,
        // otherwise it asks for the connection.
        const int gateway = currentGatewayId();
        if (session(gateway))
            disconnectGateway(gateway);
        else
            connectCurrentGateway();
    });
    connect(m_probeButton, &QToolButton::clicked, this, [this] { probeAll(); });
}

void ProjectWindow::fillAddMenu()
{
    // Cleared first, as retranslate calls this again on every language change.
    m_addMenu->clear();
    for (const QList<Type>& system : ADDABLE_TYPES) {
        // A separator goes between systems, none before the first.
        if (!m_addMenu->isEmpty())
            m_addMenu->addSeparator();
        for (Type type : system) {
            QAction* action = m_addMenu->addAction(QIcon(ConfigUtilities::getDeviceIconPath(type)),
                                                   ConfigUtilities::getDeviceTypeString(type));
            // type is captured by value, so each action adds its own type.
            connect(action, &QAction::triggered, this, [this, type] { addDevice(type); });
        }
    }
}

void ProjectWindow::updateTitle()
{
    // "[*]" is where the modified mark set by setWindowModified appears.
    setWindowTitle(tr("Project %1[*]").arg(m_document->displayName()));
    setWindowModified(m_document->isModified());
}

void ProjectWindow::updateActions()
{
    const int id = selectedId();
    // device is true only for a device row that is not a gateway; page rows give -1.
    const bool device = id >= 0 && m_document->serverOf(id) != id;
    // Remove works on gateways and devices, Move Up and Move Down only on devices.
    m_removeButton->setEnabled(id >= 0);
    m_upButton->setEnabled(device);
    m_downButton->setEnabled(device);
    const int gateway = currentGatewayId();
    // currentGatewayId gives 0 when there is no gateway to use, which disables Add Device and
    // Connect.
    m_addButton->setEnabled(gateway > 0);
    Commissioning::PlantSession* live = session(gateway);
    m_connectButton->setEnabled(gateway > 0);
    m_connectButton->setText(live ? tr("Disconnect") : tr("Connect…"));
    // Probe All needs a session that is online and no probe already running.
    m_probeButton->setEnabled(live && live->isOnline() && !m_probe);
}

void ProjectWindow::updateFindingsSummary()
{
    const int errors = m_findingsModel->errorCount();
    const int warnings = m_findingsModel->warningCount();
    const Devices::Configuration* configuration = m_document->configuration();
    const int gateways = configuration->webServers().size();
    // devices() counts the gateways too, so they are subtracted: 3 gateways among 120 entries give
    // "Devices: 117".
    m_summary->setText(tr("Gateways: %1 · Devices: %2 · Errors: %3 · Warnings: %4")
                           .arg(gateways)
                           .arg(configuration->devices().size() - gateways)
                           .arg(errors)
                           .arg(warnings));
    // The Findings tab counts errors and warnings together.
    m_bottomTabs->setTabText(0, tr("Findings (%1)").arg(errors + warnings));
}

void ProjectWindow::onCurrentChanged()
{
    // The details, the live controls and the buttons all follow the current row.
    m_details->showDevice(selectedId());
    updateControls();
    updateActions();
}

void ProjectWindow::updateControls()
{
    const int id = selectedId();
    // A page row gives id -1, hence gateway 0 and no session.
    const int gateway = id >= 0 ? m_document->serverOf(id) : 0;
    Commissioning::PlantSession* live = session(gateway);
    const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(id);
    // Live controls only for a device row whose gateway has a session; gateways, pages and devices
    // of unconnected gateways get none.
    if (!device || !live || gateway == id) {
        m_details->setControls(nullptr);
        return;
    }
    // The controls copy the device's settings: they are made anew for every device and edit.
    auto* box = new QGroupBox(tr("Live"));
    box->setObjectName(QStringLiteral("liveControls"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new DeviceControls(live, id, *device, box));
    if (device->deviceGroup() == BaseDeviceProperties::GroupEnergyData) {
        // Energy-data devices also get a chart fed from the session's driver.
        auto* chart = new EnergyChart(live->driver(), *device, box);
        chart->setMinimumHeight(ENERGY_CHART_HEIGHT);
        layout->addWidget(chart);
    }
    m_details->setControls(box);
}

Commissioning::PlantSession* ProjectWindow::session(int gatewayId) const
{
    // Null for 0 or for a gateway without a session.
    return m_sessions.value(gatewayId, nullptr);
}

void ProjectWindow::connectCurrentGateway()
{
    const int gateway = currentGatewayId();
    const auto* properties = dynamic_cast<const Devices::WebServerDeviceProperties*>(
        m_document->configuration()->getDeviceById(gateway));
    if (!properties)
        return;
    const Devices::DeviceNetworkAddress& address = properties->networkAddress();
    // The dialog starts from the address stored in the project; what the user enters is used for
    // this session only and is not written back.
    ConnectDialog dialog(properties->description(), address.ip(), address.port(),
                         address.password(), this);
    if (dialog.exec() == QDialog::Accepted)
        connectGateway(gateway, dialog.host(), dialog.port(), dialog.password(), dialog.hmac());
}

Commissioning::PlantSession* ProjectWindow::connectGateway(int gatewayId, const QString& host,
                                                           int port, const QString& password,
                                                           bool hmac)
{
    // Only a gateway id is accepted: serverOf gives a gateway its own id.
    if (m_document->serverOf(gatewayId) != gatewayId)
        return nullptr;
    // Any existing session of this gateway is closed and replaced.
    disconnectGateway(gatewayId);
    auto* live = new Commissioning::PlantSession(*m_document->configuration(), gatewayId, this);
    // setConnection comes before open(), which is called only after every signal is connected, so
    // no early report is lost.
    live->setConnection(host, quint16(port), hmac, password);
    m_sessions.insert(gatewayId, live);
    connect(live, &Commissioning::PlantSession::stateChanged, this,
            [this, gatewayId](int id) { showState(gatewayId, id); });
    connect(live, &Commissioning::PlantSession::online, this, [this, gatewayId] {
        m_treeModel->setState(gatewayId, tr("online"));
        // Going online enables Probe All and lets the selected device get its live controls.
        updateActions();
        updateControls();
    });
    connect(live, &Commissioning::PlantSession::offline, this,
            [this, gatewayId](const QString& reason) {
                // true marks the text as silent, so it shows in red.
                m_treeModel->setState(gatewayId, tr("offline: %1").arg(reason), true);
                updateActions();
            });
    // Whatever is sent on the session's driver, its answers and events go to the log.
    new DriverLog(live->driver(), m_logModel, live);
    m_treeModel->setState(gatewayId, tr("connecting to %1:%2").arg(host).arg(port));
    live->open();
    updateActions();
    updateControls();
    return live;
}

void ProjectWindow::disconnectGateway(int gatewayId)
{
    // Taken out of the map first, so session() already answers null during the steps below and the
    // next updateControls drops the live controls.
    Commissioning::PlantSession* live = m_sessions.take(gatewayId);
    if (!live)
        return;
    // The probe uses this session's driver, so it stops first.
    if (m_probeGateway == gatewayId)
        stopProbe();
    // Disconnected before close(), so the session's closing signals no longer reach the window,
    // e.g. an offline report writing a state that is cleared below.
    live->disconnect(this);
    live->close();
    // The controls of the details pane hold the session until they go.
    updateControls();
    live->deleteLater();
    QList<BaseDeviceProperties*> devices;
    m_document->configuration()->getServerDevices(devices, gatewayId);
    // Every device of the gateway, and the gateway itself, gets its State cleared.
    for (const BaseDeviceProperties* device : qAsConst(devices))
        m_treeModel->setState(device->id(), QString());
    m_treeModel->setState(gatewayId, QString());
    updateActions();
}

void ProjectWindow::showState(int gatewayId, int deviceId)
{
    // A gateway without a session shows nothing new.
    if (Commissioning::PlantSession* live = session(gatewayId))
        m_treeModel->setState(deviceId, LiveStateText::of(live->state(deviceId)));
}

void ProjectWindow::scheduleReload(int id)
{
    stopProbe();
    // For a gateway serverOf gives its own id; a 0 may land in the set and is skipped later,
    // having no session.
    m_reloadGateways.insert(m_document->serverOf(id));
    // Restarting the timer moves the single reload to after the current edit.
    m_reloadTimer->start();
}

void ProjectWindow::reloadSessions()
{
    // Only gateways touched since the last reload and holding a session reload their devices.
    for (int gateway : qAsConst(m_reloadGateways)) {
        if (Commissioning::PlantSession* live = session(gateway))
            live->reloadDevices();
    }
    const bool live = !m_sessions.isEmpty();
    m_reloadGateways.clear();
    // Rebuilt on every reload so the log names new and renamed devices.
    m_logModel->setDeviceDirectory(Commissioning::DeviceDirectory(*m_document->configuration()));
    // The controls copied the device's settings, so they are rebuilt; without any session there
    // are none to rebuild.
    if (live)
        updateControls();
    emit projectEdited();
}

bool ProjectWindow::probeAll()
{
    const int gateway = currentGatewayId();
    Commissioning::PlantSession* live = session(gateway);
    // One probe at a time, on an online session of the current gateway.
    if (!live || !live->isOnline() || m_probe)
        return false;
    m_probe = new Commissioning::ProjectProbe(live->driver(), this);
    m_probeGateway = gateway;
    connect(m_probe, &Commissioning::ProjectProbe::deviceProbed, this,
            [this](int index) { onDeviceProbed(index); });
    connect(m_probe, &Commissioning::ProjectProbe::finished, this, [this] {
        // Read before stopProbe, which clears m_probe; Refused counts as not answering too.
        const int silent = m_probe->count(Commissioning::ProbeResult::Silent)
                           + m_probe->count(Commissioning::ProbeResult::Refused);
        const int total = m_probe->results().size();
        stopProbe();
        // %n takes the total for the plural and %1 the silent count, e.g. 4 of 20.
        m_summary->setText(
            tr("Probe All: %1 of %n device(s) did not answer.", nullptr, total).arg(silent));
        emit probeFinished(silent, total);
    });
    connect(m_probe, &Commissioning::ProjectProbe::failed, this, [this](const QString& message) {
        stopProbe();
        m_summary->setText(tr("Probe All stopped: %1").arg(message));
    });
    // Devices are asked in page order.
    m_probe->askNow(
        Commissioning::GatewayDevices::inPageOrder(*m_document->configuration(), gateway));
    updateActions();
    return true;
}

void ProjectWindow::onDeviceProbed(int index)
{
    // An index outside the results, or a report after the probe stopped, is ignored.
    if (!m_probe || index < 0 || index >= m_probe->results().size())
        return;
    const Commissioning::ProbeResult& result = m_probe->results().at(index);
    switch (result.outcome) {
    case Commissioning::ProbeResult::Silent:
        m_treeModel->setState(result.deviceId, tr("silent"), true);
        break;
    case Commissioning::ProbeResult::Refused:
        m_treeModel->setState(result.deviceId, tr("refused"), true);
        break;
    case Commissioning::ProbeResult::Answered:
        // An answering device shows its live state from the session instead of a probe mark.
        showState(m_probeGateway, result.deviceId);
        break;
    // Any other outcome leaves the State column as it is.
    default:
        break;
    }
}

void ProjectWindow::stopProbe()
{
    if (!m_probe)
        return;
    Commissioning::ProjectProbe* probe = m_probe;
    // Cleared before anything else, so updateActions and any call made during cancel() see no
    // probe running.
    m_probe = nullptr;
    m_probeGateway = -1;
    // Disconnected before cancel(), so the probe's finished or failed signals cannot reach the
    // window again.
    probe->disconnect(this);
    probe->cancel();
    delete m_retiredProbe;
    m_retiredProbe = probe;
    // Not deleted at once, since stopProbe also runs inside the probe's own finished and failed
    // handlers.
    probe->deleteLater();
    updateActions();
}

int ProjectWindow::selectedId() const
{
    // The current index belongs to the filter model; IdRole passes through it unchanged.
    return ProjectTreeModel::deviceId(m_tree->currentIndex());
}

int ProjectWindow::currentGatewayId() const
{
    const int id = selectedId();
    // For a device this is its gateway, or 0 when it has none; a gateway gives itself.
    if (id >= 0)
        return m_document->serverOf(id);
    // A page row: its gateway is its parent.
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid()) {
        const int parentId = ProjectTreeModel::deviceId(current.parent());
        if (parentId > 0)
            return parentId;
    }
    // With no selection, or on a row without an id whose parent is no gateway, the first gateway
    // is used, or 0 when there is none.
    const QList<BaseDeviceProperties*> gateways = m_document->configuration()->webServers();
    return gateways.isEmpty() ? 0 : gateways.first()->id();
}

bool ProjectWindow::selectDevice(int id)
{
    // Invalid when the filter hides the row, and then nothing changes.
    const QModelIndex index = m_filterModel->mapFromSource(m_treeModel->indexOfDevice(id));
    if (!index.isValid())
        return false;
    m_tree->scrollTo(index);
    m_tree->setCurrentIndex(index);
    return true;
}

void ProjectWindow::selectDevices(const QList<int>& ids)
{
    QItemSelection selection;
    QModelIndex first;
    for (int id : ids) {
        const QModelIndex index = m_filterModel->mapFromSource(m_treeModel->indexOfDevice(id));
        if (!index.isValid())
            continue;
        if (!first.isValid())
            first = index;
        // Each row is selected across all columns, in line with SelectRows.
        selection.select(index, index.sibling(index.row(), ProjectTreeModel::ColumnCount - 1));
    }
    if (!first.isValid())
        return;
    m_tree->scrollTo(first);
    // The current index is set without touching the selection, which is then replaced in one step.
    m_tree->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    m_tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Called directly so the details follow even when the current index did not change.
    onCurrentChanged();
}

int ProjectWindow::addDevice(int type)
{
    const int gateway = currentGatewayId();
    // The device starts at a fixed private-riser address, which is passed through
    // AddressVerifier::validate for its address type before the device is added.
    std::unique_ptr<BaseDeviceProperties> device = Commissioning::DeviceFactory::create(
        type,
        DeviceAddress(1, 1, DeviceAddress::LEVEL_PRIVATE_RISER,
                      DeviceAddress::DEFAULT_INTERFACE_VALUE, 0, {}),
        tr("New %1").arg(ConfigUtilities::getDeviceTypeString(Type(type))));
    // A type the factory cannot make, or no gateway, adds nothing and returns -1.
    if (!device || gateway <= 0)
        return -1;
    device->setAddress(AddressVerifier::validate(device->address(), device->addressType()));
    auto* command = new AddDeviceCommand(m_document, gateway, *device);
    m_document->undoStack()->push(command);
    // push() runs the command's redo, so the new id is known from here on.
    const int id = command->deviceId();
    selectDevice(id);
    return id;
}

int ProjectWindow::addGateway()
{
    // A gateway is added with server id 0; add() takes the web server path and gives it a new id.
    const Devices::WebServerDeviceProperties gateway(-1, Devices::DeviceNetworkAddress(), false,
                                                     tr("New gateway"));
    auto* command = new AddDeviceCommand(m_document, 0, gateway);
    m_document->undoStack()->push(command);
    const int id = command->deviceId();
    selectDevice(id);
    return id;
}

void ProjectWindow::removeSelected()
{
    const int id = selectedId();
    // Removing a gateway takes its devices with it.
    if (id >= 0)
        m_document->undoStack()->push(new RemoveDeviceCommand(m_document, id));
}

void ProjectWindow::moveSelected(int steps)
{
    const int id = selectedId();
    // The source model's index, so rows hidden by the filter still count as neighbours.
    const QModelIndex index = m_treeModel->indexOfDevice(id);
    if (!index.isValid() || m_document->serverOf(id) == id)
        return;
    // The neighbour within the same page; past either end the index is invalid and nothing moves.
    // E.g. a device at row 2 with steps -1 takes the place of the device at row 1.
    const QModelIndex target = index.sibling(index.row() + steps, 0);
    const int targetId = ProjectTreeModel::deviceId(target);
    if (targetId < 0)
        return;
    m_document->undoStack()->push(new MoveDeviceCommand(m_document, id, targetId));
    // The move takes the row out and puts it back, so the current row is set again.
    selectDevice(id);
}

bool ProjectWindow::saveTo(const QString& path, QString* error)
{
    if (!m_document->saveAs(path, error))
        return false;
    // saved carries the absolute file name that saveAs settled on, extension included.
    emit saved(m_document->fileName());
    return true;
}

bool ProjectWindow::save()
{
    // Pending checks are run now, so the error count is current.
    if (m_findingsModel->isPending())
        m_findingsModel->revalidate();
    const int errors = m_findingsModel->errorCount();
    if (errors > 0) {
        // Cancel is the default button, so pressing Enter does not save a project with errors.
        const auto answer = QMessageBox::question(
            this, tr("Save Project"),
            tr("The project has %n error(s); a gateway may not accept it as it is. Save it "
               "anyway?",
               nullptr, errors),
            QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Save)
            return false;
    }
    const QString path = m_document->fileName();
    // A project never saved goes to Save As, which does not ask about errors again.
    if (path.isEmpty())
        return saveAs();
    QString error;
    if (!saveTo(path, &error)) {
        QMessageBox::warning(this, tr("Save Project"), error);
        return false;
    }
    return true;
}

bool ProjectWindow::saveAs()
{
    // The dialog opens at the current file or, for a new project, at the home folder.
    const QString start
        = m_document->fileName().isEmpty() ? QDir::homePath() : m_document->fileName();
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Project As"), start,
                                                      tr("Projects (*.wdprj)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    QString error;
    if (!saveTo(path, &error)) {
        QMessageBox::warning(this, tr("Save Project"), error);
        return false;
    }
    return true;
}

bool ProjectWindow::maybeSave()
{
    if (!m_document->isModified())
        return true;
    const auto answer = QMessageBox::warning(
        this, tr("Close Project"),
        tr("%1 has changes that are not saved. Save them?").arg(m_document->displayName()),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Save lets the window close only when saving succeeds; a cancelled Save As keeps it open.
    if (answer == QMessageBox::Save)
        return save();
    // Discard closes; Cancel, or dismissing the box, keeps the window.
    return answer == QMessageBox::Discard;
}

void ProjectWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused when the user cancels or the save fails.
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void ProjectWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The findings' messages are made in the language of their check.
        m_findingsModel->revalidateAll();
    }
    // The base class still gets every event.
    QWidget::changeEvent(event);
}

void ProjectWindow::retranslate()
{
    m_filter->setPlaceholderText(tr("Filter by name, address or type"));
    // The Connect button's text comes from updateActions and the Findings tab's from
    // updateFindingsSummary.
    m_addButton->setText(tr("Add Device"));
    m_addGatewayButton->setText(tr("Add Gateway"));
    m_removeButton->setText(tr("Remove"));
    m_upButton->setText(tr("Move Up"));
    m_downButton->setText(tr("Move Down"));
    m_undoButton->defaultAction()->setText(tr("Undo"));
    m_redoButton->defaultAction()->setText(tr("Redo"));
    m_bottomTabs->setTabText(1, tr("Log"));
    m_probeButton->setText(tr("Probe All"));
    m_connectButton->setToolTip(tr("Open a live session with the gateway of the selection"));
    m_probeButton->setToolTip(
        tr("Ask every device of the gateway for its state and mark those that do not answer"));
    // The Add menu is rebuilt so its entries take the new language.
    fillAddMenu();
    m_logModel->retranslate();
    updateTitle();
    updateFindingsSummary();
}

} // namespace Tester
} // namespace Velmar
