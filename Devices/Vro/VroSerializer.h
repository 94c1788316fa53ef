// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Vro/VroFileVersion.h"

#include <QDomElement>
#include <QString>

namespace Velmar {
namespace Devices {

class Configuration;

namespace Vro {

/**
 * Imports a plant project file: a zip archive holding the plant description as XML in the entry
 * "<file base name>_L3.xml". The walk visits the plant's buses, interfaces, systems, objects and
 * groups; none of them becomes a device yet, so the result is an empty configuration.
 */
class DEVICES_EXPORT VroSerializer
{
public:
    static const QString PLANT_PROJECT_TAG;
    static const QString XML_DATA_TAG;
    static const QString XML_VMAJ_TAG;
    static const QString XML_VMIN_TAG;
    static const QString XML_REV_TAG;
    static const QString APARTMENT_FUNCTIONS_TAG;
    static const QString BUS_TAG;
    static const QString COLLECTION_INTERFACE;
    static const QString INTERFACE_TAG;
    static const QString SYSTEM_TAG;
    static const QString COLLECTION_OBJECTS_TAG;
    static const QString OBJECT_TAG;
    static const QString COLLECTION_GROUP_TAG;
    static const QString GROUP_TAG;
    static const QString VRO_ZIPPED_FILE_SUFFIX;

    /** The archive entry that holds the plant description of the file @p path. */
    static QString entryName(const QString& path);

    /**
     * A new configuration, without pages, built from the plant file @p path; null when the
     * archive, its entry or the XML can't be read. The caller owns the result. When @p error is
     * not null it receives the reason of a failure.
     */
    static Configuration* read(const QString& path, QString* error = nullptr);

    static void loadBuses(const QDomElement& apartmentFunctions, Configuration* configuration,
                          const VroFileVersion& version);
    static void loadAreas(const QDomElement& system, Configuration* configuration,
                          const VroFileVersion& version);
    static void loadObjects(const QDomElement& collection, Configuration* configuration,
                            const VroFileVersion& version);
    static void loadGroups(const QDomElement& system, Configuration* configuration,
                           const VroFileVersion& version);

private:
    VroSerializer() = delete;
};

} // namespace Vro
} // namespace Devices
} // namespace Velmar
