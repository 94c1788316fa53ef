// SPDX-License-Identifier: BSD-3-Clause
#include "UserDeviceSettingsXmlSerializer.h"

#include "DomTools.h"

#include <algorithm>

namespace Velmar {
namespace Devices {
namespace Serialization {

using Velmar::Utilities::ItemKey;

// One element of this name per project under "usercustomization"; findProjectElement tells them
// apart by their PROJECT_ID_TAG child.
const QString UserDeviceSettingsXmlSerializer::PROJECT_TAG = QStringLiteral("project");
const QString UserDeviceSettingsXmlSerializer::PROJECT_ID_TAG = QStringLiteral("prjID");
const QString UserDeviceSettingsXmlSerializer::MAIN_TAG = QStringLiteral("main");
const QString UserDeviceSettingsXmlSerializer::PAGE_TAG = QStringLiteral("page");
const QString UserDeviceSettingsXmlSerializer::PAGE_ID_TAG = QStringLiteral("id");
const QString UserDeviceSettingsXmlSerializer::PAGE_SUB_ID_TAG = QStringLiteral("subid");
// Page entries and items share the text "item" but sit at different depths: page entries are
// children of a "page", items direct children of "main", and readMain only walks direct children,
// so the two never mix.
const QString UserDeviceSettingsXmlSerializer::PAGE_ITEM_TAG = QStringLiteral("item");
const QString UserDeviceSettingsXmlSerializer::ITEM_TAG = QStringLiteral("item");
const QString UserDeviceSettingsXmlSerializer::ITEM_ID_TAG = QStringLiteral("id");
const QString UserDeviceSettingsXmlSerializer::ITEM_SUB_ID_TAG = QStringLiteral("subid");
// Used for page names as well as item names, both when writing and when reading.
const QString UserDeviceSettingsXmlSerializer::ITEM_NAME_TAG = QStringLiteral("name");
const QString UserDeviceSettingsXmlSerializer::ITEM_TARIFF_TAG = QStringLiteral("tariff");
const QString UserDeviceSettingsXmlSerializer::FAVORITES_TAG = QStringLiteral("favorites");
const QString UserDeviceSettingsXmlSerializer::FAVORITE_TAG = QStringLiteral("favorite");
const QString UserDeviceSettingsXmlSerializer::FAVORITE_ID_TAG = QStringLiteral("id");
const QString UserDeviceSettingsXmlSerializer::FAVORITE_SUB_ID_TAG = QStringLiteral("subid");
const QString UserDeviceSettingsXmlSerializer::FAVORITE_TYPE_ID_TAG = QStringLiteral("typeid");
const QString UserDeviceSettingsXmlSerializer::FAVORITE_ON_TOP_TAG = QStringLiteral("ontop");
const QString UserDeviceSettingsXmlSerializer::POSITION_TAG = QStringLiteral("position");
const QString UserDeviceSettingsXmlSerializer::POSITION_X_TAG = QStringLiteral("X");
const QString UserDeviceSettingsXmlSerializer::POSITION_Y_TAG = QStringLiteral("Y");
const QString UserDeviceSettingsXmlSerializer::FAVORITE_SCALE_TAG = QStringLiteral("scale");
const QString UserDeviceSettingsXmlSerializer::DATA_CONTROL_SCALE_TAG
    = QStringLiteral("dataControlScale");

namespace {

// Starting value for a favourite without a "dataControlScale" child; "scale" starts at 0 instead.
const double DEFAULT_DATA_CONTROL_SCALE = 0.5;

// Hash order is arbitrary; the file lists entries by id and sub id so that saving the same
// settings twice gives the same file.
template <typename Map> QList<ItemKey> sortedKeys(const Map& map)
{
    // Keys sort by id, then by sub id: (3,1), (2,5), (3,0) come out as (2,5), (3,0), (3,1).
    QList<ItemKey> keys = map.keys();
    std::sort(keys.begin(), keys.end(), [](const ItemKey& a, const ItemKey& b) {
        return a.id() != b.id() ? a.id() < b.id() : a.subId() < b.subId();
    });
    return keys;
}

void readMain(const QDomElement& main, UserDeviceSettings& out)
{
    using S = UserDeviceSettingsXmlSerializer;
    for (QDomElement page = main.firstChildElement(S::PAGE_TAG); !page.isNull();
         page = page.nextSiblingElement(S::PAGE_TAG)) {
        int id = 0;
        // A page without an integer id is skipped whole, name and order included.
        if (!DomTools::childInt(page, S::PAGE_ID_TAG, &id))
            continue;
        // Without a sub id the page is keyed with ItemKey::INVALID_SUB_ID, the same value
        // writeMain stores for such keys, so they round-trip.
        const int subId = DomTools::childInt(page, S::PAGE_SUB_ID_TAG, ItemKey::INVALID_SUB_ID);
        QList<int> order;
        for (QDomElement item = page.firstChildElement(S::PAGE_ITEM_TAG); !item.isNull();
             item = item.nextSiblingElement(S::PAGE_ITEM_TAG)) {
            int itemId = 0;
            // Entries whose text is not an integer are dropped; the rest keep their file order,
            // which is the order writeMain wrote.
            if (DomTools::toInt(item.text(), &itemId))
                order.append(itemId);
        }
        // Name and order are set for every page with a valid id, also when the file holds neither.
        out.setPageName(id, DomTools::childText(page, S::ITEM_NAME_TAG), subId);
        out.setPageItemsOrder(id, order, subId);
    }
    for (QDomElement item = main.firstChildElement(S::ITEM_TAG); !item.isNull();
         item = item.nextSiblingElement(S::ITEM_TAG)) {
        int id = 0;
        if (!DomTools::childInt(item, S::ITEM_ID_TAG, &id))
            continue;
        const int subId = DomTools::childInt(item, S::ITEM_SUB_ID_TAG, ItemKey::INVALID_SUB_ID);
        out.setItemName(id, DomTools::childText(item, S::ITEM_NAME_TAG), subId);
        double tariff = 0;
        // The tariff is set only when it parses, so an item without one keeps whatever tariff out
        // already had.
        if (DomTools::childDouble(item, S::ITEM_TARIFF_TAG, &tariff))
            out.setItemTariff(id, tariff, subId);
    }
}

void readFavorites(const QDomElement& favorites, UserDeviceSettings& out)
{
    using S = UserDeviceSettingsXmlSerializer;
    for (QDomElement favorite = favorites.firstChildElement(S::FAVORITE_TAG); !favorite.isNull();
         favorite = favorite.nextSiblingElement(S::FAVORITE_TAG)) {
        // A favourite without a position gives a null element here, and X and Y are then asked of
        // it with fallback 0.
        const QDomElement position = favorite.firstChildElement(S::POSITION_TAG);
        double scale = 0.0;
        // The results of these lookups are ignored: the starting values just above serve as the
        // defaults for a child that is missing.
        DomTools::childDouble(favorite, S::FAVORITE_SCALE_TAG, &scale);
        double dataControlScale = DEFAULT_DATA_CONTROL_SCALE;
        DomTools::childDouble(favorite, S::DATA_CONTROL_SCALE_TAG, &dataControlScale);
        bool onTop = false;
        DomTools::childBool(favorite, S::FAVORITE_ON_TOP_TAG, &onTop);
        // Favourites are appended in file order, which is the list order writeFavorites used.
        out.addFavorite(UserDeviceSettings::Favorite(
            DomTools::childInt(favorite, S::FAVORITE_ID_TAG, 0),
            DomTools::childInt(favorite, S::FAVORITE_SUB_ID_TAG, ItemKey::INVALID_SUB_ID),
            DomTools::childInt(favorite, S::FAVORITE_TYPE_ID_TAG, 0),
            DomTools::childInt(position, S::POSITION_X_TAG, 0),
            DomTools::childInt(position, S::POSITION_Y_TAG, 0), scale, onTop, dataControlScale));
    }
}

void writeMain(QDomElement& project, const UserDeviceSettings& settings)
{
    using S = UserDeviceSettingsXmlSerializer;
    // A new "main" is appended on every call; writeTo removes the old ones first so a project
    // never holds two.
    QDomElement main = DomTools::appendElement(project, S::MAIN_TAG);
    const UserDeviceSettings::PageSettingsMap& pages = settings.pagesCustomSettings();
    for (const ItemKey& key : sortedKeys(pages)) {
        const UserDeviceSettings::PageCustomSettings& page = pages.value(key);
        QDomElement element = DomTools::appendElement(main, S::PAGE_TAG);
        DomTools::appendInt(element, S::PAGE_ID_TAG, key.id());
        // The sub id is written even when it is INVALID_SUB_ID, matching the fallback readMain
        // uses.
        DomTools::appendInt(element, S::PAGE_SUB_ID_TAG, key.subId());
        // Page and item names, and item tariffs, are written only when set, so unset values stay
        // absent instead of being stored empty.
        if (page.hasName())
            DomTools::appendText(element, S::ITEM_NAME_TAG, page.name);
        // The order list becomes repeated "item" children in list order; readMain rebuilds it from
        // them in the same order.
        for (const int id : page.order)
            DomTools::appendInt(element, S::PAGE_ITEM_TAG, id);
    }
    const UserDeviceSettings::ItemSettingsMap& items = settings.itemsCustomSettings();
    for (const ItemKey& key : sortedKeys(items)) {
        const UserDeviceSettings::ItemCustomSettings& item = items.value(key);
        QDomElement element = DomTools::appendElement(main, S::ITEM_TAG);
        DomTools::appendInt(element, S::ITEM_ID_TAG, key.id());
        DomTools::appendInt(element, S::ITEM_SUB_ID_TAG, key.subId());
        if (item.hasName())
            DomTools::appendText(element, S::ITEM_NAME_TAG, item.name);
        if (item.hasTariff())
            DomTools::appendDouble(element, S::ITEM_TARIFF_TAG, item.tariff);
    }
}

void writeFavorites(QDomElement& project, const UserDeviceSettings& settings)
{
    using S = UserDeviceSettingsXmlSerializer;
    QDomElement favorites = DomTools::appendElement(project, S::FAVORITES_TAG);
    // Unlike pages and items, favourites keep their list order rather than being sorted, since
    // that order is read back as is.
    for (const UserDeviceSettings::Favorite& favorite : settings.favorites()) {
        QDomElement element = DomTools::appendElement(favorites, S::FAVORITE_TAG);
        DomTools::appendInt(element, S::FAVORITE_ID_TAG, favorite.id);
        DomTools::appendInt(element, S::FAVORITE_SUB_ID_TAG, favorite.subId);
        DomTools::appendInt(element, S::FAVORITE_TYPE_ID_TAG, favorite.typeId);
        DomTools::appendDouble(element, S::FAVORITE_SCALE_TAG, favorite.scale);
        DomTools::appendBool(element, S::FAVORITE_ON_TOP_TAG, favorite.onTop);
        QDomElement position = DomTools::appendElement(element, S::POSITION_TAG);
        DomTools::appendInt(position, S::POSITION_X_TAG, favorite.x);
        DomTools::appendInt(position, S::POSITION_Y_TAG, favorite.y);
        // Written after the position, but readers look children up by name, so the order within a
        // favourite does not matter.
        DomTools::appendDouble(element, S::DATA_CONTROL_SCALE_TAG, favorite.dataControlScale);
    }
}

} // namespace

QDomElement UserDeviceSettingsXmlSerializer::findProjectElement(const QDomElement& customization,
                                                                const QUuid& id)
{
    for (QDomElement project = customization.firstChildElement(PROJECT_TAG); !project.isNull();
         project = project.nextSiblingElement(PROJECT_TAG)) {
        // Text that does not parse gives a null QUuid, which read and writeTo never pass in, so
        // such a project element is never matched; with duplicates only the first match is
        // returned.
        if (QUuid(DomTools::childText(project, PROJECT_ID_TAG)) == id)
            return project;
    }
    return QDomElement();
}

void UserDeviceSettingsXmlSerializer::read(const QDomElement& customization, const QUuid& projectId,
                                           UserDeviceSettings& out)
{
    // A null id reads nothing and leaves out as it was.
    if (projectId.isNull())
        return;
    const QDomElement project = findProjectElement(customization, projectId);
    if (project.isNull())
        return;
    // A missing "main" or "favorites" gives a null element whose loops find nothing, so that part
    // adds nothing.
    readMain(project.firstChildElement(MAIN_TAG), out);
    readFavorites(project.firstChildElement(FAVORITES_TAG), out);
}

void UserDeviceSettingsXmlSerializer::writeTo(QDomElement& customization, const QUuid& projectId,
                                              const UserDeviceSettings& settings)
{
    if (projectId.isNull())
        return;
    QDomElement project = findProjectElement(customization, projectId);
    if (project.isNull()) {
        project = DomTools::appendElement(customization, PROJECT_TAG);
        // The id is stored in QUuid's string form, which the QUuid constructor in
        // findProjectElement parses back.
        DomTools::appendText(project, PROJECT_ID_TAG, projectId.toString());
    }
    // Removes every "main" and every "favorites" of the project, duplicates included; the prjID
    // and any other children stay.
    for (const QString& tag : {MAIN_TAG, FAVORITES_TAG}) {
        QDomElement old = project.firstChildElement(tag);
        while (!old.isNull()) {
            // The next sibling is taken before removal because a removed node no longer has
            // siblings, and the walk would stop after the first.
            const QDomElement next = old.nextSiblingElement(tag);
            project.removeChild(old);
            old = next;
        }
    }
    writeMain(project, settings);
    writeFavorites(project, settings);
}

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
