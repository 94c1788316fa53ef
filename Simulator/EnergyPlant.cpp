// SPDX-License-Identifier: BSD-3-Clause
#include "EnergyPlant.h"

#include <QTime>

namespace Velmar {
namespace Simulator {

using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;
using Result = SimulatorPlant::Result;

namespace {

// Indexed by energy type minus one, so type 1 gives dimension 113 and type 4 gives 1134;
// handleRequest searches it backwards to turn an asked dimension into a type.
const int INSTANT_DIMENSIONS[] = {113, 1130, 1132, 1134}; // electricity, gas, heat, water
// Limits how many different (meter, type) automatic updates may run at once; changing one that
// already runs is never refused by it.
const int MAX_UPDATES = 64;

// Appends "*n" for each index from `from` on; indices past the end of the list read as 255, the
// old formats' "no value", so {1, 2} from 0 with count 3 gives "*1*2*255".
QString bytesTail(const QList<int>& bytes, int from, int count)
{
    QString text;
    for (int i = from; i < from + count; ++i)
        text += QLatin1Char('*') + QString::number(bytes.value(i, 255));
    return text;
}

} // namespace

// Maps each meter WHERE to its energy type, with 1 to 4 in the order of INSTANT_DIMENSIONS.
// Actuators start enabled and unforced, with zero counters and no reset time.
EnergyPlant::EnergyPlant()
{
    m_meters.insert(QStringLiteral("51"), 1);
    m_meters.insert(QStringLiteral("52"), 1);
    m_meters.insert(QStringLiteral("53"), 2);
    m_meters.insert(QStringLiteral("54"), 4);
    m_meters.insert(QStringLiteral("55"), 3);
    for (const char* where : {"71#0", "72#0", "73#0"})
        m_actuators.insert(QString::fromLatin1(where), Actuator());
}

QString EnergyPlant::description()
{
    return QStringLiteral(
        "  energy meters 51 and 52 (electricity), 53 (gas), 54 (water), 55 (heat) (WHO 18):\n"
        "    instant values, automatic updates (interval in seconds), day and month totals,\n"
        "    day-per-hour and month-per-hour series (25 frames), month-per-day series of this\n"
        "    and last year (31 frames), and the old formats (10, 19 and 25 frames)\n"
        "  load actuators 71#0, 72#0, 73#0 (WHO 18): state, forcing, counters 1 and 2");
}

// The same meter and salt always give the same value. For example, meter "53" with salt 10 gives
// 100 + 3*10 + 370 % 200 = 300. For a salt that is not negative the value lies between 100 and
// 389.
int EnergyPlant::reading(const QString& meter, int salt) const
{
    // Small numbers, so that the old formats' byte pairs can carry them; never 255,
    // which the old formats read as "no value".
    const int value = 100 + (meter.toInt() % 10) * 10 + (salt * 37) % 200;
    return value == 255 ? 256 : value;
}

// The type is clamped to 1..4 before it picks the dimension. The reading is salted with the
// current clock second and multiplied by 10, so meter 51, type 1, at second 0 answers
// "*#18*51*113*1100##".
QString EnergyPlant::instantFrame(const QString& meter, int type) const
{
    return QStringLiteral("*#18*%1*%2*%3##")
        .arg(meter)
        .arg(INSTANT_DIMENSIONS[qBound(1, type, 4) - 1])
        .arg(reading(meter, QTime::currentTime().second()) * 10);
}

// A frame of any other message type is refused with a nack.
Result EnergyPlant::handle(const Message& frame, const QDateTime& now)
{
    switch (frame.messageType) {
    case KelvoEnums::MessageStandard:
        return handleCommand(frame, now);
    case KelvoEnums::MessageDimensionRequest:
        return handleRequest(frame, now);
    case KelvoEnums::MessageDimensionValue:
        return handleWrite(frame, now);
    default:
        return SimulatorPlant::nack();
    }
}

// Builds a whole burst of frames for one series command. An unknown command gives an empty list,
// which handleCommand turns into a nack.
QStringList EnergyPlant::series(const QString& meter, int command, int month, int day) const
{
    QStringList frames;
    const QString base = QStringLiteral("*#18*%1*").arg(meter);
    switch (command) {
    case 57: // day per hour: 24 hours and the day's total
    case 58: // month per hour: the average of each hour and the month's
        // 25 frames: hours 0 to 23 and a 25th frame, slot 24, whose value is made like the others
        // rather than summed. The salt is month*31 + day + hour, so March 2 at hour 5 uses a salt
        // of 100.
        for (int hour = 0; hour <= 24; ++hour) {
            const QString fields
                = command == 57 ? QStringLiteral("511#%1#%2#%3").arg(month).arg(day).arg(hour)
                                : QStringLiteral("512#%1#%2").arg(month).arg(hour);
            frames << base + fields
                          + QStringLiteral("*%1##").arg(reading(meter, month * 31 + day + hour));
        }
        break;
    case 59:  // month per day
    case 510: // month per day, last year
        // Always 31 frames, even for shorter months. The last-year series shifts the salt by 7, so
        // that its values differ from this year's.
        for (int d = 1; d <= 31; ++d) {
            frames << base
                          + QStringLiteral("%1#%2#%3*%4##")
                                .arg(command == 59 ? 513 : 514)
                                .arg(month)
                                .arg(d)
                                .arg(reading(meter, month * 31 + d + (command == 510 ? 7 : 0)));
        }
        break;
    case 52: { // old day per hour: 10 frames of three values
        // Layout: a leading 0, hour 0's value followed by an extra 0, hours 1 to 23, then the
        // total as a high and a low byte. That makes 28 entries. The 10 frames read 30 slots, so
        // the last frame carries the total's low byte and two 255 fillers.
        QList<int> values{0};
        int total = 0;
        for (int hour = 0; hour < 24; ++hour) {
            const int value = reading(meter, month * 31 + day + hour);
            total += value;
            values << value;
            if (hour == 0)
                values << 0;
        }
        values << total / 256 << total % 256;
        for (int i = 0; i < 10; ++i)
            frames << base + QStringLiteral("56#%1#%2#%3").arg(month).arg(day).arg(i)
                          + bytesTail(values, i * 3, 3) + QStringLiteral("##");
        break;
    }
    case 53:   // old month per hour: 24 byte pairs in frames 1 to 16
    case 56: { // old month per day: 31 byte pairs in frames 0 to 20
        const bool perDay = command == 56;
        QList<int> bytes;
        // The three 255s fill frame 0 of the per-hour format, so its 24 pairs start in frame 1.
        // Each value is split into a high and a low byte, for example 300 becomes 1 and 44. Slots
        // past the data are filled with 255 by bytesTail. The salt ignores the day.
        if (!perDay)
            bytes << 255 << 255 << 255;
        for (int i = 0; i < (perDay ? 31 : 24); ++i) {
            const int value = reading(meter, month * 31 + i);
            bytes << value / 256 << value % 256;
        }
        const int count = perDay ? 25 : 19;
        for (int i = 0; i < count; ++i)
            frames << base + QStringLiteral("%1#%2#%3").arg(perDay ? 510 : 57).arg(month).arg(i)
                          + bytesTail(bytes, i * 3, 3) + QStringLiteral("##");
        break;
    }
    default:
        break;
    }
    return frames;
}

// The command number is commandType without the WHO 18 offset. Every raw parameter must parse as a
// number, or the frame is nacked.
Result EnergyPlant::handleCommand(const Message& frame, const QDateTime& now)
{
    const int command = frame.commandType - 18 * Message::SYSTEM_FACTOR;
    const QString& where = frame.where;
    QList<int> numbers;
    if (!SimulatorPlant::toNumbers(frame.rawParameters, &numbers))
        return SimulatorPlant::nack();

    if (command == 73 || command == 74 || command == 75) {
        if (!m_actuators.contains(where))
            return SimulatorPlant::nack();
        Actuator& actuator = m_actuators[where];
        // Command 75 takes the counter number 1 or 2. It zeroes that counter and records now as
        // its reset time, which handleRequest later uses to count hours.
        if (command == 75) {
            if (numbers.size() != 1 || numbers.at(0) < 1 || numbers.at(0) > 2)
                return SimulatorPlant::nack();
            actuator.counters[numbers.at(0) - 1] = 0;
            actuator.resets[numbers.at(0) - 1] = now;
            return SimulatorPlant::ack(true);
        }
        // Command 73 forces the actuator and turns it on. Command 74 only clears forcing and
        // leaves `enabled` as it was. Both report the resulting state as an event.
        actuator.forced = command == 73;
        if (actuator.forced)
            actuator.enabled = true;
        Result result = SimulatorPlant::ack(true);
        result.events
            << QStringLiteral("*#18*%1*71*%2*0*0*0*0*0##").arg(where).arg(actuator.enabled ? 1 : 0);
        return result;
    }

    if (!m_meters.contains(where))
        return SimulatorPlant::nack();
    // Commands 57 and 52 need a month and a day; the others need the month alone. The day is
    // checked against 1..31 only, not against the month's length.
    const bool withDay = command == 57 || command == 52;
    const int needed = withDay ? 2 : 1;
    if (numbers.size() != needed || numbers.at(0) < 1 || numbers.at(0) > 12
        || (withDay && (numbers.at(1) < 1 || numbers.at(1) > 31)))
        return SimulatorPlant::nack();
    Result result;
    result.answers = series(where, command, numbers.at(0), withDay ? numbers.at(1) : 0);
    if (result.answers.isEmpty())
        return SimulatorPlant::nack();
    // The ACK closes the burst, after every series frame.
    result.answers << SimulatorPlant::ACK;
    return result;
}

// The dimension number is dimensionType without the WHO 18 offset. Dimensions 71 and 72 go to
// actuators and the rest go to meters.
Result EnergyPlant::handleRequest(const Message& frame, const QDateTime& now)
{
    const int dimension = frame.dimensionType - 18 * Message::SYSTEM_FACTOR;
    const QString& where = frame.where;
    Result result;
    if (dimension == 71 || dimension == 72) {
        if (!m_actuators.contains(where))
            return SimulatorPlant::nack();
        const Actuator& actuator = m_actuators[where];
        if (dimension == 71) {
            result.answers << QStringLiteral("*#18*%1*71*%2*0*0*0*0*0##")
                                  .arg(where)
                                  .arg(actuator.enabled ? 1 : 0);
        } else {
            int counter = 0;
            if (frame.rawParameters.size() != 1
                || !SimulatorPlant::toNumber(frame.rawParameters.first(), &counter) || counter < 1
                || counter > 2)
                return SimulatorPlant::nack();
            // A counter that was never reset counts from 30 days before now, so it reads its
            // stored value plus 720 hours. After a reset 5 hours ago it reads 5. The reset date is
            // then sent as day, month, two-digit year, hour and minute.
            const QDateTime reset = actuator.resets[counter - 1].isValid()
                                        ? actuator.resets[counter - 1]
                                        : now.addDays(-30);
            result.answers << QStringLiteral("*#18*%1*72#%2*%3*%4*%5*%6*%7*%8##")
                                  .arg(where)
                                  .arg(counter)
                                  .arg(actuator.counters[counter - 1]
                                       + int(reset.secsTo(now) / 3600))
                                  .arg(reset.date().day())
                                  .arg(reset.date().month())
                                  .arg(reset.date().year() % 100)
                                  .arg(reset.time().hour())
                                  .arg(reset.time().minute());
        }
        result.answers << SimulatorPlant::ACK;
        return result;
    }

    if (!m_meters.contains(where))
        return SimulatorPlant::nack();
    const int type = m_meters.value(where);
    switch (dimension) {
    case 113:
    case 1130:
    case 1132:
    case 1134: {
        // The case labels guarantee that the dimension is in the table, so the search ends. A
        // meter answers only the instant dimension of its own type: meter 53 (type 2) accepts 1130
        // and nacks 113.
        int asked = 0;
        while (INSTANT_DIMENSIONS[asked] != dimension)
            ++asked;
        if (asked + 1 != type)
            return SimulatorPlant::nack();
        result.answers << instantFrame(where, type);
        break;
    }
    case 54:
        // The day total is salted by the day of the year, so it stays the same through one day.
        result.answers << QStringLiteral("*#18*%1*54*%2##")
                              .arg(where)
                              .arg(reading(where, now.date().dayOfYear()) * 24);
        break;
    case 53:
        // The month total is salted by the month and multiplied by the day of the month, so it
        // grows every day and starts again when the month changes.
        result.answers << QStringLiteral("*#18*%1*53*%2##")
                              .arg(where)
                              .arg(reading(where, now.date().month()) * 24 * now.date().day());
        break;
    case 52: {
        int year = 0;
        int month = 0;
        if (frame.rawParameters.size() != 2
            || !SimulatorPlant::toNumber(frame.rawParameters.at(0), &year)
            || !SimulatorPlant::toNumber(frame.rawParameters.at(1), &month) || month < 1
            || month > 12)
            return SimulatorPlant::nack();
        // The year is echoed back as the text that was sent, while its numeric value salts the
        // reading.
        result.answers << QStringLiteral("*#18*%1*52#%2#%3*%4##")
                              .arg(where, frame.rawParameters.at(0))
                              .arg(month)
                              .arg(reading(where, year * 12 + month) * 24 * 30);
        break;
    }
    default:
        return SimulatorPlant::nack();
    }
    result.answers << SimulatorPlant::ACK;
    return result;
}

// Only dimension 1200, on a known meter, for that meter's own type, is accepted. The write is
// echoed as an event, whether it stops the update or starts it.
Result EnergyPlant::handleWrite(const Message& frame, const QDateTime& now)
{
    const int dimension = frame.dimensionType - 18 * Message::SYSTEM_FACTOR;
    const QString& where = frame.where;
    int type = 0;
    int interval = 0;
    if (dimension != 1200 || !m_meters.contains(where) || frame.rawParameters.size() != 2
        || !SimulatorPlant::toNumber(frame.rawParameters.at(0), &type)
        || !SimulatorPlant::toNumber(frame.rawParameters.at(1), &interval)
        || type != m_meters.value(where))
        return SimulatorPlant::nack();
    const QPair<QString, int> key(where, type);
    Result result = SimulatorPlant::ack(false);
    result.events << QStringLiteral("*#18*%1*1200#%2*%3##").arg(where).arg(type).arg(interval);
    // An interval of 0 stops the update. Removing an update that does not exist still succeeds.
    if (interval == 0) {
        m_updates.remove(key);
        return result;
    }
    // New keys are refused once MAX_UPDATES run. An existing key only has its interval and next
    // time replaced.
    if (!m_updates.contains(key) && m_updates.size() >= MAX_UPDATES)
        return SimulatorPlant::nack();
    // The first scheduled value is due one interval from now, and the current value is sent at
    // once.
    m_updates.insert(key, Update{interval, now.addSecs(interval)});
    result.events << instantFrame(where, type);
    return result;
}

// Each update that is due yields one frame. Its next time moves to now plus the interval, not the
// old time plus the interval, so a late call sends one frame instead of catching up on every
// missed one.
QStringList EnergyPlant::dueUpdates(const QDateTime& now)
{
    QStringList events;
    for (auto it = m_updates.begin(); it != m_updates.end(); ++it) {
        if (it.value().next > now)
            continue;
        events << instantFrame(it.key().first, it.key().second);
        it.value().next = now.addSecs(it.value().interval);
    }
    return events;
}

} // namespace Simulator
} // namespace Velmar
