// SPDX-License-Identifier: BSD-3-Clause
#include "FindingsModel.h"

#include "ProjectDocument.h"

#include <Devices/Configuration.h>
#include <Devices/Validation/ConfigurationValidator.h>

#include <QApplication>
#include <QStyle>

namespace Velmar {
namespace Tester {

using Devices::BaseDeviceProperties;
using Devices::Validation::ConfigurationValidator;
using Devices::Validation::ValidationItem;

// Long lists of names make rows nobody reads; the tooltip has them all.
static const int MAX_NAMES_SHOWN = 5;

namespace {

// The kinds of finding a plant has, the comparisons between gateways left out.
QSet<int> plantKinds()
{
    // Collects every kind number from ErrorInvalidAddress to WarningLoadItemAddress inclusive for
    // which comparesGateways is false; markDevice and revalidateAll mark a plant with this set.
    QSet<int> kinds;
    for (int kind = Devices::Validation::ErrorInvalidAddress;
         kind <= Devices::Validation::WarningLoadItemAddress; ++kind) {
        if (!ConfigurationValidator::comparesGateways(
                Devices::Validation::ValidationErrorType(kind)))
            kinds.insert(kind);
    }
    return kinds;
}

} // namespace

FindingsModel::FindingsModel(ProjectDocument* document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document)
{
    // Single-shot with a zero interval, the timeout fires once control returns to the event loop,
    // and each markDevice restarts it, so a burst of edits merged in m_dirty ends in one
    // revalidate.
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &FindingsModel::revalidate);
    connect(document, &ProjectDocument::deviceInserted, this, &FindingsModel::markDevice);
    connect(document, &ProjectDocument::deviceChanged, this, &FindingsModel::markDevice);
    connect(document, &ProjectDocument::deviceAboutToBeRemoved, this,
            &FindingsModel::onDeviceAboutToBeRemoved);
    // The rows are built at once, so the model is filled before any edit arrives.
    revalidateAll();
}

void FindingsModel::markDevice(int id)
{
    const int plant = m_document->serverOf(id);
    const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(id);
    // A gateway itself, or an id the configuration cannot find, marks every plant kind, since
    // there is no device group to narrow them.
    if (plant == id || !device) {
        // A gateway's name and sound system reach every finding of its plant.
        m_gatewaysDirty = true;
        m_dirty[plant] = plantKinds();
    } else {
        // operator[] creates an empty set for a plant not yet marked; kinds are added to those
        // earlier edits marked, so nothing pending is lost.
        QSet<int>& kinds = m_dirty[plant];
        for (int kind : plantKinds()) {
            if (ConfigurationValidator::readsGroup(Devices::Validation::ValidationErrorType(kind),
                                                   device->deviceGroup()))
                kinds.insert(kind);
        }
    }
    m_timer.start();
}

void FindingsModel::onDeviceAboutToBeRemoved(int id)
{
    const int plant = m_document->serverOf(id);
    if (plant == id) {
        // The plant goes as a whole; what is left to compare is the other gateways.
        m_plantItems.remove(plant);
        // Pending kinds of the plant go as well, so revalidate does not check a plant that is
        // being removed.
        m_dirty.remove(plant);
        m_gatewaysDirty = true;
        m_timer.start();
        return;
    }
    // Asked while the device is still there: its system says what its going changes.
    markDevice(id);
}

void FindingsModel::revalidateAll()
{
    // Stops a pending timeout so the full check is not followed by a second, empty one.
    m_timer.stop();
    m_plantItems.clear();
    m_dirty.clear();
    const Devices::Configuration* configuration = m_document->configuration();
    // Every plant in webServers is marked with all plant kinds, so this check covers the whole
    // project.
    for (const BaseDeviceProperties* plant : configuration->webServers())
        m_dirty.insert(plant->id(), plantKinds());
    m_gatewaysDirty = true;
    revalidate();
}

void FindingsModel::revalidate()
{
    m_timer.stop();
    const Devices::Configuration* configuration = m_document->configuration();
    for (auto it = m_dirty.cbegin(); it != m_dirty.cend(); ++it) {
        const int plant = it.key();
        // A plant marked and then removed before the timeout is no longer in the configuration:
        // its findings are dropped instead of checked.
        if (!configuration->containsDevice(plant)) {
            m_plantItems.remove(plant);
            continue;
        }
        Items items;
        // Only the marked kinds are checked, and the stored lists of just those kinds are
        // replaced. E.g. marked {A,B}, stored {A:[x], C:[y]}, new items [z of kind A] give {A:[z],
        // C:[y]}.
        ConfigurationValidator::validatePlant(configuration, plant, items, it.value());
        QMap<int, Items>& kinds = m_plantItems[plant];
        for (int kind : it.value())
            kinds.remove(kind);
        for (const ValidationItem& item : qAsConst(items))
            kinds[item.errorType()].append(item);
        // A plant without findings leaves no empty map behind; operator[] above created it.
        if (kinds.isEmpty())
            m_plantItems.remove(plant);
    }
    // Cleared only after the loop, since the loop walks this hash.
    m_dirty.clear();
    // The gateway comparison is rerun as a whole, and only when a gateway change, a plant removal
    // or revalidateAll flagged it.
    if (m_gatewaysDirty) {
        m_gatewayItems.clear();
        ConfigurationValidator::validateGateways(configuration, m_gatewayItems);
        m_gatewaysDirty = false;
    }
    // Runs even when nothing was marked, so every revalidate ends with a model reset and
    // checked().
    publish();
}

void FindingsModel::publish()
{
    beginResetModel();
    m_rows.clear();
    // Errors before warnings; within each, gateways, then the plants in project order.
    Items warnings;
    auto take = [&](const Items& items) {
        for (const ValidationItem& item : items) {
            if (item.itemType() == Devices::Validation::ErrorItem)
                m_rows << item;
            else
                warnings << item;
        }
    };
    take(m_gatewayItems);
    // Plants are walked in webServers order; value() gives an empty map for a plant without
    // findings, and the inner QMap yields its kinds in ascending kind number.
    for (const BaseDeviceProperties* plant : m_document->configuration()->webServers()) {
        const QMap<int, Items> kinds = m_plantItems.value(plant->id());
        for (const Items& items : kinds)
            take(items);
    }
    // Warnings from every source were held back, so each error row comes before any warning.
    m_rows << warnings;
    endResetModel();
    // Emitted after endResetModel, so a listener reading errorCount sees the new rows.
    emit checked();
}

int FindingsModel::errorCount() const
{
    int count = 0;
    // Scans every row on each call; warningCount counts every item type other than ErrorItem as a
    // warning.
    for (const ValidationItem& item : m_rows)
        count += item.itemType() == Devices::Validation::ErrorItem ? 1 : 0;
    return count;
}

int FindingsModel::warningCount() const
{
    return m_rows.size() - errorCount();
}

int FindingsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : m_rows.size();
}

int FindingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString FindingsModel::deviceNames(const QList<int>& ids) const
{
    QStringList names;
    for (int id : ids) {
        const BaseDeviceProperties* device = m_document->configuration()->getDeviceById(id);
        // An id the configuration cannot find is shown as its number.
        names << (device ? device->description() : QString::number(id));
    }
    return names.join(QStringLiteral(", "));
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ValidationItem& item = m_rows.at(index.row());
    const bool error = item.itemType() == Devices::Validation::ErrorItem;
    // The two custom roles answer on any column, so a double-click anywhere on a row finds the
    // devices.
    if (role == DeviceIdsRole)
        return QVariant::fromValue(item.deviceIds());
    if (role == ItemTypeRole)
        return int(item.itemType());
    if (index.column() == ColumnMessage) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return item.itemString();
        if (role == Qt::DecorationRole)
            return QApplication::style()->standardIcon(error ? QStyle::SP_MessageBoxCritical
                                                             : QStyle::SP_MessageBoxWarning);
    } else if (index.column() == ColumnDevices) {
        // The tooltip lists all names while the display stops at MAX_NAMES_SHOWN: with 8 ids it
        // shows the first 5 names and %n becomes 3.
        if (role == Qt::ToolTipRole)
            return deviceNames(item.deviceIds());
        if (role == Qt::DisplayRole) {
            const QList<int> ids = item.deviceIds();
            if (ids.size() <= MAX_NAMES_SHOWN)
                return deviceNames(ids);
            return tr("%1 and %n more", nullptr, ids.size() - MAX_NAMES_SHOWN)
                .arg(deviceNames(ids.mid(0, MAX_NAMES_SHOWN)));
        }
    }
    return {};
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Any section other than ColumnMessage gets the devices label.
    return section == ColumnMessage ? tr("Finding") : tr("Devices");
}

} // namespace Tester
} // namespace Velmar
