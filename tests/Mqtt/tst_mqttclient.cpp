// SPDX-License-Identifier: BSD-3-Clause
#include "common/MosquittoBroker.h"
#include "Log/Logger.h"
#include "Mqtt/MqttClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <signal.h>
#include <memory>

using Velmar::Log::Logger;
using Velmar::Mqtt::MqttClient;

namespace {

// Given as the first argument, this switch makes the test binary run runWillHelper instead of the
// tests (see main).
const char WILL_HELPER[] = "--will-helper";
// Generous: the sanitizer build runs several times slower, and a reconnection waits 1 s first.
const int TIMEOUT_MS = 30000;

/** Connects with a will on TOPIC, prints "ready" once connected and runs until killed. */
int runWillHelper(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The helper needs the broker port in argv[2] and the will topic in argv[3]; with fewer
    // arguments it exits with code 2.
    if (argc < 4)
        return 2;
    MqttClient client;
    client.setServer(QStringLiteral("127.0.0.1"), quint16(QByteArray(argv[2]).toUShort()));
    // The will carries the payload "gone" at QoS 1, retained, and lastWillOnKill expects exactly
    // that payload.
    client.setWill(QString::fromUtf8(argv[3]), "gone", 1, true);
    // "ready" is printed on each connected signal, and the parent waits for it before killing this
    // process, so the will is registered by then.
    QObject::connect(&client, &MqttClient::connected, [] {
        QFile out;
        out.open(stdout, QIODevice::WriteOnly);
        out.write("ready\n");
        out.flush();
    });
    client.connectToBroker();
    // The event loop runs until the parent kills the process; nothing here ends it.
    return app.exec();
}

} // namespace

// Each test function gets a freshly started mosquitto broker, so no retained message or session
// carries over from another test.
class TstMqttClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTrip();
    void retainedForLateSubscriber();
    void oversizedPayload();
    void lastWillOnKill();
    void reconnectAfterBrokerRestart();
    void connectWhenBrokerStartsLate();
    void unsentBytesBoundedWhileBrokerStalls();

private:
    void startBroker();
    void stopBroker();
    std::unique_ptr<MqttClient> newClient();

    // Created in init and dropped in cleanup. m_port is read once in init, and clients made by
    // newClient() keep using it, so a broker stopped and started again must come back on the same
    // port.
    std::unique_ptr<TestCommon::MosquittoBroker> m_broker;
    quint16 m_port = 0;
};

void TstMqttClient::startBroker()
{
    // A failed QVERIFY inside this helper returns only from the helper, and the calling test goes
    // on.
    QVERIFY(m_broker->start());
}

void TstMqttClient::stopBroker()
{
    m_broker->stop();
}

// The client is only configured here; nothing connects until connectToBroker().
std::unique_ptr<MqttClient> TstMqttClient::newClient()
{
    auto client = std::make_unique<MqttClient>();
    client->setServer(QStringLiteral("127.0.0.1"), m_port);
    return client;
}

void TstMqttClient::init()
{
    // QSKIP in init skips the current test function.
    if (!TestCommon::MosquittoBroker::isInstalled())
        QSKIP("mosquitto is not installed (scripts/deps.sh installs it): no broker to test against");
    m_broker = std::make_unique<TestCommon::MosquittoBroker>();
    m_port = m_broker->port();
    startBroker();
}

void TstMqttClient::cleanup()
{
    // Destroying the helper after every test function means the next init builds a new broker.
    m_broker.reset();
}

void TstMqttClient::roundTrip()
{
    auto subscriber = newClient();
    auto publisher = newClient();
    QSignalSpy subscriberUp(subscriber.get(), &MqttClient::connected);
    QSignalSpy publisherUp(publisher.get(), &MqttClient::connected);
    QSignalSpy received(subscriber.get(), &MqttClient::messageReceived);
    // A subscription made while disconnected is accepted and is sent once the connection is up.
    QVERIFY(subscriber->subscribe(QStringLiteral("kelvonet/#"), 1));
    // A '#' that is not the last level makes the filter invalid, and it is refused at once.
    QVERIFY(!subscriber->subscribe(QStringLiteral("bad/#/filter")));
    // While disconnected, publish() refuses rather than holding the message.
    QVERIFY(!publisher->publish(QStringLiteral("kelvonet/early"), "x")); // not connected yet
    subscriber->connectToBroker();
    publisher->connectToBroker();
    QTRY_COMPARE_WITH_TIMEOUT(subscriberUp.count(), 1, TIMEOUT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(publisherUp.count(), 1, TIMEOUT_MS);
    QVERIFY(subscriber->isConnected());

    // The subscription (made before connecting) must be in place before the broker routes.
    const QByteArray binary("on\0\x01\xff", 5);
    // The comma expression publishes again on each poll until something arrives, so a first
    // publish that reached the broker before the subscription was in place does no harm.
    QTRY_VERIFY_WITH_TIMEOUT((publisher->publish(QStringLiteral("kelvonet/gw/1/state"), binary, 1),
                              received.count() > 0),
                             TIMEOUT_MS);
    const QList<QVariant> first = received.first();
    QCOMPARE(first.at(0).toString(), QStringLiteral("kelvonet/gw/1/state"));
    // The payload contains NUL and 0xff and must arrive byte for byte. The third signal argument
    // is the retain flag, which is false for a live message.
    QCOMPARE(first.at(1).toByteArray(), binary);
    QCOMPARE(first.at(2).toBool(), false);
    // A wildcard is allowed only in a filter, so publishing to it is refused.
    QVERIFY(!publisher->publish(QStringLiteral("kelvonet/+"), "wildcards are not topics"));

    // The largest payload allowed takes many writes: the socket must be watched until it is out.
    const QByteArray largest(MqttClient::MAX_PAYLOAD, 'L');
    // Exactly MAX_PAYLOAD bytes is still accepted.
    QVERIFY(publisher->publish(QStringLiteral("kelvonet/gw/large"), largest, 1));
    // (The loop above may have published the first message more than once.)
    QTRY_COMPARE_WITH_TIMEOUT(received.last().at(0).toString(), QStringLiteral("kelvonet/gw/large"),
                              TIMEOUT_MS);
    QCOMPARE(received.last().at(1).toByteArray(), largest);

    QSignalSpy down(publisher.get(), &MqttClient::disconnected);
    // After a requested disconnect the client reports itself down and refuses further publishes.
    publisher->disconnectFromBroker();
    QTRY_COMPARE_WITH_TIMEOUT(down.count(), 1, TIMEOUT_MS);
    QVERIFY(!publisher->isConnected());
    QVERIFY(!publisher->publish(QStringLiteral("kelvonet/late"), "x"));
}

void TstMqttClient::retainedForLateSubscriber()
{
    auto publisher = newClient();
    QSignalSpy publisherUp(publisher.get(), &MqttClient::connected);
    publisher->connectToBroker();
    QTRY_COMPARE_WITH_TIMEOUT(publisherUp.count(), 1, TIMEOUT_MS);
    // Published with the retain flag, so the broker keeps this message for subscribers that come
    // later.
    QVERIFY(publisher->publish(QStringLiteral("kelvonet/gw/status"), "online", 1, true));

    auto subscriber = newClient();
    QSignalSpy received(subscriber.get(), &MqttClient::messageReceived);
    // The subscription is made only after the retained message exists. Its delivery then carries
    // the retain flag true in the third argument.
    subscriber->subscribe(QStringLiteral("kelvonet/gw/status"));
    subscriber->connectToBroker();
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, TIMEOUT_MS);
    QCOMPARE(received.first().at(1).toByteArray(), QByteArray("online"));
    QCOMPARE(received.first().at(2).toBool(), true);
}

void TstMqttClient::oversizedPayload()
{
    auto client = newClient();
    QSignalSpy up(client.get(), &MqttClient::connected);
    QSignalSpy received(client.get(), &MqttClient::messageReceived);
    client->subscribe(QStringLiteral("big/#"));
    client->connectToBroker();
    QTRY_COMPARE_WITH_TIMEOUT(up.count(), 1, TIMEOUT_MS);
    // One byte over MAX_PAYLOAD is refused locally, before anything is sent.
    QVERIFY(!client->publish(QStringLiteral("big/out"), QByteArray(MqttClient::MAX_PAYLOAD + 1, 'x')));

    // Another publisher sends what this client must not keep, then a small message after it.
    QProcess pub;
    // With -s, mosquitto_pub reads the payload from standard input and sends it only when that
    // input is closed. Starting it now just checks that the tool exists, and the oversized message
    // goes out later.
    pub.start(QStringLiteral("/usr/bin/mosquitto_pub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
               QString::number(m_port), QStringLiteral("-t"), QStringLiteral("big/in"),
               QStringLiteral("-s")});
    if (!pub.waitForStarted())
        QSKIP("mosquitto_pub (package mosquitto-clients) is not installed");
    // Qos 0 messages: they may be sent before the subscription is in place, so repeat.
    QTRY_VERIFY_WITH_TIMEOUT(
        (QProcess::execute(QStringLiteral("/usr/bin/mosquitto_pub"),
                           {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                            QString::number(m_port), QStringLiteral("-t"), QStringLiteral("big/small"),
                            QStringLiteral("-m"), QStringLiteral("ok")}),
         received.count() > 0),
        TIMEOUT_MS);
    // From here on, warnings are collected and the previous handler is kept so it can be put back.
    QStringList warnings;
    const Logger::LineHandler previous = Logger::setLineHandler(
        [&warnings](Logger::Severity severity, const QString& text) {
            if (severity == Logger::Warning)
                warnings << text;
        });
    // Restored on every way out, a failed check included: the handler refers to this frame.
    const auto restore = qScopeGuard([&previous] { Logger::setLineHandler(previous); });
    // This is an incoming message one byte over the limit, sent to the topic "big/in".
    pub.write(QByteArray(MqttClient::MAX_PAYLOAD + 1, 'y'));
    pub.closeWriteChannel();
    QVERIFY(pub.waitForFinished());
    // The count taken before "big/after" lets the test see that messages still arrive after the
    // oversized one.
    const int before = received.count();
    QProcess::execute(QStringLiteral("/usr/bin/mosquitto_pub"),
                      {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                       QString::number(m_port), QStringLiteral("-t"), QStringLiteral("big/after"),
                       QStringLiteral("-m"), QStringLiteral("after")});
    // Late copies of the small message may still come in before it.
    QTRY_COMPARE_WITH_TIMEOUT(received.last().at(0).toString(), QStringLiteral("big/after"), TIMEOUT_MS);
    // Delivery goes on after the oversized message.
    QVERIFY(received.count() > before);
    // The oversized message is never handed to the application.
    for (const QList<QVariant>& message : qAsConst(received))
        QVERIFY(message.at(1).toByteArray().size() <= MqttClient::MAX_PAYLOAD);
    // Dropping it gives exactly one warning that names its topic, and the connection stays up.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QStringLiteral("big/in")), qPrintable(warnings.first()));
    QVERIFY(client->isConnected());
}

void TstMqttClient::lastWillOnKill()
{
    auto subscriber = newClient();
    QSignalSpy up(subscriber.get(), &MqttClient::connected);
    QSignalSpy received(subscriber.get(), &MqttClient::messageReceived);
    subscriber->subscribe(QStringLiteral("kelvonet/gw/status"), 1);
    subscriber->connectToBroker();
    QTRY_COMPARE_WITH_TIMEOUT(up.count(), 1, TIMEOUT_MS);

    // The helper is this same executable started with WILL_HELPER, the port and the will topic.
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(WILL_HELPER), QString::number(m_port),
                  QStringLiteral("kelvonet/gw/status")});
    QVERIFY(helper.waitForStarted());
    QByteArray output;
    // Output is collected until "ready" appears, and the wait also stops early if the helper has
    // exited.
    QTRY_VERIFY_WITH_TIMEOUT((output += helper.readAllStandardOutput()).contains("ready")
                                 || helper.state() == QProcess::NotRunning,
                             TIMEOUT_MS);
    // Still running proves the loop ended on "ready" and not on an early exit.
    QCOMPARE(helper.state(), QProcess::Running);
    // No will may arrive while the helper is alive.
    QCOMPARE(received.count(), 0);
    // QProcess::kill sends SIGKILL on Unix, so the helper cannot disconnect cleanly, and the
    // broker publishes its will.
    helper.kill();
    QVERIFY(helper.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, TIMEOUT_MS);
    QCOMPARE(received.first().at(0).toString(), QStringLiteral("kelvonet/gw/status"));
    QCOMPARE(received.first().at(1).toByteArray(), QByteArray("gone"));
}

void TstMqttClient::reconnectAfterBrokerRestart()
{
    auto subscriber = newClient();
    auto publisher = newClient();
    QSignalSpy subscriberUp(subscriber.get(), &MqttClient::connected);
    QSignalSpy subscriberDown(subscriber.get(), &MqttClient::disconnected);
    QSignalSpy publisherUp(publisher.get(), &MqttClient::connected);
    QSignalSpy received(subscriber.get(), &MqttClient::messageReceived);
    subscriber->subscribe(QStringLiteral("kelvonet/#"), 1);
    subscriber->connectToBroker();
    publisher->connectToBroker();
    QTRY_COMPARE_WITH_TIMEOUT(subscriberUp.count(), 1, TIMEOUT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(publisherUp.count(), 1, TIMEOUT_MS);

    // Stopping the broker drops both connections. The clients are expected to reconnect on their
    // own, without any call from the test.
    stopBroker();
    QTRY_COMPARE_WITH_TIMEOUT(subscriberDown.count(), 1, TIMEOUT_MS);
    QVERIFY(!subscriber->isConnected());
    startBroker();
    // A second connected signal from each client shows that each one reconnected to the restarted
    // broker.
    QTRY_COMPARE_WITH_TIMEOUT(subscriberUp.count(), 2, TIMEOUT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(publisherUp.count(), 2, TIMEOUT_MS);

    // The new broker knows nothing of the old session: the subscription must have been made again.
    QTRY_VERIFY_WITH_TIMEOUT((publisher->publish(QStringLiteral("kelvonet/again"), "back", 1),
                              received.count() > 0),
                             TIMEOUT_MS);
    QCOMPARE(received.first().at(0).toString(), QStringLiteral("kelvonet/again"));
}

void TstMqttClient::connectWhenBrokerStartsLate()
{
    // With no broker listening, the first connection attempt fails. The client must keep retrying
    // until the broker comes up.
    stopBroker();
    auto client = newClient();
    QSignalSpy up(client.get(), &MqttClient::connected);
    client->connectToBroker();
    startBroker();
    QTRY_COMPARE_WITH_TIMEOUT(up.count(), 1, TIMEOUT_MS);
    QVERIFY(client->isConnected());
}

void TstMqttClient::unsentBytesBoundedWhileBrokerStalls()
{
    auto client = newClient();
    QSignalSpy up(client.get(), &MqttClient::connected);
    client->connectToBroker();
    QTRY_COMPARE_WITH_TIMEOUT(up.count(), 1, TIMEOUT_MS);
    QStringList warnings;
    const Logger::LineHandler previous = Logger::setLineHandler(
        [&warnings](Logger::Severity severity, const QString& text) {
            if (severity == Logger::Warning)
                warnings << text;
        });
    const auto restore = qScopeGuard([&previous] { Logger::setLineHandler(previous); });

    // A broker that holds the connection open and reads nothing: the kernel's buffers
    // fill, then the library's queue would grow for as long as messages are published.
    const qint64 broker = m_broker->processId();
    QVERIFY(broker > 0);
    // SIGSTOP freezes the broker process, so the TCP connection stays open but nothing is read
    // from it.
    QCOMPARE(::kill(pid_t(broker), SIGSTOP), 0);
    // This guard resumes the broker on every way out of the test, a failed check included, so
    // cleanup can stop it normally.
    const auto resume = qScopeGuard([broker] { ::kill(pid_t(broker), SIGCONT); });
    const QByteArray payload(1024, 'p');
    // This cap of 256 MiB ends the loop if the client never refuses, and the next check then
    // fails.
    const qint64 most = 256 * 1024 * 1024;
    qint64 accepted = 0;
    // Payloads of 1 KiB are published until the client refuses one.
    while (accepted < most && client->publish(QStringLiteral("kelvonet/stall"), payload))
        accepted += payload.size();
    // If the loop ran all the way to the cap, no limit applied.
    QVERIFY2(accepted < most, "every message was taken");
    // At least half of MAX_UNSENT_BYTES must be accepted before the refusal, so the limit is not
    // reached far too early.
    QVERIFY(accepted >= MqttClient::MAX_UNSENT_BYTES / 2);
    // Once full, the client keeps refusing.
    QVERIFY(!client->publish(QStringLiteral("kelvonet/stall"), payload));
    // The whole stall produces a single warning, not one for each refused publish.
    QCOMPARE(warnings.size(), 1);

    // Once the broker reads again, the queue empties and publishing goes on.
    QCOMPARE(::kill(pid_t(broker), SIGCONT), 0);
    // Publishing is retried until the drained queue accepts a message again.
    QTRY_VERIFY_WITH_TIMEOUT(client->publish(QStringLiteral("kelvonet/stall"), payload), TIMEOUT_MS);
    QVERIFY(client->isConnected());
}

int main(int argc, char** argv)
{
    // With WILL_HELPER as the first argument, the process runs the will helper and never the
    // tests.
    if (argc > 1 && std::strcmp(argv[1], WILL_HELPER) == 0)
        return runWillHelper(argc, argv);
    // The application object exists before the tests run, because QSignalSpy waits and the clients
    // need its event loop.
    QCoreApplication app(argc, argv);
    TstMqttClient test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mqttclient.moc"
