// SPDX-License-Identifier: BSD-3-Clause
#include "SoundPlant.h"

namespace Velmar {
namespace Simulator {

using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;
using Result = SimulatorPlant::Result;

namespace {

// Volume writes above this value are refused; the lowest value accepted is whatever
// SimulatorPlant::toNumber lets through.
const int MAX_VOLUME = 31;
// Source stations are numbered 1 to STATIONS, and stepping past either end wraps around to the
// other end.
const int STATIONS = 9;
// The first parameter of the amplifier commands.
const QString AMPLIFIER_MARK = QStringLiteral("4");

} // namespace

SoundPlant::SoundPlant()
{
    // Under amplifiersAt, the second '#' section of each key is its area: 3#1#1 and 3#1#2 form
    // area 1, and 3#2#5 forms area 2.
    for (const char* where : {"3#1#1", "3#1#2", "3#2#5"})
        m_amplifiers.insert(QString::fromLatin1(where), Amplifier());
    Source radio;
    radio.rds = QStringLiteral("RADIO KELVO");
    m_sources.insert(QStringLiteral("2#1"), radio);
    Source player;
    // A frequency of 0 makes handleRequest refuse dimension 5 for the player. Its empty RDS text
    // makes command 31 answer with ACK alone.
    player.frequency = 0;
    m_sources.insert(QStringLiteral("2#2"), player);
}

QString SoundPlant::description()
{
    return QStringLiteral(
        "  sound amplifiers 3#1#1, 3#1#2, 3#2#5 (WHO 22): on/off, volume, source; areas 4#N\n"
        "  sound sources 2#1 (a tuner with RDS) and 2#2 (a player) (WHO 22): station or track");
}

// Dispatches on the message type. A status request is answered only for an exact amplifier key,
// not an area or the whole installation, with its state frame before the ACK.
Result SoundPlant::handle(const Message& frame)
{
    switch (frame.messageType) {
    case KelvoEnums::MessageStandard:
        return handleCommand(frame);
    case KelvoEnums::MessageStatusRequest: {
        if (!m_amplifiers.contains(frame.where))
            return SimulatorPlant::nack();
        Result result;
        result.answers << amplifierState(frame.where) << SimulatorPlant::ACK;
        return result;
    }
    case KelvoEnums::MessageDimensionRequest:
        return handleRequest(frame);
    case KelvoEnums::MessageDimensionValue: {
        int volume = 0;
        // Only a volume write with exactly one numeric parameter no greater than MAX_VOLUME is
        // accepted.
        if (frame.dimensionType != KelvoEnums::DimensionSoundDiffusionVolume
            || frame.rawParameters.size() != 1
            || !SimulatorPlant::toNumber(frame.rawParameters.first(), &volume)
            || volume > MAX_VOLUME)
            return SimulatorPlant::nack();
        const QStringList amplifiers = amplifiersAt(frame.where);
        if (amplifiers.isEmpty())
            return SimulatorPlant::nack();
        Result result = SimulatorPlant::ack(false);
        // Each amplifier reached through an exact key, an area or the whole installation is set
        // and reported by its own event. For example, writing 12 to 4#1 yields the events
        // "*#22*3#1#1*1*12##" and "*#22*3#1#2*1*12##".
        for (const QString& where : amplifiers) {
            m_amplifiers[where].volume = volume;
            result.events << QStringLiteral("*#22*%1*1*%2##").arg(where).arg(volume);
        }
        return result;
    }
    default:
        return SimulatorPlant::nack();
    }
}

// Resolves in this order: an exact amplifier key, then "5#3#0#0" for every amplifier, then "4#N"
// for area N. Anything else returns an empty list, which callers turn into a nack.
QStringList SoundPlant::amplifiersAt(const QString& where) const
{
    if (m_amplifiers.contains(where))
        return {where};
    if (where == QLatin1String("5#3#0#0"))
        return m_amplifiers.keys();
    QStringList result;
    if (where.startsWith(QLatin1String("4#"))) {
        const QString area = where.mid(2);
        for (const QString& key : m_amplifiers.keys()) {
            if (key.section(QLatin1Char('#'), 1, 1) == area)
                result << key;
        }
    }
    return result;
}

QString SoundPlant::amplifierState(const QString& where) const
{
    // Reports on as 34 and off as 0, the same numbers handleCommand uses to switch. The off
    // amplifier 3#1#1 on source 1 reads "*22*0#4#1*3#1#1##". Callers check that the key exists
    // first, so value() never falls back to defaults here.
    const Amplifier amplifier = m_amplifiers.value(where);
    return QStringLiteral("*22*%1#4#%2*%3##")
        .arg(amplifier.on ? 34 : 0)
        .arg(amplifier.source)
        .arg(where);
}

QString SoundPlant::rdsCodes(const QString& text)
{
    QString codes;
    // Each UTF-16 unit becomes its decimal code behind a '*', so "AB" becomes "*65*66".
    for (const QChar c : text)
        codes += QLatin1Char('*') + QString::number(c.unicode());
    return codes;
}

Result SoundPlant::handleCommand(const Message& frame)
{
    const int command = frame.commandType - 22 * Message::SYSTEM_FACTOR;
    QList<int> numbers;
    // A parameter that is not a number refuses the whole command.
    if (!SimulatorPlant::toNumbers(frame.rawParameters, &numbers))
        return SimulatorPlant::nack();

    // Commands 0 and 34 switch an amplifier off and on and take the mark and the source. Command
    // 35 takes the mark, an area and a source.
    if (command == 0 || command == 34 || command == 35) {
        // Switching and choosing a source carry the mark and the source (and area).
        const int needed = command == 35 ? 3 : 2;
        // The mark is compared as text, so a numeric parameter spelled differently from "4" is
        // still refused.
        if (numbers.size() != needed || frame.rawParameters.first() != AMPLIFIER_MARK)
            return SimulatorPlant::nack();
        QStringList amplifiers = amplifiersAt(frame.where);
        // For command 35, the area in the parameters replaces the frame's address entirely.
        if (command == 35)
            amplifiers = amplifiersAt(QStringLiteral("4#%1").arg(numbers.at(1)));
        const int source = numbers.last();
        // The source must exist as "2#N"; otherwise nothing is changed.
        if (amplifiers.isEmpty() || !m_sources.contains(QStringLiteral("2#%1").arg(source)))
            return SimulatorPlant::nack();
        Result result = SimulatorPlant::ack(true);
        for (const QString& where : amplifiers) {
            Amplifier& amplifier = m_amplifiers[where];
            amplifier.source = source;
            // Command 35 only changes the source and leaves the switching state as it was.
            if (command != 35)
                amplifier.on = command == 34;
        }
        return result;
    }

    // Every other command addresses a source and must carry no parameters.
    if (!m_sources.contains(frame.where) || !numbers.isEmpty())
        return SimulatorPlant::nack();
    Source& source = m_sources[frame.where];
    // Command 31 asks for the RDS text, which is sent only when the source has some.
    if (command == 31) {
        Result result;
        if (!source.rds.isEmpty())
            result.answers
                << QStringLiteral("*#22*%1*10%2##").arg(frame.where, rdsCodes(source.rds));
        result.answers << SimulatorPlant::ACK;
        return result;
    }
    if (command < 9 || command > 12)
        return SimulatorPlant::nack();
    // Commands 9 and 11 step up, and commands 10 and 12 step down.
    const int step = command == 9 || command == 11 ? 1 : -1;
    // Adding STATIONS keeps the left side non-negative before the modulo. Station 9 stepping up
    // gives (9-1+1+9)%9+1 = 1, and station 1 stepping down gives (1-1-1+9)%9+1 = 9.
    source.station = (source.station - 1 + step + STATIONS) % STATIONS + 1;
    Result result = SimulatorPlant::ack(true);
    result.events << QStringLiteral("*#22*%1*6*%2##").arg(frame.where).arg(source.station);
    return result;
}

Result SoundPlant::handleRequest(const Message& frame)
{
    const int dimension = frame.dimensionType - 22 * Message::SYSTEM_FACTOR;
    const QString& where = frame.where;
    Result result;
    // Amplifiers answer only dimension 1, their volume. Any other dimension on an amplifier falls
    // through to the source branch and is refused there.
    if (m_amplifiers.contains(where) && dimension == 1) {
        result.answers
            << QStringLiteral("*#22*%1*1*%2##").arg(where).arg(m_amplifiers.value(where).volume);
    } else if (m_sources.contains(where)) {
        const Source source = m_sources.value(where);
        // "2#1" gives 1, which is the value compared with Amplifier::source.
        const int number = where.mid(2).toInt();
        switch (dimension) {
        case 5:
            if (source.frequency == 0)
                return SimulatorPlant::nack();
            result.answers << QStringLiteral("*#22*%1*5*1*%2##").arg(where).arg(source.frequency);
            break;
        case 6:
            result.answers << QStringLiteral("*#22*%1*6*%2##").arg(where).arg(source.station);
            break;
        case 10:
            result.answers << QStringLiteral("*#22*%1*10%2##").arg(where, rdsCodes(source.rds));
            break;
        case 12:
        case 13: {
            QStringList areas;
            for (auto it = m_amplifiers.cbegin(); it != m_amplifiers.cend(); ++it) {
                const QString area = it.key().section(QLatin1Char('#'), 1, 1);
                // Only amplifiers that are switched on count, and each area is listed once, in
                // QMap key order. If 3#1#1 and 3#1#2 are on and playing source 1, the areas are
                // ["1"].
                if (it.value().on && it.value().source == number && !areas.contains(area))
                    areas << area;
            }
            // Dimension 12 reports 1 if any area plays this source and 0 otherwise. Dimension 13
            // lists the areas, each behind a '*', so the example above gives "*#22*2#1*13*1##".
            if (dimension == 12)
                result.answers
                    << QStringLiteral("*#22*%1*12*%2##").arg(where).arg(areas.isEmpty() ? 0 : 1);
            else
                result.answers << QStringLiteral("*#22*%1*13%2##")
                                      .arg(where,
                                           areas.isEmpty()
                                               ? QString()
                                               : QLatin1Char('*') + areas.join(QLatin1Char('*')));
            break;
        }
        default:
            return SimulatorPlant::nack();
        }
    } else {
        return SimulatorPlant::nack();
    }
    // The ACK always follows the data frames.
    result.answers << SimulatorPlant::ACK;
    return result;
}

} // namespace Simulator
} // namespace Velmar
