// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "PasswordOptions.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QCommandLineParser;
QT_END_NAMESPACE

namespace Velmar {
namespace Cli {

/**
 * The options of "kelvonet bridge": the project and its gateways, how to reach
 * them, the broker and how to log in to it, the topics, and the commands'
 * time to live. The MQTT password is read only from a file that no other user
 * can change or read (readSecretFile()), never from the command line.
 */
class BridgeOptions
{
public:
    static constexpr quint16 DEFAULT_MQTT_PORT = 1883;
    static constexpr int DEFAULT_COMMAND_TTL_MS = 30000;
    /** A day: a command that waits longer is surely not wanted any more. */
    static constexpr int MAX_COMMAND_TTL_MS = 24 * 3600 * 1000;

    BridgeOptions();

    void addTo(QCommandLineParser& parser) const;
    /** Reads the options after a successful parse; false with a one-line message. */
    bool read(const QCommandLineParser& parser, QString* errorMessage);

    /**
     * The first line of the secret file @p path. Refused, with the reason, when
     * it is not a regular file, belongs to another user (root aside), or other
     * users may write it (they could steer the bridge to credentials of their
     * choosing) or read it (the secret would be theirs).
     */
    static bool readSecretFile(const QString& path, QString* secret, QString* errorMessage);

    QString projectPath;
    /** The gateways named with --gateway, in order; empty for all of the project. */
    QList<int> gatewayIds;
    /** --host, empty when not given. */
    QString host;
    quint16 port = 0;
    bool passwordGiven = false;
    QString password;
    bool hmac = false;

    QString mqttHost;
    quint16 mqttPort = DEFAULT_MQTT_PORT;
    QString mqttUser;
    QString mqttPassword;
    QString mqttCaFile;

    QString topicPrefix;
    bool discovery = true;
    QString discoveryPrefix;
    bool allowRaw = false;
    int commandTtlMs = DEFAULT_COMMAND_TTL_MS;

private:
    QCommandLineOption m_projectOption;
    QCommandLineOption m_mqttOption;
    QCommandLineOption m_gatewayOption;
    QCommandLineOption m_hostOption;
    PasswordOptions m_passwordOptions;
    QCommandLineOption m_hmacOption;
    QCommandLineOption m_mqttUserOption;
    QCommandLineOption m_mqttPasswordFileOption;
    QCommandLineOption m_mqttCaFileOption;
    QCommandLineOption m_topicPrefixOption;
    QCommandLineOption m_noDiscoveryOption;
    QCommandLineOption m_discoveryPrefixOption;
    QCommandLineOption m_allowRawOption;
    QCommandLineOption m_commandTtlOption;
};

} // namespace Cli
} // namespace Velmar
