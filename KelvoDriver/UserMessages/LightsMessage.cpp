// SPDX-License-Identifier: BSD-3-Clause
#include "LightsMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

namespace {

// Percent of each ten-step level from 2 to 10.
const int DIMMER10_PERCENT[] = {1, 10, 20, 30, 40, 50, 60, 75, 100};
// Highest percent of each ten-step level from 2 to 10.
const int DIMMER100_UPPER_PERCENT[] = {4, 15, 25, 35, 45, 53, 67, 85, 100};

// A diagnostic answer counts only as a single raw parameter of exactly this length. The character
// at DIAGNOSTIC_STATE_INDEX decides the state: '1' is no error and '0' is a load fault; any other
// character leaves the error type as it was.
const int DIAGNOSTIC_PARAMETER_SIZE = 24;
const int DIAGNOSTIC_STATE_INDEX = 5;

} // namespace

LightsMessage::LightsMessage(const Message& message) : AbstractUserMessage(message)
{
    parseMessage(message);
}

void LightsMessage::parseMessage(const Message& message)
{
    if (message.systemType == KelvoEnums::SystemLightingDiagnostic) {
        where = message.where;
        // Diagnostic frames of other dimensions return with diagnostic still false and the error
        // type unchanged.
        if (message.dimensionType != KelvoEnums::DimensionLightingDiagnostic1
            && message.dimensionType != KelvoEnums::DimensionLightingDiagnostic2)
            return;
        diagnostic = true;
        if (message.rawParameters.size() == 1
            && message.rawParameters.first().size() == DIAGNOSTIC_PARAMETER_SIZE) {
            const QChar state = message.rawParameters.first().at(DIAGNOSTIC_STATE_INDEX);
            if (state == QLatin1Char('1'))
                m_errorType = ErrorTypeNone;
            else if (state == QLatin1Char('0'))
                m_errorType = ErrorTypeLoadFault;
        }
        return;
    }
    if (message.systemType != KelvoEnums::SystemLighting) {
        valid = false;
        return;
    }
    where = message.where;

    // Commands are matched by value ranges, so each range relies on the order of the enum values
    // between its two ends.
    const int command = message.commandType;
    if (command == KelvoEnums::CommandLightingTurnOff
        || command == KelvoEnums::CommandLightingTurnOn) {
        on = command == KelvoEnums::CommandLightingTurnOn;
        // A plain turn-on reports level -1, meaning the last level. Speed comes from parameter 0
        // when present; otherwise the current speed stays.
        level = on ? -1 : 0;
        speed = parameterValue(message, 0, speed);
    } else if (command >= KelvoEnums::CommandLighting20Perc
               && command <= KelvoEnums::CommandLighting100Perc) {
        on = true;
        // The level is the command's frame code times ten; a frame code of 7 gives 70 %.
        level = frameCode(command, KelvoEnums::SystemLighting) * 10;
    } else if (command >= KelvoEnums::CommandLightingOnFor1Min
               && command <= KelvoEnums::CommandLightingOnFor0_5Sec) {
        on = true;
        level = 100;
        // Timers count tenths of a second: 15 min is 9000, 30 s is 300 and 0.5 s is 5. The other
        // commands in the range count whole minutes by their offset from CommandLightingOnFor1Min:
        // offset 0 gives 600, offset 1 gives 1200.
        switch (command) {
        case KelvoEnums::CommandLightingOnFor15Min:
            timer = 9000;
            break;
        case KelvoEnums::CommandLightingOnFor30Sec:
            timer = 300;
            break;
        case KelvoEnums::CommandLightingOnFor0_5Sec:
            timer = 5;
            break;
        default:
            timer = 600 * (command - KelvoEnums::CommandLightingOnFor1Min + 1);
            break;
        }
    } else if (command == KelvoEnums::CommandLightingNoLoad) {
        // A no-load report sets only the error type; on and level keep their values.
        m_errorType = ErrorTypeNoLoad;
    } else if (command >= KelvoEnums::CommandLightingBlinkFor0_5Sec
               && command <= KelvoEnums::CommandLightingBlinkFor5Sec) {
        on = true;
        level = 100;
        blinking = true;
        // Blink timers step by 0.5 s: the first blink command gives 5 tenths, the next 10, and so
        // on.
        timer = 5 * (command - KelvoEnums::CommandLightingBlinkFor0_5Sec + 1);
    } else if (command == KelvoEnums::CommandLightingUpLevel) {
        level = -1;
    } else if (command == KelvoEnums::CommandLightingDownLevel) {
        level = -2;
    } else if (message.dimensionType == KelvoEnums::DimensionLightingSetLevelAtSpeed) {
        // The first parameter is 100 plus the percent, so 175 gives 75 %. Without it the level
        // stays as it was, and on follows the resulting level.
        const Utilities::Value<int> levelCode = parameter(message, 0);
        if (levelCode.hasValue)
            level = levelCode.value - 100;
        speed = parameterValue(message, 1, speed);
        levelAtSpeed = true;
        blinking = false;
        on = level > 0;
    } else {
        // Lighting frames with any other command or dimension are invalid, but where has already
        // been set.
        valid = false;
    }
}

bool LightsMessage::hasError() const
{
    // Both ErrorTypeNotReported and ErrorTypeNone count as no error.
    return m_errorType == ErrorTypeNoLoad || m_errorType == ErrorTypeLoadFault;
}

int LightsMessage::convertDimmer10Value(int level)
{
    if (level < 2 || level > 10)
        return -1;
    // Level 2 maps to 1 % and level 9 to 75 %.
    return DIMMER10_PERCENT[level - 2];
}

int LightsMessage::convertDimmer100Value(int percent)
{
    if (percent < 1 || percent > 100)
        return -1;
    int step = 0;
    // The loop finds the first step whose upper bound is at least the percent. For 50: 45 is too
    // low and 53 is not, so step 5 gives level 7, which convertDimmer10Value maps back to 50 %.
    // The last bound is 100, so the loop always stops inside the table.
    while (percent > DIMMER100_UPPER_PERCENT[step])
        ++step;
    return step + 2;
}

Message LightsMessage::createOnOffMessage(const QString& where, bool on)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLighting, where,
                 on ? KelvoEnums::CommandLightingTurnOn : KelvoEnums::CommandLightingTurnOff,
                 KelvoEnums::DimensionNone);
}

Message LightsMessage::createLightUpMessage(const QString& where, bool up)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLighting, where,
                 up ? KelvoEnums::CommandLightingUpLevel : KelvoEnums::CommandLightingDownLevel,
                 KelvoEnums::DimensionNone);
}

Message LightsMessage::createDimmer10Message(const QString& where, int level)
{
    // Levels 3 to 10 take the command at that offset from CommandLightingTurnOff, so the enum must
    // keep the percent commands at those offsets; level 2 and every out-of-range level fall back
    // to 20 %.
    const KelvoEnums::CommandType command
        = level >= 3 && level <= 10
              ? KelvoEnums::CommandType(KelvoEnums::CommandLightingTurnOff + level)
              : KelvoEnums::CommandLighting20Perc;
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLighting, where, command,
                 KelvoEnums::DimensionNone);
}

Message LightsMessage::createLightStatusMessage(const QString& where)
{
    // A plain status request, unlike the dimension request below, which asks for the level and
    // speed.
    return build(KelvoEnums::MessageStatusRequest, KelvoEnums::SystemLighting, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionNone);
}

Message LightsMessage::createDimmer100StatusMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLighting, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLightingSetLevelAtSpeed);
}

Message LightsMessage::createDimmer100Message(const QString& where, int level, int speed)
{
    // An out-of-range level is sent as 100, which parseMessage reads back as 0 %.
    if (level < 100 || level > 200)
        level = 100;
    if (speed < 0 || speed > 255)
        speed = 0;
    return build(KelvoEnums::MessageDimensionValue, KelvoEnums::SystemLighting, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLightingSetLevelAtSpeed,
                 {level, speed});
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
