// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "DevicesGlobal.h"

#include <QCoreApplication>
#include <QString>

namespace Velmar {
namespace Devices {

/** A page of a project, under which the devices of one kind are shown. */
class DEVICES_EXPORT ConfigPage
{
    Q_DECLARE_TR_FUNCTIONS(ConfigPage)

public:
    enum PageType {
        PageTypeNone = 0,
        PageTypeScenarios = 1000,
        PageTypeLighting = 2000,
        PageTypeAutomation = 3000,
        PageTypeEnergyData = 7000,
        PageTypeThermoregulation = 8000,
        PageTypeLoadManagement = 18000,
        PageTypeLightingSensors = 20000,
        PageTypeMovementSensors = 21000,
        PageTypeWebServers = 22000,
        PageTypeSoundSystem = 23000
    };

    ConfigPage(int id, PageType pageType, int cid);

    int id() const { return m_id; }
    int cid() const { return m_cid; }
    PageType pageType() const { return m_pageType; }
    /** The translated page name; "Unknown" for a type without one. */
    QString description() const;

    /**
     * The page a device is listed under by its type, or PageTypeNone. A web server is listed
     * only while its viewer is enabled.
     */
    static PageType pageTypeFor(const BaseDeviceProperties& device);

    bool operator==(const ConfigPage& other) const;
    bool operator!=(const ConfigPage& other) const { return !(*this == other); }

private:
    int m_id;
    int m_cid;
    PageType m_pageType;
};

} // namespace Devices
} // namespace Velmar
