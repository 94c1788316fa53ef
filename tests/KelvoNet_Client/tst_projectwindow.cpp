// SPDX-License-Identifier: BSD-3-Clause
// The project window on real project files: opening, editing through the address lists,
// undo, saving and reading back, the findings, refused files and a large project.

#include "Devices/ValidationFixture.h"
#include "KelvoNet_Client/ProjectFixture.h"
#include "common/Files.h"
#include "common/HostileXml.h"
#include "common/LanguageAction.h"

#include <KelvoNet_Client/AddressEditor.h>
#include <KelvoNet_Client/ConnectDialog.h>
#include <KelvoNet_Client/DeviceCopy.h>
#include <KelvoNet_Client/DeviceDetails.h>
#include <KelvoNet_Client/EnergyChart.h>
#include <KelvoNet_Client/FindingsModel.h>
#include <KelvoNet_Client/FindingsView.h>
#include <KelvoNet_Client/KelvoTab.h>
#include <KelvoNet_Client/LogModel.h>
#include <KelvoNet_Client/MainWindow.h>
#include <KelvoNet_Client/ProjectDocument.h>
#include <KelvoNet_Client/ProjectTreeModel.h>
#include <KelvoNet_Client/ProjectWindow.h>
#include <KelvoNet_Client/RemoveDeviceCommand.h>
#include <KelvoNet_Client/TesterSettings.h>
#include <KelvoNet_Client/TesterWindow.h>

#include <Commissioning/PlantSession.h>
#include <Devices/AddressVerification/AddressVerifier.h>
#include <Devices/AmplifierDeviceProperties.h>
#include <Devices/ConfigUtilities.h>
#include <Devices/ScenarioDeviceProperties.h>
#include <Devices/SensorDeviceProperties.h>
#include <Devices/SoundSourceDeviceProperties.h>
#include <Devices/Validation/ConfigurationValidator.h>
#include <Simulator/GatewaySimulator.h>
#include <Utilities/Globals.h>
#include <Utilities/PathProvider.h>
#include <Utilities/Zip/Zipper.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUndoStack>

using namespace Velmar::Tester;
using Velmar::Devices::BaseDeviceProperties;
using Velmar::Devices::Configuration;
using Velmar::Devices::ConfigUtilities;
using Velmar::Devices::DeviceAddress;
using Velmar::Devices::AddressVerification::AddressVerifier;
using Velmar::Devices::Serialization::XmlSerializer;
using Velmar::Simulator::GatewaySimulator;
using Velmar::Utilities::PathProvider;
using Velmar::Utilities::Zip::Zipper;
using Type = BaseDeviceProperties::DeviceType;

namespace {

// Milliseconds (twenty seconds) given to each wait that depends on the simulated gateway. It is
// passed to the QTRY_*_WITH_TIMEOUT macros and to QSignalSpy::wait wherever a network round trip
// lies between an action and the state the test expects.
const int LIVE_WAIT = 20000;
// Password that the simulated gateways are set to demand. The same value is written into the
// projects built for them, so the connect dialog and connectGateway hand the simulator exactly
// what it checks.
const QString GATEWAY_PASSWORD = QStringLiteral("12345");

/** Answers the next message box with a button, keeping what it said. */
class BoxAnswer : public QObject
{
public:
    // Polls for the active modal widget on a timer. QMessageBox::exec blocks the call under test,
    // so the answer has to come from a timer firing inside the box's own event loop. Construct it
    // before the call that opens the box. Keep it alive until that call returns, because
    // destroying it stops the timer.
    explicit BoxAnswer(QMessageBox::StandardButton button)
    {
        // Five milliseconds, so the box is answered almost as soon as it shows and the test does
        // not slow down noticeably.
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this, button] {
            // The active modal widget may be null or another kind of dialog. The cast then yields
            // null and the timer keeps polling until a message box appears.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Text and flag are recorded before the click. Clicking closes the box and returns
            // control to the code under test, and the test reads these fields only after that.
            text = box->text();
            seen = true;
            // Stops after the first box, so one BoxAnswer answers one message box. A second box
            // raised by the same call is not answered by this object.
            m_timer.stop();
            QAbstractButton* answer = box->button(button);
            // When the box offers no such standard button, reject() closes it with a rejected
            // result, so the test does not stay blocked in exec.
            if (answer)
                answer->click();
            else
                box->reject();
        });
        m_timer.start();
    }

    // Message text of the box that was answered. It stays empty until seen turns true.
    QString text;
    bool seen = false;

private:
    // Held by value, so destroying the BoxAnswer ends the polling. Tests scope each instance in
    // its own block so the next one starts fresh.
    QTimer m_timer;
};

// What a user's choice in a drop-down does: the box moves and says it was chosen.
void choose(QComboBox* box, int row)
{
    // setCurrentIndex alone raises only currentIndexChanged. Code that reacts to a user's pick may
    // listen to activated instead, hence the explicit emission next.
    box->setCurrentIndex(row);
    emit box->activated(row);
}

// Returns each entry's item data as an int, in list order. Tests can then compare the values a box
// offers rather than its translated texts. An entry without int data comes out as 0, since
// QVariant::toInt gives 0 for anything it cannot convert.
QList<int> itemValues(const QComboBox* box)
{
    QList<int> values;
    for (int i = 0; i < box->count(); ++i)
        values << box->itemData(i).toInt();
    return values;
}

// Line by line, so that a difference names its line.
QList<QByteArray> lines(const Configuration& configuration)
{
    // Splitting the serialised document on newlines makes QCOMPARE of two lists report the first
    // element that differs. That names one line instead of printing two whole documents.
    return XmlSerializer::documentText(configuration).split('\n');
}

// Counts device rows by recursion. A row whose KindRole is KindDevice is counted and not descended
// into; every other row is searched below. Only QAbstractItemModel calls are used, so it works on
// the tree model and on the filter proxy alike. Example: one gateway with two pages of 3 and 2
// devices gives 0 + (3) + (2) = 5.
int countDevices(const QAbstractItemModel* model, const QModelIndex& parent = {})
{
    int count = 0;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Device rows are treated as leaves: any children they might have are not visited, so
        // nothing is counted twice.
        if (index.data(ProjectTreeModel::KindRole).toInt() == ProjectTreeModel::KindDevice)
            ++count;
        else
            count += countDevices(model, index);
    }
    return count;
}

} // namespace

// Qt Test case: each private slot is one test, and every xxx_data slot supplies the rows for the
// test of the same name. init and cleanup wrap every test. Each test therefore gets a fresh
// MainWindow and a fresh temporary directory, and no project written by one test reaches the next.
class tst_ProjectWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, unlike init, which runs before each one.
    void initTestCase();
    // Runs before every test function and every data row, so data-driven tests start clean for
    // each row too.
    void init();
    // Runs after every test, passed or failed, before the next init.
    void cleanup();

    void editAddressUndoSaveReopen();
    void addressListsOfferOnlyAllowedValues_data();
    void addressListsOfferOnlyAllowedValues();
    void fileValueOutsideTheRulesIsShownMarked();
    void findingAppearsAndGoesAfterTheFix();
    void doubleClickOnFindingSelectsItsDevices();
    void unreadableFilesAreRefusedWithTheReadersMessage_data();
    void unreadableFilesAreRefusedWithTheReadersMessage();
    void everyEditUndoesToTheSameFile_data();
    void everyEditUndoesToTheSameFile();
    void kindSettingsAreEditedAndSaved();
    void typeChangeRefilesTheDevice();
    void closingAModifiedProjectAsks();
    void savingAProjectWithErrorsAsksFirst();
    void plantFileIsImportedAsUntitled();
    void projectOpenedThroughALinkIsSavedToItsFile();
    void largeProjectIsOneModel();
    void recentProjectsOpenAgain();
    void connectShowsLiveStatesAndProbeMarksSilentDevices();
    void detailsPaneDrivesThePlant();
    void testerLogsNameTheOpenProjectsDevices();
    void switchingLanguageRetranslatesTheWindow();
    void checkAfterEachEditFindsWhatTheWholeCheckFinds();
    void filterKeepsTheParentsOfMatches();

private:
    // Path inside the current test's temporary directory. The default name is the one several
    // tests look for in window titles and message texts.
    QString projectPath(const QString& name = QStringLiteral("house.wdprj")) const
    {
        return m_dir->filePath(name);
    }
    // Opens through the main window as a user would. It returns null when the file is refused.
    ProjectWindow* open(const QString& path);

    // Replaced in init. The old directory is removed with its files unless cleanup turned off
    // auto-removal.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns every project and tester window the test opens. cleanup destroys it, while the
    // directory lives on until the next init.
    std::unique_ptr<MainWindow> m_window;
};

void tst_ProjectWindow::initTestCase()
{
    // Set before any window exists, so anything that reads QCoreApplication's organisation and
    // application names, such as a default QSettings, sees the tester's.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmar"));
    QCoreApplication::setApplicationName(Velmar::Utilities::Globals::testerAppName());
}

void tst_ProjectWindow::init()
{
    // Removing the settings file and clearing the in-memory list are both needed. The
    // TesterSettings singleton outlives each test, and several tests compare the whole recent
    // list, so an entry left by an earlier test would break them.
    QFile::remove(PathProvider::iniFilePath());
    TesterSettings::instance()->recentProjects.clear();
    // A new directory per test. Resetting the pointer deletes the previous QTemporaryDir and, with
    // it, its files when auto-removal is still on.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_window.reset(new MainWindow);
    // Shown so that widgets get geometry and real visibility. visualRect, isVisibleTo and the
    // simulated mouse clicks in the tests depend on a laid-out window.
    m_window->show();
}

void tst_ProjectWindow::cleanup()
{
    // A failed check leaves the files for a look.
    if (QTest::currentTestFailed())
        m_dir->setAutoRemove(false);
    // Marking every undo stack clean means no project window is modified when the main window is
    // torn down next. No BoxAnswer is present at that point to answer a question.
    for (ProjectWindow* window : m_window->projectWindows())
        window->document()->undoStack()->setClean();
    // Destroys the main window and with it every project and tester window it owns, before the
    // next test's init builds a new one.
    m_window.reset();
}

// Returns null when the main window refuses the file; the refused-file test relies on that.
ProjectWindow* tst_ProjectWindow::open(const QString& path)
{
    return m_window->openProject(path);
}

// Writes a project with one light at 1,5, opens it, and moves the light to a group address. It
// then undoes both steps, redoes them, saves under a new name and reads the new file back.
void tst_ProjectWindow::editAddressUndoSaveReopen()
{
    auto project = TestCommon::projectWithGateway();
    // addLight takes the area and then the point. The starting address is 1,5, whose text "1,5 -
    // Private riser" the second undo must bring back.
    const int light = TestCommon::addLight(*project, QStringLiteral("Kitchen"), 1, 5);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));

    // Opening alone leaves the window unmodified and records the file as the only recent project,
    // under its absolute path.
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(TesterSettings::instance()->recentProjects,
             QStringList{QFileInfo(projectPath()).absoluteFilePath()});
    QVERIFY(window->selectDevice(light));
    QCOMPARE(window->details()->deviceId(), light);
    AddressEditor* editor = window->details()->addressEditor();

    // The group address: its own points (groups 1..255) and levels (both buses, local bus).
    choose(editor->areaBox(), editor->areaBox()->findText(QStringLiteral("GR")));
    // The expected points come from the verifier itself, for an actuator in the group area. The
    // box must offer exactly that list, in that order, not a range written into the test.
    QList<int> points;
    AddressVerifier::pointIdValues(Velmar::Devices::AddressTypeActuator, points,
                                   DeviceAddress::ADDRESS_GR);
    QCOMPARE(itemValues(editor->pointBox()), points);
    QCOMPARE(itemValues(editor->levelBox()),
             (QList<int>{DeviceAddress::LEVEL_PR_AND_LB, DeviceAddress::LEVEL_LOCAL_BUS}));
    // Point 12 is picked by its data, not its text. The tree's address column then shows area,
    // point and level together as groupText.
    choose(editor->pointBox(), editor->pointBox()->findData(12));
    const QString groupText = QStringLiteral("GR 12 - Private riser and local buses");
    // Fetched once and read again after each undo and redo below, so the same cell is seen in
    // every state.
    const QModelIndex address
        = window->treeModel()->indexOfDevice(light, ProjectTreeModel::ColumnAddress);
    QCOMPARE(address.data().toString(), groupText);
    // The modified flag follows the undo stack. It is set once a command is pushed and cleared
    // again when both commands are undone.
    QVERIFY(window->isWindowModified());
    QVERIFY(window->windowTitle().contains(QStringLiteral("house.wdprj")));

    // Two steps (area, then point) undo one by one, through the window's own button.
    auto* undo = window->findChild<QToolButton*>(QStringLiteral("undoButton"));
    QVERIFY(undo && undo->isEnabled());
    // The first undo reverts only the point: the area stays GR while the point returns to 5. Area
    // and point choices were therefore two separate commands, and point 5 was kept across the area
    // change.
    undo->click();
    const DeviceAddress between
        = window->document()->configuration()->getDeviceById(light)->address();
    QCOMPARE(between.areaId(), DeviceAddress::ADDRESS_GR);
    QCOMPARE(between.pointId(), 5);
    // The editor's own boxes follow the undo too, not only the document's data.
    QCOMPARE(editor->pointBox()->currentData().toInt(), 5);
    undo->click();
    QCOMPARE(address.data().toString(), QStringLiteral("1,5 - Private riser"));
    QCOMPARE(editor->areaBox()->currentData().toInt(), 1);
    QVERIFY(!window->isWindowModified());
    // Both commands are replayed straight from the stack, past the button, and the cell shows the
    // group address again.
    window->document()->undoStack()->redo();
    window->document()->undoStack()->redo();
    QCOMPARE(address.data().toString(), groupText);

    const QString copy = projectPath(QStringLiteral("copy.wdprj"));
    QString error;
    // saveTo writes to another path and makes it the window's file. The modified flag clears, and
    // the title and the head of the recent list switch to the copy.
    QVERIFY2(window->saveTo(copy, &error), qPrintable(error));
    QVERIFY(!window->isWindowModified());
    QVERIFY(window->windowTitle().contains(QStringLiteral("copy.wdprj")));
    QCOMPARE(TesterSettings::instance()->recentProjects.first(),
             QFileInfo(copy).absoluteFilePath());

    // Read back with the same reader the application uses. Comparing the full serialised text of
    // both configurations catches any field lost on the round trip, not only the address.
    const std::unique_ptr<Configuration> reread(Configuration::fromFile(copy, &error));
    QVERIFY2(reread, qPrintable(error));
    const BaseDeviceProperties* saved = reread->getDeviceById(light);
    QVERIFY(saved);
    QCOMPARE(saved->address().areaId(), DeviceAddress::ADDRESS_GR);
    QCOMPARE(saved->address().pointId(), 12);
    QCOMPARE(saved->address().level(), DeviceAddress::LEVEL_PR_AND_LB);
    QCOMPARE(XmlSerializer::documentText(*reread),
             XmlSerializer::documentText(*window->document()->configuration()));
    // The file it was opened from is as it was.
    const std::unique_ptr<Configuration> original(Configuration::fromFile(projectPath()));
    // Area 1 in the file it was opened from shows that saving as a copy did not also write the old
    // path.
    QCOMPARE(original->getDeviceById(light)->address().areaId(), 1);
}

void tst_ProjectWindow::addressListsOfferOnlyAllowedValues_data()
{
    // The type column holds a DeviceType as an int, since QTest columns take plain types here.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("point");

    // Each row picks the kind of device the test adds through the window, so several device kinds
    // get their address lists walked.
    QTest::newRow("On/Off") << int(Type::TypeOnOff) << 1 << 5;
    QTest::newRow("dimmer") << int(Type::TypeDimmer100) << 2 << 0;
    QTest::newRow("shutter") << int(Type::TypeUpDown) << 3 << 1;
    QTest::newRow("99-zone") << int(Type::TypeZone99) << 1 << 1;
    QTest::newRow("not controlled probe") << int(Type::TypeNotControlledProbe) << 1 << 2;
    QTest::newRow("AC advanced") << int(Type::TypeAirConditioningAdvanced) << 2 << 2;
    QTest::newRow("light sensor") << int(Type::TypeLightSensor) << 4 << 4;
    QTest::newRow("scenario") << int(Type::TypeScenario) << 1 << 1;
    QTest::newRow("radio") << int(Type::TypeRadio) << 2 << -1;
    QTest::newRow("amplifier") << int(Type::TypeAmplifier) << 2 << 3;
}

// Adds one device of the row's type and compares its area list with the verifier's. It then picks
// every area and, within it, every entry of the point, level and interface boxes. Each resulting
// address must pass validation unchanged and equal the editor's own address.
void tst_ProjectWindow::addressListsOfferOnlyAllowedValues()
{
    QFETCH(int, type);
    QFETCH(int, area);
    QFETCH(int, point);

    auto project = TestCommon::projectWithGateway();
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    // addDevice returns the new device's id, positive when the device was added.
    const int id = window->addDevice(type);
    QVERIFY(id > 0);
    QVERIFY(window->selectDevice(id));
    // A device pointer read once from the configuration. The loop reads its address after every
    // choice, so the edits land on this same object.
    const BaseDeviceProperties* device = window->document()->configuration()->getDeviceById(id);
    const auto addressType = device->addressType();
    AddressEditor* editor = window->details()->addressEditor();
    QList<int> areas;
    AddressVerifier::areaIdValues(addressType, areas);
    QCOMPARE(itemValues(editor->areaBox()), areas);

    // Every area in the list, then every point and level it offers: each address the lists
    // make is one the verification leaves as it is.
    const int areaCount = editor->areaBox()->count();
    // The area count is read once. The point, level and interface boxes are counted only after an
    // area is chosen, since their lists depend on it, as the group-address case shows.
    for (int a = 0; a < areaCount; ++a) {
        choose(editor->areaBox(), a);
        for (QComboBox* box : {editor->pointBox(), editor->levelBox(), editor->interfaceBox()}) {
            const int rows = box->count();
            for (int row = 0; row < rows; ++row) {
                // Rows are chosen in order, so each box's choice is made with the earlier boxes
                // already set.
                choose(box, row);
                const DeviceAddress chosen = device->address();
                // validate returns the address it would keep. Equality with its input means the
                // lists never offer a value the verification would change.
                QCOMPARE(AddressVerifier::validate(chosen, addressType), chosen);
                QCOMPARE(editor->address(), chosen);
            }
        }
    }
    Q_UNUSED(area)
    Q_UNUSED(point)
    QVERIFY(window->document()->undoStack()->count() >= 1);
}

void tst_ProjectWindow::fileValueOutsideTheRulesIsShownMarked()
{
    // A file may hold what the rules do not allow (area 12 of an actuator): it is shown, and
    // marked, and any choice brings the address within the rules.
    auto project = TestCommon::projectWithGateway();
    // An actuator placed at area 12, point 3 straight in the file, past the editor's lists.
    const int light = TestCommon::addLight(*project, QStringLiteral("Odd"), 12, 3);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    QVERIFY(window->selectDevice(light));
    QComboBox* areas = window->details()->addressEditor()->areaBox();
    QCOMPARE(areas->currentData().toInt(), 12);
    QVERIFY(areas->currentText().contains(QStringLiteral("12")));
    // The out-of-rules value is shown first, at index 0, as an extra entry. Fifteen entries are
    // the allowed areas plus that one.
    QCOMPARE(areas->currentIndex(), 0);
    QCOMPARE(areas->count(), 15);
    // Choosing an allowed area removes the extra entry, so the count drops by one, from 15 to 14.
    choose(areas, areas->findData(4));
    const DeviceAddress fixed
        = window->document()->configuration()->getDeviceById(light)->address();
    QCOMPARE(fixed.areaId(), 4);
    QCOMPARE(areas->count(), 14);
    QCOMPARE(AddressVerifier::validate(fixed, Velmar::Devices::AddressTypeActuator), fixed);
}

void tst_ProjectWindow::findingAppearsAndGoesAfterTheFix()
{
    auto project = TestCommon::projectWithGateway();
    // On/Off light at 1,5 and dimmer at 2,5: same point, different area, so the file opens with no
    // finding.
    const int onOff = TestCommon::addLight(*project, QStringLiteral("Hall"), 1, 5);
    const int dimmer
        = TestCommon::addLight(*project, QStringLiteral("Lounge"), 2, 5, Type::TypeDimmer100);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    FindingsModel* findings = window->findingsModel();
    QCOMPARE(findings->rowCount(), 0);

    // Moving the dimmer onto the On/Off's address: an error naming both.
    QVERIFY(window->selectDevice(dimmer));
    AddressEditor* editor = window->details()->addressEditor();
    // Area 1 keeps point 5, so the dimmer lands on the On/Off's 1,5. QTRY is used because the
    // findings need not update within the same call.
    choose(editor->areaBox(), editor->areaBox()->findData(1));
    QTRY_COMPARE(findings->errorCount(), 1);
    const QModelIndex row = findings->index(0, FindingsModel::ColumnMessage);
    // The finding names both devices by id, in the order On/Off first, then dimmer.
    QCOMPARE(row.data(FindingsModel::DeviceIdsRole).value<QList<int>>(),
             (QList<int>{onOff, dimmer}));
    QVERIFY(row.data().toString().contains(QStringLiteral("1,5 - Private riser")));
    // Error rows carry an icon in the decoration role.
    QVERIFY(!row.data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(findings->index(0, FindingsModel::ColumnDevices).data().toString(),
             QStringLiteral("Hall, Lounge"));

    // The fix: another point.
    choose(editor->pointBox(), editor->pointBox()->findData(6));
    // Point 6 leaves 1,5 to the On/Off light alone, so the finding disappears.
    QTRY_COMPARE(findings->rowCount(), 0);
    // Undo brings the finding back; the check follows every step of the stack.
    window->document()->undoStack()->undo();
    QTRY_COMPARE(findings->errorCount(), 1);
    window->document()->undoStack()->undo();
    QTRY_COMPARE(findings->rowCount(), 0);
}

void tst_ProjectWindow::doubleClickOnFindingSelectsItsDevices()
{
    auto project = TestCommon::projectWithGateway();
    // A at 3,3, B at 4,4 and C, a dimmer, also at 3,3. A and C collide, which gives exactly one
    // error.
    const int first = TestCommon::addLight(*project, QStringLiteral("A"), 3, 3);
    TestCommon::addLight(*project, QStringLiteral("B"), 4, 4);
    const int third = TestCommon::addLight(*project, QStringLiteral("C"), 3, 3, Type::TypeDimmer10);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    // A project with errors opens, and shows them.
    QCOMPARE(window->findingsModel()->errorCount(), 1);

    // The finding is clicked where the view paints it. The first click selects the row and gives
    // the view focus, as a user's first click would, before the double click.
    FindingsView* view = window->findingsView();
    const QModelIndex finding = view->model()->index(0, 0);
    const QRect rect = view->visualRect(finding);
    QVERIFY(rect.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QList<int> selected;
    // Selected rows are mapped to device ids and sorted, since only which devices are selected is
    // checked, not their order.
    for (const QModelIndex& index : window->treeView()->selectionModel()->selectedRows())
        selected << ProjectTreeModel::deviceId(index);
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (QList<int>{first, third}));
    // The current device is the first id the finding lists.
    QCOMPARE(window->selectedId(), first);
}

void tst_ProjectWindow::unreadableFilesAreRefusedWithTheReadersMessage_data()
{
    // File name written into the temporary directory; its extension decides which reader is tried.
    QTest::addColumn<QString>("name");
    // Bytes to write, except for three markers: "-" writes nothing, so the file does not exist;
    // "bomb" writes an entity-expansion document zipped as the project entry; a "zip:" prefix zips
    // the rest as that entry.
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("not a zip") << "garbage.wdprj" << QByteArray("PK\x03\x04 this is no archive");
    QTest::newRow("empty file") << "empty.wdprj" << QByteArray();
    QTest::newRow("wrong extension") << "house.zip" << QByteArray("whatever");
    QTest::newRow("missing") << "missing.wdprj" << QByteArray("-");
    QTest::newRow("entity bomb") << "bomb.wdprj" << QByteArray("bomb");
    QTest::newRow("not XML inside") << "text.wdprj" << QByteArray("zip:<configurator>");
    QTest::newRow("plant file not a zip") << "plant.vro" << QByteArray("garbage");
}

void tst_ProjectWindow::unreadableFilesAreRefusedWithTheReadersMessage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);

    const QString path = projectPath(name);
    // Handles the markers from the data rows. Any other content is written as the file's raw
    // bytes.
    if (content == "bomb") {
        const QByteArray bomb = TestCommon::entityBomb(QStringLiteral("configurator")).toUtf8();
        // The entity-expansion document is stored under the project's own entry name, so the
        // reader gets through the archive and must refuse the XML itself. A result of 0 is what
        // the test takes as a successful zip.
        QCOMPARE(Zipper::zip(PathProvider::CONFIG_FILE_NAME, bomb, path), 0);
    } else if (content.startsWith("zip:")) {
        // The text after "zip:" becomes the project entry, so the archive is valid and only its
        // content is wrong.
        QCOMPARE(Zipper::zip(PathProvider::CONFIG_FILE_NAME, content.mid(4), path), 0);
    } else if (content != "-") {
        QVERIFY(TestCommon::writeFile(path, content));
    }
    // What the reader itself says about the file.
    QString expected;
    // Asks ProjectDocument directly first. The window's box must then contain this exact text, so
    // the test holds whatever wording the reader uses, in whatever language.
    QVERIFY(!ProjectDocument::open(path, &expected));
    QVERIFY(!expected.isEmpty());

    // A project already open stays as it is.
    auto project = TestCommon::projectWithGateway();
    TestCommon::addLight(*project, QStringLiteral("Kept"), 1, 1);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    QVERIFY(open(projectPath()));
    const QStringList recent = TesterSettings::instance()->recentProjects;
    const int windows = m_window->projectWindows().size();

    // Answers the error box raised inside open, which blocks until the box is dismissed.
    BoxAnswer answer(QMessageBox::Ok);
    QVERIFY(!open(path));
    QVERIFY(answer.seen);
    QVERIFY2(answer.text.contains(expected), qPrintable(answer.text));
    // The box also names the file, written with the platform's separators.
    QVERIFY(answer.text.contains(QDir::toNativeSeparators(path)));
    QCOMPARE(m_window->projectWindows().size(), windows);
    QCOMPARE(TesterSettings::instance()->recentProjects, recent);
}

void tst_ProjectWindow::everyEditUndoesToTheSameFile_data()
{
    // Each row names one kind of edit, made through the window's actions or widgets as a user
    // would.
    QTest::addColumn<QString>("edit");

    QTest::newRow("add device") << "add";
    QTest::newRow("remove device") << "remove";
    QTest::newRow("remove gateway with its devices") << "remove gateway";
    QTest::newRow("move down") << "down";
    QTest::newRow("move up") << "up";
    QTest::newRow("add gateway") << "add gateway";
    QTest::newRow("description") << "description";
    QTest::newRow("type") << "type";
}

// Snapshots the serialised project line by line and makes the row's edit. It checks that the tree
// still holds one row per non-gateway device, then undoes. The text must equal the snapshot again;
// redo must give the edited text and a second undo the snapshot once more.
void tst_ProjectWindow::everyEditUndoesToTheSameFile()
{
    QFETCH(QString, edit);

    // Two gateways, devices of several pages, so that positions and pages matter.
    auto project = TestCommon::largeProject(12, 2);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    ProjectDocument* document = window->document();
    const Configuration* configuration = document->configuration();
    const QList<QByteArray> before = lines(*configuration);
    // The first gateway and its On/Off lights. The second light is taken, so a light lies above it
    // for the move up.
    const int gateway = configuration->webServers().at(0)->id();
    QList<BaseDeviceProperties*> lights;
    configuration->getDevicesByType(lights, Type::TypeOnOff, gateway);
    QVERIFY(lights.size() >= 2);
    const int light = lights.at(1)->id();
    QVERIFY(window->selectDevice(light));

    if (edit == "add") {
        QVERIFY(window->addDevice(Type::TypeDimmer10) > 0);
    } else if (edit == "remove") {
        // The selected light leaves the configuration and the tree in the same step.
        window->removeSelected();
        QVERIFY(!configuration->containsDevice(light));
        QVERIFY(!window->treeModel()->indexOfDevice(light).isValid());
    } else if (edit == "remove gateway") {
        // Removing a gateway takes its devices with it, leaving one gateway and one top-level row.
        QVERIFY(window->selectDevice(gateway));
        window->removeSelected();
        QCOMPARE(configuration->webServers().size(), 1);
        QCOMPARE(window->treeModel()->rowCount(), 1);
    } else if (edit == "down" || edit == "up") {
        const QModelIndex index = window->treeModel()->indexOfDevice(light);
        // Moves the selected row one place within its parent and keeps it selected.
        window->moveSelected(edit == "down" ? 1 : -1);
        QCOMPARE(window->treeModel()->indexOfDevice(light).row(),
                 index.row() + (edit == "down" ? 1 : -1));
        QCOMPARE(window->selectedId(), light);
        // A gateway keeps its place, and its devices with it.
        QVERIFY(!document->move(gateway, configuration->devices().size() - 1));
        QCOMPARE(configuration->webServers().first()->id(), gateway);
    } else if (edit == "add gateway") {
        // A new gateway adds a third top-level row after the two of the project.
        QVERIFY(window->addGateway() > 0);
        QCOMPARE(window->treeModel()->rowCount(), 3);
    } else if (edit == "description") {
        QLineEdit* description = window->details()->descriptionEdit();
        // Typed as a user would: focus, select all, type, then Return. The tree's name changes
        // once the edit is committed.
        description->setFocus();
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Porch"));
        QTest::keyClick(description, Qt::Key_Return);
        QCOMPARE(window->treeModel()->indexOfDevice(light).data().toString(),
                 QStringLiteral("Porch"));
    } else if (edit == "type") {
        QComboBox* types = window->details()->typeBox();
        choose(types, types->findData(int(Type::TypeDimmer100)));
        QCOMPARE(configuration->getDeviceById(light)->deviceType(), Type::TypeDimmer100);
    }
    const QList<QByteArray> edited = lines(*configuration);
    QVERIFY(edited != before);
    // Gateways are part of devices() but are shown as top-level rows, not device rows, so they are
    // subtracted.
    QCOMPARE(countDevices(window->treeModel()),
             configuration->devices().size() - configuration->webServers().size());
    QVERIFY(window->isWindowModified());

    document->undoStack()->undo();
    // Both texts are written to the temporary directory. Since cleanup keeps the directory after a
    // failure, a failed comparison leaves the two files to compare.
    TestCommon::writeFile(m_dir->filePath("before.xml"), before.join('\n'));
    TestCommon::writeFile(m_dir->filePath("undone.xml"), lines(*configuration).join('\n'));
    QCOMPARE(lines(*configuration), before);
    QCOMPARE(countDevices(window->treeModel()),
             configuration->devices().size() - configuration->webServers().size());
    // Undoing the only command returns the stack to its clean state, so the window is unmodified.
    QVERIFY(!window->isWindowModified());
    // Redo must rebuild exactly the edited text, and the next undo must again give the snapshot,
    // so a command survives a full undo-redo-undo cycle.
    document->undoStack()->redo();
    QCOMPARE(lines(*configuration), edited);
    document->undoStack()->undo();
    QCOMPARE(lines(*configuration), before);
}

void tst_ProjectWindow::kindSettingsAreEditedAndSaved()
{
    // The test expects this project to hold exactly one electricity meter under its first gateway.
    auto project = TestCommon::largeProject(4, 1);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    const Configuration* configuration = window->document()->configuration();
    QList<BaseDeviceProperties*> meters;
    configuration->getDevicesByType(meters, Type::TypeElectricity,
                                    configuration->webServers().first()->id());
    QCOMPARE(meters.size(), 1);
    const int meter = meters.first()->id();
    QVERIFY(window->selectDevice(meter));

    // The currency box is found by object name. It must be visible, meaning the details pane shows
    // the meter kind's own settings.
    auto* currency = window->details()->findChild<QComboBox*>(QStringLiteral("currency"));
    QVERIFY(currency);
    QVERIFY(currency->isVisibleTo(window));
    choose(currency, currency->findData(int(Velmar::Utilities::Devices::DeviceEnums::CurrencyCHF)));
    QTRY_VERIFY(window->details()->findChild<QComboBox*>(QStringLiteral("currency")));
    QString error;
    // Saved over the file it was opened from, then read back. The dynamic_cast yields null if the
    // device comes back as another class, and QVERIFY stops the test there.
    QVERIFY2(window->saveTo(projectPath(), &error), qPrintable(error));
    const std::unique_ptr<Configuration> reread(Configuration::fromFile(projectPath(), &error));
    QVERIFY2(reread, qPrintable(error));
    const auto* saved = dynamic_cast<const Velmar::Devices::EnergyDeviceProperties*>(
        reread->getDeviceById(meter));
    QVERIFY(saved);
    QCOMPARE(saved->currency(), Velmar::Utilities::Devices::DeviceEnums::CurrencyCHF);
}

void tst_ProjectWindow::typeChangeRefilesTheDevice()
{
    // A light sensor and a movement sensor are listed under different pages.
    auto project = TestCommon::projectWithGateway();
    // Created with id -1 and given its id when added to the first gateway, which is why the id is
    // read only afterwards.
    auto* sensor = new Velmar::Devices::SensorDeviceProperties(
        -1, Type::TypeLightSensor, DeviceAddress(1, 1, 3, 1, 0, {}), QStringLiteral("Eye"));
    project->addDevice(TestCommon::firstGateway(*project), sensor);
    const int id = sensor->id();
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    QVERIFY(window->selectDevice(id));
    // Name of the page row above the sensor before the type changes.
    const QString lightPage = window->treeModel()->indexOfDevice(id).parent().data().toString();
    QComboBox* types = window->details()->typeBox();
    // Changing the type moves the device under another page, and the index is looked up afresh,
    // since its place changed.
    choose(types, types->findData(int(Type::TypeMovementSensor)));
    const QModelIndex moved = window->treeModel()->indexOfDevice(id);
    QVERIFY(moved.isValid());
    QVERIFY(moved.parent().data().toString() != lightPage);
    // The empty page went with it.
    QCOMPARE(window->treeModel()->rowCount(moved.parent().parent()), 1);
}

void tst_ProjectWindow::closingAModifiedProjectAsks()
{
    auto project = TestCommon::projectWithGateway();
    TestCommon::addLight(*project, QStringLiteral("Light"), 1, 1);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    // Adding a device makes the project modified, so closing must ask.
    QVERIFY(window->addDevice(Type::TypeOnOff) > 0);
    // A QPointer becomes null once the window object is deleted. It tells whether a close
    // destroyed the window.
    QPointer<ProjectWindow> guard(window);

    {
        // Cancel: close returns false, the window stays, and the question names the file.
        BoxAnswer answer(QMessageBox::Cancel);
        QVERIFY(!window->close());
        QVERIFY(answer.seen);
        QVERIFY(answer.text.contains(QStringLiteral("house.wdprj")));
    }
    QVERIFY(guard);
    {
        // Discard: close succeeds. Deletion may come later from the event loop, hence QTRY on the
        // guard.
        BoxAnswer answer(QMessageBox::Discard);
        QVERIFY(window->close());
        QVERIFY(answer.seen);
    }
    QTRY_VERIFY(!guard);
    // Discarded: the file holds one device, as before.
    const std::unique_ptr<Configuration> reread(Configuration::fromFile(projectPath()));
    // Two devices, the gateway and the light: the added device never reached the file.
    QCOMPARE(reread->devices().size(), 2);
}

void tst_ProjectWindow::savingAProjectWithErrorsAsksFirst()
{
    auto project = TestCommon::projectWithGateway();
    TestCommon::addLight(*project, QStringLiteral("A"), 1, 1);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    // Raw bytes on disk, kept to show that a cancelled save writes nothing.
    const QByteArray onDisk = TestCommon::readFile(projectPath());
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    // A new dimmer moved to 1,1, where light A already is, so the project holds one error.
    const int second = window->addDevice(Type::TypeDimmer100);
    QVERIFY(window->selectDevice(second));
    AddressEditor* editor = window->details()->addressEditor();
    choose(editor->areaBox(), editor->areaBox()->findData(1));
    choose(editor->pointBox(), editor->pointBox()->findData(1));

    {
        BoxAnswer answer(QMessageBox::Cancel);
        // Save asks first when there are errors. The question counts them, and Cancel leaves the
        // file and the modified flag as they were.
        QVERIFY(!window->save());
        QVERIFY(answer.seen);
        QVERIFY(answer.text.contains(QStringLiteral("1 error")));
    }
    QCOMPARE(TestCommon::readFile(projectPath()), onDisk);
    QVERIFY(window->isWindowModified());
    {
        // Save writes despite the error: the file changes and the window becomes unmodified.
        BoxAnswer answer(QMessageBox::Save);
        QVERIFY(window->save());
        QVERIFY(answer.seen);
    }
    QVERIFY(TestCommon::readFile(projectPath()) != onDisk);
    QVERIFY(!window->isWindowModified());
}

void tst_ProjectWindow::plantFileIsImportedAsUntitled()
{
    // A minimal plant document with no functions of its own, zipped under an entry name the plant
    // reader is given.
    const QByteArray plant
        = "<PLANT_PROJECT><XML_DATA><XML_VMAJ>2</XML_VMAJ><XML_VMIN>1</XML_VMIN>"
          "<XML_REV>0</XML_REV></XML_DATA><APARTMENT_FUNCTIONS><BUS/></APARTMENT_FUNCTIONS>"
          "</PLANT_PROJECT>";
    const QString path = projectPath(QStringLiteral("house.vro"));
    QCOMPARE(Zipper::zip(QStringLiteral("house_L3.xml"), plant, path), 0);
    ProjectWindow* window = open(path);
    QVERIFY(window);
    // Imported, not yet a project file of its own: nothing to overwrite, and it says so.
    QVERIFY(window->document()->fileName().isEmpty());
    QVERIFY(window->isWindowModified());
    QVERIFY(TesterSettings::instance()->recentProjects.isEmpty());
    QString error;
    // Saving without a file name fails with a message rather than writing anywhere.
    QVERIFY(!window->document()->save(&error));
    QVERIFY(!error.isEmpty());
    // A plant brings no pages; what is added to it must still reach the file.
    const int gateway = window->addGateway();
    QVERIFY(gateway > 0);
    const int light = window->addDevice(Type::TypeOnOff);
    QVERIFY(light > 0);
    // The path is given without an extension, and the file is expected with the project extension
    // added.
    QVERIFY2(window->saveTo(projectPath(QStringLiteral("imported")), &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(projectPath(QStringLiteral("imported.wdprj"))));
    QVERIFY(!window->isWindowModified());
    const std::unique_ptr<Configuration> reread(
        Configuration::fromFile(projectPath(QStringLiteral("imported.wdprj")), &error));
    QVERIFY2(reread, qPrintable(error));
    QVERIFY(reread->containsDevice(gateway));
    QVERIFY(reread->containsDevice(light));
}

void tst_ProjectWindow::projectOpenedThroughALinkIsSavedToItsFile()
{
    auto project = TestCommon::projectWithGateway();
    TestCommon::addLight(*project, QStringLiteral("Light"), 1, 1);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    const QString link = projectPath(QStringLiteral("link.wdprj"));
    // The project is opened through a link to the real file.
    QVERIFY(QFile::link(projectPath(), link));
    ProjectWindow* window = open(link);
    QVERIFY(window);
    // The document keeps the link's target, the real file's absolute path, as its file name.
    QCOMPARE(window->document()->fileName(), QFileInfo(projectPath()).absoluteFilePath());
    QVERIFY(window->addDevice(Type::TypeOnOff) > 0);
    QString error;
    // The save writes through to the target. The link stays a link, and the target now holds three
    // devices: gateway, light and the added one.
    QVERIFY2(window->document()->save(&error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    const std::unique_ptr<Configuration> reread(Configuration::fromFile(projectPath(), &error));
    QVERIFY2(reread, qPrintable(error));
    QCOMPARE(reread->devices().size(), 3);
}

void tst_ProjectWindow::largeProjectIsOneModel()
{
    auto small = TestCommon::projectWithGateway();
    TestCommon::addLight(*small, QStringLiteral("one"), 1, 1);
    QVERIFY(TestCommon::writeProject(*small, projectPath(QStringLiteral("small.wdprj"))));
    // Twenty thousand devices over two gateways. Both the tree model and the filter proxy must
    // hold every one.
    const int count = 20000;
    auto large = TestCommon::largeProject(count, 2);
    QVERIFY(TestCommon::writeProject(*large, projectPath(QStringLiteral("large.wdprj"))));

    ProjectWindow* smallWindow = open(projectPath(QStringLiteral("small.wdprj")));
    QVERIFY(smallWindow);
    // Widget count of a window showing one device, the baseline for the large window below.
    const int smallWidgets = smallWindow->findChildren<QWidget*>().size();
    ProjectWindow* window = open(projectPath(QStringLiteral("large.wdprj")));
    QVERIFY(window);
    QCOMPARE(countDevices(window->treeModel()), count);
    QCOMPARE(countDevices(window->filterModel()), count);
    QCOMPARE(window->treeModel()->rowCount(), 2);
    // The same widgets as for one device: rows are painted, never made into widgets.
    QCOMPARE(window->findChildren<QWidget*>().size(), smallWidgets);

    // Still answers: the last device can be found, shown and edited at once.
    const int last = large->devices().last()->id();
    // The last device is found and shown, so selection does not stop part way through a model this
    // size.
    QVERIFY(window->selectDevice(last));
    QCOMPARE(window->details()->deviceId(), last);
    QLineEdit* description = window->details()->descriptionEdit();
    // setText does not emit editingFinished. Emitting it by hand is the commit that Return or a
    // loss of focus would bring.
    description->setText(QStringLiteral("the last one"));
    emit description->editingFinished();
    QCOMPARE(window->treeModel()->indexOfDevice(last).data().toString(),
             QStringLiteral("the last one"));
}

void tst_ProjectWindow::recentProjectsOpenAgain()
{
    QStringList paths;
    // Opens and closes a.wdprj, then b.wdprj. Prepending builds the expected list newest first: b,
    // then a.
    for (const QString& name : {QStringLiteral("a.wdprj"), QStringLiteral("b.wdprj")}) {
        auto project = TestCommon::projectWithGateway();
        QVERIFY(TestCommon::writeProject(*project, projectPath(name)));
        ProjectWindow* window = open(projectPath(name));
        QVERIFY(window);
        paths.prepend(QFileInfo(projectPath(name)).absoluteFilePath());
        // An unmodified project closes without asking, so close returns true.
        QVERIFY(window->close());
    }
    // Closed windows may be deleted from the event loop, so the test waits for the list to empty.
    QTRY_VERIFY(m_window->projectWindows().isEmpty());
    QCOMPARE(TesterSettings::instance()->recentProjects, paths);

    auto* menu = m_window->findChild<QMenu*>(QStringLiteral("recentProjectsMenu"));
    QVERIFY(menu);
    // aboutToShow is emitted by hand. The menu builds its actions then, and the test expects one
    // per recent file.
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    // The second action is the older file, a. Its text ends with that path in native separators.
    QVERIFY(actions.at(1)->text().endsWith(QDir::toNativeSeparators(paths.at(1))));
    // Reopening a moves it to the front: the list becomes a, b, with no second entry for a.
    actions.at(1)->trigger();
    QCOMPARE(m_window->projectWindows().size(), 1);
    QCOMPARE(m_window->projectWindows().first()->document()->fileName(), paths.at(1));
    // Opened again, it comes first; the list holds each file once.
    QCOMPARE(TesterSettings::instance()->recentProjects, (QStringList{paths.at(1), paths.at(0)}));
}

void tst_ProjectWindow::filterKeepsTheParentsOfMatches()
{
    // Forty devices over two gateways; exactly one is named "device 17".
    auto project = TestCommon::largeProject(40, 2);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    // The clear button's fade leaves Qt's animation objects behind when the program ends
    // right after it, which the leak checker would blame on this test; filtering is the
    // point here.
    window->filterEdit()->setClearButtonEnabled(false);
    // Typed key by key, as a user would, so the filter sees each partial text on the way.
    QTest::keyClicks(window->filterEdit(), QStringLiteral("device 17"));
    const QAbstractItemModel* shown = window->filterModel();
    // One device matches. Its gateway and page stay as its parents, each the only row at its
    // level.
    QCOMPARE(countDevices(shown), 1);
    QCOMPARE(shown->rowCount(), 1);
    const QModelIndex gateway = shown->index(0, 0);
    const QModelIndex page = shown->index(0, 0, gateway);
    QCOMPARE(shown->index(0, 0, page).data().toString(), QStringLiteral("device 17"));
    // By address text too, and case does not matter.
    window->filterEdit()->setText(QStringLiteral("NOT SET"));
    // No device's address text matches, in any case, so none are left.
    QCOMPARE(countDevices(shown), 0);
    window->filterEdit()->clear();
    // An empty filter shows all forty again.
    QCOMPARE(countDevices(shown), 40);
}

void tst_ProjectWindow::connectShowsLiveStatesAndProbeMarksSilentDevices()
{
    // The simulator listens on port 0, so the system picks a free port, read back with port()
    // where needed.
    GatewaySimulator simulator;
    simulator.setAuthMode(GatewaySimulator::AuthPassword);
    simulator.setPassword(GATEWAY_PASSWORD);
    QVERIFY(simulator.listen(QHostAddress::LocalHost, 0));
    // The project's gateway is elsewhere: the address is corrected before connecting.
    auto project
        = TestCommon::projectWithGateway(QStringLiteral("192.0.2.1"), 20000, GATEWAY_PASSWORD);
    const int gateway = TestCommon::firstGateway(*project);
    const int kitchen = TestCommon::addLight(*project, QStringLiteral("Kitchen"), 2, 1);
    const int lounge = TestCommon::addLight(*project, QStringLiteral("Lounge"), 2, 2);
    const int cellar = TestCommon::addLight(*project, QStringLiteral("Cellar"), 5, 5);
    QList<const BaseDeviceProperties*> plant;
    for (int id : {kitchen, lounge})
        plant << project->getDeviceById(id);
    // The cellar light is in the project, not in the plant: it never answers.
    simulator.setProjectPlant(plant);
    simulator.setLightLevel(QStringLiteral("21"), 1);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));

    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    QVERIFY(window->selectDevice(kitchen));
    auto* connectButton = window->findChild<QToolButton*>(QStringLiteral("connectButton"));
    auto* probeButton = window->findChild<QToolButton*>(QStringLiteral("probeButton"));
    // Probing is disabled until a session exists.
    QVERIFY(connectButton->isEnabled());
    QVERIFY(!probeButton->isEnabled());

    // "Connect…" asks first, with the project's address and password filled in.
    QString shownHost;
    int shownPort = 0;
    QString shownPassword;
    // A timer answers the connect dialog from inside its exec. It reads the prefilled host, port
    // and password, redirects the dialog to the simulator and accepts. The lambda captures locals
    // by reference, which holds because the timer is a local and dies with them.
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<ConnectDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        shownHost = dialog->host();
        shownPort = dialog->port();
        shownPassword = dialog->password();
        auto* host = dialog->findChild<QLineEdit*>(QStringLiteral("connectHost"));
        host->setText(QStringLiteral("127.0.0.1"));
        dialog->findChild<QSpinBox*>(QStringLiteral("connectPort"))->setValue(simulator.port());
        dialog->accept();
    });
    answer.start();
    // The click blocks in the dialog until the timer accepts it, so the captured values can be
    // checked right after.
    connectButton->click();
    QCOMPARE(shownHost, QStringLiteral("192.0.2.1"));
    QCOMPARE(shownPort, 20000);
    QCOMPARE(shownPassword, GATEWAY_PASSWORD);
    // One session per gateway, made when the dialog is accepted.
    Velmar::Commissioning::PlantSession* session = window->session(gateway);
    QVERIFY(session);
    ProjectTreeModel* tree = window->treeModel();
    // Reads the text of a device's state cell. The state is empty before a session reports
    // anything.
    const auto state = [tree](int id) {
        return tree->indexOfDevice(id, ProjectTreeModel::ColumnState).data().toString();
    };
    // States arrive over the network from the simulator, so each is waited for, up to LIVE_WAIT.
    QTRY_COMPARE_WITH_TIMEOUT(state(gateway), QStringLiteral("online"), LIVE_WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(state(kitchen), QStringLiteral("on"), LIVE_WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(state(lounge), QStringLiteral("off"), LIVE_WAIT);
    QVERIFY(probeButton->isEnabled());
    QCOMPARE(connectButton->text(), QStringLiteral("Disconnect"));

    // A change in the plant reaches the column through the gateway's events.
    QString error;
    // A command through the session reaches the simulated plant. The state column then follows
    // through the gateway's event, not through the command's reply.
    QVERIFY2(session->command(lounge, {{QStringLiteral("on"), true}}, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(simulator.lightLevel(QStringLiteral("22")), 1, LIVE_WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(state(lounge), QStringLiteral("on"), LIVE_WAIT);

    // The window's log shows the frames as a tester tab does: the answer with the frame it
    // answers, and the event, which names the project's device.
    const LogModel* log = window->logModel();
    // Returns the first log row whose message equals the text, or -1 when none does.
    const auto logged = [log](const QString& text) {
        for (int row = 0; row < log->rowCount(); ++row) {
            if (log->index(row, LogModel::ColumnMessage).data().toString() == text)
                return row;
        }
        return -1;
    };
    // The reply is looked for straight away, while the event is waited for, since it arrives on
    // its own.
    QVERIFY(logged(QStringLiteral("*#*1##===*1*1*22##===")) >= 0);
    QTRY_VERIFY(logged(QStringLiteral("*1*1*22##")) >= 0);
    const int event = logged(QStringLiteral("*1*1*22##"));
    QCOMPARE(log->index(event, LogModel::ColumnType).data().toString(), QStringLiteral("Event"));
    QVERIFY2(log->index(event, LogModel::ColumnMeaning)
                 .data()
                 .toString()
                 .contains(QStringLiteral("Lounge")),
             qPrintable(log->index(event, LogModel::ColumnMeaning).data().toString()));

    // The spy is set up before the click, so a probe that ends quickly is not missed.
    QSignalSpy finished(window, &ProjectWindow::probeFinished);
    probeButton->click();
    QVERIFY(window->isProbing());
    QVERIFY(finished.wait(LIVE_WAIT));
    QCOMPARE(finished.first().at(0).toInt(), 1);
    QCOMPARE(finished.first().at(1).toInt(), 3);
    // The light absent from the simulated plant is marked silent and coloured through the
    // foreground role. Answering devices keep their states.
    QCOMPARE(state(cellar), QStringLiteral("silent"));
    QVERIFY(tree->indexOfDevice(cellar, ProjectTreeModel::ColumnState)
                .data(Qt::ForegroundRole)
                .isValid());
    QCOMPARE(state(kitchen), QStringLiteral("on"));

    // An edit while connected: the session takes the project afresh, states stay.
    QVERIFY(window->selectDevice(kitchen));
    // Editing while connected leaves the states in the tree as they were.
    window->details()->descriptionEdit()->setText(QStringLiteral("Kitchen table"));
    emit window->details()->descriptionEdit()->editingFinished();
    QCOMPARE(state(kitchen), QStringLiteral("on"));

    // The same button now disconnects. The session goes, and the state cells are empty again.
    connectButton->click();
    QVERIFY(!window->session(gateway));
    QCOMPARE(state(kitchen), QString());
    QCOMPARE(state(gateway), QString());
}

void tst_ProjectWindow::detailsPaneDrivesThePlant()
{
    GatewaySimulator simulator;
    simulator.setAuthMode(GatewaySimulator::AuthPassword);
    simulator.setPassword(GATEWAY_PASSWORD);
    simulator.setFrameLogEnabled(true);
    QVERIFY(simulator.listen(QHostAddress::LocalHost, 0));
    auto project = TestCommon::projectWithGateway(QStringLiteral("127.0.0.1"), simulator.port(),
                                                  GATEWAY_PASSWORD);
    const int gateway = TestCommon::firstGateway(*project);
    const int light = TestCommon::addLight(*project, QStringLiteral("Kitchen"), 2, 1);
    // A meter with id -1, given its id when added to the gateway.
    auto* meter = new Velmar::Devices::EnergyDeviceProperties(
        -1, Type::TypeElectricity, Velmar::Devices::EnergyDeviceProperties::MeasurementUnit(0),
        DeviceAddress(1, -1, -1, -1, 0, {}), QStringLiteral("Main meter"));
    QVERIFY(project->addDevice(gateway, meter));
    const int meterId = meter->id();
    // Every device of the project, gateway included, becomes the simulated plant.
    QList<const BaseDeviceProperties*> plant;
    for (const BaseDeviceProperties* device : project->devices())
        plant << device;
    simulator.setProjectPlant(plant);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));

    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    QVERIFY(window->selectDevice(light));
    // Before a session exists, the details pane holds no controls.
    QVERIFY(!window->details()->controls());
    QVERIFY(window->connectGateway(gateway, QStringLiteral("127.0.0.1"), simulator.port(),
                                   GATEWAY_PASSWORD, false));
    const QModelIndex state
        = window->treeModel()->indexOfDevice(light, ProjectTreeModel::ColumnState);
    QTRY_COMPARE_WITH_TIMEOUT(state.data().toString(), QStringLiteral("off"), LIVE_WAIT);

    // The light's own controls, in the details pane: "On" switches the plant's light.
    QTRY_VERIFY(window->details()->controls());
    auto* on = window->details()->controls()->findChild<QPushButton*>(QStringLiteral("onButton"));
    QVERIFY(on);
    QTRY_VERIFY(on->isEnabled());
    QTest::mouseClick(on, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(simulator.lightLevel(QStringLiteral("21")), 1, LIVE_WAIT);
    QTRY_COMPARE_WITH_TIMEOUT(state.data().toString(), QStringLiteral("on"), LIVE_WAIT);

    // A meter's day: 24 bars, in the window.
    QVERIFY(window->selectDevice(meterId));
    QTRY_VERIFY(window->details()->controls()
                && window->details()->controls()->findChild<EnergyChart*>());
    auto* chart = window->details()->controls()->findChild<EnergyChart*>();
    auto* day = chart->findChild<QPushButton*>(QStringLiteral("energyDayButton"));
    QTRY_VERIFY(day->isEnabled());
    // The spy is set up before the click so the reply is not missed.
    QSignalSpy received(chart, &EnergyChart::seriesReceived);
    chart->findChild<QDateEdit*>()->setDate(QDate(2025, 6, 2));
    QTest::mouseClick(day, Qt::LeftButton);
    QVERIFY(received.wait(LIVE_WAIT));
    auto* view = chart->findChild<QtCharts::QChartView*>(QStringLiteral("energyChartView"));
    QVERIFY(view);
    QCOMPARE(view->chart()->series().size(), 1);
    auto* series = qobject_cast<QtCharts::QBarSeries*>(view->chart()->series().constFirst());
    QVERIFY(series);
    QCOMPARE(series->barSets().size(), 1);
    // One bar set of 24 values for the chosen day.
    QCOMPARE(series->barSets().constFirst()->count(), 24);

    // Going offline takes the controls away with the session.
    window->disconnectGateway(gateway);
    QVERIFY(!window->details()->controls());
}

void tst_ProjectWindow::testerLogsNameTheOpenProjectsDevices()
{
    GatewaySimulator simulator;
    QVERIFY(simulator.listen(QHostAddress::LocalHost, 0));
    // The tester's host list points at the simulator, and entry 0 is current, so a new tester
    // window connects there.
    TesterSettings::instance()->hosts
        = QStringList{QStringLiteral("127.0.0.1:%1").arg(simulator.port())};
    TesterSettings::instance()->currentHost = 0;
    auto project = TestCommon::projectWithGateway();
    const int light = TestCommon::addLight(*project, QStringLiteral("Kitchen"), 2, 1);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);

    TesterWindow* tester = m_window->createMdiChild();
    tester->show();
    auto* eventButton = tester->findChild<QPushButton*>(QStringLiteral("eventButton"));
    QVERIFY(eventButton);
    // Opens the tester's event session. The test waits until the simulator counts one
    // authenticated event session before pushing frames.
    QTest::mouseClick(eventButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(simulator.authenticatedSessionCount(GatewaySimulator::SessionEvent),
                              1, LIVE_WAIT);
    const QAbstractItemModel* log = tester->tab()->logModel();
    // The log's meaning column names the device of the open project together with its id.
    simulator.pushEvent(QStringLiteral("*1*1*21##"));
    QTRY_COMPARE_WITH_TIMEOUT(log->rowCount(), 1, LIVE_WAIT);
    QVERIFY2(log->index(0, LogModel::ColumnMeaning)
                 .data()
                 .toString()
                 .contains(QStringLiteral("Kitchen, %1").arg(light)),
             qPrintable(log->index(0, LogModel::ColumnMeaning).data().toString()));

    // Renamed in the project: the next frames say the new name.
    QVERIFY(window->selectDevice(light));
    window->details()->descriptionEdit()->setText(QStringLiteral("Pantry"));
    emit window->details()->descriptionEdit()->editingFinished();
    // After the rename, the next event's meaning uses the new name.
    simulator.pushEvent(QStringLiteral("*1*0*21##"));
    QTRY_COMPARE_WITH_TIMEOUT(log->rowCount(), 2, LIVE_WAIT);
    QTRY_VERIFY(log->index(1, LogModel::ColumnMeaning)
                    .data()
                    .toString()
                    .contains(QStringLiteral("Pantry")));

    // Closed, the project names nothing any more.
    window->document()->undoStack()->setClean();
    // Guard for the window's deletion. The stack was marked clean just before, so close asks
    // nothing.
    QPointer<ProjectWindow> guard(window);
    QVERIFY(window->close());
    QTRY_VERIFY(!guard);
    simulator.pushEvent(QStringLiteral("*1*1*21##"));
    QTRY_COMPARE_WITH_TIMEOUT(log->rowCount(), 3, LIVE_WAIT);
    // With the project closed, a frame for the same device no longer shows the project's name.
    QVERIFY(!log->index(2, LogModel::ColumnMeaning)
                 .data()
                 .toString()
                 .contains(QStringLiteral("Pantry")));
}

void tst_ProjectWindow::switchingLanguageRetranslatesTheWindow()
{
    auto project = TestCommon::projectWithGateway();
    // A and B, a dimmer, both at 3,3: one error, whose text changes with the language.
    TestCommon::addLight(*project, QStringLiteral("A"), 3, 3);
    TestCommon::addLight(*project, QStringLiteral("B"), 3, 3, Type::TypeDimmer10);
    QVERIFY(TestCommon::writeProject(*project, projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    const QString english = window->findingsModel()->index(0, 0).data().toString();
    QVERIFY(english.startsWith(QStringLiteral("In Lighting system")));

    // Finds the main window's action for the given locale; triggering it switches the language.
    QAction* italian = TestCommon::languageAction(*m_window, QStringLiteral("it_IT"));
    QVERIFY(italian);
    italian->trigger();
    // The header is retranslated at once (QCOMPARE), while the findings wait for the event loop
    // (QTRY).
    QCOMPARE(
        window->treeModel()->headerData(ProjectTreeModel::ColumnName, Qt::Horizontal).toString(),
        QStringLiteral("Nome"));
    // The windows hear of the new language once the event loop runs.
    QTRY_VERIFY(window->findingsModel()->index(0, 0).data().toString() != english);
    // The same single finding, now worded in Italian with the Italian address text.
    QCOMPARE(window->findingsModel()->rowCount(), 1);
    QVERIFY(window->findingsModel()->index(0, 0).data().toString().contains(
        QStringLiteral("3,3 - Montante privato")));
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Progetto")));

    // Back to English, the finding reads exactly as before the switch.
    TestCommon::languageAction(*m_window, QStringLiteral("en_US"))->trigger();
    QTRY_COMPARE(window->findingsModel()->index(0, 0).data().toString(), english);
}

// The window checks again only the plant and the kinds of finding an edit concerns: after
// every kind of edit in every system, what it shows must be what a whole check finds.
void tst_ProjectWindow::checkAfterEachEditFindsWhatTheWholeCheckFinds()
{
    using namespace ValidationFixture;
    Project built(true);
    QList<int> plants;
    // Three plants. The third shares Home's address, as the comment below says.
    for (const char* name : {"Home", "Shop"})
        plants << built.plant(QString::fromLatin1(name));
    // The same IP as Home: the gateways' comparison has something to say too.
    plants << built.plant(QStringLiteral("Copy"),
                          DeviceNetworkAddress(QStringLiteral("10.0.0.1"), QString(), 20000),
                          Multichannel);
    QList<int> devices;
    for (int plant : plants) {
        // Each plant gets the same 14 devices at the same addresses, 42 in all, so there are many
        // findings for the check to follow.
        devices << built.add(plant, light(T::TypeOnOff, addr(1, 1)))
                << built.add(plant, light(T::TypeDimmer100, addr(1, 2)))
                << built.add(plant, sensor(addr(1, 3))) << built.add(plant, shutter(addr(1, 4)))
                << built.add(plant, scenario(2, addr(1, 5))) << built.add(plant, scenarioPlus(1, 7))
                << built.add(plant, thermo(T::TypeZone99, addr(1, 1, -1, -1)))
                << built.add(plant, thermo(T::TypeZone4, addr(2, 2, -1, -1)))
                << built.add(plant, source(1)) << built.add(plant, amplifier(0, 1))
                << built.add(plant, meter(T::TypeElectricity, 3))
                << built.add(plant, meter(T::TypeGas, 4)) << built.add(plant, load(5))
                << built.add(plant, load(6));
    }
    // add yields -1 for a device it could not place. None may be missing, or the later edits would
    // use a bad id.
    QVERIFY(!devices.contains(-1));
    QVERIFY(TestCommon::writeProject(*built.configuration(), projectPath()));
    ProjectWindow* window = open(projectPath());
    QVERIFY(window);
    ProjectDocument* document = window->document();
    FindingsModel* findings = window->findingsModel();
    // The window's findings as sorted texts. Sorting makes the comparison ignore order.
    const auto shown = [findings] {
        QStringList texts;
        for (const ValidationItem& item : findings->items())
            texts << Project::describe(item);
        texts.sort();
        return texts;
    };
    // A full check of the document's current configuration, run afresh each time as the reference.
    const auto whole = [document] {
        QList<ValidationItem> items;
        ConfigurationValidator::validate(document->configuration(), items);
        QStringList texts;
        for (const ValidationItem& item : items)
            texts << Project::describe(item);
        texts.sort();
        return texts;
    };
    QCOMPARE(shown(), whole());

    // Each device in turn takes the address of the next one of the project (so that a
    // collision comes and goes), then a new name; then goes, and comes back by undo.
    const Configuration* configuration = document->configuration();
    // Device i takes the address of device i+1, wrapping with the modulo: with 42 devices, the
    // last (i = 41) takes the first's. A collision thus comes and goes as the loop moves on.
    for (int i = 0; i < devices.size(); ++i) {
        const BaseDeviceProperties* device = configuration->getDeviceById(devices.at(i));
        const BaseDeviceProperties* next
            = configuration->getDeviceById(devices.at((i + 1) % devices.size()));
        // A copy is edited and assigned. The same copy is renamed and assigned again, so the
        // second assign carries both the new address and the new name.
        std::unique_ptr<BaseDeviceProperties> edited = DeviceCopy::of(*device);
        edited->setAddress(next->address());
        QVERIFY(document->assign(device->id(), *edited));
        // Revalidated explicitly, so the comparison does not depend on when the window would do
        // it.
        findings->revalidate();
        QCOMPARE(shown(), whole());
        edited->setDescription(QStringLiteral("renamed %1").arg(i));
        QVERIFY(document->assign(device->id(), *edited));
        findings->revalidate();
        QCOMPARE(shown(), whole());
    }
    // Every third device is removed (indices 0, 3, … 39: 14 removals), checking after each.
    for (int i = 0; i < devices.size(); i += 3) {
        window->document()->undoStack()->push(new RemoveDeviceCommand(document, devices.at(i)));
        findings->revalidate();
        QCOMPARE(shown(), whole());
    }
    // A gateway: its name is in its plant's messages; its address in the gateways' one.
    std::unique_ptr<BaseDeviceProperties> gateway
        = DeviceCopy::of(*configuration->getDeviceById(plants.at(1)));
    // Shop's gateway is renamed and moved to Home's address, so the gateways' comparison has three
    // alike.
    gateway->setDescription(QStringLiteral("Workshop"));
    // The cast relies on plants holding gateway ids, whose copies are WebServerDeviceProperties.
    static_cast<WebServerDeviceProperties&>(*gateway).setNetAddress(
        DeviceNetworkAddress(QStringLiteral("10.0.0.1"), QString(), 20000));
    QVERIFY(document->assign(plants.at(1), *gateway));
    findings->revalidate();
    QCOMPARE(shown(), whole());
    // Removes Home's gateway, and with it its devices, as a gateway removal does.
    window->document()->undoStack()->push(new RemoveDeviceCommand(document, plants.at(0)));
    findings->revalidate();
    QCOMPARE(shown(), whole());
    // Unwinds the whole stack step by step, checking after each undo.
    while (document->undoStack()->canUndo()) {
        document->undoStack()->undo();
        findings->revalidate();
        QCOMPARE(shown(), whole());
    }
}

QTEST_MAIN(tst_ProjectWindow)
#include "tst_projectwindow.moc"
