// SPDX-License-Identifier: BSD-3-Clause
#include "SoundMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

namespace {

// The first parameter of the amplifier commands, carried as the bus writes it.
const int AMPLIFIER_COMMAND_MARK = 4;

} // namespace

SoundMessage::SoundMessage(const Message& message) : AbstractUserMessage(message)
{
    // The qualified call bypasses virtual dispatch, so a subclass override is never called from
    // here.
    SoundMessage::parseMessage(message);
}

void SoundMessage::parseMessage(const Message& message)
{
    // Only the system is checked, so any message type passes this point.
    if (message.systemType != KelvoEnums::SystemSoundDiffusion) {
        valid = false;
        return;
    }
    where = message.where;
    // Both switches below use this count: the command switch for any frame, and the dimension
    // switch only after isDimensionFrame.
    const int count = parameterCount(message);

    switch (message.commandType) {
    case KelvoEnums::CommandSoundDiffusionTurnOff:
        state = StateOff;
        break;
    case KelvoEnums::CommandSoundDiffusionTurnOn:
        state = StateOn;
        break;
    case KelvoEnums::CommandSoundDiffusionCurrentSource:
        // The source is read from index 1, skipping the first value. With fewer than two values
        // the source is left unchanged and the frame stays valid. The current source is passed as
        // the third argument.
        if (count >= 2)
            source = parameterValue(message, 1, source);
        break;
    default:
        break;
    }
    // A frame that is not a dimension frame ends after the command switch.
    if (!isDimensionFrame(message))
        return;

    switch (message.dimensionType) {
    case KelvoEnums::DimensionSoundDiffusionActiveAMB:
        // Each value is appended in order. A frame with no values adds nothing and is still valid.
        activeAmbients.reserve(count);
        for (int i = 0; i < count; ++i)
            activeAmbients.append(parameterValue(message, i));
        break;
    case KelvoEnums::DimensionSoundDiffusionFrequency:
        // Frequency needs two values; any extra values are ignored.
        if (count < 2) {
            valid = false;
            break;
        }
        frequency1 = parameterValue(message, 0);
        frequency2 = parameterValue(message, 1);
        break;
    case KelvoEnums::DimensionSoundDiffusionFrequencyChannel:
        // Same as frequency plus the channel, so it needs at least three values.
        if (count < 3) {
            valid = false;
            break;
        }
        frequency1 = parameterValue(message, 0);
        frequency2 = parameterValue(message, 1);
        channel = parameterValue(message, 2);
        break;
    case KelvoEnums::DimensionSoundDiffusionTrackStation:
        if (count < 1) {
            valid = false;
            break;
        }
        trackStation = parameterValue(message, 0);
        break;
    case KelvoEnums::DimensionSoundDiffusionRDS:
        // RDS has no count check; zero values give an empty text.
        rdsText = parseRDS(message);
        break;
    case KelvoEnums::DimensionSoundDiffusionStatus:
        if (count < 1) {
            valid = false;
            break;
        }
        // 0 means off, and any other value means on and sets statusOn. An off status does not
        // clear statusOn.
        if (parameterValue(message, 0) == 0) {
            state = StateOff;
        } else {
            state = StateOn;
            statusOn = true;
        }
        break;
    case KelvoEnums::DimensionSoundDiffusionVolume:
        if (count < 1) {
            valid = false;
            break;
        }
        volume = parameterValue(message, 0);
        break;
    // An unknown dimension changes no field and keeps the frame valid.
    default:
        break;
    }
}

QString SoundMessage::getAddressString(const Address& address, Address::Direction direction) const
{
    const QString& d = Address::DELIMITER;
    // Amplifier addresses ignore @p direction; an address type not listed gives an empty string.
    if (address.deviceType == Address::DeviceTypeSoundAmplifier) {
        switch (address.addressType) {
        case KelvoEnums::AddressTypePoint:
            return QLatin1Char('3') + d + QString::number(address.areaId) + d
                   + QString::number(address.pointId);
        case KelvoEnums::AddressTypeArea:
            return QLatin1Char('4') + d + QString::number(address.pointId);
        case KelvoEnums::AddressTypeGeneral:
            return QStringLiteral("5#3#0#0");
        default:
            return QString();
        }
    }
    // For a source that is not general, the direction picks the form. The form for DirectionOut
    // uses DELIMITER, while the other form writes its separators literally.
    if (address.deviceType == Address::DeviceTypeSoundSource) {
        if (address.addressType == KelvoEnums::AddressTypeGeneral)
            return QStringLiteral("6");
        if (direction == Address::DirectionOut)
            return QLatin1Char('2') + d + QString::number(address.areaId);
        return QStringLiteral("5#2#") + QString::number(address.areaId);
    }
    // Any other device type gives an empty string.
    return QString();
}

QString SoundMessage::parseRDS(const Message& message)
{
    QString text;
    // parseRDS always emits exactly one character per raw parameter, so the result length equals
    // the parameter count.
    text.reserve(message.rawParameters.size());
    for (int i = 0; i < message.rawParameters.size(); ++i) {
        // For example, 65 gives 'A'. 0, a negative value, a value above 0xFFFF, a surrogate code
        // such as 0xD800, or unreadable text each give U+FFFD.
        const Utilities::Value<int> code = parameter(message, i);
        // A code that is no character of the basic plane shows as a replacement mark.
        const bool usable = code.hasValue && code.value > 0 && code.value <= 0xFFFF
                            && !QChar::isSurrogate(uint(code.value));
        text.append(usable ? QChar(code.value) : QChar(QChar::ReplacementCharacter));
    }
    return text;
}

Message SoundMessage::createSwitchAmplifierMessage(const QString& where, bool on, int source)
{
    // Writes the mark first and then the source, with no range check on the source here.
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemSoundDiffusion, where,
                 on ? KelvoEnums::CommandSoundDiffusionTurnOn
                    : KelvoEnums::CommandSoundDiffusionTurnOff,
                 KelvoEnums::DimensionNone, {AMPLIFIER_COMMAND_MARK, source});
}

Message SoundMessage::createSetAmplifierVolumeMessage(const QString& where, int volume)
{
    return build(KelvoEnums::MessageDimensionValue, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionSoundDiffusionVolume, {volume});
}

Message SoundMessage::createSetAreaSourceMessage(const QString& where, int area, int source)
{
    // Writes three values: the mark, the area and the source.
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandSoundDiffusionSetSource, KelvoEnums::DimensionNone,
                 {AMPLIFIER_COMMAND_MARK, area, source});
}

Message SoundMessage::createActiveAmbRequestMessage(const QString& where, bool active)
{
    // One builder serves two requests: true asks for the active-areas dimension, false for the
    // status dimension.
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandNone,
                 active ? KelvoEnums::DimensionSoundDiffusionActiveAMB
                        : KelvoEnums::DimensionSoundDiffusionStatus);
}

Message SoundMessage::createTrackStationRequestMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionSoundDiffusionTrackStation);
}

Message SoundMessage::createVolumeRequestMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionSoundDiffusionVolume);
}

Message SoundMessage::createAmplifierStatusRequestMessage(const QString& where)
{
    return build(KelvoEnums::MessageStatusRequest, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionNone);
}

Message SoundMessage::createRdsRequestMessage(const QString& where)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandSoundDiffusionAskRDS, KelvoEnums::DimensionNone);
}

Message SoundMessage::createNextStationMessage(const QString& where)
{
    // This and the following station and track builders are standard commands that carry no
    // values.
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandSoundDiffusionNextStation, KelvoEnums::DimensionNone);
}

Message SoundMessage::createPrevStationMessage(const QString& where)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandSoundDiffusionPrevStation, KelvoEnums::DimensionNone);
}

Message SoundMessage::createNextTrackMessage(const QString& where)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandSoundDiffusionNextTrack, KelvoEnums::DimensionNone);
}

Message SoundMessage::createPrevTrackMessage(const QString& where)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemSoundDiffusion, where,
                 KelvoEnums::CommandSoundDiffusionPrevTrack, KelvoEnums::DimensionNone);
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
