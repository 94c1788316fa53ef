// SPDX-License-Identifier: BSD-3-Clause
#include "ThermoregulationPlant.h"

namespace Velmar {
namespace Simulator {

using KelvoDriver::KelvoEnums;
using KelvoDriver::Message;
using Result = SimulatorPlant::Result;

namespace {

// The central unit's address, which handleCommand and handleStatus check before looking up zones.
const QString CENTRAL_UNIT = QStringLiteral("#0");
const int MAX_TENTHS = 999;
// decode accepts values up to NEGATIVE + MAX_TENTHS, that is 1999. Probe 2 is stored as NEGATIVE +
// 25 = 1025 and is sent exactly as that number.
const int NEGATIVE = 1000;
// A received set-point ends with the mode the zone switches to.
const int MANUAL = 3;

} // namespace

ThermoregulationPlant::ThermoregulationPlant()
{
    // The same Zone is reused, so zone 2 keeps zone 1's defaults, and zone 3 must reset fancoil to
    // 0. Zone 4 starts again from Zone(). Every zone starts in mode 3.
    Zone zone;
    zone.temperature = 215;
    zone.setpoint = 210;
    m_zones.insert(QStringLiteral("1"), zone);
    zone.temperature = 190;
    zone.setpoint = 200;
    zone.fancoil = 2;
    m_zones.insert(QStringLiteral("2"), zone);
    zone.temperature = 230;
    zone.setpoint = 220;
    zone.fancoil = 0;
    zone.offset = 1;
    m_zones.insert(QStringLiteral("3"), zone);
    zone = Zone();
    zone.temperature = 245;
    zone.setpoint = 240;
    zone.airConditioner = true;
    zone.acMode = 2;
    zone.acSpeed = 1;
    m_zones.insert(QStringLiteral("4"), zone);
    m_probes.insert(QStringLiteral("1"), 180);
    m_probes.insert(QStringLiteral("2"), NEGATIVE + 25);
}

QString ThermoregulationPlant::description()
{
    return QStringLiteral(
        "  zones 1 to 3 (WHO 4): temperature, set-point, mode, fan coil, offset\n"
        "  zone 4 (WHO 4): an air conditioner with mode, set-point, speed and swing\n"
        "  external probes 1 and 2 (WHO 4, dimension 15)\n"
        "  central unit #0 (WHO 4): mode and lock of every zone");
}

Result ThermoregulationPlant::handle(const Message& frame)
{
    switch (frame.messageType) {
    case KelvoEnums::MessageStandard:
        return handleCommand(frame);
    case KelvoEnums::MessageStatusRequest:
        return handleStatus(frame.where);
    case KelvoEnums::MessageDimensionRequest:
        return handleRequest(frame);
    case KelvoEnums::MessageDimensionValue:
        return handleWrite(frame);
    default:
        return SimulatorPlant::nack();
    }
}

// Pads to at least four digits: 215 becomes "0215" and 1025 becomes "1025".
QString ThermoregulationPlant::code(int tenths)
{
    return QStringLiteral("%1").arg(tenths, 4, 10, QLatin1Char('0'));
}

// Leaves *tenths untouched when the text is refused.
bool ThermoregulationPlant::decode(const QString& text, int* tenths)
{
    int value = 0;
    if (!SimulatorPlant::toNumber(text, &value) || value > NEGATIVE + MAX_TENTHS)
        return false;
    *tenths = value;
    return true;
}

int ThermoregulationPlant::modeCommand(int mode)
{
    // Turns modes 0 to 3 into the commands 303, 302, 310 and 311, the reverse of handleCommand's
    // mapping. Modes outside that range are clamped, so -1 gives 303.
    static const int COMMANDS[] = {303, 302, 310, 311};
    return COMMANDS[qBound(0, mode, 3)];
}

QString ThermoregulationPlant::temperatureFrame(const QString& where) const
{
    return QStringLiteral("*#4*%1*0*%2##").arg(where, code(m_zones.value(where).temperature));
}

QString ThermoregulationPlant::setpointFrame(const QString& where) const
{
    return QStringLiteral("*#4*%1*14*%2*%3##")
        .arg(where, code(m_zones.value(where).setpoint))
        .arg(MANUAL);
}

QString ThermoregulationPlant::airConditionerFrame(const QString& where) const
{
    const Zone zone = m_zones.value(where);
    return QStringLiteral("*#4*%1*22*%2*%3*%4*%5##")
        .arg(where)
        .arg(zone.acMode)
        .arg(code(zone.setpoint))
        .arg(zone.acSpeed)
        .arg(zone.acSwing);
}

Result ThermoregulationPlant::handleCommand(const Message& frame)
{
    const int command = frame.commandType - 4 * Message::SYSTEM_FACTOR;
    int mode = -1;
    // Only the last two digits choose the mode: 311 gives 11 and mode 3, and 102 gives mode 1.
    switch (command % 100) {
    case 2:
        mode = 1;
        break;
    case 3:
        mode = 0;
        break;
    case 10:
        mode = 2;
        break;
    case 11:
        mode = 3;
        break;
    default:
        break;
    }
    // Commands 2 to 11 fall below 102 and so are not mode commands, even though they set mode.
    const bool modeCommand = command >= 102 && command <= 311 && mode >= 0;
    if (frame.where == CENTRAL_UNIT) {
        // Command 40 unlocks the central unit.
        if (command == 40) {
            m_centralLocked = false;
            return SimulatorPlant::ack(true);
        }
        // The central unit refuses manual mode (2). Any other mode is recorded and copied into
        // every zone.
        if (!modeCommand || mode == 2)
            return SimulatorPlant::nack();
        m_centralMode = mode;
        for (Zone& zone : m_zones)
            zone.mode = mode;
        return SimulatorPlant::ack(true);
    }
    // A single zone accepts all four modes.
    if (!m_zones.contains(frame.where) || !modeCommand)
        return SimulatorPlant::nack();
    m_zones[frame.where].mode = mode;
    return SimulatorPlant::ack(true);
}

Result ThermoregulationPlant::handleStatus(const QString& where)
{
    Result result;
    if (where == CENTRAL_UNIT) {
        // The central unit reports its mode, then its lock as 20 when locked and 21 when not, then
        // ACK.
        result.answers << QStringLiteral("*4*%1*#0##").arg(modeCommand(m_centralMode))
                       << QStringLiteral("*4*%1*#0##").arg(m_centralLocked ? 20 : 21)
                       << SimulatorPlant::ACK;
        return result;
    }
    if (!m_zones.contains(where))
        return SimulatorPlant::nack();
    const Zone zone = m_zones.value(where);
    // For zone 1 this gives "*4*311*1##", "*#4*1*0*0215##", "*#4*1*14*0210*3##", "*#4*1*11*0##",
    // "*#4*1*13*00##" and ACK. Air-conditioned zones send their dimension 22 frame in place of the
    // fan coil frame.
    result.answers << QStringLiteral("*4*%1*%2##").arg(modeCommand(zone.mode)).arg(where)
                   << temperatureFrame(where) << setpointFrame(where);
    if (zone.airConditioner)
        result.answers << airConditionerFrame(where);
    else
        result.answers << QStringLiteral("*#4*%1*11*%2##").arg(where).arg(zone.fancoil);
    result.answers
        << QStringLiteral("*#4*%1*13*%2##").arg(where).arg(zone.offset, 2, 10, QLatin1Char('0'))
        << SimulatorPlant::ACK;
    return result;
}

Result ThermoregulationPlant::handleRequest(const Message& frame)
{
    const QString& where = frame.where;
    const int dimension = frame.dimensionType - 4 * Message::SYSTEM_FACTOR;
    Result result;
    // Here the address names a probe, and the parameter text is echoed back. Probe 2 with
    // parameter "1" answers "*#4*2*15#1*1025*1##".
    if (dimension == 15) {
        // The probe number travels as the dimension's parameter.
        int probe = 0;
        if (!m_probes.contains(where) || frame.rawParameters.size() != 1
            || !SimulatorPlant::toNumber(frame.rawParameters.first(), &probe))
            return SimulatorPlant::nack();
        result.answers << QStringLiteral("*#4*%1*15#%2*%3*1##")
                              .arg(where, frame.rawParameters.first(), code(m_probes.value(where)))
                       << SimulatorPlant::ACK;
        return result;
    }
    // Every other dimension needs a zone address and no parameters.
    if (!m_zones.contains(where) || !frame.rawParameters.isEmpty())
        return SimulatorPlant::nack();
    const Zone zone = m_zones.value(where);
    switch (dimension) {
    case 0:
        result.answers << temperatureFrame(where);
        break;
    case 11:
        result.answers << QStringLiteral("*#4*%1*11*%2##").arg(where).arg(zone.fancoil);
        break;
    case 13:
        result.answers << QStringLiteral("*#4*%1*13*%2##")
                              .arg(where)
                              .arg(zone.offset, 2, 10, QLatin1Char('0'));
        break;
    case 14:
        result.answers << setpointFrame(where);
        break;
    case 22:
        // Only a zone with an air conditioner, zone 4 among those built, answers dimension 22.
        if (!zone.airConditioner)
            return SimulatorPlant::nack();
        result.answers << airConditionerFrame(where);
        break;
    default:
        return SimulatorPlant::nack();
    }
    result.answers << SimulatorPlant::ACK;
    return result;
}

Result ThermoregulationPlant::handleWrite(const Message& frame)
{
    const QString& where = frame.where;
    const int dimension = frame.dimensionType - 4 * Message::SYSTEM_FACTOR;
    // Writes are only accepted for zones and only without dimension parameters.
    if (!m_zones.contains(where) || frame.dimensionParameterCount != 0)
        return SimulatorPlant::nack();
    Zone& zone = m_zones[where];
    const QStringList& values = frame.rawParameters;
    Result result = SimulatorPlant::ack(false);

    if (dimension == 14) {
        int tenths = 0;
        int mode = 0;
        // A set-point write must end in MANUAL. The zone then switches to manual mode (2), so two
        // events follow. Writing "0225" and "3" to zone 1 gives "*#4*1*14*0225*3##" and
        // "*4*310*1##".
        if (values.size() != 2 || !decode(values.at(0), &tenths)
            || !SimulatorPlant::toNumber(values.at(1), &mode) || mode != MANUAL)
            return SimulatorPlant::nack();
        zone.setpoint = tenths;
        zone.mode = 2;
        result.events << setpointFrame(where)
                      << QStringLiteral("*4*%1*%2##").arg(modeCommand(zone.mode)).arg(where);
        return result;
    }
    if (dimension == 11) {
        int setup = 0;
        // Fan coil setups above 3 are refused.
        if (values.size() != 1 || !SimulatorPlant::toNumber(values.at(0), &setup) || setup > 3)
            return SimulatorPlant::nack();
        zone.fancoil = setup;
        result.events << QStringLiteral("*#4*%1*11*%2##").arg(where).arg(setup);
        return result;
    }
    // Up to four values are accepted, in this order: mode, set-point, speed and swing. The
    // set-point is decoded as tenths and the others are read as plain numbers.
    if (dimension == 22 && zone.airConditioner && !values.isEmpty() && values.size() <= 4) {
        // Empty values keep what the air conditioner has.
        int numbers[4] = {zone.acMode, zone.setpoint, zone.acSpeed, zone.acSwing};
        for (int i = 0; i < values.size(); ++i) {
            if (values.at(i).isEmpty())
                continue;
            const bool ok = i == 1 ? decode(values.at(i), &numbers[i])
                                   : SimulatorPlant::toNumber(values.at(i), &numbers[i]);
            if (!ok)
                return SimulatorPlant::nack();
        }
        zone.acMode = numbers[0];
        zone.setpoint = numbers[1];
        zone.acSpeed = numbers[2];
        zone.acSwing = numbers[3];
        result.events << airConditionerFrame(where);
        return result;
    }
    // Any other dimension, an air conditioner write to a zone without one, no values, or more than
    // four values is refused.
    return SimulatorPlant::nack();
}

} // namespace Simulator
} // namespace Velmar
