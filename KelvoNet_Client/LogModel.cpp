// SPDX-License-Identifier: BSD-3-Clause
#include "LogModel.h"

#include <QDateTime>

namespace Velmar {
namespace Tester {

const QColor LogModel::REFUSED_ROW_COLOR = QColor(200, 0, 0);

LogModel::LogModel(QObject* parent)
    : QStandardItemModel(0, ColumnCount, parent)
{
    retranslate();
}

void LogModel::appendEntry(const QString& type, int priority, const QString& text, bool refused)
{
    while (rowCount() > MAX_ROWS - 1)
        removeRow(0);

    auto* time = new QStandardItem;
    time->setData(QDateTime::currentDateTime(), Qt::DisplayRole);
    auto* kind = new QStandardItem(type);
    auto* queue = new QStandardItem;
    queue->setData(priority, Qt::DisplayRole);
    auto* frame = new QStandardItem(text);
    const QList<QStandardItem*> row{time, kind, queue, frame};
    if (refused) {
        for (QStandardItem* item : row)
            item->setForeground(REFUSED_ROW_COLOR);
    }
    appendRow(row);
}

void LogModel::clearEntries()
{
    removeRows(0, rowCount());
}

void LogModel::retranslate()
{
    setHorizontalHeaderLabels({tr("Date Time"), tr("Type"), tr("Priority"), tr("Open Message")});
}

} // namespace Tester
} // namespace Velmar
