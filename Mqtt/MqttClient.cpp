// SPDX-License-Identifier: BSD-3-Clause
#include "MqttClient.h"

#include "Log/Logger.h"

#include <QSocketNotifier>
#include <QTimer>

#include <mosquitto.h>

#include <mutex>

#include <sys/ioctl.h>

namespace Velmar {
namespace Mqtt {

using Log::Logger;

namespace {

// Packets read on one wake-up of the read notifier at most.
const int MAX_PACKETS_PER_READ = 256;
// A publish packet's header and length fields, at most.
const int PACKET_OVERHEAD = 8;

QString errorText(int rc)
{
    return QString::fromUtf8(mosquitto_strerror(rc));
}

} // namespace

MqttClient::MqttClient(QObject* parent)
    : QObject(parent)
{
    static std::once_flag initialized;
    std::call_once(initialized, [] { mosquitto_lib_init(); });

    // A random client id and a clean session: subscriptions are made again on each connection.
    m_mosq = mosquitto_new(nullptr, true, this);
    Q_ASSERT(m_mosq);
    mosquitto_connect_callback_set(m_mosq, &MqttClient::onConnectCallback);
    mosquitto_disconnect_callback_set(m_mosq, &MqttClient::onDisconnectCallback);
    mosquitto_message_callback_set(m_mosq, &MqttClient::onMessageCallback);

    m_miscTimer = new QTimer(this);
    m_miscTimer->setInterval(1000);
    connect(m_miscTimer, &QTimer::timeout, this, [this] {
        mosquitto_loop_misc(m_mosq);
        afterIo();
    });
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &MqttClient::startConnect);
}

MqttClient::~MqttClient()
{
    // The handle closes the socket: the notifiers must not watch it any longer, and
    // nothing is emitted from here.
    m_wanted = false;
    m_connected = false;
    delete m_readNotifier;
    delete m_writeNotifier;
    mosquitto_destroy(m_mosq);
}

void MqttClient::setServer(const QString& host, quint16 port)
{
    m_host = host;
    m_port = port;
}

void MqttClient::setCredentials(const QString& user, const QString& password)
{
    const QByteArray u = user.toUtf8();
    const QByteArray p = password.toUtf8();
    const int rc = mosquitto_username_pw_set(m_mosq, u.isEmpty() ? nullptr : u.constData(),
                                             p.isEmpty() ? nullptr : p.constData());
    if (rc != MOSQ_ERR_SUCCESS)
        emit errorOccurred(tr("MQTT credentials refused: %1").arg(errorText(rc)));
}

void MqttClient::setCaFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray file = path.toLocal8Bit();
    const int rc = mosquitto_tls_set(m_mosq, file.constData(), nullptr, nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS)
        emit errorOccurred(tr("MQTT CA file %1 refused: %2").arg(Logger::printable(path), errorText(rc)));
}

void MqttClient::setWill(const QString& topic, const QByteArray& payload, int qos, bool retain)
{
    const QByteArray t = topic.toUtf8();
    const int rc = payload.size() > MAX_PAYLOAD
        ? MOSQ_ERR_PAYLOAD_SIZE
        : mosquitto_will_set(m_mosq, t.constData(), payload.size(), payload.constData(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS)
        emit errorOccurred(tr("MQTT will on %1 refused: %2").arg(Logger::printable(topic), errorText(rc)));
}

void MqttClient::setKeepAlive(int seconds)
{
    m_keepAlive = qBound(5, seconds, 65535);
}

void MqttClient::connectToBroker()
{
    m_wanted = true;
    m_retryMs = FIRST_RETRY_MS;
    m_retryTimer->stop();
    if (m_readNotifier)
        return;
    startConnect();
}

void MqttClient::disconnectFromBroker()
{
    m_wanted = false;
    m_retryTimer->stop();
    // Sends DISCONNECT and closes the socket, which calls back onDisconnectCallback().
    mosquitto_disconnect(m_mosq);
    afterIo();
}

bool MqttClient::isConnected() const
{
    return m_connected;
}

bool MqttClient::publish(const QString& topic, const QByteArray& payload, int qos, bool retain)
{
    // Offline, the library would queue messages of qos 1 and 2 without bound.
    if (!m_connected || payload.size() > MAX_PAYLOAD)
        return false;
    const QByteArray t = topic.toUtf8();
    // The library queues whatever the socket does not take at once, without a bound.
    const qint64 size = qint64(payload.size()) + t.size() + PACKET_OVERHEAD;
    if (m_unsentBytes + size > MAX_UNSENT_BYTES) {
        if (!m_refusing)
            Logger(Logger::Warning) << "MQTT broker" << Logger::printable(m_host)
                                    << "does not keep up: messages dropped until"
                                    << QString::number(m_unsentBytes) << "bytes are sent";
        m_refusing = true;
        return false;
    }
    const int rc = mosquitto_publish(m_mosq, nullptr, t.constData(), payload.size(),
                                     payload.constData(), qos, retain);
    if (rc == MOSQ_ERR_SUCCESS)
        m_unsentBytes += size;
    afterIo();
    return rc == MOSQ_ERR_SUCCESS;
}

bool MqttClient::subscribe(const QString& filter, int qos)
{
    const QByteArray f = filter.toUtf8();
    if (qos < 0 || qos > 2 || mosquitto_sub_topic_check(f.constData()) != MOSQ_ERR_SUCCESS)
        return false;
    m_subscriptions.insert(filter, qos);
    if (!m_connected)
        return true;
    const int rc = mosquitto_subscribe(m_mosq, nullptr, f.constData(), qos);
    afterIo();
    return rc == MOSQ_ERR_SUCCESS;
}

void MqttClient::onConnectCallback(mosquitto*, void* self, int rc)
{
    static_cast<MqttClient*>(self)->handleConnack(rc);
}

void MqttClient::onDisconnectCallback(mosquitto*, void* self, int rc)
{
    auto* client = static_cast<MqttClient*>(self);
    client->connectionLost(rc == MOSQ_ERR_SUCCESS ? tr("disconnected") : errorText(rc));
}

void MqttClient::onMessageCallback(mosquitto*, void* self, const mosquitto_message* message)
{
    static_cast<MqttClient*>(self)->handleMessage(message);
}

void MqttClient::startConnect()
{
    if (!m_wanted)
        return;
    unwatchSocket();
    const QByteArray host = m_host.toUtf8();
    const int rc = mosquitto_connect_async(m_mosq, host.constData(), m_port, m_keepAlive);
    if (rc != MOSQ_ERR_SUCCESS || mosquitto_socket(m_mosq) < 0) {
        Logger(Logger::Warning) << "MQTT broker" << Logger::printable(m_host) << QString::number(m_port)
                                << "not reached:" << errorText(rc);
        scheduleRetry();
        return;
    }
    watchSocket();
}

void MqttClient::watchSocket()
{
    const int fd = mosquitto_socket(m_mosq);
    m_readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this, fd] {
        // The library reads one packet a call: go on while more has arrived, so that a
        // burst is not read one packet per pass of the event loop, up to a bound that
        // leaves the other sockets and timers their turn.
        for (int i = 0; i < MAX_PACKETS_PER_READ; ++i) {
            if (mosquitto_loop_read(m_mosq, 1) != MOSQ_ERR_SUCCESS
                || mosquitto_socket(m_mosq) != fd)
                break;
            int pending = 0;
            if (::ioctl(fd, FIONREAD, &pending) != 0 || pending <= 0)
                break;
        }
        afterIo();
    });
    m_writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] {
        mosquitto_loop_write(m_mosq, 1);
        afterIo();
    });
    m_writeNotifier->setEnabled(mosquitto_want_write(m_mosq));
    m_miscTimer->start();
}

void MqttClient::unwatchSocket()
{
    // Called from the notifiers' own slots too: disabled at once, deleted later.
    for (QSocketNotifier** n : {&m_readNotifier, &m_writeNotifier}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
    m_miscTimer->stop();
}

void MqttClient::afterIo()
{
    if (mosquitto_socket(m_mosq) < 0) {
        // Closed by the library, whether or not it called back.
        connectionLost(tr("connection closed"));
        return;
    }
    const bool unsent = mosquitto_want_write(m_mosq);
    if (!unsent) {
        m_unsentBytes = 0;
        m_refusing = false;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(unsent);
}

void MqttClient::connectionLost(const QString& reason)
{
    const bool watching = m_readNotifier != nullptr;
    unwatchSocket();
    if (m_connected) {
        m_connected = false;
        emit disconnected(reason);
    }
    if (watching && m_wanted && !m_retryTimer->isActive())
        scheduleRetry();
}

void MqttClient::scheduleRetry()
{
    if (!m_wanted)
        return;
    m_retryTimer->start(m_retryMs);
    m_retryMs = qMin(m_retryMs * 2, LAST_RETRY_MS);
}

void MqttClient::handleConnack(int rc)
{
    if (rc != 0) {
        // The broker closes the connection after a refusal; the retry follows from that.
        emit errorOccurred(tr("MQTT broker refused the connection: %1")
                               .arg(QString::fromUtf8(mosquitto_connack_string(rc))));
        return;
    }
    m_connected = true;
    m_retryMs = FIRST_RETRY_MS;
    // A new connection starts with an empty queue.
    m_unsentBytes = 0;
    m_refusing = false;
    for (auto it = m_subscriptions.cbegin(); it != m_subscriptions.cend(); ++it)
        mosquitto_subscribe(m_mosq, nullptr, it.key().toUtf8().constData(), it.value());
    emit connected();
}

void MqttClient::handleMessage(const mosquitto_message* message)
{
    const QString topic = QString::fromUtf8(message->topic);
    if (message->payloadlen < 0 || message->payloadlen > MAX_PAYLOAD) {
        Logger(Logger::Warning) << "MQTT message on" << Logger::printable(topic) << "dropped:"
                                << QString::number(message->payloadlen) << "bytes";
        return;
    }
    emit messageReceived(topic,
                         QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
                         message->retain);
}

} // namespace Mqtt
} // namespace Velmar
