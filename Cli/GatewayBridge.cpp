// SPDX-License-Identifier: BSD-3-Clause
#include "GatewayBridge.h"

#include "BridgePayloads.h"
#include "DiscoveryConfig.h"

#include <Commissioning/DeviceCommand.h>
#include <Commissioning/PlantSession.h>
#include <Commissioning/StateQuery.h>
#include <Devices/Configuration.h>
#include <KelvoDriver/Message.h>
#include <Log/Logger.h>
#include <Mqtt/MqttClient.h>

#include <QUuid>

using Velmar::Commissioning::DeviceCommand;
using Velmar::Commissioning::PlantSession;
using Velmar::Commissioning::StateQuery;
using Velmar::Log::Logger;
using Velmar::Mqtt::MqttClient;

namespace Velmar {
namespace Cli {

// Bridges one gateway's live session to an MQTT broker. Session signals become retained status,
// state and discovery messages and unretained event frames, while commands on the set topics are
// checked, refused on the error topic, or carried out at once or queued. m_inFlight counts frames
// handed to the session against acks and nacks, keeping at most MAX_IN_FLIGHT unanswered. The
// queue drains as answers come or the gateway returns, and one single-shot timer fires at the
// earliest queued deadline. m_asking holds state publication from the gateway coming online until
// every device has been asked, and m_retained skips payloads this broker connection already holds.
const int GatewayBridge::MAX_IN_FLIGHT;

namespace {

// Payloads of the status topic; OFFLINE is also the will, so a crash and a clean stop leave the
// same retained value.
const QByteArray ONLINE("online");
const QByteArray OFFLINE("offline");
// Status must not be lost between bridge and broker; states and events come again anyway.
const int STATUS_QOS = 1;
// The set filter is subscribed at QoS 1, so the broker delivers each command to the bridge at
// least once.
const int COMMAND_QOS = 1;

} // namespace

GatewayBridge::GatewayBridge(const Devices::Configuration& configuration, int gatewayId,
                             const Settings& settings, QObject* parent)
    : QObject(parent)
    , m_configuration(configuration)
    , m_gatewayId(gatewayId)
    , m_settings(settings)
    , m_session(new PlantSession(configuration, gatewayId, this))
    , m_client(new MqttClient(this))
    , m_eventTopic(settings.topics.event(gatewayId))
{
    // Every command deadline is in milliseconds of this clock, counted from construction.
    m_clock.start();
    // Id128 gives the uuid as 32 hex digits without braces or dashes, the form
    // DiscoveryConfig::Device::projectId expects.
    m_projectId = configuration.id().toString(QUuid::Id128);
    if (const Devices::BaseDeviceProperties* gateway = configuration.getDeviceById(gatewayId))
        m_gatewayName = gateway->description();

    const BridgeTopics& topics = m_settings.topics;
    m_client->setServer(m_settings.mqttHost, m_settings.mqttPort);
    if (!m_settings.mqttUser.isEmpty())
        m_client->setCredentials(m_settings.mqttUser, m_settings.mqttPassword);
    m_client->setCaFile(m_settings.mqttCaFile);
    // The will is retained at QoS 1: if the broker connection drops without a clean disconnect,
    // the broker itself publishes offline for this gateway.
    m_client->setWill(topics.status(gatewayId), OFFLINE, STATUS_QOS, true);
    m_client->subscribe(topics.setFilter(gatewayId), COMMAND_QOS);
    connect(m_client, &MqttClient::connected, this, &GatewayBridge::onBrokerConnected);
    // A disconnection while stopping is the end of stop(); any other one is only reported.
    connect(m_client, &MqttClient::disconnected, this, [this](const QString& reason) {
        if (m_stopping) {
            emit stopped();
            return;
        }
        emit note(QStringLiteral("broker connection lost: %1").arg(Logger::printable(reason)));
    });
    connect(m_client, &MqttClient::errorOccurred, this,
            [this](const QString& message) { emit note(Logger::printable(message)); });
    connect(m_client, &MqttClient::messageReceived, this, &GatewayBridge::onSetMessage);

    connect(m_session, &PlantSession::online, this, &GatewayBridge::onGatewayOnline);
    connect(m_session, &PlantSession::offline, this, &GatewayBridge::onGatewayOffline);
    connect(m_session, &PlantSession::statesAsked, this, [this] {
        emit note(QStringLiteral("every device asked; states published"));
        m_asking = false;
        // A meter's unit is known only now: its configuration is worth sending again.
        publishDiscovery();
        // Every state once, fresh from the gateway, even where it reads as before.
        publishAllStates(true);
    });
    connect(m_session, &PlantSession::stateChanged, this, [this](int deviceId) {
        // While the devices are asked, their states go out together once all are.
        if (m_asking)
            return;
        m_changed.insert(deviceId);
        // A zero-interval single-shot timer fires on the next pass of the event loop; starting it
        // only when idle makes a burst of changes one publication per device.
        if (!m_changeTimer.isActive())
            m_changeTimer.start();
    });
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(0);
    connect(&m_changeTimer, &QTimer::timeout, this, &GatewayBridge::publishChangedStates);
    // Each frame the session sends counts as one in flight until an ack or nack answers it.
    connect(m_session, &PlantSession::frameSent, this, [this] { ++m_inFlight; });
    connect(m_session, &PlantSession::frameReceived, this,
            [this](const KelvoDriver::Message& frame, bool monitor) {
                if (monitor) {
                    // Monitor frames are published as their raw text, unretained.
                    m_client->publish(m_eventTopic, frame.text.toUtf8());
                    return;
                }
                // The command connection answers each frame in turn: one fewer waits.
                if (frame.messageType == KelvoDriver::KelvoEnums::MessageAck
                    || frame.messageType == KelvoDriver::KelvoEnums::MessageNack) {
                    // The count is reset to zero when the gateway goes online or offline, so a
                    // late answer must not drive it below zero.
                    if (m_inFlight > 0)
                        --m_inFlight;
                    drainQueue();
                }
            });

    m_expiryTimer.setSingleShot(true);
    connect(&m_expiryTimer, &QTimer::timeout, this, &GatewayBridge::expireCommands);
}

GatewayBridge::~GatewayBridge() = default;

void GatewayBridge::setGatewayConnection(const QString& host, quint16 port, bool hmac,
                                         const QString& password)
{
    m_session->setConnection(host, port, hmac, password);
}

void GatewayBridge::start()
{
    m_client->connectToBroker();
    m_session->open();
}

void GatewayBridge::stop()
{
    if (m_stopping)
        return;
    // Set first: the session's own "offline" must not be published before the last one.
    m_stopping = true;
    m_session->close();
    // Every queued command is answered on the error topic while the broker connection is still
    // there, so no client waits on a command that will never go.
    for (const CommandQueue::Command& command : m_queue.takeAll())
        publishError(QStringLiteral("command not sent: the bridge stopped"), command.topic);
    m_expiryTimer.stop();
    // With no broker connection nothing can be published, so stopped is queued to the event loop
    // and reaches the caller only after stop() returns.
    if (!m_client->isConnected()) {
        m_client->disconnectFromBroker();
        QMetaObject::invokeMethod(this, &GatewayBridge::stopped, Qt::QueuedConnection);
        return;
    }
    // Sent before the disconnection, on the same connection: it arrives first.
    m_client->publish(m_settings.topics.status(m_gatewayId), OFFLINE, STATUS_QOS, true);
    m_client->disconnectFromBroker();
}

void GatewayBridge::onBrokerConnected()
{
    emit note(QStringLiteral("broker connected"));
    // Both caches describe the previous connection; emptying them makes publishStatus and
    // publishRetained send everything afresh.
    m_publishedStatus.clear();
    m_retained.clear();
    // The broker may have lost everything retained (or is a new one): say it all again;
    // while the devices are being asked, their states follow once they all are.
    publishStatus();
    publishDiscovery();
    if (!m_asking)
        publishAllStates();
}

void GatewayBridge::onGatewayOnline()
{
    emit note(QStringLiteral("gateway online"));
    // From here on publishStatus may publish; before it, the retained status is left alone.
    m_gatewayReported = true;
    m_asking = true;
    // Changes collected so far belong to the old connection; the asking that starts now publishes
    // every state anyway.
    m_changed.clear();
    publishStatus();
    // Counting starts from zero on the new connection, as in onGatewayOffline.
    m_inFlight = 0;
    // Nothing that has waited past its time is sent now, however late it would be.
    expireCommands();
    drainQueue();
}

void GatewayBridge::onGatewayOffline(const QString& reason)
{
    // The driver sends what it holds again on the new connection; counting starts afresh.
    m_inFlight = 0;
    m_gatewayReported = true;
    // An asking cut short ends here: what is known is what a new broker gets.
    m_asking = false;
    emit note(QStringLiteral("gateway offline: %1").arg(Logger::printable(reason)));
    publishStatus();
}

void GatewayBridge::publishStatus()
{
    const QByteArray status = m_session->isOnline() ? ONLINE : OFFLINE;
    // Each failed reconnection reports offline again: the topic changes only when it does.
    // Before the gateway's first answer either way, the topic keeps what it says (the last
    // run's end or its will): a start must not flash offline.
    if (m_stopping || status == m_publishedStatus || !m_gatewayReported)
        return;
    if (m_client->publish(m_settings.topics.status(m_gatewayId), status, STATUS_QOS, true))
        m_publishedStatus = status;
}

void GatewayBridge::publishState(int deviceId, bool again)
{
    const QVariantMap state = m_session->state(deviceId);
    // A device with no known state publishes nothing and its retained topic is left as it is.
    if (state.isEmpty())
        return;
    const QString topic = m_settings.topics.state(m_gatewayId, deviceId);
    if (again)
        m_retained.remove(topic);
    publishRetained(topic, BridgePayloads::state(state));
}

void GatewayBridge::publishChangedStates()
{
    // Taken out before the loop, so changes reported meanwhile collect in a fresh set and restart
    // the timer.
    const QSet<int> changed = std::move(m_changed);
    // A moved-from QSet has an unspecified state; clearing it makes it surely empty.
    m_changed.clear();
    for (int deviceId : changed)
        publishState(deviceId);
}

void GatewayBridge::publishAllStates(bool again)
{
    // Without a connection the states are sent by onBrokerConnected once it connects.
    if (!m_client->isConnected())
        return;
    for (int deviceId : m_session->deviceIds())
        publishState(deviceId, again);
}

void GatewayBridge::publishDiscovery()
{
    // As with states, onBrokerConnected sends the configurations once the broker is reached.
    if (!m_settings.discovery || !m_client->isConnected())
        return;
    for (int deviceId : m_session->deviceIds()) {
        const Devices::BaseDeviceProperties* properties = m_configuration.getDeviceById(deviceId);
        if (!properties)
            continue;
        DiscoveryConfig::Device device;
        device.projectId = m_projectId;
        device.gatewayId = m_gatewayId;
        device.gatewayName = m_gatewayName;
        device.deviceId = deviceId;
        device.kind = StateQuery::kindOf(*properties);
        device.description = properties->description();
        device.commandKeys = DeviceCommand::keys(*properties);
        device.state = m_session->state(deviceId);
        const QByteArray payload = DiscoveryConfig::payload(m_settings.topics, device);
        // An empty payload means the kind has no component, so the hub gets nothing for that
        // device.
        if (!payload.isEmpty())
            publishRetained(DiscoveryConfig::topic(m_settings.discoveryPrefix, device), payload);
    }
}

void GatewayBridge::publishRetained(const QString& topic, const QByteArray& payload)
{
    // Example: the same state JSON a second time is skipped; a new value is published and replaces
    // the entry.
    auto it = m_retained.find(topic);
    if (it != m_retained.end() && it.value() == payload)
        return;
    // Retained at QoS 0; only a successful publish is cached, so a failed one is sent again on the
    // next change.
    if (m_client->publish(topic, payload, 0, true))
        m_retained.insert(topic, payload);
}

void GatewayBridge::publishError(const QString& message, const QString& topic)
{
    // Errors are not retained and name the set topic they answer, so a client can match the reply
    // to its command.
    m_client->publish(m_settings.topics.error(m_gatewayId), BridgePayloads::error(message, topic));
}

void GatewayBridge::onSetMessage(const QString& topic, const QByteArray& payload, bool retained)
{
    if (m_stopping)
        return;
    // Stays -1 unless parseSet names a device; carryOut uses -1 to tell a raw frame from a device
    // command.
    int deviceId = -1;
    const BridgeTopics::SetTarget target
        = m_settings.topics.parseSet(topic, m_gatewayId, &deviceId);
    // An empty message is how a client clears what it retained there: no command at all.
    if (target == BridgeTopics::SetNone || payload.isEmpty())
        return;
    // A retained command would be carried out again at every start of the bridge.
    if (retained) {
        publishError(QStringLiteral("retained command ignored: publish commands without the "
                                    "retain flag"),
                     topic);
        return;
    }
    CommandQueue::Command command;
    command.topic = topic;
    // Example: clock at 5000 ms with the default TTL of 30000 gives deadline 35000; still queued
    // then, the command is answered as expired.
    command.deadline = m_clock.elapsed() + m_settings.commandTtlMs;
    QString error;
    switch (target) {
    // Already returned above; listed so the switch names every target.
    case BridgeTopics::SetNone:
        return;
    case BridgeTopics::SetBadDevice:
        publishError(QStringLiteral("unknown device: the level before /set is a device id of "
                                    "gateway %1, or raw")
                         .arg(m_gatewayId),
                     topic);
        return;
    case BridgeTopics::SetRaw:
        if (!m_settings.allowRaw) {
            publishError(QStringLiteral("raw frames are off: the bridge was started without "
                                        "--allow-raw"),
                         topic);
            return;
        }
        if (!BridgePayloads::parseFrame(payload, &command.frame, &error)) {
            publishError(error, topic);
            return;
        }
        break;
    case BridgeTopics::SetDevice: {
        const Devices::BaseDeviceProperties* properties
            = m_session->hasDevice(deviceId) ? m_configuration.getDeviceById(deviceId) : nullptr;
        if (!properties) {
            publishError(QStringLiteral("device %1 is not a device of gateway %2")
                             .arg(deviceId)
                             .arg(m_gatewayId),
                         topic);
            return;
        }
        if (!BridgePayloads::parseCommand(payload, &command.command, &error)) {
            publishError(error, topic);
            return;
        }
        // Checked now, online or not: a command that can never be sent is said so at once.
        if (DeviceCommand::frames(*properties, command.command, &error,
                                  m_configuration.maxSoundSourcesCount(deviceId))
                .isEmpty()) {
            publishError(error.isEmpty() ? QStringLiteral("command refused") : error, topic);
            return;
        }
        // Set only for device commands; raw frames keep -1.
        command.deviceId = deviceId;
        break;
    }
    }
    handleCommand(command);
}

void GatewayBridge::handleCommand(const CommandQueue::Command& command)
{
    // Sent at once only with nothing queued ahead, so commands keep their order of arrival.
    if (m_session->isOnline() && m_queue.isEmpty() && m_inFlight < MAX_IN_FLIGHT) {
        carryOut(command);
        return;
    }
    // enqueue fails when the queue's command or byte limit is reached; the command is refused
    // rather than waiting.
    if (!m_queue.enqueue(command)) {
        publishError(QStringLiteral("command dropped: %1 commands (%2 bytes) already wait for "
                                    "gateway %3, at most %4 commands and %5 bytes")
                         .arg(m_queue.size())
                         .arg(m_queue.bytes())
                         .arg(m_gatewayId)
                         .arg(CommandQueue::MAX_COMMANDS)
                         .arg(CommandQueue::MAX_BYTES),
                     command.topic);
        return;
    }
    // The timer is set again for the earliest deadline now in the queue.
    scheduleExpiry();
}

void GatewayBridge::carryOut(const CommandQueue::Command& command)
{
    QString error;
    // A device command is built into frames by the session; a raw frame is sent as parsed.
    const bool sent = command.deviceId >= 0
                          ? m_session->command(command.deviceId, command.command, &error)
                          : m_session->sendFrame(command.frame, &error);
    if (!sent)
        publishError(error.isEmpty() ? QStringLiteral("command not sent") : error, command.topic);
}

void GatewayBridge::drainQueue()
{
    if (m_queue.isEmpty())
        return;
    // Read once per drain: a command whose deadline passes during the loop is still sent.
    const qint64 now = m_clock.elapsed();
    while (!m_stopping && m_session->isOnline() && !m_queue.isEmpty()
           && m_inFlight < MAX_IN_FLIGHT) {
        const CommandQueue::Command command = m_queue.takeFirst();
        // An expired command takes no slot in flight, so the loop goes on to the next one.
        if (command.deadline <= now)
            publishError(expiredMessage(), command.topic);
        else
            carryOut(command);
    }
    // The timer follows the deadline of whatever is left, or stops when nothing is.
    scheduleExpiry();
}

QString GatewayBridge::expiredMessage() const
{
    return QStringLiteral("command expired: it waited %1 ms for gateway %2 (--command-ttl-ms)")
        .arg(m_settings.commandTtlMs)
        .arg(m_gatewayId);
}

void GatewayBridge::expireCommands()
{
    // Commands whose deadline has passed leave the queue and are each answered as expired.
    for (const CommandQueue::Command& command : m_queue.takeExpired(m_clock.elapsed()))
        publishError(expiredMessage(), command.topic);
    scheduleExpiry();
}

void GatewayBridge::scheduleExpiry()
{
    const qint64 next = m_queue.nextDeadline();
    if (next < 0) {
        m_expiryTimer.stop();
        return;
    }
    // Example: deadline 35000 at clock 34200 gives 800 ms; a deadline already passed gives 0,
    // firing on the next loop pass, and the one-day bound keeps the int conversion in range.
    m_expiryTimer.start(int(qBound<qint64>(0, next - m_clock.elapsed(), 24 * 3600 * 1000)));
}

} // namespace Cli
} // namespace Velmar
