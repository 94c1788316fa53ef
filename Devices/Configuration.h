// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BaseDeviceProperties.h"
#include "BaseObservable.h"
#include "BaseObserver.h"
#include "ConfigPage.h"
#include "DevicesGlobal.h"
#include "GuiProperties.h"
#include "SoundSystemType.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUuid>

namespace Velmar {
namespace Devices {

class WebServerDeviceProperties;

/**
 * The root of one installation project: its gateways (web servers), the devices linked to
 * each, the pages and the display settings. It owns every properties object added to it,
 * hands out ids unique within the project, observes its devices and display settings and
 * reports every change inside it to its own observer.
 */
class DEVICES_EXPORT Configuration : public BaseObserver, public BaseObservable
{
    Q_DECLARE_TR_FUNCTIONS(Configuration)

public:
    static const int MAX_MONOCHANNEL_SOURCES;
    static const int MAX_MULTICHANNEL_SOURCES;

    /**
     * A configuration with a new random id, version 0 and no changes. Ids in @p usedIds are
     * never handed out. With @p initPages the default pages are created.
     */
    explicit Configuration(bool initPages = true, const QSet<int>& usedIds = QSet<int>());
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;
    /** Deletes every properties object it holds. */
    ~Configuration() override;

    /** A new configuration with the default pages and a null id; the caller owns it. */
    static Configuration* empty();
    /** A new configuration with the default pages and a fixed id; the caller owns it. */
    static Configuration* test();
    /**
     * Reads the project file at @p path. Returns null, with a message in @p error, when the
     * path is not a project file or the file cannot be read. The caller owns the result.
     */
    static Configuration* fromFile(const QString& path, QString* error = nullptr);
    /**
     * Whether @p path names an existing file with the project extension (compared case
     * sensitively). A symbolic link is replaced in @p path by its target.
     */
    static bool isFilePathValid(QString& path);
    /** isFilePathValid(), then whether the whole file can be read. */
    static bool isFileValid(QString& path, QString* error = nullptr);

    QUuid id() const { return m_id; }
    void generateNewId();
    int version() const { return m_version; }
    /** Takes the id and version a project file holds; neither counts as a change. */
    void setId(const QUuid& id) { m_id = id; }
    void setVersion(int version) { m_version = version; }
    void incrementVersion();
    void resetVersion();

    bool hasChanges() const { return m_changed; }
    /** Marks the configuration changed and reports it, also when it was changed already. */
    void setChanged();
    /** Forgets the changes, reporting it when there were any. */
    void clearChanges();
    /** A change inside the configuration; a command change first gives the commands ids. */
    void registerChange(ChangeArgs args, BaseObservable* source) override;

    const QList<BaseDeviceProperties*>& devices() const { return m_devices; }
    const QList<ConfigPage>& pages() const { return m_pages; }
    QList<ConfigPage>& pages() { return m_pages; }
    const GuiProperties& guiProperties() const { return m_guiProperties; }
    GuiProperties& guiProperties() { return m_guiProperties; }
    Utilities& utilities() { return m_utilities; }

    /**
     * Adds @p properties, linked to the web server @p serverId, and takes ownership of it. A
     * device without id (-1) gets a new one. Fails (false, the caller keeps the object) for
     * null, for an id that is present or taken, and when @p serverId is not a web server. A
     * web server is added as a copy, through the other overload, and stays the caller's.
     */
    bool addDevice(int serverId, BaseDeviceProperties* properties);
    /** Adds a copy of @p webServer; fails when its id is present or taken. */
    bool addDevice(const WebServerDeviceProperties& webServer);
    /**
     * Puts back a device that was taken out of this configuration, keeping its id (and the
     * ids of its commands), at @p position of the device list (clamped), linked to the web
     * server @p serverId (ignored for a web server). Takes ownership on success. Fails for
     * null, an id below 0 or present, a device linked to a missing web server, and for an id
     * this configuration never handed out or took in: undoing a removal must not create ids.
     */
    bool insertDevice(int serverId, BaseDeviceProperties* properties, int position);
    /** The position of device @p id in the device list, or -1. */
    int devicePosition(int id) const;
    /** The device with @p id, or null. */
    BaseDeviceProperties* getDeviceById(int id) const;
    bool containsDevice(int id) const;
    /** The web servers in configuration order. */
    QList<BaseDeviceProperties*> webServers() const;
    /** @p id itself for a web server, else the web server the device is linked to, else 0. */
    int getServerForDevice(int id) const;
    /** Appends the devices linked to @p serverId (0: web servers and unlinked devices). */
    void getServerDevices(QList<BaseDeviceProperties*>& out, int serverId) const;
    /** Appends the devices of @p type linked to @p serverId. */
    void getDevicesByType(QList<BaseDeviceProperties*>& out, BaseDeviceProperties::DeviceType type,
                          int serverId) const;
    /**
     * Appends the devices of @p group linked to @p serverId (any server for -1). With
     * @p limitSources and the sound sources group, @p out as a whole (entries it held before
     * included) is then limited to what the gateway's sound system can address: on a
     * multichannel system every source of an area above 4 is dropped, and the list is cut
     * from its end to at most 4 entries (8 on a monochannel system).
     */
    void getDevicesByGroup(QList<BaseDeviceProperties*>& out,
                           BaseDeviceProperties::DeviceGroup group, int serverId,
                           bool limitSources) const;
    /** The sound system of the device's web server; Monochannel when there is none. */
    int soundSystemType(int deviceId) const;
    void setSoundSystemType(SoundSystemType type, int serverId);
    int maxSoundSourcesCount(int deviceId) const;
    /** Moves device @p id to the position of @p targetId; false when either is missing. */
    bool moveDevice(int id, int targetId);
    /** Removes and deletes the device (a web server with its devices); false when missing. */
    bool removeDevice(int id);
    /** Removes and deletes the web server @p id and every device linked to it. */
    bool removeWebServer(int id);
    /** Removes the sound sources a multichannel gateway cannot address (areas above 4). */
    void sanitize();
    /**
     * Gives the commands of a thermoregulation device ids of this configuration: negative
     * (temporary) ids always, ids already taken when @p newDevice.
     */
    void updateThermoCommandIds(BaseDeviceProperties* properties, bool newDevice);

    bool containsPage(ConfigPage::PageType type) const;
    /** Appends the default pages that are missing. */
    void initializePages();

    static void addDeviceWithError(int deviceId, int error);
    static void addDevicesWithError(const QList<int>& deviceIds, int error);
    static QList<int> deviceErrors(int deviceId);
    /** The device id of every recorded error; a device with two errors is listed twice. */
    static QList<int> devicesWithErrors();
    static void clearDevicesErrors();

private:
    /** The web server with @p id, or null. */
    WebServerDeviceProperties* webServer(int id) const;
    /** Takes @p properties in as the last device, already holding its id. */
    void append(BaseDeviceProperties* properties);
    /** Takes the device out of the lists and deletes it. */
    void discard(BaseDeviceProperties* properties);
    int serverOf(int id) const { return m_serverOf.value(id, 0); }
    /** Forgets the lookup by server and type; the next lookup rebuilds it. */
    void invalidateTypeIndex() { m_typeIndexValid = false; }

    GuiProperties m_guiProperties;
    QHash<int, int> m_serverOf;
    QList<BaseDeviceProperties*> m_devices;
    // Lookups by id are asked for every device of a project; they must not walk the list.
    QHash<int, BaseDeviceProperties*> m_devicesById;
    // Devices by (server, type), in configuration order: a lookup per type of every gateway
    // would otherwise walk the whole list each time. Rebuilt after any change, since every
    // type change of a device reaches registerChange().
    mutable QHash<QPair<int, int>, QList<BaseDeviceProperties*>> m_typeIndex;
    mutable bool m_typeIndexValid = false;
    QList<ConfigPage> m_pages;
    Utilities m_utilities;
    bool m_changed = false;
    QUuid m_id;
    int m_version = 0;

    static QMultiMap<int, int> s_devicesWithErrors;
};

} // namespace Devices
} // namespace Velmar
