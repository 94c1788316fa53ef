// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "MqttGlobal.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;
struct mosquitto;
struct mosquitto_message;

namespace Velmar {
namespace Mqtt {

/**
 * An MQTT client driven by the Qt event loop of the thread it lives in: the
 * broker connection's socket sits under QSocketNotifiers and a timer keeps the
 * connection alive, so no second thread is started.
 *
 * Once connectToBroker() is called the client keeps the connection up: a broker
 * that goes away or cannot be reached is tried again after 1 s, then 2 s, 4 s...
 * up to 30 s, and connected() is emitted again on each success. Subscriptions are
 * remembered and made again on every new connection.
 *
 * Set the server, credentials, CA file and will before connectToBroker().
 *
 * Signals are emitted from inside the library's processing: a slot may call any
 * member, but must destroy the client only with deleteLater().
 *
 * Host names are resolved synchronously when connecting; give an address where the
 * event loop must never wait on a name server.
 */
class MQTT_EXPORT MqttClient : public QObject
{
    Q_OBJECT

public:
    /** Larger payloads are refused when published and dropped when received. */
    static constexpr int MAX_PAYLOAD = 256 * 1024;
    /**
     * Published bytes the broker has not taken yet, at most: beyond them publish()
     * refuses, so that a broker that reads slowly or not at all cannot make the
     * client's memory grow without bound.
     */
    static constexpr qint64 MAX_UNSENT_BYTES = 16 * 1024 * 1024;
    static constexpr int FIRST_RETRY_MS = 1000;
    static constexpr int LAST_RETRY_MS = 30000;

    explicit MqttClient(QObject* parent = nullptr);
    ~MqttClient() override;

    void setServer(const QString& host, quint16 port);
    void setCredentials(const QString& user, const QString& password);
    /** CA certificates that the broker's must chain to; a non-empty path turns TLS on. */
    void setCaFile(const QString& path);
    /** What the broker publishes for this client when its connection is lost uncleanly. */
    void setWill(const QString& topic, const QByteArray& payload, int qos, bool retain);
    /** Seconds between keep-alive pings (at least 5). */
    void setKeepAlive(int seconds);

    void connectToBroker();
    /** Closes the connection cleanly (the will is not published) and stops reconnecting. */
    void disconnectFromBroker();
    bool isConnected() const;

    /**
     * False when not connected, the topic is invalid, the payload is too big or
     * MAX_UNSENT_BYTES wait to be sent already.
     */
    bool publish(const QString& topic, const QByteArray& payload, int qos = 0, bool retain = false);
    /** Remembered, and sent now when connected; false for an invalid filter or qos. */
    bool subscribe(const QString& filter, int qos = 0);

signals:
    void connected();
    void disconnected(const QString& reason);
    void messageReceived(const QString& topic, const QByteArray& payload, bool retained);
    void errorOccurred(const QString& message);

private:
    static void onConnectCallback(mosquitto* mosq, void* self, int rc);
    static void onDisconnectCallback(mosquitto* mosq, void* self, int rc);
    static void onMessageCallback(mosquitto* mosq, void* self, const mosquitto_message* message);

    void startConnect();
    void watchSocket();
    void unwatchSocket();
    void afterIo();
    void connectionLost(const QString& reason);
    void scheduleRetry();
    void handleConnack(int rc);
    void handleMessage(const mosquitto_message* message);

    mosquitto* m_mosq = nullptr;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QTimer* m_miscTimer = nullptr;
    QTimer* m_retryTimer = nullptr;

    QString m_host = QStringLiteral("127.0.0.1");
    quint16 m_port = 1883;
    int m_keepAlive = 60;
    int m_retryMs = FIRST_RETRY_MS;
    bool m_wanted = false;
    bool m_connected = false;
    // Handed to the library since its queue was last empty (written to the socket).
    qint64 m_unsentBytes = 0;
    bool m_refusing = false;
    QMap<QString, int> m_subscriptions;
};

} // namespace Mqtt
} // namespace Velmar
