// SPDX-License-Identifier: BSD-3-Clause
#include "UserDeviceSettings.h"

#include <Utilities/MathTools.h>

namespace Velmar {
namespace Devices {

using Velmar::Utilities::ItemKey;
using Velmar::Utilities::MathTools;

// Names must match exactly, but tariffs only within MathTools' tolerance. Two tariffs that differ
// by a rounding error count as equal.
bool UserDeviceSettings::ItemCustomSettings::operator==(const ItemCustomSettings& other) const
{
    return BaseCustomSettings::operator==(other) && MathTools::equals(tariff, other.tariff);
}

bool UserDeviceSettings::PageCustomSettings::operator==(const PageCustomSettings& other) const
{
    // The order is compared element by element, so the same items in another order make the
    // settings differ.
    return BaseCustomSettings::operator==(other) && order == other.order;
}

UserDeviceSettings::Favorite::Favorite(int id, int subId, int typeId, int x, int y, double scale,
                                       bool onTop, double dataControlScale)
    : id(id)
    , subId(subId)
    , typeId(typeId)
    , x(x)
    , y(y)
    , scale(scale)
    , onTop(onTop)
    , dataControlScale(dataControlScale)
{
}

bool UserDeviceSettings::Favorite::operator==(const Favorite& other) const
{
    // Ids, x, y and onTop must match exactly, while both scales are compared with tolerance.
    return id == other.id && subId == other.subId && typeId == other.typeId && x == other.x
           && y == other.y && onTop == other.onTop && MathTools::equals(scale, other.scale)
           && MathTools::equals(dataControlScale, other.dataControlScale);
}

// There is no duplicate check, so adding an equal favourite twice keeps both.
void UserDeviceSettings::addFavorite(const Favorite& favorite)
{
    m_favorites.append(favorite);
}

// Only id is matched, so favourites of every sub id and type id of that item are returned. The
// result is empty when there are none.
QList<UserDeviceSettings::Favorite> UserDeviceSettings::favoritesFor(int id) const
{
    QList<Favorite> result;
    for (const Favorite& favorite : m_favorites) {
        if (favorite.id == id)
            result.append(favorite);
    }
    return result;
}

void UserDeviceSettings::setPageName(int pageId, const QString& name, int subId)
{
    // operator[] inserts a default entry for a new key, so naming a new page also creates it with
    // an empty order. Setting an empty name still leaves the entry in the map.
    m_pagesCustomSettings[ItemKey(pageId, subId)].name = name;
}

QString UserDeviceSettings::pageName(int pageId, int subId) const
{
    // value() does not insert anything. An unknown key yields a default entry and so an empty
    // name.
    return m_pagesCustomSettings.value(ItemKey(pageId, subId)).name;
}

void UserDeviceSettings::setPageItemsOrder(int pageId, const QList<int>& order, int subId)
{
    m_pagesCustomSettings[ItemKey(pageId, subId)].order = order;
}

QList<int> UserDeviceSettings::pageItemsOrder(int pageId, int subId) const
{
    // Returns an empty list when no order was set, without inserting an entry.
    return m_pagesCustomSettings.value(ItemKey(pageId, subId)).order;
}

void UserDeviceSettings::setItemName(int itemId, const QString& name, int subId)
{
    m_itemsCustomSettings[ItemKey(itemId, subId)].name = name;
}

QString UserDeviceSettings::itemName(int itemId, int subId) const
{
    return m_itemsCustomSettings.value(ItemKey(itemId, subId)).name;
}

void UserDeviceSettings::setItemTariff(int itemId, double tariff, int subId)
{
    // A negative tariff keeps the entry but makes hasTariff() false.
    m_itemsCustomSettings[ItemKey(itemId, subId)].tariff = tariff;
}

double UserDeviceSettings::itemTariff(int itemId, int subId) const
{
    return m_itemsCustomSettings.value(ItemKey(itemId, subId)).tariff;
}

void UserDeviceSettings::clear()
{
    // This removes every customisation and favourite at once. There is no removal of a single
    // entry.
    m_pagesCustomSettings.clear();
    m_itemsCustomSettings.clear();
    m_favorites.clear();
}

bool UserDeviceSettings::operator==(const UserDeviceSettings& other) const
{
    // Hash comparison ignores insertion order, while favourites must appear in the same order to
    // be equal.
    return m_pagesCustomSettings == other.m_pagesCustomSettings
           && m_itemsCustomSettings == other.m_itemsCustomSettings
           && m_favorites == other.m_favorites;
}

} // namespace Devices
} // namespace Velmar
