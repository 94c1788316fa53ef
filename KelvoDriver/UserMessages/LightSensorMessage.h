// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Lux sensors of both lighting systems, and the answer that tells a lighting gateway apart. */
class KELVODRIVER_EXPORT LightSensorMessage : public AbstractUserMessage
{
public:
    enum GatewayType : int {
        GatewayTypeNotReported = 0,
        GatewayTypeLighting = 1,
        GatewayTypeNotLighting = 2
    };
    enum Kind : int {
        KindNone = -1,
        KindGatewayType = 0,
        KindLighting2Lux = 1,
        KindLightingLux = 2
    };

    static const QString LIGHTING_GATEWAY_ADDRESS;
    static const QString LIGHTING_SENSOR_STATUS_REQUEST_WHERE;

    LightSensorMessage() = default;
    explicit LightSensorMessage(const Message& message);

    /**
     * Reads a lux value (WHO 1 or 24) or a lighting-gateway answer (WHO 1013);
     * anything else is not valid.
     */
    void parseMessage(const Message& message);

    bool isLuxValueValid() const { return lux >= 0; }

    static Message createGatewayTypeRecognitionMessage();
    /**
     * The lux request of the sensor at @p where; with @p lighting2 the request of
     * the second lighting system, which carries the sensor address as numbers in
     * its dimension field. Not valid when that address is not made of numbers.
     */
    static Message createStatusMessage(const QString& where, bool lighting2);

    /** -1 when the sensor sent no value. */
    int lux = 0;
    GatewayType gatewayType = GatewayTypeNotReported;
    /** The sensor's address: the WHERE, or the address carried in the dimension field. */
    QString sensorAddress;
    Kind kind = KindNone;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
