// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>

namespace Velmar {
namespace Cli {

/**
 * The topic layout of the bridge under a prefix P, for gateway G and device D:
 * P/G/status, P/G/D/state, P/G/D/set, P/G/event, P/G/error and P/G/raw/set.
 * Gateway and device ids are numbers, so only the prefix needs checking; a topic
 * received from the broker is read with parseSet() and nothing else.
 */
class BridgeTopics
{
public:
    static const char* const DEFAULT_PREFIX;
    /** The longest prefix taken, in characters. */
    static const int MAX_PREFIX_LENGTH = 128;
    /** The device level of the raw frame topic. */
    static const char* const RAW;

    /** What a topic received on the set filter names. */
    enum SetTarget {
        /** Not a set topic of this gateway. */
        SetNone,
        /** P/G/D/set with D a device id (*deviceId). */
        SetDevice,
        /** P/G/raw/set. */
        SetRaw,
        /** P/G/X/set with X neither a device id nor "raw". */
        SetBadDevice
    };

    explicit BridgeTopics(const QString& prefix = QLatin1String(DEFAULT_PREFIX));

    /**
     * Whether @p prefix can head topics: not empty, no wildcard, no empty level,
     * no control character, not starting with '$' (the broker's own topics), at
     * most MAX_PREFIX_LENGTH characters. False with a message otherwise.
     */
    static bool isValidPrefix(const QString& prefix, QString* error);

    QString prefix() const { return m_prefix; }
    QString status(int gateway) const;
    QString state(int gateway, int device) const;
    QString set(int gateway, int device) const;
    QString event(int gateway) const;
    QString error(int gateway) const;
    QString rawSet(int gateway) const;
    /** P/G/+/set: the device set topics and the raw one. */
    QString setFilter(int gateway) const;

    /** Reads a topic received on setFilter(@p gateway). */
    SetTarget parseSet(const QString& topic, int gateway, int* deviceId) const;

private:
    QString gatewayLevel(int gateway) const;

    QString m_prefix;
};

} // namespace Cli
} // namespace Velmar
