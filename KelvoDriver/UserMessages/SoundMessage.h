// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

#include <QList>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Amplifiers and sources of the sound-diffusion system (WHO 22). */
class KELVODRIVER_EXPORT SoundMessage : public AbstractUserMessage
{
public:
    enum State : int { StateNone = 0, StateOn = 1, StateOff = 2 };

    SoundMessage() = default;
    explicit SoundMessage(const Message& message);

    /**
     * Reads a sound frame: switching, the current source, and the answers about
     * volume, frequency, track or station, RDS text, status and active areas. A
     * dimension answer with too few values is not valid.
     */
    virtual void parseMessage(const Message& message);

    /**
     * Amplifiers: "3#area#point", "4#area" or "5#3#0#0" for all; sources: "6" for
     * all, "2#area" towards the source, else "5#2#area".
     */
    QString getAddressString(const Address& address, Address::Direction direction) const override;

    /** One character per value, each value a character code. */
    static QString parseRDS(const Message& message);

    static Message createSwitchAmplifierMessage(const QString& where, bool on, int source);
    /** Not valid for a negative volume. */
    static Message createSetAmplifierVolumeMessage(const QString& where, int volume);
    static Message createSetAreaSourceMessage(const QString& where, int area, int source);
    /** The active areas with @p active, else the status. */
    static Message createActiveAmbRequestMessage(const QString& where, bool active);
    static Message createTrackStationRequestMessage(const QString& where);
    static Message createVolumeRequestMessage(const QString& where);
    static Message createAmplifierStatusRequestMessage(const QString& where);
    static Message createRdsRequestMessage(const QString& where);
    static Message createNextStationMessage(const QString& where);
    static Message createPrevStationMessage(const QString& where);
    static Message createNextTrackMessage(const QString& where);
    static Message createPrevTrackMessage(const QString& where);

    State state = StateNone;
    int volume = -1;
    int frequency1 = 1;
    int frequency2 = -1;
    int channel = -1;
    int trackStation = -1;
    int source = -1;
    QString rdsText;
    QList<int> activeAmbients;
    bool statusOn = false;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
