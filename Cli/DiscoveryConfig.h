// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "BridgeTopics.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Velmar {
namespace Cli {

/**
 * The configuration a home-automation hub reads to show a device without hand
 * configuration, in the common MQTT discovery convention: one retained JSON
 * object per device on PREFIX/COMPONENT/NODE/OBJECT/config, where the component
 * is "light", "cover", "climate", "sensor" or "binary_sensor". The object names
 * the device by its project description, gives it an id that stays the same
 * across runs (project id, gateway, device), and points the hub at the
 * bridge's own state, set and status topics.
 */
class DiscoveryConfig
{
public:
    /** What the configuration is made of, for one device. */
    struct Device
    {
        /** The project's id, as text (no braces, no dashes). */
        QString projectId;
        int gatewayId = 0;
        QString gatewayName;
        int deviceId = 0;
        /** A Commissioning::StateQuery::Kind. */
        int kind = 0;
        QString description;
        /** The command keys the device takes (Commissioning::DeviceCommand::keys()). */
        QStringList commandKeys;
        /** What is known of its state: the unit of a meter comes from it. */
        QVariantMap state;
    };

    static const char* const DEFAULT_PREFIX;

    /** The component for @p kind; empty when the hub has nothing to show for it. */
    static QString component(int kind);
    /** The configuration topic of @p device under the discovery prefix @p prefix. */
    static QString topic(const QString& prefix, const Device& device);
    /** The configuration; empty for a kind without a component. */
    static QByteArray payload(const BridgeTopics& topics, const Device& device);
    /** "kelvonet_<project>_<gateway>_<device>": letters, digits and underscores only. */
    static QString uniqueId(const Device& device);
};

} // namespace Cli
} // namespace Velmar
