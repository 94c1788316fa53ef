// SPDX-License-Identifier: BSD-3-Clause
#include "VroSerializer.h"

#include "Devices/Configuration.h"
#include "Devices/Serialization/DomTools.h"

#include <Utilities/BoundedDomParser.h>
#include <Utilities/Zip/Unzipper.h>

#include <QFileInfo>

#include <memory>

namespace Velmar {
namespace Devices {
namespace Vro {

using Serialization::DomTools;
using Velmar::Utilities::BoundedDomParser;
using Velmar::Utilities::Zip::Unzipper;

// Element names of the plant XML. The walk below looks each one up with firstChildElement and
// nextSiblingElement.
const QString VroSerializer::PLANT_PROJECT_TAG = QStringLiteral("PLANT_PROJECT");
const QString VroSerializer::XML_DATA_TAG = QStringLiteral("XML_DATA");
const QString VroSerializer::XML_VMAJ_TAG = QStringLiteral("XML_VMAJ");
const QString VroSerializer::XML_VMIN_TAG = QStringLiteral("XML_VMIN");
const QString VroSerializer::XML_REV_TAG = QStringLiteral("XML_REV");
const QString VroSerializer::APARTMENT_FUNCTIONS_TAG = QStringLiteral("APARTMENT_FUNCTIONS");
const QString VroSerializer::BUS_TAG = QStringLiteral("BUS");
const QString VroSerializer::COLLECTION_INTERFACE = QStringLiteral("COLLECTION_INTERFACE");
const QString VroSerializer::INTERFACE_TAG = QStringLiteral("INTERFACE");
const QString VroSerializer::SYSTEM_TAG = QStringLiteral("SYSTEM");
const QString VroSerializer::COLLECTION_OBJECTS_TAG = QStringLiteral("COLLECTION_OBJECTS");
const QString VroSerializer::OBJECT_TAG = QStringLiteral("OBJECT");
const QString VroSerializer::COLLECTION_GROUP_TAG = QStringLiteral("COLLECTION_GROUP");
const QString VroSerializer::GROUP_TAG = QStringLiteral("GROUP");
// Appended to the file's base name to form the name of the archive entry.
const QString VroSerializer::VRO_ZIPPED_FILE_SUFFIX = QStringLiteral("_L3");

QString VroSerializer::entryName(const QString& path)
{
    // completeBaseName drops only the last suffix. For example, "/plants/home.vro" gives
    // "home_L3.xml" and "a.b.vro" gives "a.b_L3.xml".
    return QFileInfo(path).completeBaseName() + VRO_ZIPPED_FILE_SUFFIX + QStringLiteral(".xml");
}

Configuration* VroSerializer::read(const QString& path, QString* error)
{
    Unzipper unzipper;
    QByteArray bytes;
    // On failure nothing has been allocated yet. The unzipper's own message becomes the error.
    if (!unzipper.loadBytes(path, entryName(path), bytes)) {
        if (error)
            *error = unzipper.errorString();
        return nullptr;
    }
    QDomDocument document;
    QString reason;
    // A parse failure passes on the parser's reason as the error, and again returns null.
    if (!BoundedDomParser::parse(bytes, document, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    // The unique_ptr frees the configuration if anything below throws. Ownership passes to the
    // caller only at the final release().
    std::unique_ptr<Configuration> configuration(new Configuration(false, QSet<int>()));
    // A document without PLANT_PROJECT yields a null element. Lookups on a null QDom element
    // return null elements too, so such a file produces an empty configuration rather than an
    // error.
    const QDomElement project = document.firstChildElement(PLANT_PROJECT_TAG);
    const QDomElement data = project.firstChildElement(XML_DATA_TAG);
    VroFileVersion version;
    // Each part of the version falls back to 0.
    version.major = DomTools::childInt(data, XML_VMAJ_TAG, 0);
    version.minor = DomTools::childInt(data, XML_VMIN_TAG, 0);
    version.revision = DomTools::childInt(data, XML_REV_TAG, 0);
    // Only the first APARTMENT_FUNCTIONS element is walked. The version is handed to every loader
    // below it.
    loadBuses(project.firstChildElement(APARTMENT_FUNCTIONS_TAG), configuration.get(), version);
    return configuration.release();
}

void VroSerializer::loadBuses(const QDomElement& apartmentFunctions, Configuration* configuration,
                              const VroFileVersion& version)
{
    // Buses are visited in document order. Sibling elements with any other name are passed over by
    // nextSiblingElement(BUS_TAG).
    for (QDomElement bus = apartmentFunctions.firstChildElement(BUS_TAG); !bus.isNull();
         bus = bus.nextSiblingElement(BUS_TAG)) {
        // The bus's interface is where a conversion would take the gateway's settings from.
        const QDomElement interface = bus.firstChildElement(COLLECTION_INTERFACE)
                                          .firstChildElement(INTERFACE_TAG);
        Q_UNUSED(interface)
        const QDomElement system = bus.firstChildElement(SYSTEM_TAG);
        // A bus without a SYSTEM element contributes nothing.
        if (system.isNull())
            continue;
        // Areas are loaded before groups for each bus.
        loadAreas(system, configuration, version);
        loadGroups(system, configuration, version);
    }
}

void VroSerializer::loadAreas(const QDomElement& system, Configuration* configuration,
                              const VroFileVersion& version)
{
    // Every COLLECTION_OBJECTS element of the system is visited, not only the first.
    for (QDomElement collection = system.firstChildElement(COLLECTION_OBJECTS_TAG);
         !collection.isNull(); collection = collection.nextSiblingElement(COLLECTION_OBJECTS_TAG))
        loadObjects(collection, configuration, version);
}

void VroSerializer::loadObjects(const QDomElement& collection, Configuration*,
                                const VroFileVersion&)
{
    // Objects are visited; turning them into devices is not part of the import yet.
    for (QDomElement object = collection.firstChildElement(OBJECT_TAG); !object.isNull();
         object = object.nextSiblingElement(OBJECT_TAG)) {
    }
}

void VroSerializer::loadGroups(const QDomElement& system, Configuration*, const VroFileVersion&)
{
    // Unlike the objects, groups are read only from the first COLLECTION_GROUP element.
    const QDomElement groups = system.firstChildElement(COLLECTION_GROUP_TAG);
    for (QDomElement group = groups.firstChildElement(GROUP_TAG); !group.isNull();
         group = group.nextSiblingElement(GROUP_TAG)) {
    }
}

} // namespace Vro
} // namespace Devices
} // namespace Velmar
