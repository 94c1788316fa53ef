// SPDX-License-Identifier: BSD-3-Clause
#include "LogView.h"

#include "LogExporter.h"
#include "LogModel.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace Velmar {
namespace Tester {

LogView::LogView(QWidget* parent)
    : QTreeView(parent)
{
    // A flat list, so no tree decoration is needed at the root.
    setRootIsDecorated(false);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    // The log is read-only.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are copied as a whole, several at once, from the row's context menu.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_copyAct = new QAction(this);
    m_copyAct->setObjectName(QStringLiteral("copyLogAct"));
    m_copyAct->setShortcuts(QKeySequence::Copy);
    // With a widget shortcut context, Ctrl+C copies only while this view has focus.
    m_copyAct->setShortcutContext(Qt::WidgetShortcut);
    // Stays disabled until setModel() ties it to the selection.
    m_copyAct->setEnabled(false);
    connect(m_copyAct, &QAction::triggered, this, [this] { copySelectedRows(); });
    addAction(m_copyAct);
    // The context menu lists this view's actions, which here is Copy alone.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    retranslate();
}

void LogView::setModel(QAbstractItemModel* model)
{
    // A model seen before must no longer move this view or its Copy action.
    disconnect(m_selectionConnection);
    // These connection handles come from the previous setModel(); disconnecting an empty handle
    // does nothing.
    disconnect(m_rowsConnection);
    QTreeView::setModel(model);
    // A new model brings a new, empty selection, so there is nothing to copy yet.
    m_copyAct->setEnabled(false);
    if (!model)
        return;
    // The selection model is replaced along with the model, so this connection has to be made
    // again each time.
    m_selectionConnection
        = connect(selectionModel(), &QItemSelectionModel::selectionChanged, m_copyAct,
                  [this] { m_copyAct->setEnabled(selectionModel()->hasSelection()); });
    m_rowsConnection
        = connect(model, &QAbstractItemModel::rowsInserted, this, [this] { scrollToBottom(); });
    header()->resizeSection(LogModel::ColumnDateTime, 170);
    header()->resizeSection(LogModel::ColumnType, 90);
    header()->resizeSection(LogModel::ColumnPriority, 70);
    // The message column is widened only when the model has a Meaning column after it.
    if (model->columnCount() > LogModel::ColumnMeaning)
        header()->resizeSection(LogModel::ColumnMessage, 260);
}

void LogView::copySelectedRows() const
{
    if (!model())
        return;
    QList<int> rows;
    // Because whole rows are selected, this gives one index for each selected row.
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows << index.row();
    // An empty selection leaves the clipboard as it was.
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(LogExporter::rowsAsText(model(), rows));
}

void LogView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The headers of a LogModel are retranslated along with the view; any other model is left
        // alone.
        if (auto* log = qobject_cast<LogModel*>(model()))
            log->retranslate();
    }
    QTreeView::changeEvent(event);
}

void LogView::retranslate()
{
    m_copyAct->setText(tr("&Copy"));
}

} // namespace Tester
} // namespace Velmar
