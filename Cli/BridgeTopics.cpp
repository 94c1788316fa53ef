// SPDX-License-Identifier: BSD-3-Clause
#include "BridgeTopics.h"

#include <QStringList>

namespace Velmar {
namespace Cli {

// Definitions of the class constants; the in-class integer constant also needs one when it is
// bound to a reference.
const char* const BridgeTopics::DEFAULT_PREFIX = "kelvonet";
const char* const BridgeTopics::RAW = "raw";
const int BridgeTopics::MAX_PREFIX_LENGTH;

namespace {

// Device ids of a project are positive ints: nine digits are always enough and never overflow.
const int MAX_ID_DIGITS = 9;

} // namespace

BridgeTopics::BridgeTopics(const QString& prefix) : m_prefix(prefix) {}

bool BridgeTopics::isValidPrefix(const QString& prefix, QString* error)
{
    // The rules below let a prefix be used as the first level or levels of every topic. It must
    // have no wildcards, no control characters and no empty levels, and must not start with "$",
    // which the broker reserves for its own topics.
    if (prefix.isEmpty() || prefix.size() > MAX_PREFIX_LENGTH) {
        *error = QStringLiteral("the topic prefix must have 1 to %1 characters")
                     .arg(MAX_PREFIX_LENGTH);
        return false;
    }
    if (prefix.startsWith(QLatin1Char('$'))) {
        *error
            = QStringLiteral("the topic prefix must not start with '$' (the broker's own topics)");
        return false;
    }
    for (const QChar c : prefix) {
        if (c == QLatin1Char('+') || c == QLatin1Char('#')) {
            *error = QStringLiteral("the topic prefix must not hold the wildcards + and #");
            return false;
        }
        // isSurrogate() is true for either half of a surrogate pair, so any character outside the
        // Basic Multilingual Plane is refused too.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate()) {
            *error = QStringLiteral("the topic prefix must not hold control characters");
            return false;
        }
    }
    // Splitting on "/" gives an empty part for "a//b", "/a" or "a/".
    if (prefix.split(QLatin1Char('/')).contains(QString())) {
        *error = QStringLiteral("the topic prefix must not have an empty level ('//', or '/' at "
                                "either end)");
        return false;
    }
    return true;
}

QString BridgeTopics::gatewayLevel(int gateway) const
{
    // Gives, for example, "kelvonet/5"; every other topic of the gateway starts here.
    return m_prefix + QLatin1Char('/') + QString::number(gateway);
}

QString BridgeTopics::status(int gateway) const
{
    return gatewayLevel(gateway) + QLatin1String("/status");
}

QString BridgeTopics::state(int gateway, int device) const
{
    // For example, "kelvonet/5/12/state".
    return gatewayLevel(gateway) + QLatin1Char('/') + QString::number(device)
           + QLatin1String("/state");
}

QString BridgeTopics::set(int gateway, int device) const
{
    return gatewayLevel(gateway) + QLatin1Char('/') + QString::number(device)
           + QLatin1String("/set");
}

QString BridgeTopics::event(int gateway) const
{
    return gatewayLevel(gateway) + QLatin1String("/event");
}

QString BridgeTopics::error(int gateway) const
{
    return gatewayLevel(gateway) + QLatin1String("/error");
}

QString BridgeTopics::rawSet(int gateway) const
{
    // "kelvonet/5/raw/set" also matches setFilter(), because "raw" is a single level; parseSet()
    // tells the two apart.
    return gatewayLevel(gateway) + QLatin1Char('/') + QLatin1String(RAW) + QLatin1String("/set");
}

QString BridgeTopics::setFilter(int gateway) const
{
    return gatewayLevel(gateway) + QLatin1String("/+/set");
}

// Sorts an incoming topic. SetNone means it is not a set topic of this gateway, SetRaw means the
// raw topic, SetBadDevice means the device level is not digits, and SetDevice means a device id
// was found. deviceId is written only for SetDevice.
BridgeTopics::SetTarget BridgeTopics::parseSet(const QString& topic, int gateway,
                                               int* deviceId) const
{
    const QString head = gatewayLevel(gateway) + QLatin1Char('/');
    const QString tail = QStringLiteral("/set");
    // The size test prevents head and tail from overlapping: with prefix "kelvonet", the topic
    // "kelvonet/5/set" has 14 characters but needs at least 11 + 4 = 15, so it gives SetNone.
    if (!topic.startsWith(head) || !topic.endsWith(tail)
        || topic.size() < head.size() + tail.size())
        return SetNone;
    const QString device = topic.mid(head.size(), topic.size() - head.size() - tail.size());
    // A device part holding "/" means a deeper topic, not one of this gateway's set topics.
    if (device.contains(QLatin1Char('/')))
        return SetNone;
    if (device == QLatin1String(RAW))
        return SetRaw;
    if (device.isEmpty() || device.size() > MAX_ID_DIGITS)
        return SetBadDevice;
    // Only plain digits pass, so "+3" and "-1" give SetBadDevice. Leading zeros are accepted:
    // "0012" gives device 12.
    for (const QChar c : device) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return SetBadDevice;
    }
    *deviceId = device.toInt();
    return SetDevice;
}

} // namespace Cli
} // namespace Velmar
