// SPDX-License-Identifier: BSD-3-Clause
#include "Configuration.h"

#include "Serialization/XmlSerializer.h"

#include "ThermoregulationDeviceProperties.h"
#include "WebServerDeviceProperties.h"

#include <Log/Logger.h>
#include <Utilities/PathProvider.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Velmar {
namespace Devices {

// For a monochannel server, the cap on sound sources returned by getDevicesByGroup with
// limitSources, and the value that maxSoundSourcesCount reports.
const int Configuration::MAX_MONOCHANNEL_SOURCES = 8;
const int Configuration::MAX_MULTICHANNEL_SOURCES = 4;
// Pairs of device id and error code. The map is static, so every Configuration in the process
// shares it. It is filled by addDeviceWithError and emptied only by clearDevicesErrors.
QMultiMap<int, int> Configuration::s_devicesWithErrors;

// Sound sources above this area cannot be addressed on a multichannel system.
static const int MAX_MULTICHANNEL_SOURCE_AREA = 4;

// Every new configuration gets a fresh random id, which empty() and test() overwrite afterwards.
// The GUI properties start from fixed defaults, with Celsius as the unit.
Configuration::Configuration(bool initPages, const QSet<int>& usedIds)
    : m_guiProperties(GuiProperties::DEFAULT_LANGUAGE, 50, 0, 30, 10, QString(),
                      GuiProperties::TemperatureUnitCelsius, QString())
    , m_utilities(usedIds)
    , m_id(QUuid::createUuid())
{
    if (initPages)
        initializePages();
    // The configuration observes its GUI properties, so a change to them is meant to reach
    // registerChange and mark the whole configuration changed.
    m_guiProperties.setObserver(this);
}

Configuration::~Configuration()
{
    // The configuration owns every device in m_devices, including the web server copies made by
    // addDevice.
    qDeleteAll(m_devices);
}

Configuration* Configuration::empty()
{
    auto* configuration = new Configuration(true);
    // A null id, unlike the random one from the constructor, is the same for every empty
    // configuration.
    configuration->m_id = QUuid();
    return configuration;
}

Configuration* Configuration::test()
{
    auto* configuration = new Configuration(true);
    configuration->m_id = QUuid(QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
    return configuration;
}

Configuration* Configuration::fromFile(const QString& path, QString* error)
{
    // A copy, because isFilePathValid may replace it with a symbolic link's target. The reader
    // then opens that target, while the error message still names the path that was given.
    QString filePath = path;
    if (!isFilePathValid(filePath)) {
        // error may be null; the message is then dropped, and only the null return reports the
        // failure.
        if (error) {
            *error = tr("%1 is not a project file (%2).")
                         .arg(QDir::toNativeSeparators(path),
                              Velmar::Utilities::PathProvider::CONFIG_PROJECT_EXTENSION);
        }
        return nullptr;
    }
    return Serialization::XmlSerializer::read(filePath, error);
}

bool Configuration::isFilePathValid(QString& path)
{
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    // A symbolic link is followed one step, and the caller's path is rewritten to its target, so
    // the suffix that gets checked is the target's.
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (target != path) {
            path = target;
            info = QFileInfo(path);
        }
    }
    // suffix() is the text after the last dot, so "plan.v2.x" is compared as ".x". The extension
    // constant must include its leading dot to match.
    return QLatin1Char('.') + info.suffix()
           == Velmar::Utilities::PathProvider::CONFIG_PROJECT_EXTENSION;
}

bool Configuration::isFileValid(QString& path, QString* error)
{
    if (!isFilePathValid(path))
        return false;
    // Here, valid means the file loads into a full configuration. The result is deleted at once,
    // so each check costs a complete load.
    Configuration* configuration = fromFile(path, error);
    const bool valid = configuration != nullptr;
    delete configuration;
    return valid;
}

void Configuration::generateNewId()
{
    m_id = QUuid::createUuid();
}

void Configuration::incrementVersion()
{
    ++m_version;
}

void Configuration::resetVersion()
{
    m_version = 0;
}

void Configuration::setChanged()
{
    // Reports on every call, even when the configuration is already changed, so observers hear
    // about each edit.
    m_changed = true;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void Configuration::clearChanges()
{
    // Unlike setChanged, clearing a configuration that is not changed reports nothing.
    if (!m_changed)
        return;
    m_changed = false;
    reportChanged(ChangeArgs(ChangeTypeProperty));
}

void Configuration::registerChange(ChangeArgs args, BaseObservable* source)
{
    // Any observed change drops the cached type index, since its lists may no longer match the
    // devices.
    invalidateTypeIndex();
    if (args.changeType() == ChangeTypeCommands)
        updateThermoCommandIds(dynamic_cast<BaseDeviceProperties*>(source), false);
    setChanged();
}

// A web server goes to the copying overload; any other device is stored as given. An empty id is
// replaced by a generated one, while any other id must not be registered yet. serverId must name a
// web server already in the configuration.
bool Configuration::addDevice(int serverId, BaseDeviceProperties* properties)
{
    if (!properties)
        return false;
    if (properties->deviceType() == BaseDeviceProperties::TypeWebServer) {
        const auto* server = dynamic_cast<const WebServerDeviceProperties*>(properties);
        return server && addDevice(*server);
    }
    if (containsDevice(properties->id()))
        return false;
    if (properties->id() == Utilities::emtpyDeviceId())
        properties->setItemId(m_utilities.generateId());
    else if (!m_utilities.registerId(properties->id()))
        return false;
    if (properties->deviceGroup() == BaseDeviceProperties::GroupThermoregulation)
        updateThermoCommandIds(properties, true);
    if (!webServer(serverId))
        return false;
    // This link is what serverOf, getServerDevices and removeWebServer read.
    m_serverOf.insert(properties->id(), serverId);
    append(properties);
    setChanged();
    return true;
}

// The configuration stores its own copy, so the caller keeps ownership of webServer, and only the
// copy gets the generated id. Web servers get no m_serverOf entry.
bool Configuration::addDevice(const WebServerDeviceProperties& webServer)
{
    if (containsDevice(webServer.id()))
        return false;
    auto* copy = new WebServerDeviceProperties(webServer);
    if (copy->id() == Utilities::emtpyDeviceId()) {
        copy->setItemId(m_utilities.generateId());
    } else if (!m_utilities.registerId(copy->id())) {
        // Freed here because it never reached m_devices.
        delete copy;
        return false;
    }
    append(copy);
    setChanged();
    return true;
}

// Unlike addDevice, nothing is generated or registered: the id must be non-negative, unused in
// this configuration and already registered with m_utilities. The position is clamped, so -1
// inserts first and any value past the end appends.
bool Configuration::insertDevice(int serverId, BaseDeviceProperties* properties, int position)
{
    if (!properties || properties->id() < 0 || containsDevice(properties->id()))
        return false;
    const bool isServer = properties->deviceType() == BaseDeviceProperties::TypeWebServer;
    if (!isServer && !webServer(serverId))
        return false;
    if (!m_utilities.isRegistered(properties->id()))
        return false;
    if (!isServer)
        m_serverOf.insert(properties->id(), serverId);
    m_devices.insert(qBound(0, position, m_devices.size()), properties);
    m_devicesById.insert(properties->id(), properties);
    properties->setObserver(this);
    invalidateTypeIndex();
    setChanged();
    return true;
}

int Configuration::devicePosition(int id) const
{
    BaseDeviceProperties* device = getDeviceById(id);
    return device ? m_devices.indexOf(device) : -1;
}

// The ordered list and the id map must change together, because getDeviceById and containsDevice
// read only the map.
void Configuration::append(BaseDeviceProperties* properties)
{
    m_devices.append(properties);
    m_devicesById.insert(properties->id(), properties);
    invalidateTypeIndex();
    properties->setObserver(this);
}

// Undoes append along with the server link, then deletes the device; pointers to it held elsewhere
// are no longer valid afterwards.
void Configuration::discard(BaseDeviceProperties* properties)
{
    m_serverOf.remove(properties->id());
    m_devicesById.remove(properties->id());
    m_devices.removeOne(properties);
    invalidateTypeIndex();
    delete properties;
}

BaseDeviceProperties* Configuration::getDeviceById(int id) const
{
    return m_devicesById.value(id, nullptr);
}

bool Configuration::containsDevice(int id) const
{
    return m_devicesById.contains(id);
}

WebServerDeviceProperties* Configuration::webServer(int id) const
{
    BaseDeviceProperties* device = getDeviceById(id);
    if (!device || device->deviceType() != BaseDeviceProperties::TypeWebServer)
        return nullptr;
    // The type is checked before the cast, so the cast runs only on devices that report the web
    // server type.
    return dynamic_cast<WebServerDeviceProperties*>(device);
}

QList<BaseDeviceProperties*> Configuration::webServers() const
{
    QList<BaseDeviceProperties*> servers;
    for (BaseDeviceProperties* device : m_devices) {
        if (device->deviceType() == BaseDeviceProperties::TypeWebServer)
            servers.append(device);
    }
    return servers;
}

int Configuration::getServerForDevice(int id) const
{
    if (webServer(id))
        return id;
    return serverOf(id);
}

void Configuration::getServerDevices(QList<BaseDeviceProperties*>& out, int serverId) const
{
    for (BaseDeviceProperties* device : m_devices) {
        if (serverOf(device->id()) == serverId)
            out.append(device);
    }
}

void Configuration::getDevicesByType(QList<BaseDeviceProperties*>& out,
                                     BaseDeviceProperties::DeviceType type, int serverId) const
{
    // The index is built lazily on the first query after an invalidation and is keyed by server
    // and type. Later queries cost one lookup, and an unknown key adds nothing to out.
    if (!m_typeIndexValid) {
        m_typeIndex.clear();
        for (BaseDeviceProperties* device : m_devices)
            m_typeIndex[qMakePair(serverOf(device->id()), int(device->deviceType()))] << device;
        m_typeIndexValid = true;
    }
    out.append(m_typeIndex.value(qMakePair(serverId, int(type))));
}

void Configuration::getDevicesByGroup(QList<BaseDeviceProperties*>& out,
                                      BaseDeviceProperties::DeviceGroup group, int serverId,
                                      bool limitSources) const
{
    for (BaseDeviceProperties* device : m_devices) {
        if (device->deviceGroup() == group
            && (serverId == -1 || serverOf(device->id()) == serverId))
            out.append(device);
    }
    if (group != BaseDeviceProperties::GroupSoundSources || !limitSources)
        return;
    // The limit is on the whole list the caller gets, its own earlier entries included.
    const bool multichannel = soundSystemType(serverId) == Multichannel;
    // On a multichannel server, sources in an area above the multichannel maximum are dropped
    // before the count. Six sources in areas 1 to 6 lose areas 5 and 6, which leaves four, within
    // the limit of four.
    if (multichannel) {
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](const BaseDeviceProperties* device) {
                                     return device->deviceGroup()
                                                == BaseDeviceProperties::GroupSoundSources
                                            && device->address().areaId()
                                                   > MAX_MULTICHANNEL_SOURCE_AREA;
                                 }),
                  out.end());
    }
    const int limit = multichannel ? MAX_MULTICHANNEL_SOURCES : MAX_MONOCHANNEL_SOURCES;
    // The excess is cut from the end, so the first entries in list order are kept; ten monochannel
    // sources leave eight.
    while (out.size() > limit)
        out.removeLast();
}

int Configuration::soundSystemType(int deviceId) const
{
    const WebServerDeviceProperties* server = webServer(getServerForDevice(deviceId));
    // A device without a server, or an unknown id, counts as monochannel.
    return server ? server->soundSystemType() : Monochannel;
}

void Configuration::setSoundSystemType(SoundSystemType type, int serverId)
{
    if (WebServerDeviceProperties* server = webServer(serverId))
        server->setSoundSystemType(type);
}

int Configuration::maxSoundSourcesCount(int deviceId) const
{
    return soundSystemType(deviceId) != Monochannel ? MAX_MULTICHANNEL_SOURCES
                                                    : MAX_MONOCHANNEL_SOURCES;
}

// QList::move puts the device at the target's current index, so a device moved down ends up after
// the target and one moved up ends up before it.
bool Configuration::moveDevice(int id, int targetId)
{
    BaseDeviceProperties* device = getDeviceById(id);
    BaseDeviceProperties* target = getDeviceById(targetId);
    if (!device || !target)
        return false;
    // Moving a device onto itself succeeds without reporting a change.
    if (device == target)
        return true;
    m_devices.move(m_devices.indexOf(device), m_devices.indexOf(target));
    invalidateTypeIndex();
    setChanged();
    return true;
}

bool Configuration::removeDevice(int id)
{
    BaseDeviceProperties* device = getDeviceById(id);
    if (!device)
        return false;
    if (device->deviceType() == BaseDeviceProperties::TypeWebServer)
        return removeWebServer(id);
    discard(device);
    setChanged();
    return true;
}

bool Configuration::removeWebServer(int id)
{
    WebServerDeviceProperties* server = webServer(id);
    if (!server)
        return false;
    // Only devices linked to it: unlinked ones and other web servers also count as server 0.
    QList<int> linked;
    for (const BaseDeviceProperties* device : qAsConst(m_devices)) {
        const auto link = m_serverOf.constFind(device->id());
        if (link != m_serverOf.constEnd() && link.value() == id)
            linked.append(device->id());
    }
    // The ids are gathered first because removeDevice edits m_devices, which must not change while
    // it is being walked.
    for (int deviceId : qAsConst(linked))
        removeDevice(deviceId);
    // The server goes last, once no link in m_serverOf names it.
    discard(server);
    setChanged();
    return true;
}

void Configuration::sanitize()
{
    // A copied list of servers is walked, so removeDevice can edit m_devices meanwhile.
    // limitSources is false, so every source is seen before those above the area limit are
    // removed.
    const QList<BaseDeviceProperties*> servers = webServers();
    for (BaseDeviceProperties* server : servers) {
        if (soundSystemType(server->id()) != Multichannel)
            continue;
        QList<BaseDeviceProperties*> sources;
        getDevicesByGroup(sources, BaseDeviceProperties::GroupSoundSources, server->id(), false);
        for (BaseDeviceProperties* source : qAsConst(sources)) {
            if (source->address().areaId() > MAX_MULTICHANNEL_SOURCE_AREA)
                removeDevice(source->id());
        }
    }
}

// For a new device, the off command and every command need ids that are not yet in use: a negative
// id gets a generated one, and an id already taken is logged and replaced. For an existing device,
// only commands with a negative id are numbered. Other device classes are left unchanged.
void Configuration::updateThermoCommandIds(BaseDeviceProperties* properties, bool newDevice)
{
    auto* thermo = dynamic_cast<ThermoregulationDeviceProperties*>(properties);
    if (!thermo)
        return;
    if (newDevice) {
        ThermoregulationCommandProperties& offCommand = thermo->offCommand();
        if (offCommand.id() < 0) {
            offCommand.setId(m_utilities.generateId());
        } else if (!m_utilities.registerId(offCommand.id())) {
            Log::Logger(Log::Logger::Warning)
                << Q_FUNC_INFO << ": Trying to insert offCommand with existing id";
            offCommand.setId(m_utilities.generateId());
        }
    }
    for (ThermoregulationCommandProperties* command : thermo->commands()) {
        if (command->id() < 0) {
            command->setId(m_utilities.generateId());
        } else if (newDevice && !m_utilities.registerId(command->id())) {
            Log::Logger(Log::Logger::Warning)
                << Q_FUNC_INFO << ": Trying to insert AC basic command with existing id";
            command->setId(m_utilities.generateId());
        }
    }
}

bool Configuration::containsPage(ConfigPage::PageType type) const
{
    // Linear scan, which initializePages uses to skip types already present.
    for (const ConfigPage& page : m_pages) {
        if (page.pageType() == type)
            return true;
    }
    return false;
}

void Configuration::initializePages()
{
    // Default pages in display order. Each gets a generated id and its own type value as cid, so
    // the lighting page has cid 2000.
    static const ConfigPage::PageType defaults[]
        = {ConfigPage::PageTypeScenarios,       ConfigPage::PageTypeLighting,
           ConfigPage::PageTypeAutomation,      ConfigPage::PageTypeThermoregulation,
           ConfigPage::PageTypeLightingSensors, ConfigPage::PageTypeMovementSensors,
           ConfigPage::PageTypeWebServers,      ConfigPage::PageTypeSoundSystem,
           ConfigPage::PageTypeEnergyData,      ConfigPage::PageTypeLoadManagement};
    for (ConfigPage::PageType type : defaults) {
        if (!containsPage(type))
            m_pages.append(ConfigPage(m_utilities.generateId(), type, type));
    }
}

void Configuration::addDeviceWithError(int deviceId, int error)
{
    // Each device and error pair is stored once, so repeated checks do not pile up entries.
    if (!s_devicesWithErrors.contains(deviceId, error))
        s_devicesWithErrors.insert(deviceId, error);
}

void Configuration::addDevicesWithError(const QList<int>& deviceIds, int error)
{
    for (int id : deviceIds)
        addDeviceWithError(id, error);
}

QList<int> Configuration::deviceErrors(int deviceId)
{
    // QMultiMap returns the most recently added error first.
    return s_devicesWithErrors.values(deviceId);
}

QList<int> Configuration::devicesWithErrors()
{
    // Ascending by id, with a device repeated once for each error it has.
    return s_devicesWithErrors.keys();
}

void Configuration::clearDevicesErrors()
{
    s_devicesWithErrors.clear();
}

} // namespace Devices
} // namespace Velmar
