// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <Devices/Validation/ValidationItem.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTimer>

namespace Velmar {
namespace Tester {

class ProjectDocument;

/**
 * The findings of the project check: errors and warnings with their messages and the
 * devices involved. After an edit only the plant of the edited device is checked again, and
 * there only the kinds of finding its system takes part in (all of them for a gateway, with
 * the comparison between gateways), once the event loop is free: a burst of edits costs one
 * check of what they touched.
 */
class FindingsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColumnMessage, ColumnDevices, ColumnCount };
    /** The ids of the devices of a finding, as a list of int. */
    static const int DeviceIdsRole = Qt::UserRole + 1;
    /** ValidationItemType of a finding. */
    static const int ItemTypeRole = Qt::UserRole + 2;

    explicit FindingsModel(ProjectDocument* document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    /** Checks the whole project now. */
    void revalidateAll();
    /** Checks now what the edits since the last check touched; nothing when none. */
    void revalidate();
    /** Whether edits wait for their check. */
    bool isPending() const { return m_timer.isActive(); }
    int errorCount() const;
    int warningCount() const;
    const QList<Devices::Validation::ValidationItem>& items() const { return m_rows; }

signals:
    /** The findings were checked again; the counts may have changed. */
    void checked();

private:
    using Items = QList<Devices::Validation::ValidationItem>;

    /** Marks for a new check what a change of device @p id concerns. */
    void markDevice(int id);
    void onDeviceAboutToBeRemoved(int id);
    void publish();
    QString deviceNames(const QList<int>& ids) const;

    ProjectDocument* m_document;
    // By plant, then by the kind of finding: a check of some kinds replaces only theirs.
    QMap<int, QMap<int, Items>> m_plantItems;
    Items m_gatewayItems;
    Items m_rows;
    // By plant, the kinds of finding to check again.
    QHash<int, QSet<int>> m_dirty;
    bool m_gatewaysDirty = false;
    QTimer m_timer;
};

} // namespace Tester
} // namespace Velmar
