// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <memory>
#include <vector>

namespace Velmar {
namespace Devices {
class BaseDeviceProperties;
}
namespace Tester {

class ProjectDocument;

/**
 * The project as a tree: gateways, under each the pages that list its devices, under each
 * page its devices in project order. Columns: name, address, type and live state. The
 * tree follows the document's edits row by row; it holds ids, never copies of devices, so
 * a project of tens of thousands of devices costs one small node per device.
 */
class ProjectTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { ColumnName, ColumnAddress, ColumnType, ColumnState, ColumnCount };
    enum Role {
        /** The device id of a gateway or device row, -1 for a page row. */
        IdRole = Qt::UserRole + 1,
        /** Kind of the row: one of NodeKind. */
        KindRole
    };
    enum NodeKind { KindGateway, KindPage, KindDevice };

    explicit ProjectTreeModel(ProjectDocument* document, QObject* parent = nullptr);
    ~ProjectTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    /** The row of device (or gateway) @p id in column @p column; invalid when there is none. */
    QModelIndex indexOfDevice(int id, int column = ColumnName) const;
    /** The device or gateway id of @p index; -1 for a page or an invalid index. */
    static int deviceId(const QModelIndex& index);

    /** Shows @p text in the State column of device @p id; @p silent marks it as not answering. */
    void setState(int id, const QString& text, bool silent = false);
    void clearStates();
    /** Builds the tree anew from the document's configuration. */
    void rebuild();

private:
    struct Node;

    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node, int column = 0) const;
    Node* gatewayNode(int id) const;
    /** The page a device is filed under, as a sort key: the page's place in the project. */
    int pageRank(int pageType) const;
    void onDeviceInserted(int id);
    void onDeviceAboutToBeRemoved(int id);
    void onDeviceRemoved(int id, int serverId);
    void onDeviceChanged(int id);
    /** Inserts the row of device @p id under its gateway and page; false when there is none. */
    void insertDeviceRow(int id);
    void removeDeviceRow(Node* node);
    QVariant deviceData(const Node* node, int column, int role) const;
    QVariant gatewayData(const Node* node, int column, int role) const;
    QIcon icon(const QString& path) const;

    ProjectDocument* m_document;
    std::unique_ptr<Node> m_root;
    QHash<int, Node*> m_deviceNodes;
    struct LiveText
    {
        QString text;
        bool silent = false;
    };
    QHash<int, LiveText> m_states;
    mutable QHash<QString, QIcon> m_icons;
};

} // namespace Tester
} // namespace Velmar
