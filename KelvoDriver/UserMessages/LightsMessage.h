// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** Switches and dimmers of the lighting system, and the lighting diagnostics. */
class KELVODRIVER_EXPORT LightsMessage : public AbstractUserMessage
{
public:
    enum ErrorType : int {
        ErrorTypeNotReported = -1,
        ErrorTypeNone = 0,
        ErrorTypeNoLoad = 1,
        ErrorTypeLoadFault = 2
    };

    LightsMessage() = default;
    explicit LightsMessage(const Message& message);

    /** Reads a lighting (WHO 1) or lighting diagnostic (WHO 1001) frame; other frames are not
     * valid. */
    void parseMessage(const Message& message);

    bool hasError() const;
    ErrorType errorType() const { return m_errorType; }
    void setErrorType(ErrorType errorType) { m_errorType = errorType; }

    /** Ten-step dimmer level (2 to 10) to percent; -1 outside. */
    static int convertDimmer10Value(int level);
    /** Percent (1 to 100) to ten-step dimmer level; -1 outside. */
    static int convertDimmer100Value(int percent);

    static Message createOnOffMessage(const QString& where, bool on);
    static Message createLightUpMessage(const QString& where, bool up);
    /** Levels 3 to 10 select 30 % to 100 %; any other level selects 20 %. */
    static Message createDimmer10Message(const QString& where, int level);
    static Message createLightStatusMessage(const QString& where);
    static Message createDimmer100StatusMessage(const QString& where);
    /**
     * @p level is 100 plus the percentage (100 to 200; anything else sends 100),
     * @p speed 0 to 255 (anything else sends 0).
     */
    static Message createDimmer100Message(const QString& where, int level, int speed);

    bool on = false;
    bool blinking = false;
    /** Percent; -1 switched on at the last level or one step up, -2 one step down. */
    int level = 0;
    int speed = 0;
    /** Tenths of a second. */
    int timer = 0;
    bool levelAtSpeed = false;
    bool diagnostic = false;

private:
    ErrorType m_errorType = ErrorTypeNotReported;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
