// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <KelvoDriver/Address.h>
#include <KelvoDriver/KelvoDriverGlobal.h>
#include <KelvoDriver/Message.h>

#include <Utilities/Value.h>

#include <QString>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/**
 * The common base of the typed messages: each one builds the frames of one bus
 * system with static create operations and reads a received frame in its
 * constructor from a Message.
 *
 * It also owns the rule that writes a structured Address as the WHERE text of a
 * frame; classes whose devices are addressed differently override
 * getAddressString().
 */
class KELVODRIVER_EXPORT AbstractUserMessage
{
public:
    /** Not valid, no WHERE. */
    AbstractUserMessage() = default;
    /** Valid and without WHERE: the derived class reads @p message and decides. */
    explicit AbstractUserMessage(const Message& message);
    AbstractUserMessage(const AbstractUserMessage&) = default;
    /**
     * Copies valid and where. Virtual so that a derived message assigned through
     * this base can copy its own fields too; it is the first virtual slot, which
     * programs built against the library rely on.
     */
    virtual AbstractUserMessage& operator=(const AbstractUserMessage& other);
    AbstractUserMessage(AbstractUserMessage&&) noexcept = default;
    AbstractUserMessage& operator=(AbstractUserMessage&&) noexcept = default;

    /** The WHERE text of @p address, written by the class that owns its device type. */
    static QString createAddressString(const Address& address, Address::Direction direction);

    /**
     * The WHERE text of @p address: "0" for a general address, the area number
     * (areas 0 and 10 written "00" and "100"), "#N" for a group, or the area and
     * point digits, followed by the bus level where one is set.
     */
    virtual QString getAddressString(const Address& address, Address::Direction direction) const;

    /**
     * Whether @p where can be put into a frame as it is: digits and single "#"
     * separators only, not ending in "#". Anything else would end the frame
     * early or be read as another field by the gateway. Empty is usable.
     */
    static bool isUsableWhere(const QString& where);

    /** The received frame was understood. */
    bool valid = false;
    /** The WHERE of the received frame. */
    QString where;

protected:
    // Typed messages are values and never deleted through this base.
    ~AbstractUserMessage() = default;

    /**
     * The frame of the given fields, or an empty message when @p where is not
     * usable (isUsableWhere()) or a parameter is negative, which Message would
     * write as an empty field.
     */
    static Message build(KelvoEnums::MessageType type, KelvoEnums::SystemType system,
                         const QString& where, KelvoEnums::CommandType command,
                         KelvoEnums::DimensionType dimension,
                         const QList<int>& parameters = QList<int>(),
                         int dimensionParameterCount = 0);

    /**
     * Parameter @p index of @p message as an optional int: absent when the
     * index is out of range or the text is empty or not a number; a number too
     * large for an int is present with the value 0 (as Message::parameters()).
     */
    static Utilities::Value<int> parameter(const Message& message, int index);
    /** Parameter @p index as an int, or @p fallback when absent. */
    static int parameterValue(const Message& message, int index, int fallback = 0);
    static int parameterCount(const Message& message) { return message.rawParameters.size(); }
    static bool isDimensionFrame(const Message& message);
    /** The number written in frames for @p code of system @p system. */
    static int frameCode(int code, KelvoEnums::SystemType system);
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
