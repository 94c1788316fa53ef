// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoNet_Client/LogModel.h>
#include <KelvoNet_Client/LogView.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>

using Velmar::Tester::LogModel;
using Velmar::Tester::LogView;

// The log view and its model stand on their own, for any window that shows frames.
class tst_LogView : public QObject
{
    Q_OBJECT

private slots:
    void modelKeepsTheNewestRows();
    void viewFollowsAndCopiesOnItsOwn();
};

void tst_LogView::modelKeepsTheNewestRows()
{
    LogModel model;
    QCOMPARE(model.columnCount(), int(LogModel::ColumnCount));
    QCOMPARE(model.headerData(LogModel::ColumnMessage, Qt::Horizontal).toString(),
             QStringLiteral("Open Message"));
    for (int i = 1; i <= LogModel::MAX_ROWS + 1; ++i)
        model.appendEntry(QStringLiteral("Event"), 0, QString::number(i), i == 2);
    QCOMPARE(model.rowCount(), LogModel::MAX_ROWS);
    QCOMPARE(model.index(0, LogModel::ColumnMessage).data().toString(), QStringLiteral("2"));
    const QVariant refused = model.index(0, LogModel::ColumnType).data(Qt::ForegroundRole);
    QCOMPARE(refused.value<QBrush>().color(), LogModel::REFUSED_ROW_COLOR);
    QVERIFY(!model.index(1, LogModel::ColumnType).data(Qt::ForegroundRole).isValid());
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

    for (int i = 0; i < 50; ++i)
        model.appendEntry(QStringLiteral("Command"), 1, QStringLiteral("*1*1*%1##").arg(i));
    QScrollBar* bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());

    view.selectionModel()->select(model.index(49, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(copy->isEnabled());
    copy->trigger();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.endsWith(QStringLiteral("\tCommand\t1\t*1*1*49##\n")), qPrintable(copied));

    // Another model starts with nothing selected, so nothing to copy.
    LogModel other;
    view.setModel(&other);
    QVERIFY(!copy->isEnabled());
}

QTEST_MAIN(tst_LogView)
#include "tst_logview.moc"
