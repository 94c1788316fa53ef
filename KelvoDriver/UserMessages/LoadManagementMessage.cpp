// SPDX-License-Identifier: BSD-3-Clause
#include "LoadManagementMessage.h"

#include <QStringBuilder>

#include <algorithm>
#include <limits>

namespace Velmar {
namespace KelvoDriver {
namespace UserMessages {

// Out-of-class definitions of the in-class constants, needed wherever they are odr-used.
const int LoadManagementMessage::MAX_PENDING_MESSAGES;
const int LoadManagementMessage::MAX_PENDING_BYTES;
// Collectors of answers still being gathered, keyed by WHERE and dimension. Shared pointers keep
// each collector at a fixed address while the hash grows, so the raw pointers handed out by
// collect and getMessageFor stay usable until that entry is dropped.
QHash<LoadManagementMessage::TableKey, QSharedPointer<LoadManagementMessage>>
    LoadManagementMessage::s_messages;
// Table keys in insertion order, oldest first; both trimming functions drop collectors from the
// front.
QList<LoadManagementMessage::TableKey> LoadManagementMessage::s_messagesOrder;
// The sum of m_tableBytes over every collector in the table; dropCollector and a completing
// collect subtract exactly what each collector added.
qint64 LoadManagementMessage::s_pendingBytes = 0;

namespace {

const int OLD_PAIR_EMPTY = 255;
const int OLD_VALUE_EMPTY_BYTE = 255;
const int OLD_VALUE_EMPTY_WORD = 65535;

// What a collected frame costs while it waits, roughly.
qint64 partialBytes(const LoadManagementPartialMessage& partial)
{
    // Struct size, plus two bytes for each QChar of the WHERE, plus one pointer for each value.
    return qint64(sizeof(LoadManagementPartialMessage)) + partial.where.size() * 2
           + qint64(partial.values.size()) * qint64(sizeof(void*));
}

/**
 * Reads @p bytes as (high, low) pairs, each high × 256 + low, the pair 255, 255
 * meaning no value (0). False when a byte is out of range.
 */
bool readPairs(const QList<int>& bytes, QList<int>* values)
{
    // Bytes are taken two at a time, so a trailing odd byte is ignored. The pair 1, 44 gives 1 ×
    // 256 + 44 = 300, and 255, 255 gives 0.
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        const int high = bytes.at(i);
        const int low = bytes.at(i + 1);
        if (high < 0 || high > 255 || low < 0 || low > 255)
            return false;
        values->append(high == OLD_PAIR_EMPTY && low == OLD_PAIR_EMPTY ? 0 : high * 256 + low);
    }
    return true;
}

} // namespace

LoadManagementMessage::LoadManagementMessage(const LoadManagementMessage& other)
    : AbstractUserMessage(other)
{
    copyFrom(other);
}

LoadManagementMessage::~LoadManagementMessage() = default;

LoadManagementMessage& LoadManagementMessage::operator=(const LoadManagementMessage& other)
{
    // Guards self-assignment so copyFrom never reads fields it is overwriting.
    if (this != &other)
        copyFrom(other);
    return *this;
}

void LoadManagementMessage::copyFrom(const LoadManagementMessage& other)
{
    AbstractUserMessage::operator=(other);
    kind = other.kind;
    energyType = other.energyType;
    year = other.year;
    month = other.month;
    day = other.day;
    hour = other.hour;
    minute = other.minute;
    index = other.index;
    updateInterval = other.updateInterval;
    counterNumber = other.counterNumber;
    actuatorState = other.actuatorState;
    values = other.values;
    m_partials = other.m_partials;
    // The copy keeps the expected frame count and the frames already gathered, so its received and
    // expected counts match the source.
    m_maxPartialMessagesCount = other.m_maxPartialMessagesCount;
    m_partialMessageArrived = other.m_partialMessageArrived;
    // A copy is never in the table.
    m_tableBytes = 0;
}

QString LoadManagementMessage::getAddressString(const Address& address, Address::Direction) const
{
    // An energy meter in area 3 gives "53" and a load actuator in area 3 gives "73#0"; other
    // device types give an empty string, and the direction is ignored.
    switch (address.deviceType) {
    case Address::DeviceTypeEnergyMeter:
        return QLatin1Char('5') + QString::number(address.areaId);
    case Address::DeviceTypeLoadActuator:
        return QLatin1Char('7') + QString::number(address.areaId) + QLatin1String("#0");
    default:
        return QString();
    }
}

LoadManagementMessage::Kind
LoadManagementMessage::dimensionTypeToMessageType(KelvoEnums::DimensionType dimension)
{
    // The old and new series layouts share a kind; only translatePartialMessages tells them apart,
    // by dimension.
    switch (dimension) {
    case KelvoEnums::DimensionLoadStartAutoUpdate:
        return KindAutoUpdate;
    case KelvoEnums::DimensionLoadEnergyInstantData:
    case KelvoEnums::DimensionLoadGasInstantData:
    case KelvoEnums::DimensionLoadHeatInstantData:
    case KelvoEnums::DimensionLoadWaterInstantData:
        return KindInstantValue;
    case KelvoEnums::DimensionLoadCurrentDayTotal:
        return KindCurrentDayTotal;
    case KelvoEnums::DimensionLoadCurrentMonthTotal:
        return KindCurrentMonthTotal;
    case KelvoEnums::DimensionLoadMonthTotal:
        return KindMonthTotal;
    case KelvoEnums::DimensionLoadMonthPerDay:
    case KelvoEnums::DimensionLoadMonthPerDayPrev:
    case KelvoEnums::DimensionLoad_OLD_MonthPerDay:
        return KindMonthPerDay;
    case KelvoEnums::DimensionLoadMonthPerHour:
    case KelvoEnums::DimensionLoad_OLD_MonthPerHour:
        return KindMonthPerHour;
    case KelvoEnums::DimensionLoadDayPerHour:
    case KelvoEnums::DimensionLoad_OLD_DayPerHour:
        return KindDayPerHour;
    case KelvoEnums::DimensionLoadActuatorStatus:
        return KindActuatorStatus;
    case KelvoEnums::DimensionLoadAskCounters:
        return KindCounters;
    default:
        return KindNone;
    }
}

int LoadManagementMessage::messagesCount(KelvoEnums::DimensionType dimension)
{
    // The number of frames one answer is made of; every dimension not listed takes a single frame.
    switch (dimension) {
    case KelvoEnums::DimensionLoadDayPerHour:
    case KelvoEnums::DimensionLoadMonthPerHour:
        return 25;
    case KelvoEnums::DimensionLoadMonthPerDay:
    case KelvoEnums::DimensionLoadMonthPerDayPrev:
        return 31;
    case KelvoEnums::DimensionLoad_OLD_DayPerHour:
        return 10;
    case KelvoEnums::DimensionLoad_OLD_MonthPerHour:
        return 19;
    case KelvoEnums::DimensionLoad_OLD_MonthPerDay:
        return 25;
    default:
        return 1;
    }
}

LoadManagementMessage LoadManagementMessage::receiveMessage(const Message& message)
{
    LoadManagementMessage result;
    // A returned collector means the answer is still incomplete, and result takes a snapshot of
    // it. Otherwise collect has already filled result with the finished answer.
    if (const LoadManagementMessage* collector = collect(message, &result)) {
        // Copied before the table is trimmed: trimming may drop this very answer.
        result = *collector;
        limitPendingBytes();
    }
    return result;
}

bool LoadManagementMessage::receiveMessage(const Message& message,
                                           LoadManagementMessage* complete, int* received,
                                           int* expected)
{
    const LoadManagementMessage* collector = collect(message, complete);
    // When the answer is complete, the counts come from the finished message, which keeps its
    // frames; *complete is written only in that case.
    const LoadManagementMessage& answer = collector ? *collector : *complete;
    *received = answer.m_partials.size();
    *expected = answer.m_maxPartialMessagesCount;
    if (!collector)
        return true;
    limitPendingBytes();
    return false;
}

const LoadManagementMessage* LoadManagementMessage::collect(const Message& message,
                                                            LoadManagementMessage* complete)
{
    const KelvoEnums::DimensionType dimension = message.dimensionType;
    const int expected = messagesCount(dimension);
    // Frames join the same answer only when both their WHERE and their dimension match.
    const TableKey key(message.where, int(dimension));
    const auto found = s_messages.constFind(key);

    // Most answers are one frame: they need no place in the table.
    if (expected == 1 && found == s_messages.constEnd()) {
        *complete = LoadManagementMessage();
        complete->addPartialMessage(message);
        complete->setMaxPartialMessagesCount(expected);
        complete->markPartialMessageArrived();
        complete->translatePartialMessages(dimension);
        return nullptr;
    }

    LoadManagementMessage* collector
        = found != s_messages.constEnd() ? found.value().data() : addCollector(key);
    collector->addPartialMessage(message);
    // The cost of the frame just added is counted both on the collector and in the global total,
    // so dropping the collector later subtracts the same amount.
    const qint64 cost = partialBytes(collector->m_partials.constLast());
    collector->m_tableBytes += cost;
    s_pendingBytes += cost;
    collector->setMaxPartialMessagesCount(expected);
    collector->markPartialMessageArrived();
    // While the collector reports itself incomplete it stays in the table and is returned.
    if (collector->isIncomplete())
        return collector;

    // The finished collector leaves the hash, the order list and the byte total before
    // translation. It is moved into *complete and freed when whole goes out of scope.
    const QSharedPointer<LoadManagementMessage> whole = s_messages.take(key);
    s_messagesOrder.removeOne(key);
    s_pendingBytes -= whole->m_tableBytes;
    whole->translatePartialMessages(dimension);
    // The result is no longer in the table, so it must carry no table bytes.
    whole->m_tableBytes = 0;
    *complete = std::move(*whole);
    return nullptr;
}

void LoadManagementMessage::limitPendingBytes()
{
    // The oldest collectors go first until the total fits or the table is empty, so the collector
    // just returned by collect may be dropped too.
    while (s_pendingBytes > MAX_PENDING_BYTES && !s_messagesOrder.isEmpty())
        dropCollector(s_messagesOrder.constFirst());
}

LoadManagementMessage* LoadManagementMessage::getMessageFor(const Key& key)
{
    // Creates a collector when none exists, which can drop the oldest one to make room.
    const TableKey tableKey(key.first, int(key.second));
    const auto found = s_messages.constFind(tableKey);
    if (found != s_messages.constEnd())
        return found.value().data();
    return addCollector(tableKey);
}

LoadManagementMessage* LoadManagementMessage::addCollector(const TableKey& key)
{
    // The oldest collector is dropped before inserting, so the table stays within
    // MAX_PENDING_MESSAGES entries.
    while (s_messages.size() >= MAX_PENDING_MESSAGES && !s_messagesOrder.isEmpty())
        dropCollector(s_messagesOrder.constFirst());
    QSharedPointer<LoadManagementMessage> collector(new LoadManagementMessage);
    // Only the WHERE is set here; the other fields come from the frames when the answer is
    // translated.
    collector->where = key.first;
    // Room for the whole series: growing copies every frame collected so far.
    collector->m_partials.reserve(messagesCount(KelvoEnums::DimensionType(key.second)));
    s_messages.insert(key, collector);
    s_messagesOrder.append(key);
    return collector.data();
}

bool LoadManagementMessage::hasPendingMessage(const QString& where,
                                              KelvoEnums::DimensionType dimension)
{
    const auto found = s_messages.constFind(TableKey(where, int(dimension)));
    // False both when no collector exists and when the collector is no longer incomplete.
    return found != s_messages.constEnd() && found.value()->isIncomplete();
}

void LoadManagementMessage::clearPendingMessage(const QString& where,
                                                KelvoEnums::DimensionType dimension)
{
    const TableKey key(where, int(dimension));
    // An unknown key does nothing.
    if (s_messages.contains(key))
        dropCollector(key);
}

int LoadManagementMessage::pendingMessagesCount()
{
    return s_messages.size();
}

void LoadManagementMessage::dropCollector(const TableKey& key)
{
    // The key may be a reference into s_messagesOrder: copy it before removing.
    const TableKey dropped = key;
    const QSharedPointer<LoadManagementMessage> collector = s_messages.take(dropped);
    s_messagesOrder.removeOne(dropped);
    // take returns a null pointer for a key the hash does not hold, so nothing is subtracted then.
    if (collector)
        s_pendingBytes -= collector->m_tableBytes;
}

void LoadManagementMessage::addPartialMessage(const Message& message)
{
    m_partials.append(LoadManagementPartialMessage(message));
}

void LoadManagementMessage::clearPartialMessages()
{
    m_partials.clear();
}

void LoadManagementMessage::translatePartialMessages(KelvoEnums::DimensionType dimension)
{
    // Translating with no frames gives an invalid message.
    if (m_partials.isEmpty()) {
        valid = false;
        return;
    }
    const LoadManagementPartialMessage& first = m_partials.constFirst();
    // The common fields come from the first frame. The series dimensions then join the values of
    // all frames in the order they arrived, so 25 one-value frames give 25 values, and the hour or
    // day field is zeroed because the series spans them.
    valid = first.valid;
    where = first.where;
    kind = Kind(first.kind);
    energyType = first.energyType;
    year = first.year;
    month = first.month;
    day = first.day;
    hour = first.hour;
    minute = first.minute;
    index = first.index;
    updateInterval = first.updateInterval;
    counterNumber = first.counterNumber;
    actuatorState = first.actuatorState;
    values = first.values;

    switch (dimension) {
    case KelvoEnums::DimensionLoadDayPerHour:
    case KelvoEnums::DimensionLoadMonthPerHour:
    case KelvoEnums::DimensionLoadMonthPerDay:
    case KelvoEnums::DimensionLoadMonthPerDayPrev:
        values.clear();
        values.reserve(m_partials.size());
        for (const LoadManagementPartialMessage& partial : m_partials)
            values.append(partial.values);
        if (dimension == KelvoEnums::DimensionLoadDayPerHour
            || dimension == KelvoEnums::DimensionLoadMonthPerHour)
            hour = 0;
        else
            day = 0;
        break;
    case KelvoEnums::DimensionLoad_OLD_DayPerHour:
    case KelvoEnums::DimensionLoad_OLD_MonthPerDay:
    case KelvoEnums::DimensionLoad_OLD_MonthPerHour:
        // The old layouts stay valid only if the first frame was valid and the series fits
        // together; on failure no values are kept.
        valid = translateOldSeries(dimension) && valid;
        if (!valid)
            values.clear();
        break;
    default:
        break;
    }
}

bool LoadManagementMessage::translateOldSeries(KelvoEnums::DimensionType dimension)
{
    // Frames are placed by their index field, which counts from 0 or from 1; an
    // answer with a missing, repeated or foreign index does not fit together.
    const int count = m_partials.size();
    // The base is the smallest index, so indices 1 to 10 fill slots 0 to 9. Each slot must be
    // below the frame count and taken only once, so once the loop passes, every slot holds exactly
    // one frame.
    int base = std::numeric_limits<int>::max();
    for (const LoadManagementPartialMessage& partial : m_partials)
        base = std::min(base, partial.index);
    if (base != 0 && base != 1)
        return false;
    QVector<const LoadManagementPartialMessage*> frames(count, nullptr);
    for (const LoadManagementPartialMessage& partial : m_partials) {
        const int slot = partial.index - base;
        if (!partial.valid || slot >= count || frames.at(slot))
            return false;
        frames[slot] = &partial;
    }

    values.clear();
    if (dimension == KelvoEnums::DimensionLoad_OLD_DayPerHour) {
        // In the old day layout, frame 0 gives its second value, frames 1 to 7 give all their
        // values and frame 8 gives its first two. The last value is frame 8's third value × 256
        // plus frame 9's first, so 1 and 44 give 300.
        if (count < 10 || frames.at(0)->values.size() < 2 || frames.at(8)->values.size() < 3
            || frames.at(9)->values.isEmpty())
            return false;
        values.append(frames.at(0)->values.at(1));
        for (int i = 1; i <= 7; ++i)
            values.append(frames.at(i)->values);
        values.append(frames.at(8)->values.at(0));
        values.append(frames.at(8)->values.at(1));
        const qint64 last = qint64(frames.at(8)->values.at(2)) * 256 + frames.at(9)->values.at(0);
        // The product is computed in 64 bits and must fit an int.
        if (last < std::numeric_limits<int>::min() || last > std::numeric_limits<int>::max())
            return false;
        values.append(int(last));
        for (int& value : values) {
            // Single values of 255 and 65535 stand for empty and become 0.
            if (value == OLD_VALUE_EMPTY_BYTE || value == OLD_VALUE_EMPTY_WORD)
                value = 0;
        }
        hour = 0;
        return true;
    }

    const bool perDay = dimension == KelvoEnums::DimensionLoad_OLD_MonthPerDay;
    // The old month-per-day layout reads frames 0 to 20 and the month-per-hour layout reads frames
    // 1 to 16. A series with too few frames for the highest slot is rejected.
    const int from = perDay ? 0 : 1;
    const int to = perDay ? 20 : 16;
    if (count <= to)
        return false;
    QList<int> bytes;
    for (int i = from; i <= to; ++i)
        bytes.append(frames.at(i)->values);
    // The chosen frames' bytes are joined and read as high/low pairs; any byte outside 0 to 255
    // rejects the series.
    if (!readPairs(bytes, &values))
        return false;
    if (perDay)
        day = 0;
    else
        hour = 0;
    return true;
}

Message LoadManagementMessage::createCurrentDayTotalMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadCurrentDayTotal);
}

Message LoadManagementMessage::createCurrentMonthTotalMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadCurrentMonthTotal);
}

Message LoadManagementMessage::createMonthTotalMessage(const QString& where, int year, int month)
{
    // An invalid month gives a default Message.
    if (month < 1 || month > 12)
        return Message();
    Message message
        = build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                KelvoEnums::CommandNone, KelvoEnums::DimensionLoadMonthTotal, {year, month}, 2);
    // A year below 10 is padded to two digits, so 5 is written as "05".
    if (message.valid && year < 10)
        message.setParameterMinWidth(0, 2);
    return message;
}

Message LoadManagementMessage::createInstantEnergyMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadEnergyInstantData);
}

Message LoadManagementMessage::createInstantGasMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadGasInstantData);
}

Message LoadManagementMessage::createInstantHeatMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadHeatInstantData);
}

Message LoadManagementMessage::createInstantWaterMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadWaterInstantData);
}

Message LoadManagementMessage::createActuatorStatusMessage(const QString& where)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadActuatorStatus);
}

Message LoadManagementMessage::createAskCountersMessage(const QString& where, int counter)
{
    return build(KelvoEnums::MessageDimensionRequest, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadAskCounters, {counter}, 1);
}

Message LoadManagementMessage::createStartAutoUpdateMessage(const QString& where,
                                                            DeviceEnums::EnergyType type,
                                                            int interval)
{
    // Energy types outside electricity to water give a default Message.
    if (type < DeviceEnums::EnergyTypeElectricity || type > DeviceEnums::EnergyTypeWater)
        return Message();
    return build(KelvoEnums::MessageDimensionValue, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandNone, KelvoEnums::DimensionLoadStartAutoUpdate,
                 {int(type), interval}, 1);
}

Message LoadManagementMessage::createStopAutoUpdateMessage(const QString& where,
                                                           DeviceEnums::EnergyType type)
{
    // Stopping is a start request with interval 0.
    return createStartAutoUpdateMessage(where, type, 0);
}

Message LoadManagementMessage::createForceActuatorMessage(const QString& where, bool force)
{
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLoadManagement, where,
                 force ? KelvoEnums::CommandLoadForceActuator
                       : KelvoEnums::CommandLoadEndForceActuator,
                 KelvoEnums::DimensionNone);
}

Message LoadManagementMessage::createResetCountersMessage(const QString& where, int counter)
{
    // The counter number travels as a command parameter, while createAskCountersMessage puts it in
    // the dimension field.
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandLoadResetCounters, KelvoEnums::DimensionNone, {counter});
}

Message LoadManagementMessage::createDayPerHourMessage(const QString& where, int month, int day,
                                                       bool old)
{
    // Only the ranges are checked, so a day such as 31 in a 30-day month is still sent.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return Message();
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLoadManagement, where,
                 old ? KelvoEnums::CommandLoad_OLD_DayPerHour : KelvoEnums::CommandLoadDayPerHour,
                 KelvoEnums::DimensionNone, {month, day});
}

Message LoadManagementMessage::createMonthPerDayMessage(const QString& where, int month, bool old)
{
    if (month < 1 || month > 12)
        return Message();
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLoadManagement, where,
                 old ? KelvoEnums::CommandLoad_OLD_MonthPerDay : KelvoEnums::CommandLoadMonthPerDay,
                 KelvoEnums::DimensionNone, {month});
}

Message LoadManagementMessage::createMonthPerHourMessage(const QString& where, int month, bool old)
{
    if (month < 1 || month > 12)
        return Message();
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLoadManagement, where,
                 old ? KelvoEnums::CommandLoad_OLD_MonthPerHour
                     : KelvoEnums::CommandLoadMonthPerHour,
                 KelvoEnums::DimensionNone, {month});
}

Message LoadManagementMessage::createMonthPerDayPrevMessage(const QString& where, int month)
{
    if (month < 1 || month > 12)
        return Message();
    return build(KelvoEnums::MessageStandard, KelvoEnums::SystemLoadManagement, where,
                 KelvoEnums::CommandLoadMonthPerDayPrev, KelvoEnums::DimensionNone, {month});
}

} // namespace UserMessages
} // namespace KelvoDriver
} // namespace Velmar
