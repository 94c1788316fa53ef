// SPDX-License-Identifier: BSD-3-Clause
#include "SiteProject.h"

#include <Commissioning/DeviceDirectory.h>
#include <KelvoDriver/Message.h>
#include <KelvoDriver/UserMessages/LoadManagementMessage.h>
#include <KelvoNet_Client/LogExporter.h>
#include <KelvoNet_Client/LogModel.h>
#include <KelvoNet_Client/LogView.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using Velmar::Commissioning::DeviceDirectory;
using Velmar::KelvoDriver::Message;
using Velmar::KelvoDriver::UserMessages::LoadManagementMessage;
using Velmar::Tester::LogExporter;
using Velmar::Tester::LogModel;
using Velmar::Tester::LogView;

// The log view and its model stand on their own, for any window that shows frames.
class tst_LogView : public QObject
{
    Q_OBJECT

private slots:
    void modelKeepsTheNewestRows();
    void viewFollowsAndCopiesOnItsOwn();
    void meaningOfAReceivedFrame_data();
    void meaningOfAReceivedFrame();
    void meaningFollowsTheProject();
    void meaningIsShownButNotExported();
};

void tst_LogView::modelKeepsTheNewestRows()
{
    // The model holds at most MAX_ROWS rows and drops the oldest rows beyond that.
    LogModel model;
    QCOMPARE(model.columnCount(), int(LogModel::ColumnCount));
    QCOMPARE(model.headerData(LogModel::ColumnMessage, Qt::Horizontal).toString(),
             QStringLiteral("Open Message"));
    // Messages are numbered from 1 to MAX_ROWS + 1, and only entry 2 is marked refused by the last
    // argument.
    for (int i = 1; i <= LogModel::MAX_ROWS + 1; ++i)
        model.appendEntry(QStringLiteral("Event"), 0, QString::number(i), i == 2);
    QCOMPARE(model.rowCount(), LogModel::MAX_ROWS);
    // Entry 1 was dropped to make room, so the oldest row left is entry 2.
    QCOMPARE(model.index(0, LogModel::ColumnMessage).data().toString(), QStringLiteral("2"));
    const QVariant refused = model.index(0, LogModel::ColumnType).data(Qt::ForegroundRole);
    // A refused row is coloured with REFUSED_ROW_COLOR, and other rows carry no foreground brush
    // at all.
    QCOMPARE(refused.value<QBrush>().color(), LogModel::REFUSED_ROW_COLOR);
    QVERIFY(!model.index(1, LogModel::ColumnType).data(Qt::ForegroundRole).isValid());
    // The time column holds a date-time value, not preformatted text.
    QVERIFY(model.index(0, LogModel::ColumnDateTime).data().canConvert<QDateTime>());

    model.clearEntries();
    QCOMPARE(model.rowCount(), 0);
}

void tst_LogView::viewFollowsAndCopiesOnItsOwn()
{
    LogModel model;
    LogView view;
    view.setModel(&model);
    view.resize(400, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* copy = view.findChild<QAction*>(QStringLiteral("copyLogAct"));
    QVERIFY(copy);
    QVERIFY(!copy->isEnabled());

    // Fifty rows overflow a view 120 pixels high, so the view has something to scroll.
    for (int i = 0; i < 50; ++i)
        model.appendEntry(QStringLiteral("Command"), 1, QStringLiteral("*1*1*%1##").arg(i));
    QScrollBar* bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // After the rows are added, the view scrolls itself to the newest one; the scroll may come
    // later, so this polls.
    QTRY_COMPARE(bar->value(), bar->maximum());

    view.selectionModel()->select(model.index(49, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(copy->isEnabled());
    copy->trigger();
    const QString copied = QApplication::clipboard()->text();
    // A copied row is tab-separated in the order time, type, priority, message, and ends with a
    // newline.
    QVERIFY2(copied.endsWith(QStringLiteral("\tCommand\t1\t*1*1*49##\n")), qPrintable(copied));

    // Another model starts with nothing selected, so nothing to copy.
    LogModel other;
    view.setModel(&other);
    // Replacing the model drops the selection tied to the old one, and the copy action follows the
    // new, empty selection.
    QVERIFY(!copy->isEnabled());
}

void tst_LogView::meaningOfAReceivedFrame_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("project");
    // %1 stands for the id of the device the project holds there.
    QTest::addColumn<QString>("meaning");

    // The device's name and id are appended in parentheses only when a project is open and holds a
    // device at that address.
    QTest::newRow("a light, project open")
        << "*1*1*21##" << true << "light 21: on (Kitchen ceiling, %1)";
    QTest::newRow("a light, no project") << "*1*1*21##" << false << "light 21: on";
    QTest::newRow("a light the project lacks") << "*1*0*29##" << true << "light 29: off";
    QTest::newRow("a shutter") << "*2*1*41##" << true << "shutter 41: up (Bedroom shutter, %1)";
    // An acknowledge and text that is not a frame both give an empty meaning.
    QTest::newRow("an acknowledge") << "*#*1##" << true << "";
    QTest::newRow("not a frame") << "garbage" << true << "";
    // Series frames are decoded field by field. The meter's name is added only when the project is
    // open.
    QTest::newRow("a frame of a day series")
        << "*#18*51*511#12#13#3*42##" << true
        << "energy meter 51: day-per-hour series frame, month 12, day 13, hour 3: 42 "
           "(Main meter, %1)";
    QTest::newRow("a frame of a month series")
        << "*#18*51*513#2#28*7##" << false
        << "energy meter 51: month-per-day series frame, month 2, day 28: 7";
}

// What --decode prints for a received frame, with the project's device name.
void tst_LogView::meaningOfAReceivedFrame()
{
    QFETCH(QString, frame);
    QFETCH(bool, project);
    QFETCH(QString, meaning);

    SiteProject site;
    LogModel model;
    QCOMPARE(model.headerData(LogModel::ColumnMeaning, Qt::Horizontal).toString(),
             QStringLiteral("Meaning"));
    if (project)
        model.setDeviceDirectory(DeviceDirectory(*site.configuration));
    model.appendEntry(QStringLiteral("Event"), 0, frame, false, Message(frame));
    // Picks the device whose id the expected meaning names: "*2*" frames are the shutter, "*#18*"
    // frames the meter, and any other frame the light.
    const int id = site.ids.value(frame.startsWith(QLatin1String("*2*"))      ? "shutter"
                                  : frame.startsWith(QLatin1String("*#18*")) ? "meter"
                                                                             : "light");
    QCOMPARE(model.index(0, LogModel::ColumnMeaning).data().toString(),
             meaning.contains(QLatin1String("%1")) ? meaning.arg(id) : meaning);
    QCOMPARE(model.index(0, LogModel::ColumnMessage).data().toString(), frame);
    // The series a driver of this process collects is not joined a second time.
    const Message read(frame);
    QVERIFY(!LoadManagementMessage::hasPendingMessage(read.where, read.dimensionType));
}

// A project opened or closed after the frames came names them anew; a name never
// breaks a row.
void tst_LogView::meaningFollowsTheProject()
{
    SiteProject site;
    // The description holds a line feed and a right-to-left override character.
    site.device("light")->setDescription(QStringLiteral("Kitchen\nceiling\u202e"));
    LogModel model;
    model.appendEntry(QStringLiteral("Event"), 0, QStringLiteral("*1*1*21##"), false,
                      Message(QStringLiteral("*1*1*21##")));
    model.appendEntry(QStringLiteral("Event"), 0, QStringLiteral("*1*0*22##"), false,
                      Message(QStringLiteral("*1*0*22##")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.setDeviceDirectory(DeviceDirectory(*site.configuration));
    // Setting a directory reports changed data, so views showing the rows recompute their
    // meanings.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(model.index(0, LogModel::ColumnMeaning).data().toString(),
             QStringLiteral("light 21: on (Kitchen\\x0aceiling\\u202e, %1)")
                 .arg(site.ids.value("light")));
    // Address 22 belongs to the project's dimmer, so the second row takes that device's name and
    // id.
    QCOMPARE(model.index(1, LogModel::ColumnMeaning).data().toString(),
             QStringLiteral("light 22: off (Hall dimmer, %1)").arg(site.ids.value("dimmer")));

    // An empty directory removes the names again, leaving the bare decoded meaning.
    model.setDeviceDirectory(DeviceDirectory());
    QCOMPARE(model.index(0, LogModel::ColumnMeaning).data().toString(),
             QStringLiteral("light 21: on"));
}

// The meaning is worked out from the frame and the project open now: the export and
// the clipboard keep what was logged.
void tst_LogView::meaningIsShownButNotExported()
{
    LogModel model;
    model.appendEntry(QStringLiteral("Event"), 0, QStringLiteral("*1*1*21##"), false,
                      Message(QStringLiteral("*1*1*21##")));
    QCOMPARE(model.index(0, LogModel::ColumnMeaning).data().toString(),
             QStringLiteral("light 21: on"));
    const QByteArray csv = LogExporter::toCsv(&model);
    // The export header has only the four logged columns; the Meaning column is not among them.
    QVERIFY2(csv.startsWith("Date Time,Type,Priority,Open Message\r\n"), csv.constData());
    QVERIFY2(csv.endsWith(",Event,0,*1*1*21##\r\n"), csv.constData());
    // The clipboard text for row 0 likewise ends with the logged message and no meaning.
    QVERIFY(LogExporter::rowsAsText(&model, {0}).endsWith(QStringLiteral("\tEvent\t0\t*1*1*21##\n")));
}

QTEST_MAIN(tst_LogView)
#include "tst_logview.moc"
