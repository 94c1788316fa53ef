// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/UserDeviceSettings.h"

#include <QDomElement>
#include <QString>
#include <QUuid>

namespace Velmar {
namespace Devices {
namespace Serialization {

/**
 * The per-project part of the user settings file: one "project" element per project id inside
 * "usercustomization", holding the page and item customisations and the favourites.
 */
class DEVICES_EXPORT UserDeviceSettingsXmlSerializer
{
public:
    static const QString PROJECT_TAG;
    static const QString PROJECT_ID_TAG;
    static const QString MAIN_TAG;
    static const QString PAGE_TAG;
    static const QString PAGE_ID_TAG;
    static const QString PAGE_SUB_ID_TAG;
    static const QString PAGE_ITEM_TAG;
    static const QString ITEM_TAG;
    static const QString ITEM_ID_TAG;
    static const QString ITEM_SUB_ID_TAG;
    static const QString ITEM_NAME_TAG;
    static const QString ITEM_TARIFF_TAG;
    static const QString FAVORITES_TAG;
    static const QString FAVORITE_TAG;
    static const QString FAVORITE_ID_TAG;
    static const QString FAVORITE_SUB_ID_TAG;
    static const QString FAVORITE_TYPE_ID_TAG;
    static const QString FAVORITE_ON_TOP_TAG;
    static const QString POSITION_TAG;
    static const QString POSITION_X_TAG;
    static const QString POSITION_Y_TAG;
    static const QString FAVORITE_SCALE_TAG;
    static const QString DATA_CONTROL_SCALE_TAG;

    /** The first "project" child of @p customization whose "prjID" is @p id; null if none. */
    static QDomElement findProjectElement(const QDomElement& customization, const QUuid& id);
    /** Adds the settings stored for @p projectId to @p out; nothing for a null id. */
    static void read(const QDomElement& customization, const QUuid& projectId,
                     UserDeviceSettings& out);
    /**
     * Replaces the settings of @p projectId below @p customization by @p settings, creating its
     * "project" element when needed; other projects stay as they are. Nothing for a null id.
     */
    static void writeTo(QDomElement& customization, const QUuid& projectId,
                        const UserDeviceSettings& settings);

private:
    UserDeviceSettingsXmlSerializer() = delete;
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
