// SPDX-License-Identifier: BSD-3-Clause
#include "BridgeOptions.h"

#include "BridgeTopics.h"
#include "ConnectionOptions.h"
#include "DiscoveryConfig.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmar {
namespace Cli {

// Namespace-scope definitions of the in-class constexpr members, which C++ before C++17 needs when
// such a member is bound to a reference.
constexpr quint16 BridgeOptions::DEFAULT_MQTT_PORT;
constexpr int BridgeOptions::DEFAULT_COMMAND_TTL_MS;
constexpr int BridgeOptions::MAX_COMMAND_TTL_MS;

// Builds each QCommandLineOption once with its name, help text and value name. The defaults shown
// in the help come from the same constants that read() falls back to.
BridgeOptions::BridgeOptions()
    : m_projectOption(QStringLiteral("project"),
                      QStringLiteral("The project FILE whose gateways and devices are bridged."),
                      QStringLiteral("FILE"))
    , m_mqttOption(QStringLiteral("mqtt"),
                   QStringLiteral("The MQTT broker, with an optional port (default %1).")
                       .arg(DEFAULT_MQTT_PORT),
                   QStringLiteral("HOST[:PORT]"))
    , m_gatewayOption(QStringLiteral("gateway"),
                      QStringLiteral("Bridge only the gateway with this id; may be repeated "
                                     "(default: every gateway of the project)."),
                      QStringLiteral("ID"))
    , m_hostOption(QStringLiteral("host"),
                   QStringLiteral("The gateway's address instead of the project's (only when "
                                  "one gateway is bridged)."),
                   QStringLiteral("HOST[:PORT]"))
    , m_passwordOptions(QStringLiteral("Gateway password instead of the project's (digits, or "
                                       "any text with --hmac)."))
    , m_hmacOption(QStringLiteral("hmac"),
                   QStringLiteral("Authenticate with the HMAC method instead of the numeric one."))
    , m_mqttUserOption(QStringLiteral("mqtt-user"), QStringLiteral("The user name on the broker."),
                       QStringLiteral("USER"))
    , m_mqttPasswordFileOption(
          QStringLiteral("mqtt-password-file"),
          QStringLiteral("Read the broker password from the first line of FILE, which no "
                         "other user may write or read."),
          QStringLiteral("FILE"))
    , m_mqttCaFileOption(QStringLiteral("mqtt-cafile"),
                         QStringLiteral("Talk TLS to the broker, whose certificate must chain to "
                                        "the CA certificates in FILE."),
                         QStringLiteral("FILE"))
    , m_topicPrefixOption(QStringLiteral("topic-prefix"),
                          QStringLiteral("The first level of every topic (default %1).")
                              .arg(QLatin1String(BridgeTopics::DEFAULT_PREFIX)),
                          QStringLiteral("PREFIX"))
    , m_noDiscoveryOption(QStringLiteral("no-discovery"),
                          QStringLiteral("Publish no discovery configuration for hubs."))
    , m_discoveryPrefixOption(
          QStringLiteral("discovery-prefix"),
          QStringLiteral("The topic prefix the hub reads discovery configuration under "
                         "(default %1).")
              .arg(QLatin1String(DiscoveryConfig::DEFAULT_PREFIX)),
          QStringLiteral("PREFIX"))
    , m_allowRawOption(QStringLiteral("allow-raw"),
                       QStringLiteral("Send the frames published on PREFIX/GATEWAY/raw/set as "
                                      "they are (off: any broker user could reach the bus)."))
    , m_commandTtlOption(QStringLiteral("command-ttl-ms"),
                         QStringLiteral("How long a command waits for its gateway before "
                                        "it is dropped with an error (default %1).")
                             .arg(DEFAULT_COMMAND_TTL_MS),
                         QStringLiteral("N"))
{
}

// QCommandLineParser lists options in its help in the order they are added. That is why the
// password options sit between --host and --hmac.
void BridgeOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOptions({m_projectOption, m_mqttOption, m_gatewayOption, m_hostOption});
    m_passwordOptions.addTo(parser);
    parser.addOptions({m_hmacOption, m_mqttUserOption, m_mqttPasswordFileOption, m_mqttCaFileOption,
                       m_topicPrefixOption, m_noDiscoveryOption, m_discoveryPrefixOption,
                       m_allowRawOption, m_commandTtlOption});
}

// Fills the public fields from a parser that has already parsed. It stops at the first invalid
// option and leaves its one-line reason in errorMessage. gatewayIds, host and mqttPassword are
// cleared first, so values from an earlier call do not carry over.
bool BridgeOptions::read(const QCommandLineParser& parser, QString* errorMessage)
{
    projectPath = parser.value(m_projectOption);
    if (projectPath.isEmpty()) {
        *errorMessage = QStringLiteral("--project FILE is needed");
        return false;
    }
    // --mqtt is tested with isSet(), so an empty value given explicitly reaches parseHost() and
    // fails there with its message.
    if (!parser.isSet(m_mqttOption)) {
        *errorMessage = QStringLiteral("--mqtt HOST[:PORT] is needed");
        return false;
    }
    const QString mqtt = parser.value(m_mqttOption);
    if (!ConnectionOptions::parseHost(mqtt, &mqttHost, &mqttPort, errorMessage))
        return false;
    // parseHost() gives the gateway's port when none is written; a broker has its own.
    static const QRegularExpression withPort(QStringLiteral("(^[^:\\[]*|\\]):[0-9]*$"));
    // The pattern matches only when a port is written: "broker:8883" matches through the first
    // branch, and "[::1]:1884" through the "]" branch. "broker" and "[::1]" do not match, so they
    // get DEFAULT_MQTT_PORT in place of the gateway default that parseHost() filled in.
    if (!withPort.match(mqtt.trimmed()).hasMatch())
        mqttPort = DEFAULT_MQTT_PORT;

    gatewayIds.clear();
    // Ids are parsed in base 10 and must not be negative, so "0x5" and "-1" are refused while "0"
    // is accepted. A repeated id is kept once, at its first place: "--gateway 3 --gateway 1
    // --gateway 3" gives [3, 1].
    for (const QString& text : parser.values(m_gatewayOption)) {
        bool ok = false;
        const int id = text.toInt(&ok, 10);
        if (!ok || id < 0) {
            *errorMessage = QStringLiteral("invalid gateway id '%1'").arg(text);
            return false;
        }
        if (!gatewayIds.contains(id))
            gatewayIds << id;
    }
    host.clear();
    // port is written only when --host is given. Without it, host stays empty and BridgeCommand
    // takes each gateway's address from the project.
    if (parser.isSet(m_hostOption)
        && !ConnectionOptions::parseHost(parser.value(m_hostOption), &host, &port, errorMessage))
        return false;
    if (!m_passwordOptions.read(parser, &password, &passwordGiven, errorMessage))
        return false;
    hmac = parser.isSet(m_hmacOption);
    // Only a password given on the command line can be checked here. A password from the project
    // is checked per gateway in BridgeCommand::run().
    if (passwordGiven && !hmac && !ConnectionOptions::isNumericPassword(password)) {
        *errorMessage = QStringLiteral("the numeric password method takes digits only "
                                       "(use --hmac for a text password)");
        return false;
    }

    mqttUser = parser.value(m_mqttUserOption);
    mqttPassword.clear();
    // The broker password comes only from a file. A user name without a password is allowed, but a
    // password without a user name is not.
    if (parser.isSet(m_mqttPasswordFileOption)
        && !readSecretFile(parser.value(m_mqttPasswordFileOption), &mqttPassword, errorMessage))
        return false;
    if (!mqttPassword.isEmpty() && mqttUser.isEmpty()) {
        *errorMessage = QStringLiteral("--mqtt-password-file needs --mqtt-user");
        return false;
    }
    mqttCaFile = parser.value(m_mqttCaFileOption);
    // access() returns nonzero when the file cannot be read, with errno set. This is checked at
    // start-up, so an unreadable CA file is reported before any connection is tried.
    if (parser.isSet(m_mqttCaFileOption) && ::access(mqttCaFile.toLocal8Bit().constData(), R_OK)) {
        *errorMessage = QStringLiteral("cannot read %1: %2")
                            .arg(mqttCaFile, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }

    // The topic prefix is validated with its message passed on as it is. The discovery prefix
    // below goes through a separate string so its message can carry the option name.
    topicPrefix = parser.isSet(m_topicPrefixOption) ? parser.value(m_topicPrefixOption)
                                                    : QLatin1String(BridgeTopics::DEFAULT_PREFIX);
    if (!BridgeTopics::isValidPrefix(topicPrefix, errorMessage))
        return false;
    discovery = !parser.isSet(m_noDiscoveryOption);
    discoveryPrefix = parser.isSet(m_discoveryPrefixOption)
                          ? parser.value(m_discoveryPrefixOption)
                          : QLatin1String(DiscoveryConfig::DEFAULT_PREFIX);
    QString prefixError;
    if (!BridgeTopics::isValidPrefix(discoveryPrefix, &prefixError)) {
        *errorMessage = QStringLiteral("--discovery-prefix: ") + prefixError;
        return false;
    }
    // The two prefixes are compared only for exact equality.
    if (discoveryPrefix == topicPrefix) {
        *errorMessage = QStringLiteral("the discovery prefix and the topic prefix must differ");
        return false;
    }
    allowRaw = parser.isSet(m_allowRawOption);
    // The TTL is reset to its default on each call. A given value must pass parsePositive() and
    // stay at or below MAX_COMMAND_TTL_MS, which is 86,400,000 ms and fits an int.
    commandTtlMs = DEFAULT_COMMAND_TTL_MS;
    if (parser.isSet(m_commandTtlOption)) {
        if (!ConnectionOptions::parsePositive(QStringLiteral("command-ttl-ms"),
                                              parser.value(m_commandTtlOption), &commandTtlMs,
                                              errorMessage))
            return false;
        if (commandTtlMs > MAX_COMMAND_TTL_MS) {
            *errorMessage
                = QStringLiteral("--command-ttl-ms is at most %1 (a day)").arg(MAX_COMMAND_TTL_MS);
            return false;
        }
    }
    return true;
}

bool BridgeOptions::readSecretFile(const QString& path, QString* secret, QString* errorMessage)
{
    const QByteArray name = path.toLocal8Bit();
    // Opened once and checked through the descriptor: the file read is the file checked.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *errorMessage = QStringLiteral("cannot read %1: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info = {};
    QString refusal;
    // The checks run in order and keep only the first reason. Group read access is not refused,
    // but group or other write access is. The mode is shown as four octal digits: a 0664 file is
    // refused for group write, and a 0644 file is refused because every user may read it.
    if (::fstat(fd, &info) != 0)
        refusal = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        refusal = QStringLiteral("not a regular file");
    else if (info.st_uid != ::geteuid() && info.st_uid != 0)
        refusal = QStringLiteral("it belongs to another user, who could change it at any time");
    else if (info.st_mode & (S_IWGRP | S_IWOTH))
        refusal = QStringLiteral("other users may write it (mode %1) and so choose the password "
                                 "the bridge sends; chmod 600 it")
                      .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    else if (info.st_mode & S_IROTH)
        refusal = QStringLiteral("every user may read it (mode %1); chmod 600 it")
                      .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    QByteArray line;
    if (refusal.isEmpty()) {
        // The buffer is one byte longer than the longest line, so a line of full length still has
        // room for its "\n". Only a single read() is made.
        char buffer[PasswordOptions::MAX_LINE_LENGTH + 1];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0)
            refusal = QString::fromLocal8Bit(std::strerror(errno));
        else
            line = QByteArray(buffer, int(count));
    }
    ::close(fd);
    if (!refusal.isEmpty()) {
        *errorMessage = QStringLiteral("cannot use %1: %2").arg(path, refusal);
        return false;
    }
    // Only the first line is kept, without its "\n" or "\r\n": "secret\r\nrest" gives "secret". An
    // empty file gives an empty secret, which read() treats as no broker password.
    const int end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    *secret = QString::fromUtf8(line);
    return true;
}

} // namespace Cli
} // namespace Velmar
