// SPDX-License-Identifier: BSD-3-Clause
#include "ReplayTable.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace Velmar {
namespace Simulator {

const char* const ReplayTable::KEY_TIME = "time";
const char* const ReplayTable::KEY_CONNECTION = "connection";
const char* const ReplayTable::KEY_DIRECTION = "direction";
const char* const ReplayTable::KEY_FRAME = "frame";
const char* const ReplayTable::CONNECTION_COMMAND = "command";
const char* const ReplayTable::CONNECTION_EVENT = "event";
const char* const ReplayTable::DIRECTION_SENT = "sent";
const char* const ReplayTable::DIRECTION_RECEIVED = "received";

// Out-of-class definitions give these in-class initialized constants storage, so they can also be
// bound to a reference (as qMax and friends take their arguments).
const qint64 ReplayTable::MAX_FILE_SIZE;
const int ReplayTable::MAX_LINE_LENGTH;
const int ReplayTable::MAX_ENTRIES;
const int ReplayTable::MAX_FRAME_LENGTH;

namespace {

// An answer list of a recorded command ends at either frame, and answersFor falls back to NACK for
// a frame it does not know.
const QString ACK = QStringLiteral("*#*1##");
const QString NACK = QStringLiteral("*#*0##");

bool isAcknowledge(const QString& frame)
{
    return frame == ACK || frame == NACK;
}

// "*99*0##", "*99*1##", ...: the client declares a connection, its handshake begins.
bool isConnectionTypeFrame(const QString& frame)
{
    // Static, so the pattern is compiled once; one to three digits are accepted, so "*99*0##" and
    // "*99*1##" match but "*99*##" does not.
    static const QRegularExpression pattern(QStringLiteral("^\\*99\\*[0-9]{1,3}##$"));
    return pattern.match(frame).hasMatch();
}

// The client's random and proof of the HMAC method: its acknowledge that follows
// the gateway's proof completes the handshake. A capture keeps them masked, every
// digit and the separator written "*".
bool isHmacClientFrame(const QString& frame)
{
    // Either digits, "*", digits (for example "*#123*456##") or three or more asterisks (the
    // masked form); ACK "*#*1##" matches neither, so an acknowledge is never taken for the
    // client's proof.
    static const QRegularExpression pattern(
        QStringLiteral("^\\*#(?:[0-9]+\\*[0-9]+|\\*{3,})##$"));
    return pattern.match(frame).hasMatch();
}

// One parsed capture line: event is true for the event connection, sent for frames the client
// sent.
struct Entry
{
    QDateTime time;
    bool event = false;
    bool sent = false;
    QString frame;
};

// Reads one line into @p entry; false with what is wrong.
bool parseEntry(const QByteArray& line, Entry* entry, QString* problem)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *problem = QStringLiteral("not JSON (%1 at character %2)")
                       .arg(parseError.errorString())
                       .arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        *problem = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    // Each of the four keys must be present and hold a string; values keeps the order of keys, so
    // values[0] is the time, [1] the connection, [2] the direction and [3] the frame.
    const char* const keys[] = {ReplayTable::KEY_TIME, ReplayTable::KEY_CONNECTION,
                                ReplayTable::KEY_DIRECTION, ReplayTable::KEY_FRAME};
    QString values[4];
    for (int i = 0; i < 4; ++i) {
        const QString key = QLatin1String(keys[i]);
        const auto it = object.constFind(key);
        if (it == object.constEnd()) {
            *problem = QStringLiteral("missing \"%1\"").arg(key);
            return false;
        }
        if (!it->isString()) {
            *problem = QStringLiteral("\"%1\" is not a string").arg(key);
            return false;
        }
        values[i] = it->toString();
    }
    // A string that is not ISO 8601 with milliseconds yields an invalid QDateTime, which is
    // refused here.
    entry->time = QDateTime::fromString(values[0], Qt::ISODateWithMs);
    if (!entry->time.isValid()) {
        *problem = QStringLiteral("\"time\" is not an ISO 8601 date and time");
        return false;
    }
    if (values[1] != QLatin1String(ReplayTable::CONNECTION_COMMAND)
        && values[1] != QLatin1String(ReplayTable::CONNECTION_EVENT)) {
        *problem = QStringLiteral("\"connection\" is neither \"command\" nor \"event\"");
        return false;
    }
    entry->event = values[1] == QLatin1String(ReplayTable::CONNECTION_EVENT);
    if (values[2] != QLatin1String(ReplayTable::DIRECTION_SENT)
        && values[2] != QLatin1String(ReplayTable::DIRECTION_RECEIVED)) {
        *problem = QStringLiteral("\"direction\" is neither \"sent\" nor \"received\"");
        return false;
    }
    entry->sent = values[2] == QLatin1String(ReplayTable::DIRECTION_SENT);
    if (values[3].isEmpty()) {
        *problem = QStringLiteral("\"frame\" is empty");
        return false;
    }
    // size() counts UTF-16 code units, so the limit is in those units, not bytes.
    if (values[3].size() > ReplayTable::MAX_FRAME_LENGTH) {
        *problem = QStringLiteral("\"frame\" is longer than %1 characters")
                       .arg(ReplayTable::MAX_FRAME_LENGTH);
        return false;
    }
    entry->frame = values[3];
    return true;
}

} // namespace

/**
 * Walks the entries in order, following each connection through its handshakes,
 * and gathers the answers of every command frame and the events.
 */
class ReplayTable::Builder
{
public:
    // The builder writes straight into the table's m_recordings and m_events, which it can reach
    // as a nested class; the table must outlive it.
    explicit Builder(ReplayTable* table) : m_table(table) {}

    // Steps of the walk: a sent connection-type frame starts a handshake, frames inside a
    // handshake only move it along, received non-acknowledge event frames become events, a sent
    // command frame opens a recording, and received command frames are its answers until one after
    // an acknowledge closes it. Example: sent "*1*1*21##", received "*#*1##", received "*1*1*21##"
    // records ["*#*1##"]; the frame after the acknowledge is dropped because nothing is open any
    // more.
    void add(const Entry& entry)
    {
        Connection& connection = entry.event ? m_event : m_command;
        // m_acknowledged is set only right after an append, so m_answers is not empty when
        // constLast() is called.
        if (!entry.event && m_acknowledged) {
            // An acknowledge right before a new connection's type frame was that
            // connection's opening, not the answer of a command that never got one.
            if (entry.sent && isConnectionTypeFrame(entry.frame) && m_answers.constLast() == ACK)
                m_answers.removeLast();
            closeCommand();
        }
        if (entry.sent && isConnectionTypeFrame(entry.frame)) {
            // A new command connection ends whatever command was still waiting, so a reconnect
            // never joins two commands' answers.
            if (!entry.event)
                closeCommand();
            connection.inHandshake = true;
            connection.lastSentWasHmacProof = false;
            return;
        }
        if (connection.inHandshake) {
            followHandshake(connection, entry);
            return;
        }
        if (entry.event) {
            if (!entry.sent && !isAcknowledge(entry.frame))
                addEvent(entry);
            return;
        }
        if (entry.sent) {
            closeCommand();
            m_open = true;
            m_openFrame = entry.frame;
            return;
        }
        // Received frames while no command is open, such as one right after a closed acknowledge,
        // answer nothing and are dropped.
        if (!m_open)
            return;
        m_answers.append(entry.frame);
        // Closed by the next frame of the command connection, which may yet show
        // that this was no answer.
        m_acknowledged = isAcknowledge(entry.frame);
    }

    void finish() { closeCommand(); }

private:
    struct Connection
    {
        bool inHandshake = false;
        bool lastSentWasHmacProof = false;
    };

    // A received acknowledge or not-acknowledge ends the handshake; a sent frame ends it only when
    // it is ACK and the previous sent frame matched isHmacClientFrame. The flag is updated after
    // the check, so it always describes the previous sent frame; received frames leave it as it
    // was.
    void followHandshake(Connection& connection, const Entry& entry)
    {
        bool done = false;
        if (entry.sent) {
            done = entry.frame == ACK && connection.lastSentWasHmacProof;
            connection.lastSentWasHmacProof = isHmacClientFrame(entry.frame);
        } else {
            done = isAcknowledge(entry.frame);
        }
        if (!done)
            return;
        connection.inHandshake = false;
        // Only the first completed event handshake sets the start; events of later event
        // connections are still measured from it.
        if (&connection == &m_event && !m_eventStart.isValid())
            m_eventStart = entry.time;
    }

    // Offsets are milliseconds since m_eventStart, never below the previous event's offset nor
    // below zero. Example: start at 12:00:00.000, events at .500 and then .300 give offsets 500
    // and 500. With no handshake seen, the first event sets the start and gets 0.
    void addEvent(const Entry& entry)
    {
        if (!m_eventStart.isValid())
            m_eventStart = entry.time;
        qint64 offset = m_eventStart.msecsTo(entry.time);
        if (!m_table->m_events.isEmpty())
            offset = qMax(offset, m_table->m_events.constLast().offsetMs);
        m_table->m_events.append(Event{qMax<qint64>(0, offset), entry.frame});
    }

    // Each closing appends one more answer list for that frame, so a command recorded three times
    // gets three lists, which answersFor hands out in order; a command with no answer before the
    // next frame records an empty list.
    void closeCommand()
    {
        if (!m_open)
            return;
        m_table->m_recordings[m_openFrame].answers.append(m_answers);
        m_open = false;
        m_acknowledged = false;
        m_openFrame.clear();
        m_answers.clear();
    }

    ReplayTable* m_table;
    Connection m_command;
    Connection m_event;
    // m_open: a sent command frame is waiting for its answers; m_acknowledged: its last answer was
    // ACK or NACK.
    bool m_open = false;
    bool m_acknowledged = false;
    QString m_openFrame;
    QStringList m_answers;
    QDateTime m_eventStart;
};

ReplayTable::ReplayTable() = default;

ReplayTable::~ReplayTable() = default;

bool ReplayTable::load(const QString& path, QString* errorMessage)
{
    // Cleared before anything else, so every failure below leaves the table empty.
    m_recordings.clear();
    m_events.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errorMessage = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // A quick refusal by the reported size; read() counts the bytes again, since the file can hold
    // more by the time it is read.
    if (file.size() > MAX_FILE_SIZE) {
        *errorMessage = QStringLiteral("cannot read %1: larger than %2 MiB")
                            .arg(path)
                            .arg(MAX_FILE_SIZE / (1024 * 1024));
        return false;
    }
    if (!read(&file, path, errorMessage))
        return false;
    // The end of what could be read is not always the end of the file.
    if (file.error() != QFileDevice::NoError) {
        m_recordings.clear();
        m_events.clear();
        *errorMessage = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Lines are read one at a time and handed to the Builder in file order; every failure clears both
// containers through fail or directly, so the table is never left half filled.
bool ReplayTable::read(QIODevice* device, const QString& name, QString* errorMessage)
{
    m_recordings.clear();
    m_events.clear();
    const auto fail = [&](int lineNumber, const QString& problem) {
        m_recordings.clear();
        m_events.clear();
        *errorMessage = QStringLiteral("%1:%2: %3").arg(name).arg(lineNumber).arg(problem);
        return false;
    };

    Builder builder(this);
    qint64 total = 0;
    int lineNumber = 0;
    int entries = 0;
    for (;;) {
        // One byte more than a line may hold, its end of line aside: a longer line shows.
        QByteArray line = device->readLine(qint64(MAX_LINE_LENGTH) + 2);
        // An empty result is both the end of the data and a read error; load() tells them apart
        // afterwards.
        if (line.isEmpty())
            break;
        ++lineNumber;
        total += line.size();
        // The total includes line ends, so a device of unknown size, or a file that grew after
        // load()'s check, is still bounded.
        if (total > MAX_FILE_SIZE) {
            m_recordings.clear();
            m_events.clear();
            *errorMessage = QStringLiteral("cannot read %1: larger than %2 MiB")
                                .arg(name)
                                .arg(MAX_FILE_SIZE / (1024 * 1024));
            return false;
        }
        // Both "\n" and "\r\n" endings are accepted; the length check below applies to what is
        // left.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > MAX_LINE_LENGTH)
            return fail(lineNumber,
                        QStringLiteral("line longer than %1 bytes").arg(MAX_LINE_LENGTH));
        // Blank lines count for line numbers in messages but not toward MAX_ENTRIES.
        if (line.trimmed().isEmpty())
            continue;
        if (++entries > MAX_ENTRIES)
            return fail(lineNumber, QStringLiteral("more than %1 frames").arg(MAX_ENTRIES));
        Entry entry;
        QString problem;
        if (!parseEntry(line, &entry, &problem))
            return fail(lineNumber, problem);
        builder.add(entry);
    }
    // Closes the command still waiting at the end of the capture, so its answers are kept.
    builder.finish();
    // Only a capture without any frame is refused; one holding only handshakes loads with no
    // command and no event.
    if (entries == 0) {
        *errorMessage = QStringLiteral("%1: no frame recorded").arg(name);
        return false;
    }
    return true;
}

// Not const: each call moves the frame's cursor. With recordings A, B and C, calls return A, B, C,
// then C for ever, since next stops at the last index; an unknown frame gets just NACK.
QStringList ReplayTable::answersFor(const QString& frame)
{
    const auto it = m_recordings.find(frame);
    if (it == m_recordings.end() || it->answers.isEmpty())
        return QStringList(NACK);
    Recording& recording = *it;
    const QStringList& answers = recording.answers.at(recording.next);
    if (recording.next < recording.answers.size() - 1)
        ++recording.next;
    return answers;
}

} // namespace Simulator
} // namespace Velmar
