// SPDX-License-Identifier: BSD-3-Clause
#include "DiscoveryConfig.h"

#include "JsonOutput.h"

#include <Commissioning/StateQuery.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using Velmar::Commissioning::StateQuery;

namespace Velmar {
namespace Cli {

// The prefix every discovery topic starts with unless another is passed to topic().
const char* const DiscoveryConfig::DEFAULT_PREFIX = "discovery";

namespace {

// The payloads the hub compares with the messages on the gateway's status topic.
const QString ONLINE = QStringLiteral("online");
const QString OFFLINE = QStringLiteral("offline");

// Only these survive in ids: a hub builds entity names and file names from them.
QString idText(const QString& text)
{
    // Each character maps to exactly one, so length is kept: "My-Home é" becomes "My_Home__";
    // letters outside ASCII are replaced too.
    QString out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool plain
            = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        out += plain ? c : QLatin1Char('_');
    }
    return out;
}

QString nodeId(const DiscoveryConfig::Device& device)
{
    // Project "villa 1" on gateway 3 gives "kelvonet_villa_1_3", which groups all of that
    // gateway's devices under one hub device.
    return QStringLiteral("kelvonet_%1_%2").arg(idText(device.projectId)).arg(device.gatewayId);
}

/** A reading a sensor shows: the state key, the hub's class and unit. */
struct Reading
{
    // The member of the state JSON that the value template reads.
    const char* key;
    // A null class or unit means the config gets none.
    const char* deviceClass;
    const char* unit;
};

bool sensorReading(int kind, Reading* reading)
{
    // Unknown kinds return false and leave *reading untouched.
    switch (kind) {
    case StateQuery::KindNotControlledProbe:
    case StateQuery::KindExternalProbe:
        *reading = {"temperature", "temperature", "\u00b0C"};
        return true;
    case StateQuery::KindEnergyMeter:
        *reading = {"power", nullptr, nullptr};
        return true;
    case StateQuery::KindLightSensor:
    case StateQuery::KindLightMovementSensor:
        *reading = {"lux", "illuminance", "lx"};
        return true;
    default:
        return false;
    }
}

// The literal the hub compares with payload_on, so no version of its template rules matters.
QString booleanTemplate(const QString& key, const QString& whenTrue, const QString& whenFalse)
{
    // The three-argument arg() fills %1, %2 and %3 in one pass, so a '%' inside the payloads is
    // not replaced again. For the light, key "on" gives {{ '{"on":true}' if value_json.on else
    // '{"on":false}' }}.
    return QStringLiteral("{{ '%2' if value_json.%1 else '%3' }}").arg(key, whenTrue, whenFalse);
}

} // namespace

QString DiscoveryConfig::component(int kind)
{
    // Kinds with no case here and no sensor reading give an empty string, which payload() treats
    // as a device to leave out.
    switch (kind) {
    case StateQuery::KindLight:
    case StateQuery::KindDimmer10:
    case StateQuery::KindDimmer100:
        return QStringLiteral("light");
    case StateQuery::KindShutter:
        return QStringLiteral("cover");
    case StateQuery::KindZone:
    case StateQuery::KindAirConditioner:
        return QStringLiteral("climate");
    case StateQuery::KindMovementSensor:
        return QStringLiteral("binary_sensor");
    default: {
        // The reading is only used to test whether the kind is a sensor.
        Reading reading{};
        return sensorReading(kind, &reading) ? QStringLiteral("sensor") : QString();
    }
    }
}

QString DiscoveryConfig::topic(const QString& prefix, const Device& device)
{
    // Prefix "discovery", a light on gateway 1 of project "p" with id 12 gives
    // "discovery/light/kelvonet_p_1/12/config".
    return QStringLiteral("%1/%2/%3/%4/config")
        .arg(prefix, component(device.kind), nodeId(device), QString::number(device.deviceId));
}

QString DiscoveryConfig::uniqueId(const Device& device)
{
    // The same device gives "kelvonet_p_1_12", used for both unique_id and object_id.
    return nodeId(device) + QLatin1Char('_') + QString::number(device.deviceId);
}

QByteArray DiscoveryConfig::payload(const BridgeTopics& topics, const Device& device)
{
    const QString kindComponent = component(device.kind);
    // An empty payload means no config for this kind.
    if (kindComponent.isEmpty())
        return QByteArray();
    const QString state = topics.state(device.gatewayId, device.deviceId);
    const QString set = topics.set(device.gatewayId, device.deviceId);
    // Any command key at all; only the cover decides on this, the light always gets a command
    // topic and climate looks for "setpoint".
    const bool commands = !device.commandKeys.isEmpty();
    // Every entity takes its availability from the gateway's status topic, and falls back to
    // "Device 12" or "Gateway 1" when no description or gateway name is known.
    QJsonObject config{
        {QStringLiteral("name"), device.description.isEmpty()
                                     ? QStringLiteral("Device %1").arg(device.deviceId)
                                     : device.description},
        {QStringLiteral("unique_id"), uniqueId(device)},
        {QStringLiteral("object_id"), uniqueId(device)},
        {QStringLiteral("availability_topic"), topics.status(device.gatewayId)},
        {QStringLiteral("payload_available"), ONLINE},
        {QStringLiteral("payload_not_available"), OFFLINE},
        {QStringLiteral("device"),
         QJsonObject{
             {QStringLiteral("identifiers"), QJsonArray{nodeId(device)}},
             {QStringLiteral("name"), device.gatewayName.isEmpty()
                                          ? QStringLiteral("Gateway %1").arg(device.gatewayId)
                                          : device.gatewayName}}}};

    if (kindComponent == QLatin1String("light")) {
        // The same strings serve as the command payloads and as the template's output, so the
        // state the hub reads matches payload_on and payload_off exactly.
        const QString on = QStringLiteral("{\"on\":true}");
        const QString off = QStringLiteral("{\"on\":false}");
        config.insert(QStringLiteral("state_topic"), state);
        config.insert(QStringLiteral("state_value_template"),
                      booleanTemplate(QStringLiteral("on"), on, off));
        config.insert(QStringLiteral("command_topic"), set);
        config.insert(QStringLiteral("payload_on"), on);
        config.insert(QStringLiteral("payload_off"), off);
        // Brightness is offered only when the device takes a "level" key; levels go both ways on a
        // 0–100 scale.
        if (device.commandKeys.contains(QLatin1String("level"))) {
            config.insert(QStringLiteral("brightness_state_topic"), state);
            config.insert(QStringLiteral("brightness_value_template"),
                          QStringLiteral("{{ value_json.level }}"));
            config.insert(QStringLiteral("brightness_command_topic"), set);
            config.insert(QStringLiteral("brightness_command_template"),
                          QStringLiteral("{\"level\":{{ value }}}"));
            config.insert(QStringLiteral("brightness_scale"), 100);
        }
    } else if (kindComponent == QLatin1String("cover")) {
        config.insert(QStringLiteral("state_topic"), state);
        config.insert(QStringLiteral("value_template"),
                      QStringLiteral("{{ value_json.position }}"));
        // These compare with the "position" member the value template reads.
        config.insert(QStringLiteral("state_opening"), QStringLiteral("up"));
        config.insert(QStringLiteral("state_closing"), QStringLiteral("down"));
        config.insert(QStringLiteral("state_stopped"), QStringLiteral("stop"));
        // Without command keys the cover only shows its state.
        if (commands) {
            config.insert(QStringLiteral("command_topic"), set);
            config.insert(QStringLiteral("payload_open"), QStringLiteral("{\"position\":\"up\"}"));
            config.insert(QStringLiteral("payload_close"),
                          QStringLiteral("{\"position\":\"down\"}"));
            config.insert(QStringLiteral("payload_stop"),
                          QStringLiteral("{\"position\":\"stop\"}"));
        }
    } else if (kindComponent == QLatin1String("climate")) {
        // The current and target temperatures come from one state topic, read with different keys.
        config.insert(QStringLiteral("current_temperature_topic"), state);
        config.insert(QStringLiteral("current_temperature_template"),
                      QStringLiteral("{{ value_json.temperature }}"));
        config.insert(QStringLiteral("temperature_state_topic"), state);
        config.insert(QStringLiteral("temperature_state_template"),
                      QStringLiteral("{{ value_json.setpoint }}"));
        config.insert(QStringLiteral("temperature_unit"), QStringLiteral("C"));
        config.insert(QStringLiteral("precision"), 0.1);
        // The target can be set only when the device takes a "setpoint" key.
        if (device.commandKeys.contains(QLatin1String("setpoint"))) {
            config.insert(QStringLiteral("temperature_command_topic"), set);
            config.insert(QStringLiteral("temperature_command_template"),
                          QStringLiteral("{\"setpoint\":{{ value }}}"));
        }
    } else if (kindComponent == QLatin1String("binary_sensor")) {
        config.insert(QStringLiteral("state_topic"), state);
        config.insert(QStringLiteral("value_template"),
                      booleanTemplate(QStringLiteral("presence"), QStringLiteral("ON"),
                                      QStringLiteral("OFF")));
        // Presence is shown as motion, with the template turning the boolean into ON or OFF.
        config.insert(QStringLiteral("device_class"), QStringLiteral("motion"));
    } else {
        // Only sensor kinds get here, since the component is not empty and is none of the above,
        // so sensorReading() succeeds and reading.key is set.
        Reading reading{};
        sensorReading(device.kind, &reading);
        const QString key = QLatin1String(reading.key);
        config.insert(QStringLiteral("state_topic"), state);
        config.insert(QStringLiteral("value_template"),
                      QStringLiteral("{{ value_json.%1 }}").arg(key));
        config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
        QString unit = reading.unit ? QString::fromUtf8(reading.unit) : QString();
        QString deviceClass = reading.deviceClass ? QLatin1String(reading.deviceClass) : QString();
        // A meter's unit is its energy type's, which the state tells.
        if (device.kind == StateQuery::KindEnergyMeter) {
            // A missing "unit" leaves the unit empty, and then no unit_of_measurement is sent;
            // only "W" gets the power class, other units get no class.
            unit = device.state.value(QStringLiteral("unit")).toString();
            if (unit == QLatin1String("W"))
                deviceClass = QStringLiteral("power");
        }
        if (!unit.isEmpty())
            config.insert(QStringLiteral("unit_of_measurement"), unit);
        if (!deviceClass.isEmpty())
            config.insert(QStringLiteral("device_class"), deviceClass);
    }
    // A compact document keeps each config to one line.
    return JsonOutput::compact(QJsonDocument(config));
}

} // namespace Cli
} // namespace Velmar
