// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"

#include <QDate>
#include <QTime>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/** The gateway's own clock and identity (WHO 13, empty WHERE). */
class KELVODRIVER_EXPORT InterfaceDeviceMessage : public AbstractUserMessage
{
public:
    InterfaceDeviceMessage() = default;
    explicit InterfaceDeviceMessage(const Message& message);
    InterfaceDeviceMessage(const InterfaceDeviceMessage& other);
    InterfaceDeviceMessage& operator=(const InterfaceDeviceMessage& other);

    /**
     * Reads the gateway's time, date, addresses, firmware, uptime, model and
     * description. A wrong number of values, or values that make no date, time,
     * address or duration, make it invalid.
     */
    void parseMessage(const Message& message);

    /** The frame code of a time zone in hours: z for 0 to 12, 100 - z for -11 to -1, else 0. */
    static int encodeTimeZone(int hours);
    /** The model name of gateway type @p code, empty when unknown. */
    static QString modelName(int code);

    /**
     * The request for one of the gateway's settings. Not valid for a value that
     * names none of them.
     */
    static Message createStatusMessage(Message::ServerSettings setting);
    /**
     * Sets the gateway's date (ServerCommandDate), time (ServerCommandTime) or
     * both; @p zone in hours. Not valid when the date or time it needs is not valid.
     */
    static Message createMessage(Message::ServerCommandType type, const QDate& date,
                                 const QTime& time, int zone);

    QDate date;
    QTime time;
    /** Hours. */
    int timeZone = 0;
    QString ipAddress;
    QString netMask;
    QString macAddress;
    QString deviceTypeName;
    QString firmware;
    QString description;
    /** Seconds. */
    int uptime = 0;
    KelvoEnums::DimensionType dimension = KelvoEnums::DimensionNone;

private:
    bool parseDimension(const Message& message);
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
