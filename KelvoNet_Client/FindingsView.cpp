// SPDX-License-Identifier: BSD-3-Clause
#include "FindingsView.h"

#include "FindingsModel.h"

#include <QHeaderView>

namespace Velmar {
namespace Tester {

FindingsView::FindingsView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("findingsView"));
    // Flat list with whole rows selected and no editing, since findings are only read.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Long messages are cut with an ellipsis on the right instead of wrapping, keeping rows of one
    // height.
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(true);
    // A double-click on any cell asks for DeviceIdsRole; a finding without device ids emits
    // nothing.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const QList<int> ids = index.data(FindingsModel::DeviceIdsRole).value<QList<int>>();
        if (!ids.isEmpty())
            emit devicesActivated(ids);
    });
}

} // namespace Tester
} // namespace Velmar
