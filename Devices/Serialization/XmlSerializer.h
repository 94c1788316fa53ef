// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "Devices/DevicesGlobal.h"
#include "Devices/Serialization/FileVersion.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QUuid>

#include <functional>

namespace Velmar {
namespace Devices {

class BaseDeviceProperties;
class Configuration;

namespace Serialization {

/**
 * The project file: a zip archive whose one entry "config.xml" holds the configuration as an XML
 * document. All values are element text.
 */
class DEVICES_EXPORT XmlSerializer
{
    Q_DECLARE_TR_FUNCTIONS(XmlSerializer)

public:
    static const QString CONFIGURATOR_TAG;
    static const QString VERSION_TAG;
    static const QString PROJECT_ID_TAG;
    static const QString PROJECT_VERSION_TAG;
    static const QString PAGES_TAG;
    static const QString PAGE_TAG;
    static const QString ITEM_TAG;
    static const QString ID_TAG;
    static const QString TYPE_ID_TAG;
    static const QString CID_TAG;
    static const QString DESCRIPTION_TAG;
    static const QString LINK_SERVER_ID_TAG;
    static const QString WEBSERVER_LIST_TAG;
    static const QString SOUND_SYSTEM_TYPE_TAG;
    static const QString IP_MODE_TAG;
    static const QString IP_ADDRESS_TAG;
    static const QString PORT_TAG;
    static const QString PASSWORD_TAG;
    static const QString UC_TAG;
    static const QString FC_TAG;
    static const QString VIEWER_ENABLED_TAG;
    static const QString MODE_TAG;
    static const QString SCENARIO_NUMBER_TAG;
    static const QString SCENARIO_LEVEL_TAG;
    static const QString SCENARIO_ENABLE_TAG;
    static const QString SCENARIO_DISABLE_TAG;
    static const QString SCENARIO_START_TAG;
    static const QString SCENARIO_STOP_TAG;
    static const QString PRESENCE_TAG;
    static const QString SCENARIO_CENTYPE_TAG;
    static const QString SCENARIO_PUSHBUTTON_TAG;
    static const QString THERMO_FANCOIL_TAG;
    static const QString THERMO_OFF_COMMAND_TAG;
    static const QString THERMO_ADDRESS_TAG;
    static const QString COMMANDS_TAG;
    static const QString COMMAND_TAG;
    static const QString THERMO_MIN_TEMERATURE_TAG;
    static const QString THERMO_MAX_TEMERATURE_TAG;
    static const QString THERMO_STEP_TAG;
    static const QString THERMO_MODES_TAG;
    static const QString THERMO_FAN_TAG;
    static const QString THERMO_SWING_TAG;
    static const QString VALUE_TAG;
    static const QString ENERGY_TYPE_TAG;
    static const QString ENERGY_MEASUREMENT_UNIT_TAG;
    static const QString TARIFF_TAG;
    static const QString CURRENCY_TAG;
    static const QString HAS_ECONOMIC_EVAL_TAG;
    static const QString LOAD_HAS_CENTRAL_UNIT_TAG;
    static const QString ADDRESS_AREA_TAG;
    static const QString ADDRESS_AREA_TSN_TAG;
    static const QString ADDRESS_AREA_TSE_TAG;
    static const QString ADDRESS_POINT_TAG;
    static const QString ADDRESS_POINT_TSN_TAG;
    static const QString ADDRESS_POINT_SCP_TAG;
    static const QString ADDRESS_POINT_AMPLIFIER_TAG;
    static const QString ADDRESS_BUS_LEVEL_TAG;
    static const QString ADDRESS_INTERFACE_TAG;
    static const QString ADDRESS_INTERFACE_TEMP_NC_TAG;
    static const QString ADDRESS_INTERFACE_TEMP_ADV_TAG;
    static const QString ADDRESS_PUL_TAG;
    static const QString ADDRESS_GROUPS_TAG;
    static const QString ADDRESS_GROUP_TAG;

    /** The version the writer stamps on every file. */
    static const FileVersion CURRENT_VERSION;
    /** Files of a newer major version are refused. */
    static constexpr int MAX_MAJOR_VERSION = 2;

    /** Told how many of the project's device items are loaded, of how many. */
    using ProgressHandler = std::function<void(int done, int total)>;

    /**
     * Writes @p configuration to the project file named by @p path with its extension replaced
     * by ".wdprj", creating the folder when needed. The new archive is written beside the old
     * one and replaces it only when it was written whole, so a failed save keeps the previous
     * file as it was. A new file is readable by its owner alone; a symbolic link, or anything
     * but a regular file of the user's, at the path is refused (see Utilities::OutputFile).
     * The configuration is not changed (its changed flag neither).
     */
    static bool write(const Configuration& configuration, const QString& path);
    /** The file that write(configuration, @p path) writes: @p path with the extension ".wdprj". */
    static QString projectFilePath(const QString& path);
    /** The document text that write() stores in the archive. */
    static QByteArray documentText(const Configuration& configuration);
    /** The document that write() stores, as a DOM tree. */
    static QDomDocument buildDocument(const Configuration& configuration);

    /**
     * Reads the project file @p path into a new configuration that the caller owns. Returns null
     * on failure and then puts a message for people into @p error when it is not null.
     */
    static Configuration* read(const QString& path, QString* error);
    static Configuration* read(const QString& path, QString* error,
                               const ProgressHandler& progress);
    /**
     * Reads only the project id and version of @p path; false, outputs untouched, when the file
     * can't be read. The id is set only when it parses, the version is 0 when it does not.
     */
    static bool readIdVersion(const QString& path, QUuid& id, int& version);

    /** The common block of a device item: typeId, cid, id, lnk_gw_id, descr. */
    static void writeBaseDevice(const BaseDeviceProperties* device, int linkServerId, int typeId,
                                QDomElement& item);
    /** The "gwlist" element with one item per web server. */
    static QDomElement writeWebServers(const Configuration* configuration, QDomDocument& document);
    /** One "page" per page of @p configuration, each with the items filed under it. */
    static void writePages(const Configuration* configuration, QDomElement& pages);

    static void loadWebServers(const QDomElement& gwlist, Configuration* configuration,
                               const FileVersion& version);
    static void loadDevices(const QDomElement& configurator, Configuration* configuration,
                            const FileVersion& version);
    static void loadPages(const QDomElement& configurator, Configuration* configuration,
                          const FileVersion& version);

    /** The type code a device is stored with: group and general addresses use their own. */
    static int storedTypeId(const BaseDeviceProperties* device);

private:
    XmlSerializer() = delete;
    static bool loadDocument(const QString& path, QDomDocument& document, QString* error,
                             const char* caller);
    static void loadDevices(const QDomElement& configurator, Configuration* configuration,
                            const FileVersion& version, const ProgressHandler& progress);
};

} // namespace Serialization
} // namespace Devices
} // namespace Velmar
