// SPDX-License-Identifier: BSD-3-Clause
// The bridge's parts that need no broker or gateway: topics, payloads from broker
// clients, the command queue, discovery configuration and the secret file check.

#include "BridgeOptions.h"
#include "BridgePayloads.h"
#include "BridgeTopics.h"
#include "CommandQueue.h"
#include "DiscoveryConfig.h"

#include "common/Files.h"

#include <Commissioning/StateQuery.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Velmar::Cli;
using Velmar::Commissioning::StateQuery;

// Data-driven Qt tests call pure bridge functions directly and compare their return values,
// out-parameters and messages with table rows. Each *_data slot adds one row per case, and its
// paired slot fetches the columns and asserts. Error columns hold only a fragment that the message
// must contain, and an empty fragment marks the success rows. The queue tests drive one
// CommandQueue through a fixed order of enqueue and take calls, checking counts and byte totals
// after each step. secretFile writes a real file in a temporary directory and sets its mode before
// reading it.
class tst_BridgeParts : public QObject
{
    Q_OBJECT

private slots:
    void prefix_data();
    void prefix();
    void setTopic_data();
    void setTopic();
    void command_data();
    void command();
    void frame_data();
    void frame();
    void errorPayloadIsJson();
    void queueBound();
    void queueExpiry();
    void discovery_data();
    void discovery();
    void discoveryIds();
    void secretFile_data();
    void secretFile();
};

// Rows pair a candidate prefix with whether isValidPrefix must accept it. Refused cases cover
// empty input, the MQTT wildcards + and #, a leading $ (a level brokers keep for themselves),
// empty levels from leading, trailing or double slashes, control characters and overlong input.
void tst_BridgeParts::prefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("valid");
    QTest::newRow("default") << "kelvonet" << true;
    QTest::newRow("two levels") << "site/north" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plus") << "a/+" << false;
    QTest::newRow("hash") << "a#" << false;
    QTest::newRow("broker's own") << "$SYS" << false;
    QTest::newRow("leading slash") << "/kelvonet" << false;
    QTest::newRow("trailing slash") << "kelvonet/" << false;
    QTest::newRow("empty level") << "a//b" << false;
    QTest::newRow("control") << "a\nb" << false;
    // QChar(0) builds a one-character string holding NUL. A "\0" literal would convert to an empty
    // string and only repeat the empty row.
    QTest::newRow("nul") << QString(QChar(0)) << false;
    // One character past MAX_PREFIX_LENGTH, so an off-by-one in the bound makes this row fail.
    QTest::newRow("too long") << QString(BridgeTopics::MAX_PREFIX_LENGTH + 1, QLatin1Char('a'))
                              << false;
}

void tst_BridgeParts::prefix()
{
    QFETCH(QString, prefix);
    QFETCH(bool, valid);
    QString error;
    QCOMPARE(BridgeTopics::isValidPrefix(prefix, &error), valid);
    // The error text must be filled exactly when the prefix is refused, and left empty when it is
    // accepted.
    QCOMPARE(error.isEmpty(), valid);
}

// Each row is a topic received under prefix "p/q" for gateway 7, with the target parseSet must
// report and the device id it must give. A value of -1 means no id is expected.
void tst_BridgeParts::setTopic_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("device");
    QTest::newRow("device") << "p/q/7/12/set" << int(BridgeTopics::SetDevice) << 12;
    QTest::newRow("raw") << "p/q/7/raw/set" << int(BridgeTopics::SetRaw) << -1;
    QTest::newRow("not a number") << "p/q/7/lamp/set" << int(BridgeTopics::SetBadDevice) << -1;
    QTest::newRow("negative") << "p/q/7/-1/set" << int(BridgeTopics::SetBadDevice) << -1;
    // 99999999999 is beyond the 32-bit int range, so a conversion that wrapped around would
    // produce a plausible id instead of SetBadDevice.
    QTest::newRow("overflow") << "p/q/7/99999999999/set" << int(BridgeTopics::SetBadDevice) << -1;
    QTest::newRow("empty device") << "p/q/7//set" << int(BridgeTopics::SetBadDevice) << -1;
    QTest::newRow("other gateway") << "p/q/8/12/set" << int(BridgeTopics::SetNone) << -1;
    // "77" begins with "7", so comparing topics as plain string prefixes would accept this other
    // gateway. SetNone requires comparison level by level.
    QTest::newRow("gateway prefix of another")
        << "p/q/77/12/set" << int(BridgeTopics::SetNone) << -1;
    QTest::newRow("state") << "p/q/7/12/state" << int(BridgeTopics::SetNone) << -1;
    // An extra level means the topic is not a set topic at all (SetNone), rather than a set topic
    // with a bad device.
    QTest::newRow("deeper") << "p/q/7/1/2/set" << int(BridgeTopics::SetNone) << -1;
    QTest::newRow("too short") << "p/q/7/set" << int(BridgeTopics::SetNone) << -1;
}

void tst_BridgeParts::setTopic()
{
    QFETCH(QString, topic);
    QFETCH(int, target);
    QFETCH(int, device);
    // The prefix has two levels, so the gateway id is the third level and the device is the
    // fourth.
    const BridgeTopics topics(QStringLiteral("p/q"));
    QCOMPARE(topics.setFilter(7), QStringLiteral("p/q/7/+/set"));
    QCOMPARE(topics.set(7, 12), QStringLiteral("p/q/7/12/set"));
    QCOMPARE(topics.state(7, 12), QStringLiteral("p/q/7/12/state"));
    QCOMPARE(topics.status(7), QStringLiteral("p/q/7/status"));
    QCOMPARE(topics.rawSet(7), QStringLiteral("p/q/7/raw/set"));
    // Preset to -1 so that rows expecting -1 pass whether parseSet writes -1 or leaves the id
    // alone.
    int id = -1;
    // The target column stores the enum as int, so the result is cast before comparing.
    QCOMPARE(int(topics.parseSet(topic, 7, &id)), target);
    QCOMPARE(id, device);
}

// Rows map a raw MQTT payload to the map parseCommand must yield and a fragment of its error. The
// limits exercised are 1 to 8 keys, keys of 1 to 64 characters, text values up to 64 characters,
// payloads up to 4096 bytes, and values that are true/false, a number or a text.
void tst_BridgeParts::command_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QString>("error");
    QTest::newRow("switch") << QByteArray("{\"on\":false}") << QVariantMap{{"on", false}}
                            << QString();
    // A whole number must come out as int, not double. The userType loop in command() is what
    // enforces this.
    QTest::newRow("whole number is int")
        << QByteArray("{\"level\":40}") << QVariantMap{{"level", 40}} << QString();
    QTest::newRow("fraction stays double")
        << QByteArray("{\"setpoint\":21.5}") << QVariantMap{{"setpoint", 21.5}} << QString();
    // Whitespace around the object is accepted.
    QTest::newRow("text") << QByteArray(" {\"position\":\"stop\"} ")
                          << QVariantMap{{"position", "stop"}} << QString();
    // 1e300 is a whole number but far outside int range, so it must stay a double.
    QTest::newRow("huge number is not an int")
        << QByteArray("{\"level\":1e300}") << QVariantMap{{"level", 1e300}} << QString();
    QTest::newRow("garbage") << QByteArray("\xff\xfe{") << QVariantMap() << "malformed command";
    QTest::newRow("empty") << QByteArray() << QVariantMap() << "malformed command";
    QTest::newRow("array") << QByteArray("[1]") << QVariantMap() << "JSON object";
    // A top-level JSON string counts as malformed, while a top-level array gets the more specific
    // "JSON object" message.
    QTest::newRow("bare text") << QByteArray("\"on\"") << QVariantMap() << "malformed command";
    QTest::newRow("no key") << QByteArray("{}") << QVariantMap() << "1 to 8 keys";
    // Nine keys, one more than the eight allowed.
    QTest::newRow("too many keys")
        << QByteArray("{\"a\":1,\"b\":1,\"c\":1,\"d\":1,\"e\":1,\"f\":1,\"g\":1,\"h\":1,\"i\":1}")
        << QVariantMap() << "1 to 8 keys";
    QTest::newRow("nested") << QByteArray("{\"on\":{\"x\":1}}") << QVariantMap()
                            << "must be true/false, a number or a text";
    QTest::newRow("null") << QByteArray("{\"on\":null}") << QVariantMap()
                          << "must be true/false, a number or a text";
    // 65 characters, one over the 64-character limit for text values. The next row does the same
    // for a key.
    QTest::newRow("long text") << "{\"mode\":\"" + QByteArray(65, 'x') + "\"}" << QVariantMap()
                               << "longer than 64";
    QTest::newRow("long key") << "{\"" + QByteArray(65, 'k') + "\":1}" << QVariantMap()
                              << "1 to 64 characters";
    // The JSON is valid, but the 5000 spaces push the payload past 4096 bytes. The size limit
    // therefore holds even for parseable input.
    QTest::newRow("too big") << "{\"on\":true," + QByteArray(5000, ' ') + "}" << QVariantMap()
                             << "larger than 4096";
}

void tst_BridgeParts::command()
{
    QFETCH(QByteArray, payload);
    QFETCH(QVariantMap, expected);
    QFETCH(QString, error);
    QVariantMap command;
    QString message;
    const bool ok = BridgePayloads::parseCommand(payload, &command, &message);
    QCOMPARE(ok, error.isEmpty());
    // contains("") is always true, so success rows pass whatever the message holds.
    QVERIFY2(message.contains(error), qPrintable(message));
    QCOMPARE(command, expected);
    // QVariant equality can treat int 40 and double 40.0 as equal, so each value's type is
    // compared separately.
    for (auto it = command.cbegin(); it != command.cend(); ++it)
        QCOMPARE(it.value().userType(), expected.value(it.key()).userType());
}

// A payload is accepted only when it holds exactly one frame from * to ##, with one trailing
// newline allowed. An empty frame column marks rejection.
void tst_BridgeParts::frame_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("frame");
    QTest::newRow("frame") << QByteArray("*1*1*21##") << "*1*1*21##";
    QTest::newRow("line end") << QByteArray("*1*0*21##\n") << "*1*0*21##";
    QTest::newRow("two frames") << QByteArray("*1*1*21##*1*0*21##") << QString();
    QTest::newRow("no end") << QByteArray("*1*1*21") << QString();
    QTest::newRow("no start") << QByteArray("1*1*21##") << QString();
    // A carriage return inside the frame is refused as a control character, unlike the trailing
    // newline in the row above.
    QTest::newRow("control") << QByteArray("*1*1\r*21##") << QString();
    QTest::newRow("non-ASCII") << QByteArray("*1*1*2\xc3\xa9##") << QString();
    // Prefix and suffix add 5 + 2 bytes, so the payload is MAX_FRAME_BYTES + 7 bytes long.
    QTest::newRow("too long") << "*1*1*" + QByteArray(BridgePayloads::MAX_FRAME_BYTES, '1') + "##"
                              << QString();
}

void tst_BridgeParts::frame()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, frame);
    QString parsed;
    QString error;
    // A row succeeds exactly when it names a frame. On failure, parsed must stay empty and error
    // must be filled.
    QCOMPARE(BridgePayloads::parseFrame(payload, &parsed, &error), !frame.isEmpty());
    QCOMPARE(parsed, frame);
    QCOMPARE(error.isEmpty(), !frame.isEmpty());
}

void tst_BridgeParts::errorPayloadIsJson()
{
    // The topic holds a quote, a backslash, a newline and U+202E (right-to-left override), all of
    // which must be escaped in the JSON output.
    const QString topic = QStringLiteral("p/1/\"x\\\n\u202e/set");
    const QByteArray payload = BridgePayloads::error(QStringLiteral("bad \"one\""), topic);
    // Nothing a client wrote can break the object or reach a terminal raw.
    QVERIFY(!payload.contains('\n'));
    // These are the UTF-8 bytes of U+202E. They must be absent, so the character is written as a
    // JSON escape.
    QVERIFY(!payload.contains("\xe2\x80\xae"));
    const QJsonObject object = QJsonDocument::fromJson(payload).object();
    QCOMPARE(object.value("error").toString(), QStringLiteral("bad \"one\""));
    QCOMPARE(object.value("topic").toString(), topic);
    // The object has exactly two keys: the error and the topic.
    QCOMPARE(object.size(), 2);

    const QString longTopic(10000, QLatin1Char('t'));
    const QJsonObject cut
        = QJsonDocument::fromJson(BridgePayloads::error(QStringLiteral("e"), longTopic)).object();
    // The 10000-character topic is cut to MAX_QUOTED_TOPIC + 3 characters, so the payload length
    // does not grow with the topic.
    QCOMPARE(cut.value("topic").toString().size(), BridgePayloads::MAX_QUOTED_TOPIC + 3);
}

void tst_BridgeParts::queueBound()
{
    CommandQueue queue;
    CommandQueue::Command command;
    command.topic = QStringLiteral("kelvonet/1/2/set");
    command.deviceId = 2;
    command.command = {{"on", true}};
    // Each command gets deadline i so that the order returned by takeAll can be checked at both
    // ends.
    for (int i = 0; i < CommandQueue::MAX_COMMANDS; ++i) {
        command.deadline = i;
        QVERIFY(queue.enqueue(command));
    }
    // With the count bound reached, one more enqueue is refused and the queue is left unchanged.
    QVERIFY(!queue.enqueue(command));
    QCOMPARE(queue.size(), CommandQueue::MAX_COMMANDS);
    QVERIFY(queue.bytes() <= CommandQueue::MAX_BYTES);
    // takeAll returns the commands in insertion order, empties the queue and resets the byte total
    // to zero.
    const QList<CommandQueue::Command> all = queue.takeAll();
    QCOMPARE(all.size(), CommandQueue::MAX_COMMANDS);
    QCOMPARE(all.first().deadline, qint64(0));
    QCOMPARE(all.last().deadline, qint64(CommandQueue::MAX_COMMANDS - 1));
    QCOMPARE(queue.bytes(), qint64(0));

    // Few commands, but big ones: the byte bound holds on its own.
    CommandQueue::Command big;
    // A frame of MAX_BYTES / 4 characters fits alone, but a second one is refused. One such
    // command must therefore be charged more than half of MAX_BYTES.
    big.frame = QString(int(CommandQueue::MAX_BYTES / 4), QLatin1Char('1'));
    QVERIFY(queue.enqueue(big));
    QVERIFY(!queue.enqueue(big));
    QCOMPARE(queue.size(), 1);
}

void tst_BridgeParts::queueExpiry()
{
    CommandQueue queue;
    // An empty queue reports -1 as its next deadline.
    QCOMPARE(queue.nextDeadline(), qint64(-1));
    CommandQueue::Command command;
    // Inserted out of deadline order, with the deadline 100 repeated, to separate queue order from
    // deadline order.
    for (const qint64 deadline : {300, 100, 200, 100}) {
        command.deadline = deadline;
        command.topic = QString::number(deadline);
        QVERIFY(queue.enqueue(command));
    }
    // nextDeadline is the smallest deadline, not the deadline of the first command in line.
    QCOMPARE(queue.nextDeadline(), qint64(100));
    const qint64 all = queue.bytes();
    // takeFirst follows insertion order and returns the 300 command, even though it expires last.
    const CommandQueue::Command first = queue.takeFirst();
    QCOMPARE(first.topic, QStringLiteral("300"));
    QCOMPARE(queue.bytes(), all - first.bytes());
    // Enqueued again, the command goes to the back, giving the order 100, 200, 100, 300.
    QVERIFY(queue.enqueue(first));
    // A deadline equal to the time passed counts as expired (the 100 case), while 99 leaves
    // everything in place.
    QVERIFY(queue.takeExpired(99).isEmpty());
    // Both deadline-100 commands are taken, although the 200 command sits between them.
    QCOMPARE(queue.takeExpired(100).size(), 2);
    QCOMPARE(queue.nextDeadline(), qint64(200));
    const QList<CommandQueue::Command> later = queue.takeExpired(1000);
    QCOMPARE(later.size(), 2);
    // Oldest first, whatever the deadlines.
    QCOMPARE(later.at(0).topic, QStringLiteral("200"));
    QCOMPARE(later.at(1).topic, QStringLiteral("300"));
    QVERIFY(queue.isEmpty());
    QCOMPARE(queue.bytes(), qint64(0));
}

// Each row gives a device kind, its command keys, its state, the expected component (empty means
// nothing is published) and fields the config must hold. The set and state topics are those of
// gateway 3, device 9 under the default prefix.
void tst_BridgeParts::discovery_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariantMap>("state");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QVariantMap>("fields");
    const QString set = QStringLiteral("kelvonet/3/9/set");
    const QString state = QStringLiteral("kelvonet/3/9/state");
    QTest::newRow("light") << int(StateQuery::KindLight) << QStringList{"on"} << QVariantMap()
                           << "light"
                           << QVariantMap{{"command_topic", set},
                                          {"state_topic", state},
                                          {"payload_on", "{\"on\":true}"},
                                          {"payload_off", "{\"on\":false}"}};
    QTest::newRow("dimmer") << int(StateQuery::KindDimmer100) << QStringList{"on", "level"}
                            << QVariantMap() << "light"
                            << QVariantMap{
                                   {"brightness_command_topic", set},
                                   {"brightness_scale", 100},
                                   {"brightness_command_template", "{\"level\":{{ value }}}"}};
    QTest::newRow("shutter") << int(StateQuery::KindShutter) << QStringList{"position"}
                             << QVariantMap() << "cover"
                             << QVariantMap{{"command_topic", set},
                                            {"payload_stop", "{\"position\":\"stop\"}"}};
    QTest::newRow("zone") << int(StateQuery::KindZone) << QStringList{"setpoint", "mode"}
                          << QVariantMap() << "climate"
                          << QVariantMap{{"temperature_command_topic", set},
                                         {"current_temperature_topic", state}};
    QTest::newRow("probe") << int(StateQuery::KindNotControlledProbe) << QStringList()
                           << QVariantMap() << "sensor"
                           << QVariantMap{{"device_class", "temperature"},
                                          {"unit_of_measurement", "\u00b0C"}};
    // The meter's state carries a unit, and the config's unit_of_measurement must match it.
    QTest::newRow("electricity meter")
        << int(StateQuery::KindEnergyMeter) << QStringList()
        << QVariantMap{{"power", 1530}, {"unit", "W"}} << "sensor"
        << QVariantMap{{"device_class", "power"}, {"unit_of_measurement", "W"}};
    QTest::newRow("movement") << int(StateQuery::KindMovementSensor) << QStringList()
                              << QVariantMap() << "binary_sensor"
                              << QVariantMap{{"device_class", "motion"}};
    // A skipped kind publishes nothing, even though it has a command key.
    QTest::newRow("scenario: nothing to show")
        << int(StateQuery::KindSkipped) << QStringList{"scenario"} << QVariantMap() << ""
        << QVariantMap();
}

void tst_BridgeParts::discovery()
{
    QFETCH(int, kind);
    QFETCH(QStringList, keys);
    QFETCH(QVariantMap, state);
    QFETCH(QString, component);
    QFETCH(QVariantMap, fields);
    DiscoveryConfig::Device device;
    device.projectId = QStringLiteral("0123abcd");
    device.gatewayId = 3;
    device.deviceId = 9;
    device.kind = kind;
    // The quote, newline and U+202E check that the name is escaped in the JSON yet comes back
    // unchanged.
    device.description = QStringLiteral("Kitchen \"ceiling\"\n\u202e");
    device.commandKeys = keys;
    device.state = state;
    QCOMPARE(DiscoveryConfig::component(kind), component);
    // A default-constructed BridgeTopics uses the default prefix, which is the prefix the row
    // topics were built with.
    const QByteArray payload = DiscoveryConfig::payload(BridgeTopics(), device);
    if (component.isEmpty()) {
        QVERIFY(payload.isEmpty());
        return;
    }
    QCOMPARE(DiscoveryConfig::topic(QStringLiteral("hub"), device),
             QStringLiteral("hub/%1/kelvonet_0123abcd_3/9/config").arg(component));
    QVERIFY(!payload.contains('\n'));
    const QVariantMap config = QJsonDocument::fromJson(payload).object().toVariantMap();
    QCOMPARE(config.value("name").toString(), device.description);
    QCOMPARE(config.value("unique_id").toString(), QStringLiteral("kelvonet_0123abcd_3_9"));
    QCOMPARE(config.value("availability_topic").toString(), QStringLiteral("kelvonet/3/status"));
    // Values are compared as text, so brightness_scale 100 matches whether JSON yields it as int
    // or double.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QCOMPARE(config.value(it.key()).toString(), it.value().toString());
    // A device without commands gets no command topic: the hub would offer dead controls.
    if (keys.isEmpty())
        QVERIFY(!config.contains("command_topic"));
}

void tst_BridgeParts::discoveryIds()
{
    DiscoveryConfig::Device device;
    device.projectId = QStringLiteral("a/b+c#d e");
    device.gatewayId = 1;
    device.deviceId = 2;
    device.kind = StateQuery::KindLight;
    // Each '/', '+', '#' and space in the project id becomes '_' in the unique id.
    QCOMPARE(DiscoveryConfig::uniqueId(device), QStringLiteral("kelvonet_a_b_c_d_e_1_2"));
    // Four slashes means exactly five levels: the project id cannot add topic levels.
    QCOMPARE(DiscoveryConfig::topic(QStringLiteral("hub"), device).count(QLatin1Char('/')), 4);
}

// Only the first line of the file is the secret, and its line end (\n or \r\n) is stripped.
// Reading by the group is allowed; reading by everyone, or writing by the group or by others, is
// refused.
void tst_BridgeParts::secretFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("error");
    QTest::newRow("owner only") << 0600 << QByteArray("s3cret\nignored\n") << "s3cret"
                                << "";
    QTest::newRow("group may read") << 0640 << QByteArray("s3cret\r\n") << "s3cret"
                                    << "";
    QTest::newRow("no line end") << 0400 << QByteArray("s3cret") << "s3cret"
                                 << "";
    // 0644 also lets the group read, but the refusal names reading by everyone.
    QTest::newRow("everyone reads") << 0644 << QByteArray("s") << ""
                                    << "every user may read it";
    QTest::newRow("group writes") << 0620 << QByteArray("s") << ""
                                  << "other users may write it";
    QTest::newRow("others write") << 0602 << QByteArray("s") << ""
                                  << "other users may write it";
}

void tst_BridgeParts::secretFile()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, content);
    QFETCH(QString, secret);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mqtt-password"));
    QVERIFY(TestCommon::writeFile(path, content));
    // The exact mode is set after writing, so the process umask cannot change what a row tests.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    QString read;
    QString message;
    QCOMPARE(BridgeOptions::readSecretFile(path, &read, &message), error.isEmpty());
    QCOMPARE(read, secret);
    QVERIFY2(message.contains(error), qPrintable(message));
    if (!error.isEmpty())
        QVERIFY(message.contains(path));

    // A directory is refused as not a regular file. A missing file must fail too, though its
    // message is not checked.
    QVERIFY(!BridgeOptions::readSecretFile(dir.path(), &read, &message));
    QVERIFY2(message.contains(QStringLiteral("not a regular file")), qPrintable(message));
    QVERIFY(
        !BridgeOptions::readSecretFile(dir.filePath(QStringLiteral("missing")), &read, &message));
}

QTEST_GUILESS_MAIN(tst_BridgeParts)
#include "tst_bridgeparts.moc"
