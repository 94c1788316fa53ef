// SPDX-License-Identifier: BSD-3-Clause
#include "LightSensorMessage.h"

#include <Utilities/MathTools.h>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

// The WHERE of the gateway-type recognition request.
const QString LightSensorMessage::LIGHTING_GATEWAY_ADDRESS = QStringLiteral("0");
// The fixed WHERE of every second-system lux request; the sensor's own address travels as numbers
// in the dimension field.
const QString LightSensorMessage::LIGHTING_SENSOR_STATUS_REQUEST_WHERE
    = QStringLiteral("1000#4#00#0#8");

namespace {

// A gateway answer must carry exactly three parameters. This mark at index 1 means a lighting
// gateway; at index 0 with the other dimension, it means not a lighting gateway.
const int GATEWAY_TYPE_MARK = 127;
const int GATEWAY_TYPE_PARAMETER_COUNT = 3;

} // namespace

LightSensorMessage::LightSensorMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void LightSensorMessage::parseMessage(const Message& message)
{
    // The branches are tried in order; a frame that matches none is invalid and keeps its other
    // fields.
    const int count = parameterCount(message);
    if (message.systemType == KelvoEnums::SystemLighting
        && message.dimensionType == KelvoEnums::DimensionLightingLuxValue && count == 1) {
        kind = KindLightingLux;
        // A missing or unreadable lux value becomes -1, which isLuxValueValid reports as no value.
        lux = parameterValue(message, 0, -1);
    } else if (message.systemType == KelvoEnums::SystemLighting2
               && message.dimensionType == KelvoEnums::DimensionLighting2LuxValue && count >= 3
               && count > message.dimensionParameterCount) {
        kind = KindLighting2Lux;
        // The first dimensionParameterCount raw parameters form the sensor address, joined with
        // Address::DELIMITER, and the lux value follows them. For raw parameters "3", "1", "450"
        // with two address numbers, the address joins "3" and "1" and lux is 450.
        sensorAddress = message.rawParameters.mid(0, message.dimensionParameterCount)
                            .join(Address::DELIMITER);
        lux = parameterValue(message, message.dimensionParameterCount, -1);
    } else if (message.systemType == KelvoEnums::SystemLightingGateway
               && count == GATEWAY_TYPE_PARAMETER_COUNT
               && message.dimensionType == KelvoEnums::DimensionLightingIsLightingGateway
               && parameterValue(message, 1, -1) == GATEWAY_TYPE_MARK) {
        kind = KindGatewayType;
        gatewayType = GatewayTypeLighting;
    } else if (message.systemType == KelvoEnums::SystemLightingGateway
               && count == GATEWAY_TYPE_PARAMETER_COUNT
               && message.dimensionType == KelvoEnums::DimensionLightingIsNotLightingGateway
               && parameterValue(message, 0, -1) == GATEWAY_TYPE_MARK) {
        kind = KindGatewayType;
        gatewayType = GatewayTypeNotLighting;
    } else {
        valid = false;
        return;
    }
    // valid becomes true only once a branch has matched; kinds that set no sensor address take the
    // WHERE as their address.
    valid = true;
    where = message.where;
    if (sensorAddress.isEmpty())
        sensorAddress = where;
}

Message LightSensorMessage::createGatewayTypeRecognitionMessage()
{
    // The recognition request carries 1 followed by the same mark the answers are checked for.
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLightingGateway,
                 LIGHTING_GATEWAY_ADDRESS, KelvoEnums::CommandLightingGatewayRecognizeGatewayType,
                 KelvoEnums::DimensionNone, {1, GATEWAY_TYPE_MARK});
}

Message LightSensorMessage::createStatusMessage(const QString& where, bool lighting2)
{
    if (!lighting2) {
        return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLighting, where,
                     KelvoEnums::CommandNone, KelvoEnums::DimensionLightingLuxValue);
    }
    const QList<int> tokens = Address::toTokens(where);
    // The address must split into integer tokens; otherwise the result is an invalid default
    // Message.
    if (tokens.isEmpty() || !isUsableWhere(where))
        return Message();
    // All the tokens go into the dimension field, with their count passed as tokens.size().
    Message message = build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLighting2,
                            LIGHTING_SENSOR_STATUS_REQUEST_WHERE, KelvoEnums::CommandNone,
                            KelvoEnums::DimensionLighting2LuxValue, tokens, tokens.size());
    if (!message.valid)
        return message;
    // Tokens such as "00" are written with more digits than their value needs.
    const QStringList texts = where.split(Address::DELIMITER);
    // Texts and tokens are paired by index. For a token "00", value 0 has one digit but the text
    // has two, so a minimum width of 2 makes the frame write "00" again.
    for (int i = 0; i < texts.size() && i < tokens.size(); ++i) {
        const int width = texts.at(i).size();
        if (width > Utilities::MathTools::digitsCount(tokens.at(i)))
            message.setParameterMinWidth(i, width);
    }
    return message;
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
