// SPDX-License-Identifier: BSD-3-Clause
#include "PlantSession.h"

#include "DeviceCommand.h"
#include "DeviceState.h"
#include "GatewayDevices.h"
#include "LiveState.h"
#include "ProjectProbe.h"
#include "StateQuery.h"

#include <Devices/WebServerDeviceProperties.h>
#include <KelvoDriver/Error.h>
#include <KelvoDriver/OpenDriver.h>
#include <KelvoDriver/Protocol.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace Velmar {
namespace Commissioning {

using Devices::BaseDevice;
using Devices::BaseDeviceProperties;
using KelvoDriver::Driver;
using KelvoDriver::Error;
using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;
using KelvoDriver::OpenDriver;
using KelvoDriver::Protocol;

namespace {

// Used when no port was set and the project gateway's port is outside 1..65535.
const quint16 DEFAULT_PORT = 20000;
// The longest frame sendFrame() takes: far above any frame of the protocol.
const int MAX_FRAME_LENGTH = 1024;
// A reason repeats what the gateway's frames may have put into an error.
const int MAX_REASON_LENGTH = 500;

// True only for non-empty text of ASCII digits: "" and "1a" are both false.
bool isDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// The key reads "who:<scope><number>:<bus>". For who 1, area 2 and bus "4#01" it is "1:A2:4#01".
QString sharedKey(int who, QChar scope, int number, const QString& bus)
{
    return QString::number(who) + QLatin1Char(':') + scope + QString::number(number)
           + QLatin1Char(':') + bus;
}

// Lights and shutters also follow what is said to many at once: all of them
// ("0"), an area ("2", "00" for area 0, "100" for area 10) or a group ("#3"),
// each on the riser or on one local bus ("#4#01" after it). The key names the
// system, the scope and the bus; empty for a frame that names one point.
QString sharedKey(int who, const QString& where)
{
    // The bus is everything after the head's '#', for both this frame form and sharedKeysOf().
    // "5#4#01" gives head "5" and bus "4#01". "#3#4#01" gives head "3" and bus "4#01".
    const bool group = where.startsWith(QLatin1Char('#'));
    const QString head = where.section(QLatin1Char('#'), group ? 1 : 0, group ? 1 : 0);
    const QString bus = where.section(QLatin1Char('#'), group ? 2 : 1);
    // The '#' is removed from a copy, so the bus goes into the key unchanged. A head or bus that
    // is not all digits gives no key.
    if (!isDigits(head) || (!bus.isEmpty() && !isDigits(QString(bus).remove(QLatin1Char('#')))))
        return QString();
    if (group)
        return head.size() <= 3 ? sharedKey(who, QLatin1Char('#'), head.toInt(), bus) : QString();
    if (head == QLatin1String("0"))
        return sharedKey(who, QLatin1Char('G'), 0, bus);
    if (head == QLatin1String("00"))
        return sharedKey(who, QLatin1Char('A'), 0, bus);
    if (head == QLatin1String("100"))
        return sharedKey(who, QLatin1Char('A'), 10, bus);
    // Only a single digit is an area. "12" is a point, so it gives an empty key and is matched
    // only through indexesByWhere.
    if (head.size() == 1)
        return sharedKey(who, QLatin1Char('A'), head.toInt(), bus);
    return QString();
}

// The keys of sharedKey() that reach a light or shutter at @p where.
QStringList sharedKeysOf(int who, const QString& where, const Devices::DeviceAddress& address)
{
    // The device's bus is what follows its first '#', or empty on the riser, so it matches only
    // frames sent on that same bus.
    const QString bus = where.section(QLatin1Char('#'), 1);
    // Every light or shutter follows the general frame ("0") on its bus.
    QStringList keys{sharedKey(who, QLatin1Char('G'), 0, bus)};
    // Only areas 0 to 10 have a shared form. Group numbers below 1 are ignored.
    if (address.areaId() >= 0 && address.areaId() <= 10)
        keys << sharedKey(who, QLatin1Char('A'), address.areaId(), bus);
    for (const int group : address.groups()) {
        if (group >= 1)
            keys << sharedKey(who, QLatin1Char('#'), group, bus);
    }
    return keys;
}

// Only lights, both dimmer kinds and shutters follow frames sent to many points at once.
bool followsSharedFrames(StateQuery::Kind kind)
{
    return kind == StateQuery::KindLight || kind == StateQuery::KindDimmer10
           || kind == StateQuery::KindDimmer100 || kind == StateQuery::KindShutter;
}

} // namespace

class PlantSession::Private
{
public:
    // One entry per device of the gateway, at the index that indexById, indexesByWhere and
    // indexesByShared refer to.
    struct Device
    {
        int id = -1;
        int typeCode = 0;
        StateQuery::Kind kind = StateQuery::KindSkipped;
        // The WHERE from StateQuery::where(). An empty one keeps the device out of every frame
        // lookup.
        QString where;
        /** Holds the state, and a copy of the properties the session was given. */
        std::unique_ptr<BaseDevice> device;
        /** LiveState::Key flags of the readings that have arrived. */
        int known = 0;
        // The last map LiveState::of() gave for the known flags. A new map is compared against it
        // to decide whether stateChanged fires.
        QVariantMap state;
    };

    Private(PlantSession* q, const Devices::Configuration& configuration, int gatewayId)
        : q(q), configuration(configuration), gatewayId(gatewayId), driver(new OpenDriver)
    {
    }

    /** Takes the devices afresh; returns the indexes of those that kept nothing. */
    QList<int> loadDevices();
    void askStates(const QList<int>& indexes);
    void endAsking();
    void scheduleRetry(bool monitor);
    void retry(bool monitor);
    void lost(const QString& reason);
    void reportOffline();
    void openConnections();
    /** Stops the probe; it goes once the call chain it may be in has returned. */
    void dropProbe();

    PlantSession* q;
    // Held by reference: the configuration must outlive the session.
    const Devices::Configuration& configuration;
    const int gatewayId;
    // Owned here. The destructor deletes it after every probe that uses it.
    OpenDriver* driver;

    QString host;
    quint16 port = DEFAULT_PORT;
    bool hmac = false;
    QString password;
    // Once setConnection() has been called, host, port and password replace the project gateway's
    // address, and only then is hmac used.
    bool connectionSet = false;
    int stateTimeout = ProjectProbe::DEFAULT_TIMEOUT_MS;

    std::vector<Device> devices;
    // Device id to its index in devices.
    QHash<int, int> indexById;
    // Every state frame is looked up here: a plant of a thousand devices and an
    // event flood must not cost a walk over the devices per frame.
    QHash<QString, QList<int>> indexesByWhere;
    // The lights and shutters reached by a frame to all, an area or a group (sharedKey()).
    QHash<QString, QList<int>> indexesByShared;
    // Changes whenever the devices are replaced: a walk over them that emitted
    // a signal stops when a receiver reloaded them.
    quint64 generation = 0;

    std::unique_ptr<ProjectProbe> probe;
    // Dropped probes waiting for their deletion; they must go before the driver.
    QList<QPointer<ProjectProbe>> retired;
    // opened runs from open() to close(). online is set only when the action connection
    // authenticates.
    bool opened = false;
    bool online = false;

    // baseDelay is the first retry delay. Each connection's delay doubles per retry up to
    // Protocol::RECONNECT_INTERVAL_MAX and returns to baseDelay when that connection
    // authenticates.
    int baseDelay = Protocol::RECONNECT_INTERVAL;
    int actionDelay = Protocol::RECONNECT_INTERVAL;
    int monitorDelay = Protocol::RECONNECT_INTERVAL;
    QTimer actionRetry;
    QTimer monitorRetry;
    QTimer offlineTimer;
    // pendingReason is the first reason since the last report. reportedReason is the last one
    // emitted, so the same one is not repeated.
    QString pendingReason;
    QString reportedReason;
    bool offlineReported = false;
};

// The old entries are swapped out before rebuilding, so a kept device moves its typed object
// instead of copying it. The generation bump makes a running applyState() stop.
QList<int> PlantSession::Private::loadDevices()
{
    QList<int> fresh;
    std::vector<Device> old;
    old.swap(devices);
    QHash<int, int> oldIndex;
    oldIndex.swap(indexById);
    indexesByWhere.clear();
    indexesByShared.clear();
    ++generation;

    const QList<const BaseDeviceProperties*> list
        = GatewayDevices::inPageOrder(configuration, gatewayId);
    devices.reserve(list.size());
    for (const BaseDeviceProperties* properties : list) {
        // A device listed twice keeps only its first place in page order.
        if (indexById.contains(properties->id()))
            continue;
        Device entry;
        entry.id = properties->id();
        entry.typeCode = properties->deviceType();
        entry.kind = StateQuery::kindOf(*properties);
        entry.where = StateQuery::where(*properties);
        const auto kept = oldIndex.constFind(entry.id);
        if (kept != oldIndex.constEnd()) {
            Device& before = old[kept.value()];
            // The same device at the same place keeps what was reported of it.
            // A meter whose unit changed reads afresh: its reading means something else.
            if (before.typeCode == entry.typeCode && before.kind == entry.kind
                && before.where == entry.where && before.device
                && LiveState::unitName(*before.device->baseProperties())
                       == LiveState::unitName(*properties)) {
                entry.device = std::move(before.device);
                entry.known = before.known;
                entry.state = before.state;
            }
        }
        // A new or changed device gets a fresh typed object and its index joins fresh. When
        // create() returns null (a web server), the entry stays unindexed.
        if (!entry.device) {
            entry.device = DeviceState::create(*properties);
            fresh << int(devices.size());
        }
        indexById.insert(entry.id, int(devices.size()));
        // Only devices that can read a frame are put into the lookups.
        if (entry.kind != StateQuery::KindSkipped && !entry.where.isEmpty() && entry.device) {
            indexesByWhere[entry.where].append(int(devices.size()));
            if (followsSharedFrames(entry.kind)) {
                // The shared keys are built with the system number of the device's type, matching
                // the systemType that messageReceived() passes for a frame.
                const int who = StateQuery::entry(entry.typeCode).who;
                const QStringList keys = sharedKeysOf(who, entry.where, properties->address());
                for (const QString& key : keys)
                    indexesByShared[key].append(int(devices.size()));
            }
        }
        devices.push_back(std::move(entry));
    }
    return fresh;
}

void PlantSession::Private::dropProbe()
{
    if (!probe)
        return;
    probe->cancel();
    // Probes already deleted have left null pointers, which are pruned so the list does not grow.
    retired.removeAll(nullptr);
    retired << probe.get();
    // Ownership leaves the unique_ptr. retired keeps watching the probe in case the session is
    // destroyed before the deferred deletion runs.
    probe.release()->deleteLater();
}

void PlantSession::Private::askStates(const QList<int>& indexes)
{
    // Only one probe runs at a time: starting a new round cuts the previous one short.
    dropProbe();
    QList<const BaseDeviceProperties*> asked;
    for (const int index : indexes) {
        const Device& entry = devices.at(index);
        // Devices without a typed object and skipped kinds are not asked.
        if (entry.device && entry.kind != StateQuery::KindSkipped)
            asked << entry.device->baseProperties();
    }
    probe = std::make_unique<ProjectProbe>(driver);
    probe->setTimeout(stateTimeout);
    // The probe's requests are passed on as the session's frameSent signal.
    QObject::connect(probe.get(), &ProjectProbe::requestSent, q, &PlantSession::frameSent);
    QObject::connect(probe.get(), &ProjectProbe::finished, q, [this] { endAsking(); });
    probe->askNow(asked);
}

void PlantSession::Private::endAsking()
{
    // The probe ends inside its own call chain: it goes once that has returned.
    dropProbe();
    emit q->statesAsked();
}

void PlantSession::Private::scheduleRetry(bool monitor)
{
    // Only while opened. A retry already pending is not restarted, so an error that follows a
    // disconnect does not push it back.
    QTimer& timer = monitor ? monitorRetry : actionRetry;
    if (opened && !timer.isActive())
        timer.start(monitor ? monitorDelay : actionDelay);
}

// Reopens a connection only if it is still closed when the timer fires.
void PlantSession::Private::retry(bool monitor)
{
    if (!opened)
        return;
    const KelvoEnums::ConnectionStatus status
        = monitor ? driver->monitorConnectionStatus() : driver->actionConnectionStatus();
    // A connection on its way up reports again if it fails.
    if (status != KelvoEnums::StatusClosed)
        return;
    int& delay = monitor ? monitorDelay : actionDelay;
    // The delay doubles after each retry: with a base of 1000 ms the waits run 1000, 2000, 4000 ms
    // and so on, up to the maximum.
    delay = qMin(delay * 2, Protocol::RECONNECT_INTERVAL_MAX);
    if (monitor)
        driver->openMonitorConnection(true, false);
    else
        driver->openActionConnection(true, true);
}

void PlantSession::Private::lost(const QString& reason)
{
    // A disconnect passes an empty reason, which leaves the slot empty, so a following error still
    // supplies its message. Reasons are cut to MAX_REASON_LENGTH characters.
    if (pendingReason.isEmpty())
        pendingReason = reason.left(MAX_REASON_LENGTH);
    online = false;
    dropProbe();
    // An error usually follows a disconnect in the same call chain and says more.
    offlineTimer.start(0);
}

// Nothing is reported when the session came back online before the zero-delay timer fired.
void PlantSession::Private::reportOffline()
{
    if (online)
        return;
    const QString reason = pendingReason.isEmpty()
                               ? Error(Error::ErrorRemoteHostClosed).errorMessage()
                               : pendingReason;
    pendingReason.clear();
    // The same reason twice in a row is emitted once. authenticated() and open() re-arm reporting.
    if (offlineReported && reason == reportedReason)
        return;
    offlineReported = true;
    reportedReason = reason;
    emit q->offline(reason);
}

void PlantSession::Private::openConnections()
{
    QString chosenHost = host;
    quint16 chosenPort = port;
    QString chosenPassword = password;
    // Without setConnection(), the project's gateway address is used. A port outside 1..65535
    // falls back to DEFAULT_PORT, and hmac stays off.
    if (!connectionSet) {
        const auto* gateway = dynamic_cast<const Devices::WebServerDeviceProperties*>(
            configuration.getDeviceById(gatewayId));
        if (gateway) {
            chosenHost = gateway->networkAddress().ip();
            const int projectPort = gateway->networkAddress().port();
            chosenPort
                = projectPort > 0 && projectPort <= 65535 ? quint16(projectPort) : DEFAULT_PORT;
            chosenPassword = gateway->networkAddress().password();
        }
    }
    // The session stays opened but reports offline, and no retry is scheduled, because no
    // connection was opened.
    if (chosenHost.isEmpty()) {
        pendingReason = PlantSession::tr("The gateway has no network address to connect to.");
        offlineTimer.start(0);
        return;
    }
    driver->setTcpConnection(chosenHost, chosenPort, connectionSet && hmac, chosenPassword);
    driver->setReconnectBaseInterval(baseDelay);
    driver->openMonitorConnection(true, false);
    driver->openActionConnection(true, true);
}

// Devices load at once, so hasDevice(), deviceIds() and state() work before open().
PlantSession::PlantSession(const Devices::Configuration& configuration, int gatewayId,
                           QObject* parent)
    : QObject(parent), d(new Private(this, configuration, gatewayId))
{
    // Receivers in other threads and signal spies take the frames by their full name.
    qRegisterMetaType<Message>();
    // The session receives the driver's callbacks as its Listener. It unregisters before the
    // driver is deleted.
    d->driver->registerListener(static_cast<KelvoDriver::Listener*>(this));
    for (QTimer* timer : {&d->actionRetry, &d->monitorRetry, &d->offlineTimer})
        timer->setSingleShot(true);
    connect(&d->actionRetry, &QTimer::timeout, this, [this] { d->retry(false); });
    connect(&d->monitorRetry, &QTimer::timeout, this, [this] { d->retry(true); });
    connect(&d->offlineTimer, &QTimer::timeout, this, [this] { d->reportOffline(); });
    d->loadDevices();
}

// The order matters: probes use the driver, so the live probe and any retired probes not yet
// deleted go first, then the listener, then the driver.
PlantSession::~PlantSession()
{
    if (d->probe)
        d->probe->cancel();
    d->probe.reset();
    for (const QPointer<ProjectProbe>& retired : qAsConst(d->retired))
        delete retired.data();
    d->driver->unregisterListener(static_cast<KelvoDriver::Listener*>(this));
    delete d->driver;
    delete d;
}

int PlantSession::gatewayId() const
{
    return d->gatewayId;
}

// Takes effect at the next open(). An open session is closed and reopened at once.
void PlantSession::setConnection(const QString& host, quint16 port, bool hmac,
                                 const QString& password)
{
    d->host = host;
    d->port = port;
    d->hmac = hmac;
    d->password = password;
    d->connectionSet = true;
    if (d->opened) {
        const QPointer<PlantSession> alive(this);
        close();
        // close() can emit offline, and a receiver may delete the session.
        if (alive)
            open();
    }
}

void PlantSession::setStateTimeout(int milliseconds)
{
    // Values below 1 ms are raised to 1.
    d->stateTimeout = qMax(1, milliseconds);
}

void PlantSession::setReconnectInterval(int milliseconds)
{
    // Non-positive values are ignored. Otherwise the current delays restart from the new base too.
    if (milliseconds <= 0)
        return;
    d->baseDelay = milliseconds;
    d->actionDelay = milliseconds;
    d->monitorDelay = milliseconds;
    d->driver->setReconnectBaseInterval(milliseconds);
}

void PlantSession::open()
{
    if (d->opened)
        return;
    d->opened = true;
    d->offlineReported = false;
    d->actionDelay = d->baseDelay;
    d->monitorDelay = d->baseDelay;
    // Devices are reloaded so that project edits made while closed are picked up.
    d->loadDevices();
    d->openConnections();
}

void PlantSession::close()
{
    if (!d->opened)
        return;
    d->opened = false;
    // Timers stop first so that no retry or offline report fires after close.
    d->actionRetry.stop();
    d->monitorRetry.stop();
    d->offlineTimer.stop();
    d->pendingReason.clear();
    d->dropProbe();
    const bool wasOnline = d->online;
    d->online = false;
    const QPointer<PlantSession> alive(this);
    // Callbacks this triggers return early because opened is already false. The alive check covers
    // a receiver that deleted the session.
    d->driver->closeActionConnection();
    if (!alive)
        return;
    d->driver->closeMonitorConnection();
    // offline is emitted only if the session had come online.
    if (alive && wasOnline)
        emit offline(tr("The session was closed."));
}

bool PlantSession::isOnline() const
{
    return d->online;
}

void PlantSession::reloadDevices()
{
    // The probe holds the devices it asks: it stops before any of them goes.
    const bool wasAsking = d->probe != nullptr;
    d->dropProbe();
    const QList<int> fresh = d->loadDevices();
    // While offline nothing is asked: authenticated() asks every device once the session is
    // online.
    if (!d->online)
        return;
    // Devices that are new are asked; all of them when the first asking was cut short.
    QList<int> indexes = fresh;
    if (wasAsking) {
        indexes.clear();
        for (int i = 0; i < int(d->devices.size()); ++i)
            indexes << i;
    }
    // When nothing is left to ask after a round was cut short, statesAsked is still emitted so the
    // round's waiters see it end.
    if (!indexes.isEmpty())
        d->askStates(indexes);
    else if (wasAsking)
        emit statesAsked();
}

bool PlantSession::refreshStates()
{
    // False when offline. Otherwise every device is asked, and statesAsked follows when the probe
    // finishes.
    if (!d->online)
        return false;
    QList<int> all;
    for (int i = 0; i < int(d->devices.size()); ++i)
        all << i;
    d->askStates(all);
    return true;
}

bool PlantSession::hasDevice(int deviceId) const
{
    return d->indexById.contains(deviceId);
}

QList<int> PlantSession::deviceIds() const
{
    QList<int> ids;
    ids.reserve(int(d->devices.size()));
    for (const Private::Device& entry : d->devices)
        ids << entry.id;
    return ids;
}

QVariantMap PlantSession::state(int deviceId) const
{
    const auto found = d->indexById.constFind(deviceId);
    // An unknown id, or a device with nothing reported yet, gives an empty map.
    return found == d->indexById.constEnd() ? QVariantMap() : d->devices.at(found.value()).state;
}

bool PlantSession::command(int deviceId, const QVariantMap& command, QString* error)
{
    const BaseDeviceProperties* device = d->configuration.getDeviceById(deviceId);
    // Refuses unknown ids, web servers and devices linked to another gateway.
    if (!device || device->deviceType() == BaseDeviceProperties::TypeWebServer
        || d->configuration.getServerForDevice(deviceId) != d->gatewayId) {
        if (error)
            *error = tr("The gateway has no device %1.").arg(deviceId);
        return false;
    }
    // The frames are built before the online check, so an invalid command is refused for that
    // reason even while offline.
    const QList<Message> frames = DeviceCommand::frames(
        *device, command, error, d->configuration.maxSoundSourcesCount(deviceId));
    if (frames.isEmpty())
        return false;
    if (!d->online) {
        if (error)
            *error = tr("The gateway is not connected.");
        return false;
    }
    const QPointer<PlantSession> alive(this);
    // Frames go out in order. If a frameSent receiver deletes the session, the rest are dropped
    // and true is still returned.
    for (const Message& frame : frames) {
        d->driver->sendMessage(frame);
        emit frameSent(frame);
        if (!alive)
            return true;
    }
    return true;
}

bool PlantSession::sendFrame(const QString& frame, QString* error)
{
    auto refuse = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const QString text = frame.trimmed();
    // The frame must be at most MAX_FRAME_LENGTH characters, all printable ASCII (0x20 to 0x7e),
    // after trimming.
    if (text.size() > MAX_FRAME_LENGTH)
        return refuse(tr("The frame is longer than %1 characters.").arg(MAX_FRAME_LENGTH));
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return refuse(tr("A frame holds only printable ASCII characters."));
    }
    const Message message(text, Message::PriorityHigh);
    // A single frame starts with '*' and its first "##" ends the text. "*1*1*12##" passes;
    // "*1*1*12##*1*0*12##" fails because its first "##" is not at the end.
    const bool oneFrame = message.text.startsWith(QLatin1Char('*'))
                          && message.text.indexOf(QLatin1String("##")) == message.text.size() - 2;
    const bool command = message.messageType == KelvoEnums::MessageStandard
                         || message.messageType == KelvoEnums::MessageDimensionValue
                         || message.messageType == KelvoEnums::MessageStatusRequest
                         || message.messageType == KelvoEnums::MessageDimensionRequest;
    // The message quotes at most 80 characters of the frame.
    if (text.isEmpty() || !oneFrame || !message.valid || !command)
        return refuse(tr("\"%1\" is not a command frame.").arg(text.left(80)));
    if (!d->online)
        return refuse(tr("The gateway is not connected."));
    d->driver->sendMessage(message);
    emit frameSent(message);
    return true;
}

KelvoDriver::OpenDriver* PlantSession::driver() const
{
    return d->driver;
}

// Connecting alone changes nothing: the session goes online only on authentication.
void PlantSession::connected(const Driver*, bool) {}

void PlantSession::authenticated(const Driver*, bool monitor)
{
    if (!d->opened)
        return;
    // Authenticating the monitor connection only resets its retry delay.
    if (monitor) {
        d->monitorDelay = d->baseDelay;
        return;
    }
    d->actionDelay = d->baseDelay;
    // Only action authentication makes the session online. It cancels any pending offline report,
    // re-arms reporting, and then asks every device unless a receiver of online deleted the
    // session.
    d->online = true;
    d->offlineTimer.stop();
    d->pendingReason.clear();
    d->offlineReported = false;
    const QPointer<PlantSession> alive(this);
    emit online();
    if (alive)
        refreshStates();
}

void PlantSession::disconnected(const Driver*, bool monitor)
{
    if (!d->opened)
        return;
    // Either connection is retried. Only losing the action connection takes the session offline.
    d->scheduleRetry(monitor);
    if (!monitor)
        d->lost(QString());
}

void PlantSession::messageReceived(const Driver*, const Message& message, const Message&,
                                   bool monitor)
{
    const QPointer<PlantSession> alive(this);
    // Every frame is emitted before any state is applied, even one that names no point.
    emit frameReceived(message, monitor);
    if (!alive || message.where.isEmpty())
        return;
    const auto found = d->indexesByWhere.constFind(message.where);
    // A false result means the session or its devices went away during a signal, so the indexes
    // are stale.
    if (found != d->indexesByWhere.constEnd() && !applyState(found.value(), message))
        return;
    // A zone's WHERE may read as an area of lights: both are looked up.
    if (message.systemType != KelvoEnums::SystemLighting
        && message.systemType != KelvoEnums::SystemAutomation)
        return;
    // A lighting frame to "#3", for instance, reaches every light indexed under the key of group 3
    // on the frame's bus.
    const QString key = sharedKey(message.systemType, message.where);
    const auto shared
        = key.isEmpty() ? d->indexesByShared.constEnd() : d->indexesByShared.constFind(key);
    if (shared == d->indexesByShared.constEnd())
        return;
    // Read as if it were said to each of them.
    Message own = message;
    const QList<int> indexes = shared.value();
    for (const int index : indexes) {
        own.where = d->devices.at(index).where;
        // The devices were reloaded or the session deleted, so the remaining indexes are stale.
        if (!applyState({index}, own))
            return;
    }
}

// Accumulates the reported flags, rebuilds the map from them, and emits stateChanged only when the
// map changed. It returns false when a receiver deleted the session or reloaded the devices, since
// entry references and indexes would then be stale.
bool PlantSession::applyState(const QList<int>& indexes, const Message& message)
{
    const QPointer<PlantSession> alive(this);
    const quint64 generation = d->generation;
    for (const int index : indexes) {
        Private::Device& entry = d->devices[index];
        if (!StateQuery::isState(entry.kind, entry.where, message))
            continue;
        int reported = 0;
        // A frame that updates nothing for this kind, or reports no reading, leaves the state as
        // it was.
        if (!DeviceState::apply(entry.kind, entry.device.get(), message, &reported) || !reported)
            continue;
        entry.known |= reported;
        QVariantMap now = LiveState::of(entry.kind, *entry.device, *entry.device->baseProperties(),
                                        entry.known);
        if (now == entry.state)
            continue;
        entry.state = std::move(now);
        emit stateChanged(entry.id);
        if (!alive || d->generation != generation)
            return false;
    }
    return true;
}

// Handled like a disconnect, but the driver's error message becomes the offline reason.
void PlantSession::communicationError(const Driver*, bool monitor, const Error& error)
{
    if (!d->opened)
        return;
    d->scheduleRetry(monitor);
    if (!monitor)
        d->lost(error.errorMessage());
}

void PlantSession::connectionError(const Driver*, bool monitor, const Error& error)
{
    // A connection error takes the same path as a communication error.
    communicationError(nullptr, monitor, error);
}

} // namespace Commissioning
} // namespace Velmar
