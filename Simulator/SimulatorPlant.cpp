// SPDX-License-Identifier: BSD-3-Clause
#include "SimulatorPlant.h"

#include "EnergyPlant.h"
#include "SoundPlant.h"
#include "ThermoregulationPlant.h"

#include <KelvoDriver/Message.h>

#include <QDate>
#include <QTime>

#include <algorithm>

namespace Velmar {
namespace Simulator {

// Every answer list the plant returns ends with one of these two frames.
const QString SimulatorPlant::ACK = QStringLiteral("*#*1##");
const QString SimulatorPlant::NACK = QStringLiteral("*#*0##");

// An empty string is not digits, so an empty field never passes as the number 0; only ASCII 0 to 9
// count.
static bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Frame numbers are short; anything longer than nine digits is not one of ours.
bool SimulatorPlant::toNumber(const QString& text, int* value)
{
    // At most nine digits keep the value below 10^9, so toInt cannot overflow an int; leading
    // zeros are accepted, "007" giving 7.
    if (!isDigits(text) || text.size() > 9)
        return false;
    *value = text.toInt();
    return true;
}

// Values are appended in order and the loop stops at the first non-number, leaving earlier ones in
// the list; callers drop the list when this returns false.
bool SimulatorPlant::toNumbers(const QStringList& texts, QList<int>* values)
{
    for (const QString& text : texts) {
        int value = 0;
        if (!toNumber(text, &value))
            return false;
        values->append(value);
    }
    return true;
}

SimulatorPlant::Result SimulatorPlant::nack()
{
    SimulatorPlant::Result result;
    result.answers << NACK;
    return result;
}

// Only the commands on lights, shutters and buttons pass true; the clock setting passes false.
SimulatorPlant::Result SimulatorPlant::ack(bool report)
{
    SimulatorPlant::Result result;
    result.answers << ACK;
    result.report = report;
    return result;
}

// Indexed by dimmer level; levels outside 0 to 10 give 0. Example: level 5 gives 30, level 1
// (plain on) gives 100.
static int levelToPercent(int level)
{
    static const int PERCENT[] = {0, 100, 1, 10, 20, 30, 40, 50, 60, 75, 100};
    return level >= 0 && level <= 10 ? PERCENT[level] : 0;
}

// The first bound not below the percent gives level i + 2: 30 stops at 35 (i = 3) and gives 5, 90
// passes every bound and gives 10, 1 gives 2. Levels 2 to 10 survive levelToPercent and back
// unchanged; level 1 comes back as 10.
static int percentToLevel(int percent)
{
    if (percent <= 0)
        return 0;
    static const int UPPER[] = {4, 15, 25, 35, 45, 53, 67, 85};
    for (int i = 0; i < 8; ++i) {
        if (percent <= UPPER[i])
            return i + 2;
    }
    return 10;
}

// Zero-pads to two digits, so 7 gives "07"; larger values keep all their digits.
static QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Eight lights and three shutters start at 0 (off, stopped); m_uptime starts now, and gateway
// dimension 19 reports the time elapsed since.
SimulatorPlant::SimulatorPlant()
    : m_thermoregulation(new ThermoregulationPlant)
    , m_energy(new EnergyPlant)
    , m_sound(new SoundPlant)
{
    for (const char* where : {"11", "12", "13", "21", "22", "23", "31", "32"})
        m_lights.insert(QString::fromLatin1(where), 0);
    for (const char* where : {"41", "42", "51"})
        m_shutters.insert(QString::fromLatin1(where), 0);
    m_uptime.start();
}

SimulatorPlant::~SimulatorPlant() = default;

// Static text; the sub-plants' own descriptions are joined in between, each on its own lines.
QString SimulatorPlant::description()
{
    return QStringLiteral(
               "  lights 11 to 13, 21 to 23, 31, 32 (WHO 1): on/off, dimmer levels, timers, up\n"
               "    and down, level at speed; any other point address joins when first used\n"
               "  light sensors at every light point (WHO 1, dimension 6; WHO 24, dimension 18)\n"
               "  presence sensors at every light point (WHO 1, dimension 7), and the lighting\n"
               "    gateway recognition (WHO 1013)\n"
               "  shutters 41, 42, 51 (WHO 2): up, down, stop\n"
               "  scenarios 1 to 32 of any scenario unit (WHO 0), scenario-plus start and stop\n"
               "    (WHO 25): each command is reported on the event sessions\n"
               "  CEN buttons 0 to 255 (WHO 15) and CEN-plus buttons 0 to 31 (WHO 25): a command\n"
               "    to a button is reported as its press on the event sessions\n")
           + ThermoregulationPlant::description() + QLatin1Char('\n') + EnergyPlant::description()
           + QLatin1Char('\n') + SoundPlant::description()
           + QStringLiteral("\n  the gateway itself (WHO 13): clock (settable), IP address, net "
                            "mask, MAC\n    address, model, firmware, uptime, description");
}

// Passes the simulated clock, so setting the gateway's clock also moves when energy updates fall
// due.
QStringList SimulatorPlant::dueEvents()
{
    return m_energy->dueUpdates(currentDateTime());
}

bool SimulatorPlant::hasTimedEvents() const
{
    return m_energy->hasUpdates();
}

int SimulatorPlant::lightLevel(const QString& where) const
{
    return m_lights.value(where, -1);
}

// Clamped to 0..10, so 15 becomes 10 and -3 becomes 0; an unknown address is inserted.
void SimulatorPlant::setLightLevel(const QString& where, int level)
{
    m_lights.insert(where, qBound(0, level, 10));
}

int SimulatorPlant::shutterState(const QString& where) const
{
    return m_shutters.value(where, -1);
}

void SimulatorPlant::setShutterState(const QString& where, int state)
{
    m_shutters.insert(where, qBound(0, state, 2));
}

// Real local time shifted by m_clockOffset seconds, which a clock write through
// handleDimensionWrite sets.
QDateTime SimulatorPlant::currentDateTime() const
{
    return QDateTime::currentDateTime().addSecs(m_clockOffset);
}

const int SimulatorPlant::MAX_POINTS;
const int SimulatorPlant::MAX_WHERE_LENGTH;

// Lights and shutters share a single MAX_POINTS budget.
int SimulatorPlant::pointCount() const
{
    return m_lights.size() + m_shutters.size();
}

// A known address succeeds even at the limit; a new one is added, at 0, only while fewer than
// MAX_POINTS points exist.
bool SimulatorPlant::addPoint(QMap<QString, int>& devices, const QString& where)
{
    if (devices.contains(where))
        return true;
    if (pointCount() >= MAX_POINTS)
        return false;
    devices.insert(where, 0);
    return true;
}

// The length is checked before splitting so a long address costs nothing. The first part decides
// the kind: "0" is general; "5", "00" (area 0) and "100" (area 10) are areas; two to four digits
// are a point whose area is its first half ("21" area 2, "10" area 1, "1234" area 12); five or
// more digits stay invalid. Later parts only have to be digits.
SimulatorPlant::Target SimulatorPlant::parseWhere(const QString& where)
{
    Target target;
    if (where.size() > MAX_WHERE_LENGTH)
        return target;
    const QStringList parts = where.split(QLatin1Char('#'));
    // Groups ("#5") and anything that is not plain digits are not simulated.
    for (const QString& part : parts) {
        if (!isDigits(part))
            return target;
    }
    const QString& first = parts.first();
    if (first == QLatin1String("0")) {
        target.kind = TargetGeneral;
    } else if (first.size() == 1 || first == QLatin1String("00") || first == QLatin1String("100")) {
        target.kind = TargetArea;
        // Areas 0 and 10 are written with a "0" after the number.
        target.area = (first.size() == 1 ? first : first.chopped(1)).toInt();
    } else if (first.size() <= 4) {
        target.kind = TargetPoint;
        target.area = first.left(first.size() / 2).toInt();
    }
    return target;
}

// The first half of the first part's digits: "21" gives 2, "123" gives 1, "1234#4" gives 12.
int SimulatorPlant::areaOf(const QString& pointWhere)
{
    const QString first = pointWhere.section(QLatin1Char('#'), 0, 0);
    return first.left(first.size() / 2).toInt();
}

// A point yields its own address (callers have added it first); general yields every device; an
// area yields the devices whose areaOf matches, so area 2 gives 21, 22 and 23 of the initial
// plant.
QStringList SimulatorPlant::matching(const QMap<QString, int>& devices, const QString& where,
                                     const Target& target) const
{
    switch (target.kind) {
    case TargetPoint:
        return {where};
    case TargetGeneral:
        return devices.keys();
    case TargetArea: {
        QStringList keys;
        for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
            if (areaOf(it.key()) == target.area)
                keys << it.key();
        }
        return keys;
    }
    case TargetInvalid:
        break;
    }
    return {};
}

// A frame needs at least six characters, a leading "*" and a trailing "##". No "#" after the first
// "*" is a command; "*#WHO*WHERE##" is a status request, a third field starting with "#" a
// dimension write, and a plain third field a dimension request. Example: "*#13**0##" has the
// tokens ["13", "", "0"] and asks WHO 13, with an empty address, for dimension 0.
SimulatorPlant::Result SimulatorPlant::handle(const QString& frame,
                                              const QHostAddress& localAddress)
{
    if (frame.size() < 6 || !frame.startsWith(QLatin1Char('*'))
        || !frame.endsWith(QLatin1String("##")))
        return nack();
    // Drops the leading "*" and the trailing "##": "*1*1*21##" gives "1*1*21".
    const QString body = frame.mid(1, frame.size() - 3);
    // The systems with classes of their own read the frame through the driver's parser.
    int system = -1;
    const QString systemText = body.section(QLatin1Char('*'), 0, 0);
    // WHO 4, 18 and 22, written with or without "#", go to their sub-plants before any other
    // parsing, as a Message built from the whole frame.
    if (toNumber(systemText.startsWith(QLatin1Char('#')) ? systemText.mid(1) : systemText, &system)
        && (system == 4 || system == 18 || system == 22)) {
        const KelvoDriver::Message message(frame);
        if (system == 4)
            return m_thermoregulation->handle(message);
        if (system == 18)
            return m_energy->handle(message, currentDateTime());
        return m_sound->handle(message);
    }

    if (!body.startsWith(QLatin1Char('#')))
        return handleCommand(body.split(QLatin1Char('*')));

    const QStringList tokens = body.mid(1).split(QLatin1Char('*'));
    int who = 0;
    if (tokens.size() < 2 || !toNumber(tokens.at(0), &who))
        return nack();
    if (tokens.size() == 2)
        return handleStatusRequest(who, tokens.at(1));
    if (tokens.at(2).startsWith(QLatin1Char('#')))
        return handleDimensionWrite(who, tokens.at(1), tokens.at(2).mid(1), tokens.mid(3));
    if (tokens.size() == 3)
        return handleDimensionRequest(who, tokens.at(1), tokens, localAddress);
    return nack();
}

// Exactly three fields; WHAT may carry "#" parameters, and only its first part must be a number,
// so "*15*21#3*5##" reads WHAT 21.
SimulatorPlant::Result SimulatorPlant::handleCommand(const QStringList& tokens)
{
    int who = 0;
    int what = 0;
    if (tokens.size() != 3 || !toNumber(tokens.at(0), &who)
        || !toNumber(tokens.at(1).section(QLatin1Char('#'), 0, 0), &what))
        return nack();
    const QString& where = tokens.at(2);
    const Target target = parseWhere(where);
    if (target.kind == TargetInvalid)
        return nack();
    if (who == 0 || who == 15 || who == 25 || who == 1013)
        return handleButtons(who, what, tokens.at(1), where);

    if (who == 1) {
        const bool timedOrBlinking = (what >= 11 && what <= 18) || (what >= 20 && what <= 29);
        // Lights take WHAT 0 to 10 (a level), 11 to 18 and 20 to 29 (switched on as 1), 30 (up)
        // and 31 (down); anything else is refused before any light changes.
        if (what > 10 && !timedOrBlinking && what != 30 && what != 31)
            return nack();
        // Only a point address can add a light; area and general commands touch known lights only.
        if (target.kind == TargetPoint && !addPoint(m_lights, where))
            return nack();
        for (const QString& key : matching(m_lights, where, target)) {
            int& level = m_lights[key];
            if (what <= 10) {
                level = what;
            } else if (timedOrBlinking) {
                level = 1;
            } else {
                // Up and down step a dimmer; plain "on" counts as full.
                const int current = level == 1 ? 10 : level;
                if (what == 30)
                    level = current < 2 ? 2 : qMin(current + 1, 10);
                else if (current > 2)
                    level = current - 1;
            }
        }
        return ack(true);
    }
    if (who == 2) {
        // A shutter's WHAT is stored as its state: 0, 1 or 2.
        if (what > 2)
            return nack();
        if (target.kind == TargetPoint && !addPoint(m_shutters, where))
            return nack();
        for (const QString& key : matching(m_shutters, where, target))
            m_shutters[key] = what;
        return ack(true);
    }
    return nack();
}

SimulatorPlant::Result SimulatorPlant::handleButtons(int who, int what, const QString& whatText,
                                                     const QString& where)
{
    QList<int> parameters;
    // The parameters are the "#" parts after WHAT: "21#3" gives [3]; any non-number refuses the
    // frame.
    if (!toNumbers(whatText.split(QLatin1Char('#')).mid(1), &parameters))
        return nack();
    switch (who) {
    case 0: // scenarios, and the programming commands of the unit
        // Scenarios 1 to 32 and unit commands 40 to 44, both without parameters.
        if (!parameters.isEmpty() || what < 1 || (what > 32 && (what < 40 || what > 44)))
            return nack();
        return ack(true);
    case 15: // a CEN button: pressed, released after a short or long press, held
        // Buttons 0 to 255, with no parameter or one parameter of at most 3.
        if (what > 255 || parameters.size() > 1 || (!parameters.isEmpty() && parameters.at(0) > 3))
            return nack();
        return ack(true);
    case 25:
        if (what == 11 || what == 12) { // scenario plus: start with a value, or stop
            if ((what == 11 && (parameters.size() != 1 || parameters.at(0) > 100))
                || (what == 12 && !parameters.isEmpty()))
                return nack();
            return ack(true);
        }
        // CEN-plus takes WHAT 21 to 24 with exactly one button number of at most 31.
        if (what < 21 || what > 24 || parameters.size() != 1 || parameters.at(0) > 31)
            return nack();
        return ack(true);
    case 1013: { // which kind of gateway this is: a lighting gateway
        // Only "*1013*13#1#127*0##" is answered: a fixed frame, then ACK.
        if (what != 13 || where != QLatin1String("0") || parameters != QList<int>{1, 127})
            return nack();
        Result result;
        result.answers << QStringLiteral("*#1013*0*30*1*127*0##") << ACK;
        return result;
    }
    default:
        return nack();
    }
}

SimulatorPlant::Result SimulatorPlant::handleSensorRequest(int who, const QString& where,
                                                           const QStringList& tokens)
{
    const QStringList dimension = tokens.at(2).split(QLatin1Char('#'));
    Result result;
    // WHO 24 answers at one fixed address only, and every dimension part after the first must be a
    // number; the value is 300 plus the second part modulo 100, so "18#12" gives 312 and "18#250"
    // gives 350.
    if (who == 24) {
        // The sensor's address travels as numbers in the dimension field.
        if (where != QLatin1String("1000#4#00#0#8") || dimension.size() < 2)
            return nack();
        for (int i = 1; i < dimension.size(); ++i) {
            int value = 0;
            if (!toNumber(dimension.at(i), &value))
                return nack();
        }
        result.answers << QStringLiteral("*#24*%1*%2*%3##")
                              .arg(where, tokens.at(2))
                              .arg(300 + dimension.at(1).toInt() % 100);
    } else {
        const Target target = parseWhere(where);
        if (target.kind != TargetPoint || dimension.size() != 1)
            return nack();
        // Dimension 6 answers 100 + 25 × area, so point "21" reports 150; dimension 7 gets a fixed
        // answer.
        if (dimension.first() == QLatin1String("6"))
            result.answers
                << QStringLiteral("*#1*%1*6*%2##").arg(where).arg(100 + 25 * areaOf(where));
        else
            result.answers << QStringLiteral("*#1*%1*7*0*1*30##").arg(where);
    }
    result.answers << ACK;
    return result;
}

// One "*WHO*state*address##" line per matched device, then ACK; an area without devices gets only
// ACK. Example: "*#1*2##" on the initial plant answers for 21, 22 and 23.
SimulatorPlant::Result SimulatorPlant::handleStatusRequest(int who, const QString& where)
{
    if (who != 1 && who != 2)
        return nack();
    QMap<QString, int>& devices = who == 1 ? m_lights : m_shutters;
    const Target target = parseWhere(where);
    if (target.kind == TargetInvalid)
        return nack();
    // Every point address has a device: one never heard of is off (or stopped).
    if (target.kind == TargetPoint && !addPoint(devices, where))
        return nack();
    Result result;
    for (const QString& key : matching(devices, where, target))
        result.answers << QStringLiteral("*%1*%2*%3##").arg(who).arg(devices.value(key)).arg(key);
    result.answers << ACK;
    return result;
}

SimulatorPlant::Result SimulatorPlant::handleDimensionRequest(int who, const QString& where,
                                                              const QStringList& tokens,
                                                              const QHostAddress& localAddress)
{
    if (who == 24 || (who == 1 && (tokens.at(2) == QLatin1String("6")
                                   || tokens.at(2) == QLatin1String("7"))))
        return handleSensorRequest(who, where, tokens);
    int dimension = 0;
    if (!toNumber(tokens.at(2), &dimension))
        return nack();
    if (who == 13) {
        if (!where.isEmpty())
            return nack();
        const QString answer = gatewayDimension(dimension, localAddress);
        if (answer.isEmpty())
            return nack();
        return Result{{answer, ACK}, false};
    }
    // Reports the level as 100 + percent: level 5 at "21" gives "*#1*21*1*130*0##".
    if (who == 1 && dimension == 1 && parseWhere(where).kind == TargetPoint) {
        if (!addPoint(m_lights, where))
            return nack();
        const int percent = levelToPercent(m_lights.value(where));
        return Result{{QStringLiteral("*#1*%1*1*%2*0##").arg(where).arg(100 + percent), ACK},
                      false};
    }
    return nack();
}

SimulatorPlant::Result SimulatorPlant::handleDimensionWrite(int who, const QString& where,
                                                            const QString& dimensionText,
                                                            const QStringList& values)
{
    int dimension = 0;
    if (!toNumber(dimensionText, &dimension))
        return nack();
    QList<int> numbers;
    if (!toNumbers(values, &numbers))
        return nack();

    // The first value must be 100 to 200 and sets the level from value − 100; a second value is
    // accepted but not used. Example: 150 gives 50 percent, hence level 7.
    if (who == 1 && dimension == 1) {
        const Target target = parseWhere(where);
        if (target.kind == TargetInvalid || numbers.isEmpty() || numbers.size() > 2
            || numbers.at(0) < 100 || numbers.at(0) > 200)
            return nack();
        if (target.kind == TargetPoint && !addPoint(m_lights, where))
            return nack();
        for (const QString& key : matching(m_lights, where, target))
            m_lights[key] = percentToLevel(numbers.at(0) - 100);
        return ack(true);
    }

    if (who != 13 || !where.isEmpty())
        return nack();
    const QDateTime now = currentDateTime();
    QDate date = now.date();
    QTime time = now.time();
    // Dimension 0 reads hour, minute and second (the fourth number is ignored); dimension 1 reads
    // weekday, day, month and year; dimension 22 holds the time at 0..2 and the date at 5..7.
    // Whatever part is not written keeps the simulated value.
    if (dimension == 0 && numbers.size() == 4) {
        time = QTime(numbers.at(0), numbers.at(1), numbers.at(2));
    } else if (dimension == 1 && numbers.size() == 4) {
        date = QDate(numbers.at(3), numbers.at(2), numbers.at(1));
    } else if (dimension == 22 && numbers.size() == 8) {
        time = QTime(numbers.at(0), numbers.at(1), numbers.at(2));
        date = QDate(numbers.at(7), numbers.at(6), numbers.at(5));
    } else {
        return nack();
    }
    if (!date.isValid() || !time.isValid())
        return nack();
    // Stored against the real clock, so the simulated time keeps running from the value written;
    // setting it an hour ahead gives 3600.
    m_clockOffset = QDateTime::currentDateTime().secsTo(QDateTime(date, time));
    return ack(false);
}

QString SimulatorPlant::gatewayDimension(int dimension, const QHostAddress& localAddress) const
{
    // Returns an empty string for an unsupported dimension, which the caller refuses.
    const QDateTime now = currentDateTime();
    // Whole hours, truncated toward zero: +2 h gives "002", −5 h gives 105, and any offset outside
    // −11..12 gives 0.
    const int zoneHours = now.offsetFromUtc() / 3600;
    const int zoneCode = zoneHours >= 0 && zoneHours <= 12 ? zoneHours
                         : zoneHours >= -11 && zoneHours < 0 ? 100 - zoneHours
                                                             : 0;
    const QString time = QStringLiteral("%1*%2*%3*%4")
                             .arg(twoDigits(now.time().hour()), twoDigits(now.time().minute()),
                                  twoDigits(now.time().second()))
                             .arg(zoneCode, 3, 10, QLatin1Char('0'));
    const QDate today = now.date();
    // dayOfWeek() % 7 turns Sunday (7) into 0 and leaves Monday to Saturday at 1 to 6.
    const QString date = QStringLiteral("%1*%2*%3*%4")
                             .arg(twoDigits(today.dayOfWeek() % 7), twoDigits(today.day()),
                                  twoDigits(today.month()))
                             .arg(today.year());

    QString values;
    switch (dimension) {
    case 0:
        values = time;
        break;
    case 1:
        values = date;
        break;
    case 10: {
        bool ok = false;
        quint32 ip = localAddress.toIPv4Address(&ok);
        if (!ok)
            ip = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
        values = QStringLiteral("%1*%2*%3*%4")
                     .arg(ip >> 24)
                     .arg((ip >> 16) & 0xff)
                     .arg((ip >> 8) & 0xff)
                     .arg(ip & 0xff);
        break;
    }
    case 11:
        values = QStringLiteral("255*255*255*0");
        break;
    case 12:
        values = QStringLiteral("0*3*80*18*52*79");
        break;
    case 15:
        values = QStringLiteral("11");
        break;
    case 16:
        values = QStringLiteral("3*4*12");
        break;
    case 19: {
        // Days, then hours, minutes and seconds: 90061 seconds gives "1*01*01*01".
        qint64 seconds = m_uptime.elapsed() / 1000;
        values = QStringLiteral("%1*%2*%3*%4")
                     .arg(seconds / 86400)
                     .arg(twoDigits(int(seconds / 3600 % 24)), twoDigits(int(seconds / 60 % 60)),
                          twoDigits(int(seconds % 60)));
        break;
    }
    case 22:
        // Time then date, the same eight values a dimension 22 write takes.
        values = time + QLatin1Char('*') + date;
        break;
    case 27: {
        QStringList codes;
        // Each character's UTF-16 code in decimal, so "K" gives 75.
        for (QChar c : QStringLiteral("KelvoNet simulator"))
            codes << QString::number(c.unicode());
        values = codes.join(QLatin1Char('*'));
        break;
    }
    default:
        return {};
    }
    // The address stays empty, so dimension 11 gives "*#13**11*255*255*255*0##".
    return QStringLiteral("*#13**%1*%2##").arg(dimension).arg(values);
}

} // namespace Simulator
} // namespace Velmar
