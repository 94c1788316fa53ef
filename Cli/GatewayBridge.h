// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BridgeTopics.h"
#include "CommandQueue.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace Velmar {
namespace Devices {
class Configuration;
}
namespace Commissioning {
class PlantSession;
}
namespace Mqtt {
class MqttClient;
}

namespace Cli {

/**
 * One gateway of a project on an MQTT broker: its live session (states, events,
 * commands) on one side, its own broker connection on the other, whose last
 * will marks the gateway offline when the bridge dies. Commands for an offline
 * gateway wait in a CommandQueue until it is back or their time is up, and so
 * do commands that come faster than the gateway acknowledges them: at most
 * MAX_IN_FLIGHT frames are handed to the session unanswered, so that a broker
 * client's flood never grows the driver's queue. Every command that cannot be
 * carried out is answered on the error topic.
 */
class GatewayBridge : public QObject
{
    Q_OBJECT

public:
    /** Frames sent to the gateway and not yet acknowledged, at most. */
    static const int MAX_IN_FLIGHT = 64;

    struct Settings
    {
        BridgeTopics topics;
        bool discovery = true;
        QString discoveryPrefix;
        bool allowRaw = false;
        int commandTtlMs = 30000;
        QString mqttHost;
        quint16 mqttPort = 1883;
        QString mqttUser;
        QString mqttPassword;
        QString mqttCaFile;
    };

    /** Gateway @p gatewayId of @p configuration, which must outlive the bridge. */
    GatewayBridge(const Devices::Configuration& configuration, int gatewayId,
                  const Settings& settings, QObject* parent = nullptr);
    ~GatewayBridge() override;

    int gatewayId() const { return m_gatewayId; }
    /** Where and how to reach the gateway; call before start(). */
    void setGatewayConnection(const QString& host, quint16 port, bool hmac,
                              const QString& password);

    /** Connects to the broker and opens the gateway's session. */
    void start();
    /**
     * Publishes "offline" for the gateway, closes its session and leaves the broker
     * cleanly; stopped() follows once the broker connection is closed.
     */
    void stop();

    Commissioning::PlantSession* session() const { return m_session; }
    Mqtt::MqttClient* client() const { return m_client; }
    const CommandQueue& queue() const { return m_queue; }

signals:
    void stopped();
    /** A line for the operator's log; texts from peers are already made printable. */
    void note(const QString& line);

private:
    void onBrokerConnected();
    void onSetMessage(const QString& topic, const QByteArray& payload, bool retained);
    void onGatewayOnline();
    void onGatewayOffline(const QString& reason);
    void publishStatus();
    /** The state of @p deviceId when it changed, or @p again even when it did not. */
    void publishState(int deviceId, bool again = false);
    void publishChangedStates();
    void publishAllStates(bool again = false);
    void publishDiscovery();
    void publishError(const QString& message, const QString& topic);
    /** Publishes a retained message unless the broker holds it from this connection already. */
    void publishRetained(const QString& topic, const QByteArray& payload);
    void handleCommand(const CommandQueue::Command& command);
    void carryOut(const CommandQueue::Command& command);
    void drainQueue();
    QString expiredMessage() const;
    void expireCommands();
    void scheduleExpiry();

    const Devices::Configuration& m_configuration;
    const int m_gatewayId;
    const Settings m_settings;
    Commissioning::PlantSession* m_session;
    Mqtt::MqttClient* m_client;
    CommandQueue m_queue;
    QTimer m_expiryTimer;
    // States changed since the last pass of the event loop: a burst of events for one
    // device publishes its last state once, not every step of it.
    QSet<int> m_changed;
    QTimer m_changeTimer;
    QElapsedTimer m_clock;
    QString m_projectId;
    QString m_gatewayName;
    // Every event frame goes there: made once, not per frame.
    const QString m_eventTopic;
    QByteArray m_publishedStatus;
    // What this broker connection has retained, by topic: a state or a configuration per
    // device at most.
    QHash<QString, QByteArray> m_retained;
    int m_inFlight = 0;
    bool m_stopping = false;
    bool m_gatewayReported = false;
    // From online to statesAsked: the states are being asked afresh.
    bool m_asking = false;
};

} // namespace Cli
} // namespace Velmar
