// SPDX-License-Identifier: BSD-3-Clause
#include "ProjectTreeModel.h"

#include "ProjectDocument.h"

#include <Devices/ConfigPage.h>
#include <Devices/ConfigUtilities.h>
#include <Devices/Configuration.h>
#include <Devices/WebServerDeviceProperties.h>

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QMap>
#include <QStyle>

#include <algorithm>

namespace Velmar {
namespace Tester {

using Devices::BaseDeviceProperties;
using Devices::ConfigPage;
using Devices::Configuration;
using Devices::ConfigUtilities;

// Each node is owned by its parent's children vector and the root owns the whole tree; a Node
// pointer is the internal pointer of every model index.
struct ProjectTreeModel::Node
{
    NodeKind kind;
    // Gateway and device rows: the device id; page rows: the page type.
    int key;
    Node* parent;
    std::vector<std::unique_ptr<Node>> children;

    // Found by a linear search of the siblings: 0 for the root, -1 for a node its parent does not
    // list.
    int row() const
    {
        if (!parent)
            return 0;
        const auto& siblings = parent->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == this)
                return int(i);
        }
        return -1;
    }
};

// Text colour of the State column for a device whose state is marked silent.
static const QColor SILENT_COLOR(160, 0, 0);

// The root's kind and key are never read: indexOfNode turns the root into an invalid index, and
// data() needs a valid one.
ProjectTreeModel::ProjectTreeModel(ProjectDocument* document, QObject* parent)
    : QAbstractItemModel(parent)
    , m_document(document)
    , m_root(new Node{KindGateway, -1, nullptr, {}})
{
    connect(document, &ProjectDocument::deviceInserted, this, &ProjectTreeModel::onDeviceInserted);
    connect(document, &ProjectDocument::deviceAboutToBeRemoved, this,
            &ProjectTreeModel::onDeviceAboutToBeRemoved);
    connect(document, &ProjectDocument::deviceRemoved, this, &ProjectTreeModel::onDeviceRemoved);
    connect(document, &ProjectDocument::deviceChanged, this, &ProjectTreeModel::onDeviceChanged);
    rebuild();
}

ProjectTreeModel::~ProjectTreeModel() = default;

// Pages found in the project rank from 0 in their order; with 3 pages, a page type not among them
// ranks 3 and PageTypeNone, if not among them, ranks 4.
int ProjectTreeModel::pageRank(int pageType) const
{
    const QList<ConfigPage>& pages = m_document->configuration()->pages();
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).pageType() == pageType)
            return i;
    }
    // Devices of a page the project does not have, or of none, come last.
    return pages.size() + (pageType == ConfigPage::PageTypeNone ? 1 : 0);
}

void ProjectTreeModel::rebuild()
{
    // A full reset: views drop every index they hold, expansion included.
    beginResetModel();
    m_root->children.clear();
    m_deviceNodes.clear();
    const Configuration* configuration = m_document->configuration();
    QHash<int, Node*> gateways;
    // Gateways come first, in the order webServers() gives, so every device finds its gateway node
    // in the single pass below.
    for (const BaseDeviceProperties* server : configuration->webServers()) {
        m_root->children.emplace_back(new Node{KindGateway, server->id(), m_root.get(), {}});
        gateways.insert(server->id(), m_root->children.back().get());
        m_deviceNodes.insert(server->id(), m_root->children.back().get());
    }
    // Pages of a gateway, by rank: filled in one pass over the project, in its order.
    QHash<Node*, QMap<int, Node*>> pages;
    for (const BaseDeviceProperties* device : configuration->devices()) {
        // Web servers are listed in devices() as well; they already have their rows.
        if (device->deviceType() == BaseDeviceProperties::TypeWebServer)
            continue;
        Node* gateway = gateways.value(configuration->getServerForDevice(device->id()));
        // A device whose server has no gateway row is left out of the tree.
        if (!gateway)
            continue;
        const int type = ConfigPage::pageTypeFor(*device);
        const int rank = pageRank(type);
        // The entry starts null the first time a gateway meets this rank; page nodes are appended
        // in the order first met and sorted below.
        Node*& page = pages[gateway][rank];
        if (!page) {
            gateway->children.emplace_back(new Node{KindPage, type, gateway, {}});
            page = gateway->children.back().get();
        }
        // Devices are appended in project order, so each page's children are sorted by position,
        // which the binary search in insertDeviceRow relies on.
        page->children.emplace_back(new Node{KindDevice, device->id(), page, {}});
        m_deviceNodes.insert(device->id(), page->children.back().get());
    }
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        Node* gateway = it.key();
        // Within a gateway there is one page node per rank, so ranks are distinct and the unstable
        // sort still gives a single order.
        std::sort(gateway->children.begin(), gateway->children.end(),
                  [this](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                      return pageRank(a->key) < pageRank(b->key);
                  });
    }
    endResetModel();
}

ProjectTreeModel::Node* ProjectTreeModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the root.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex ProjectTreeModel::indexOfNode(const Node* node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    // row() is a linear search, so this costs the number of siblings.
    return createIndex(node->row(), column, const_cast<Node*>(node));
}

ProjectTreeModel::Node* ProjectTreeModel::gatewayNode(int id) const
{
    Node* node = m_deviceNodes.value(id, nullptr);
    // m_deviceNodes holds gateway rows and device rows alike; only a gateway row is returned.
    return node && node->kind == KindGateway ? node : nullptr;
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    // Out-of-range rows or columns give an invalid index instead of reaching past the children.
    if (row < 0 || column < 0 || column >= ColumnCount || size_t(row) >= node->children.size())
        return {};
    return createIndex(row, column, node->children[size_t(row)].get());
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // Top-level gateways have the root as parent and so get an invalid index; a parent is always
    // given in column 0.
    return indexOfNode(nodeOf(child)->parent);
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as Qt's tree views expect.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int ProjectTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QModelIndex ProjectTreeModel::indexOfDevice(int id, int column) const
{
    return indexOfNode(m_deviceNodes.value(id, nullptr), column);
}

int ProjectTreeModel::deviceId(const QModelIndex& index)
{
    // Invalid indexes and page rows both give -1: data() answers nothing for the first and -1 for
    // the second.
    const QVariant id = index.data(IdRole);
    return id.isValid() ? id.toInt() : -1;
}

QIcon ProjectTreeModel::icon(const QString& path) const
{
    // m_icons is mutable so the const data() can fill it: one QIcon per path for the whole model.
    auto found = m_icons.find(path);
    if (found == m_icons.end())
        found = m_icons.insert(path, QIcon(path));
    return found.value();
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    // These two roles are answered in every column, before the switch on the kind.
    if (role == KindRole)
        return node->kind;
    if (role == IdRole)
        return node->kind == KindPage ? -1 : node->key;
    switch (node->kind) {
    case KindGateway:
        return gatewayData(node, index.column(), role);
    case KindPage:
        // A temporary ConfigPage is built only to get the description of the page type.
        if (index.column() == ColumnName && role == Qt::DisplayRole)
            return ConfigPage(0, ConfigPage::PageType(node->key), 0).description();
        // The count is of the page's rows in this tree.
        if (index.column() == ColumnAddress && role == Qt::DisplayRole)
            return tr("devices: %1").arg(node->children.size());
        return {};
    case KindDevice:
        return deviceData(node, index.column(), role);
    }
    return {};
}

QVariant ProjectTreeModel::gatewayData(const Node* node, int column, int role) const
{
    // Null when the id is gone or is not a web server; the row then shows nothing.
    const auto* gateway = dynamic_cast<const Devices::WebServerDeviceProperties*>(
        m_document->configuration()->getDeviceById(node->key));
    if (!gateway)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (column) {
        case ColumnName:
            return gateway->description();
        case ColumnAddress: {
            const auto& address = gateway->networkAddress();
            // Under DHCP the row shows the code; any other address type shows ip:port.
            if (address.ipAddressType() == Devices::DeviceNetworkAddress::DHCP)
                return tr("DHCP, code %1").arg(address.uc());
            return QStringLiteral("%1:%2").arg(address.ip()).arg(address.port());
        }
        case ColumnType:
            return ConfigUtilities::getDeviceTypeString(gateway->deviceType());
        case ColumnState:
            // A gateway or device with no stored state shows an empty text.
            return m_states.value(node->key).text;
        }
    }
    if (role == Qt::DecorationRole && column == ColumnName)
        return QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon);
    return {};
}

QVariant ProjectTreeModel::deviceData(const Node* node, int column, int role) const
{
    const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(node->key);
    if (!device)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (column) {
        case ColumnName:
            return device->description();
        case ColumnAddress:
            return ConfigUtilities::addressString(device->address(), device->deviceType());
        case ColumnType:
            return ConfigUtilities::getDeviceTypeString(device->deviceType());
        case ColumnState:
            return m_states.value(node->key).text;
        }
        return {};
    }
    if (role == Qt::DecorationRole) {
        if (column == ColumnName)
            return icon(ConfigUtilities::getDeviceIconPath(device->deviceType()));
        if (column == ColumnAddress)
            return icon(ConfigUtilities::getAddressValueIconPath(device->address().areaId()));
    }
    // Only the State column turns red, and only while the stored state is marked silent.
    if (role == Qt::ForegroundRole && column == ColumnState && m_states.value(node->key).silent)
        return QBrush(SILENT_COLOR);
    return {};
}

QVariant ProjectTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColumnName:
        return tr("Name");
    case ColumnAddress:
        return tr("Address");
    case ColumnType:
        return tr("Type");
    case ColumnState:
        return tr("State");
    }
    return {};
}

void ProjectTreeModel::setState(int id, const QString& text, bool silent)
{
    // Kept even when id has no row at the moment; a row made for it later reads it from here.
    m_states.insert(id, LiveText{text, silent});
    const QModelIndex index = indexOfDevice(id, ColumnState);
    // Only the State cell is reported as changed.
    if (index.isValid())
        emit dataChanged(index, index);
}

void ProjectTreeModel::clearStates()
{
    // The ids are copied before clearing so their cells can still be reported afterwards.
    const QList<int> ids = m_states.keys();
    m_states.clear();
    for (int id : ids) {
        const QModelIndex index = indexOfDevice(id, ColumnState);
        if (index.isValid())
            emit dataChanged(index, index);
    }
}

void ProjectTreeModel::onDeviceInserted(int id)
{
    const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(id);
    if (!device)
        return;
    // Any device that is not a gateway goes under a page of its gateway.
    if (device->deviceType() != BaseDeviceProperties::TypeWebServer) {
        insertDeviceRow(id);
        return;
    }
    // Gateways keep the project's order among themselves.
    const QList<BaseDeviceProperties*> servers = m_document->configuration()->webServers();
    // The row is the gateway's index in webServers() after the insertion, e.g. row 2 for a third
    // gateway; the const_cast only matches the list's element type.
    const int row = servers.indexOf(const_cast<BaseDeviceProperties*>(device));
    beginInsertRows({}, row, row);
    m_root->children.emplace(m_root->children.begin() + row,
                             new Node{KindGateway, id, m_root.get(), {}});
    m_deviceNodes.insert(id, m_root->children[size_t(row)].get());
    endInsertRows();
}

void ProjectTreeModel::insertDeviceRow(int id)
{
    const Configuration* configuration = m_document->configuration();
    const BaseDeviceProperties* device = configuration->getDeviceById(id);
    Node* gateway = gatewayNode(configuration->getServerForDevice(id));
    // Nothing is inserted for an unknown device or for one whose gateway has no row.
    if (!device || !gateway)
        return;
    const int type = ConfigPage::pageTypeFor(*device);
    const int rank = pageRank(type);
    auto& pages = gateway->children;
    // The first page ranking at or after the device's; if its type differs, a new page goes in
    // before it. With pages of ranks 0 and 2 and a device of rank 1, a page is inserted at row 1.
    auto pageIt = std::find_if(pages.begin(), pages.end(), [&](const std::unique_ptr<Node>& page) {
        return pageRank(page->key) >= rank;
    });
    if (pageIt == pages.end() || (*pageIt)->key != type) {
        const int row = int(pageIt - pages.begin());
        beginInsertRows(indexOfNode(gateway), row, row);
        // emplace returns an iterator to the new page, so pageIt points at it.
        pageIt = pages.emplace(pageIt, new Node{KindPage, type, gateway, {}});
        endInsertRows();
    }
    Node* page = pageIt->get();
    // Siblings are in project order: the first one that comes later gives the row.
    const QList<BaseDeviceProperties*>& all = configuration->devices();
    const int position = all.indexOf(const_cast<BaseDeviceProperties*>(device));
    auto& devices = page->children;
    // Binary search by project position over siblings kept sorted by position: with siblings at
    // positions 4, 9 and 12, a device at 7 goes in at row 1.
    auto at = std::lower_bound(devices.begin(), devices.end(), position,
                               [&](const std::unique_ptr<Node>& node, int value) {
                                   return configuration->devicePosition(node->key) < value;
                               });
    const int row = int(at - devices.begin());
    // The page exists by now, so its index is valid even when it was inserted just above.
    beginInsertRows(indexOfNode(page), row, row);
    devices.emplace(at, new Node{KindDevice, id, page, {}});
    m_deviceNodes.insert(id, devices[size_t(row)].get());
    endInsertRows();
}

void ProjectTreeModel::removeDeviceRow(Node* node)
{
    Node* parent = node->parent;
    const int row = node->row();
    // Begun before anything changes, so views still see the old structure.
    beginRemoveRows(indexOfNode(parent), row, row);
    // A page's key is its page type, not an id.
    if (node->kind != KindPage)
        m_deviceNodes.remove(node->key);
    if (node->kind == KindGateway) {
        // A gateway's pages and devices go with it; their map entries must go too, or they would
        // point to freed nodes.
        for (const auto& page : node->children) {
            for (const auto& device : page->children)
                m_deviceNodes.remove(device->key);
        }
    }
    // Erasing frees the node and its whole subtree. Only an empty page parent is removed in turn,
    // so a gateway left without pages keeps its row.
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
    // A page without devices is not shown.
    if (parent->kind == KindPage && parent->children.empty())
        removeDeviceRow(parent);
}

void ProjectTreeModel::onDeviceAboutToBeRemoved(int id)
{
    // Rows go while the configuration still holds the device; for a gateway, its whole subtree
    // goes in a single row removal.
    if (Node* node = m_deviceNodes.value(id, nullptr))
        removeDeviceRow(node);
}

void ProjectTreeModel::onDeviceRemoved(int id, int serverId)
{
    // Only the state of id itself is dropped.
    Q_UNUSED(serverId)
    m_states.remove(id);
}

void ProjectTreeModel::onDeviceChanged(int id)
{
    Node* node = m_deviceNodes.value(id, nullptr);
    const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(id);
    if (!node || !device)
        return;
    // A new type may file the device under another page.
    if (node->kind == KindDevice && node->parent->key != ConfigPage::pageTypeFor(*device)) {
        // Only device rows are refiled; insertDeviceRow then finds or makes the page of the new
        // type, and an old page left empty is already gone.
        removeDeviceRow(node);
        insertDeviceRow(id);
        return;
    }
    // With the page unchanged the row stays, and all its columns are reported changed.
    emit dataChanged(indexOfNode(node, 0), indexOfNode(node, ColumnCount - 1));
}

} // namespace Tester
} // namespace Velmar
