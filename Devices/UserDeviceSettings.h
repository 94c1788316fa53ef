// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"

#include <Utilities/ItemKey.h>

#include <QHash>
#include <QList>
#include <QString>

namespace Velmar {
namespace Devices {

/**
 * What one user customised in one project: names and item order of pages, names and personal
 * tariffs of items, and favourites placed on the desktop. Pages and items are keyed by id and
 * sub id.
 */
class DEVICES_EXPORT UserDeviceSettings
{
public:
    // Shared by page and item customisations: a name, where an empty name means none was set.
    class DEVICES_EXPORT BaseCustomSettings
    {
    public:
        QString name;

        bool hasName() const { return !name.isEmpty(); }
        bool operator==(const BaseCustomSettings& other) const { return name == other.name; }
        bool operator!=(const BaseCustomSettings& other) const { return !(*this == other); }
    };

    // An item customisation is the name plus a personal tariff.
    class DEVICES_EXPORT ItemCustomSettings : public BaseCustomSettings
    {
    public:
        /** Below 0: no personal tariff. */
        double tariff = -1.0;

        // A tariff of 0 counts as set; only a negative value means none.
        bool hasTariff() const { return tariff >= 0; }
        bool operator==(const ItemCustomSettings& other) const;
        bool operator!=(const ItemCustomSettings& other) const { return !(*this == other); }
    };

    // A page customisation is the name plus the user's item order.
    class DEVICES_EXPORT PageCustomSettings : public BaseCustomSettings
    {
    public:
        /** Item ids in the order the user gave them. */
        QList<int> order;

        // An empty order means the user set none.
        bool hasOrder() const { return !order.isEmpty(); }
        bool operator==(const PageCustomSettings& other) const;
        bool operator!=(const PageCustomSettings& other) const { return !(*this == other); }
    };

    // A favourite has no default constructor, so each one is built with all eight values.
    class DEVICES_EXPORT Favorite
    {
    public:
        Favorite(int id, int subId, int typeId, int x, int y, double scale, bool onTop,
                 double dataControlScale);

        // favoritesFor() matches on this field; the other fields take part only in equality.
        int id;
        int subId;
        int typeId;
        int x;
        int y;
        // operator== compares scale and dataControlScale with tolerance, unlike the int fields.
        double scale;
        bool onTop;
        double dataControlScale;

        bool operator==(const Favorite& other) const;
        bool operator!=(const Favorite& other) const { return !(*this == other); }
    };

    using PageSettingsMap = QHash<Velmar::Utilities::ItemKey, PageCustomSettings>;
    using ItemSettingsMap = QHash<Velmar::Utilities::ItemKey, ItemCustomSettings>;

    // These are read-only views. Favourites change only through addFavorite() and clear().
    const QList<Favorite>& favorites() const { return m_favorites; }
    const PageSettingsMap& pagesCustomSettings() const { return m_pagesCustomSettings; }
    const ItemSettingsMap& itemsCustomSettings() const { return m_itemsCustomSettings; }

    void addFavorite(const Favorite& favorite);
    /** The favourites of item @p id, in list order. */
    QList<Favorite> favoritesFor(int id) const;

    // With the default sub id, a page is keyed by its id alone through ItemKey's INVALID_SUB_ID.
    void setPageName(int pageId, const QString& name,
                     int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID);
    QString pageName(int pageId, int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID) const;
    void setPageItemsOrder(int pageId, const QList<int>& order,
                           int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID);
    QList<int> pageItemsOrder(int pageId,
                              int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID) const;

    // Items are keyed like pages, so entries of one item id with different sub ids are separate.
    void setItemName(int itemId, const QString& name,
                     int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID);
    QString itemName(int itemId, int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID) const;
    void setItemTariff(int itemId, double tariff,
                       int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID);
    /** -1.0 when the item has no entry. */
    double itemTariff(int itemId, int subId = Velmar::Utilities::ItemKey::INVALID_SUB_ID) const;

    void clear();

    bool operator==(const UserDeviceSettings& other) const;
    bool operator!=(const UserDeviceSettings& other) const { return !(*this == other); }

private:
    // Keyed by page id and sub id. Entries are created by the setters and removed only by clear().
    PageSettingsMap m_pagesCustomSettings;
    // Keyed by item id and sub id, and filled the same way as the page map.
    ItemSettingsMap m_itemsCustomSettings;
    // Kept in the order the favourites were added.
    QList<Favorite> m_favorites;
};

} // namespace Devices
} // namespace Velmar
