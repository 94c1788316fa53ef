// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "AbstractUserMessage.h"
#include "LoadManagementPartialMessage.h"

#include <Utilities/Devices/DeviceEnums.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QVector>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

/**
 * Energy meters and load actuators (WHO 18): builds the requests, and joins the
 * frames of one answer, which for hourly and daily series arrive as a burst.
 *
 * Received frames go through receiveMessage(), which keeps one collector per
 * WHERE and dimension in a process-wide table until the expected number of
 * frames has arrived. Collectors of answers that never complete are dropped,
 * oldest first, once MAX_PENDING_MESSAGES of them (or MAX_PENDING_BYTES of
 * collected data) are waiting. The table belongs to the thread of the driver's
 * event loop.
 */
class KELVODRIVER_EXPORT LoadManagementMessage : public AbstractUserMessage
{
public:
    using DeviceEnums = Utilities::Devices::DeviceEnums;
    using Key = QPair<QString, KelvoEnums::DimensionType>;

    enum Kind : int {
        KindNone = 0,
        KindAutoUpdate = 1,
        KindInstantValue = 2,
        KindCurrentDayTotal = 3,
        KindCurrentMonthTotal = 4,
        KindMonthTotal = 5,
        KindMonthPerDay = 6,
        KindMonthPerHour = 7,
        KindDayPerHour = 8,
        KindActuatorStatus = 9,
        KindCounters = 10
    };

    /** The most answers waiting for further frames at once. */
    static const int MAX_PENDING_MESSAGES = 256;
    /** The most collected data of waiting answers, roughly in bytes. */
    static const int MAX_PENDING_BYTES = 4 * 1024 * 1024;

    LoadManagementMessage() = default;
    LoadManagementMessage(const LoadManagementMessage& other);
    LoadManagementMessage(LoadManagementMessage&& other) noexcept = default;
    virtual ~LoadManagementMessage();
    virtual LoadManagementMessage& operator=(const LoadManagementMessage& other);
    LoadManagementMessage& operator=(LoadManagementMessage&& other) noexcept = default;
    /** Copies every field and the partial messages of @p other. */
    void copyFrom(const LoadManagementMessage& other);

    /** "5" + area for an energy meter, "7" + area + "#0" for a load actuator, else empty. */
    QString getAddressString(const Address& address, Address::Direction direction) const override;

    /** The kind of result that frames of @p dimension give. */
    static Kind dimensionTypeToMessageType(KelvoEnums::DimensionType dimension);
    /** How many frames an answer of @p dimension is made of. */
    static int messagesCount(KelvoEnums::DimensionType dimension);

    /**
     * Adds a received WHO 18 frame to the answer it belongs to. Returns the whole
     * answer once its last frame is in; until then an invalid result holding the
     * frames so far and the expected count, so that progress can be shown.
     */
    static LoadManagementMessage receiveMessage(const Message& message);
    /**
     * The same for a reader that needs only whole answers: true, with the answer
     * moved into @p complete, once the last frame is in; until then false, and
     * the frames so far are not copied. @p received and @p expected tell how far
     * the answer has got either way.
     */
    static bool receiveMessage(const Message& message, LoadManagementMessage* complete,
                               int* received, int* expected);
    /** The collector for @p key, created when there is none. */
    static LoadManagementMessage* getMessageFor(const Key& key);
    /** Whether an answer for @p where and @p dimension has started and not completed. */
    static bool hasPendingMessage(const QString& where, KelvoEnums::DimensionType dimension);
    /** Drops the collected frames of the answer for @p where and @p dimension. */
    static void clearPendingMessage(const QString& where, KelvoEnums::DimensionType dimension);
    /** How many answers wait for further frames. */
    static int pendingMessagesCount();

    void addPartialMessage(const Message& message);
    void clearPartialMessages();
    void setMaxPartialMessagesCount(int count) { m_maxPartialMessagesCount = count; }
    void markPartialMessageArrived() { m_partialMessageArrived = true; }
    const QVector<LoadManagementPartialMessage>& partialMessages() const { return m_partials; }
    int maxPartialMessagesCount() const { return m_maxPartialMessagesCount; }
    bool isPartialMessageArrived() const { return m_partialMessageArrived; }
    /** Whether the answer still waits for frames. */
    bool isIncomplete() const { return m_partials.size() < m_maxPartialMessagesCount; }

    /**
     * Turns the collected frames into the result of @p dimension: the fields of
     * the first frame and the values of the whole series. An old-format series
     * whose frames do not fit together gives an invalid result.
     */
    void translatePartialMessages(KelvoEnums::DimensionType dimension);

    static Message createCurrentDayTotalMessage(const QString& where);
    static Message createCurrentMonthTotalMessage(const QString& where);
    /** @p year 0 or later, @p month 1 to 12. */
    static Message createMonthTotalMessage(const QString& where, int year, int month);
    static Message createInstantEnergyMessage(const QString& where);
    static Message createInstantGasMessage(const QString& where);
    static Message createInstantHeatMessage(const QString& where);
    static Message createInstantWaterMessage(const QString& where);
    static Message createActuatorStatusMessage(const QString& where);
    static Message createAskCountersMessage(const QString& where, int counter);
    /** Not valid for an energy type outside 1 to 4 or a negative interval. */
    static Message createStartAutoUpdateMessage(const QString& where, DeviceEnums::EnergyType type,
                                                int interval);
    static Message createStopAutoUpdateMessage(const QString& where, DeviceEnums::EnergyType type);
    static Message createForceActuatorMessage(const QString& where, bool force);
    static Message createResetCountersMessage(const QString& where, int counter);
    /** @p month 1 to 12, @p day 1 to 31. */
    static Message createDayPerHourMessage(const QString& where, int month, int day, bool old);
    /** @p month 1 to 12. */
    static Message createMonthPerDayMessage(const QString& where, int month, bool old);
    static Message createMonthPerHourMessage(const QString& where, int month, bool old);
    static Message createMonthPerDayPrevMessage(const QString& where, int month);

    Kind kind = KindNone;
    /** A DeviceEnums::EnergyType value. */
    int energyType = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int index = 0;
    int updateInterval = 0;
    int counterNumber = 0;
    /** 1 enabled, 2 disabled. */
    int actuatorState = 0;
    QList<int> values;

private:
    using TableKey = QPair<QString, int>;

    bool translateOldSeries(KelvoEnums::DimensionType dimension);
    /**
     * Adds @p message to its answer. Returns the answer's collector while it is
     * incomplete, or null once it is complete and moved into @p complete.
     */
    static const LoadManagementMessage* collect(const Message& message,
                                                LoadManagementMessage* complete);
    /** Drops the oldest collectors while the table holds too much data. */
    static void limitPendingBytes();
    /** A new, empty collector in the table, making room when the table is full. */
    static LoadManagementMessage* addCollector(const TableKey& key);
    static void dropCollector(const TableKey& key);

    QVector<LoadManagementPartialMessage> m_partials;
    int m_maxPartialMessagesCount = 0;
    bool m_partialMessageArrived = false;
    // What this collector adds to s_pendingBytes while it is in the table.
    qint64 m_tableBytes = 0;

    static QHash<TableKey, QSharedPointer<LoadManagementMessage>> s_messages;
    // Keys of s_messages, oldest first.
    static QList<TableKey> s_messagesOrder;
    static qint64 s_pendingBytes;
};

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
