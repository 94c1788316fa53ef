#pragma once

#include "KelvoDriverGlobal.h"
#include "KelvoEnums.h"

#include <Utilities/Value.h>

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace KelvoDriver {

/**
 * One KelvoNet frame (`*WHO*WHAT*WHERE##` and its relatives), copied by value.
 *
 * A message is either parsed from received or typed text, or built from its
 * fields, in which case its frame text is generated. The fields are public so
 * that every layer can read them directly.
 */
class KELVODRIVER_EXPORT Message
{
public:
    /** The outgoing queue the message goes to when sent. */
    enum Priority : int { PriorityHigh = 0, PriorityMedium = 1, PriorityLow = 2 };

    static const QString MSG_START;
    static const QString MSG_TAG_DELIMITER;
    static const QString MSG_SUB_DELIMITER;
    static const QString MSG_END;
    static const QString MSG_ACK;
    static const QString MSG_NACK;
    static const QString MSG_BEGIN_ACTION_SOCKET;
    static const QString MSG_BEGIN_MONITOR_SOCKET;
    static const QString MSG_BEGIN_NOTIFY_SOCKET;
    static const QString MSG_BEGIN_SCENARIO_SOCKET;
    static const QString MSG_AUTH_ALGORITHM_TAG;
    static const QString MSG_AUTH_MODE_HMAC_SHA1_TAG;
    static const QString MSG_AUTH_MODE_HMAC_SHA2_TAG;
    static const int SYSTEM_FACTOR = 100000;
    /** A default-constructed message. */
    static const Message Empty;

    /** An empty message: `empty` is true and `valid` false. */
    Message();
    /** Normalises @p text with beautifyMessage() and parses it; the priority is PriorityHigh. */
    explicit Message(const QString& text);
    /** Normalises @p text with beautifyMessage() and parses it. */
    Message(const QString& text, Priority priority);
    /** The same, taking over @p text (a frame just cut out of received bytes). */
    explicit Message(QString&& text);
    Message(QString&& text, Priority priority);
    /**
     * Builds a message from its fields and generates its frame text. A negative
     * parameter becomes an empty parameter text.
     */
    Message(KelvoEnums::MessageType messageType, KelvoEnums::SystemType systemType,
            const QString& where, KelvoEnums::CommandType commandType,
            KelvoEnums::DimensionType dimensionType, const QList<int>& parameters,
            int dimensionParameterCount);
    virtual ~Message();

    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    Message(Message&&) = default;
    Message& operator=(Message&&) = default;

    /**
     * Normalises typed frame text: trims white space and completes the "##" end.
     * A missing leading "*" is not added.
     */
    QString beautifyMessage(const QString& text) const;
    /** "#" for status requests and dimension requests and writes, else empty. */
    QString messageTypeText() const;
    /** The WHAT field with its parameters. */
    QString commandTypeText() const;
    /** The DIM field with its parameters and values. */
    QString dimensionText() const;
    /** The whole frame generated from the fields. */
    QString commandText() const;

    /** Each raw parameter as an optional integer; empty or non-numeric texts are not set. */
    QList<Utilities::Value<int>> parameters() const;
    bool isValidParameterIndex(int index) const;
    /**
     * Zero-pads (or cuts from the left) parameter @p index to exactly @p width
     * characters and regenerates the frame text. Ignored for an invalid index or
     * a negative width.
     */
    void setParameterMinWidth(int index, int width);
    /** Zero-pads the WHAT code to @p width and regenerates the frame text; ignored if negative. */
    void setCommandMinWidth(int width);

    bool operator==(const Message& other) const;
    bool operator!=(const Message& other) const;

    /** The numeric password answer frame: "*#" + password + "##". */
    static QString createPasswordMessage(const QString& password);
    /** The HMAC client answer frame: "*#" + random + "*" + hash + "##". */
    static QString createHMACClientMessage(const QString& random, const QString& hash);

    QString where;
    KelvoEnums::MessageType messageType = KelvoEnums::MessageError;
    int authMode = 3;
    KelvoEnums::SystemType systemType = KelvoEnums::SystemNone;
    KelvoEnums::CommandType commandType = KelvoEnums::CommandNone;
    KelvoEnums::DimensionType dimensionType = KelvoEnums::DimensionNone;
    QStringList rawParameters;
    bool empty = true;
    bool valid = false;
    int dimensionParameterCount = 0;
    QMap<int, int> parameterMinWidths;
    int commandMinWidth = 0;
    QString text;
    Priority priority = PriorityHigh;

private:
    static bool isNormalised(const QString& text);
    void parse();
    bool textCanBeRegenerated() const;
};

} // namespace KelvoDriver
} // namespace Velmar

Q_DECLARE_METATYPE(Velmar::KelvoDriver::Message)
