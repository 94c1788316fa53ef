// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QTreeView>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Velmar {
namespace Tester {

/**
 * A flat, read-only view of a LogModel that follows its newest row and copies the
 * selected rows as text (Copy in the context menu and its shortcut).
 */
class LogView : public QTreeView
{
    Q_OBJECT

public:
    explicit LogView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    /** Puts the selected rows on the clipboard as text, one line each. */
    void copySelectedRows() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QAction* m_copyAct = nullptr;
    QMetaObject::Connection m_selectionConnection;
    QMetaObject::Connection m_rowsConnection;
};

} // namespace Tester
} // namespace Velmar
