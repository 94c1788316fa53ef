// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "SimulatorGlobal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Velmar {
namespace Simulator {

/**
 * What a gateway answered, read from a capture, so that a simulated gateway can
 * answer the same way.
 *
 * A capture is JSON Lines, one object per frame: "time" (ISO 8601 with
 * milliseconds and offset), "connection" ("command" or "event"), "direction"
 * ("sent" or "received", seen from the client) and "frame". The answers to a
 * command frame are the frames received on the command connection after it, up
 * to and including its acknowledge or not-acknowledge; a frame without one keeps
 * what came before the next command or the end of the capture. Handshake frames
 * (from a connection-type frame to authentication) answer nothing. The events are
 * the frames received on authenticated event connections, acknowledges aside,
 * with their times.
 *
 * A capture is a file people pass around: it is read within MAX_FILE_SIZE,
 * MAX_LINE_LENGTH and MAX_ENTRIES, and anything else is refused whole.
 */
class SIMULATOR_EXPORT ReplayTable
{
public:
    static const char* const KEY_TIME;
    static const char* const KEY_CONNECTION;
    static const char* const KEY_DIRECTION;
    static const char* const KEY_FRAME;
    static const char* const CONNECTION_COMMAND;
    static const char* const CONNECTION_EVENT;
    static const char* const DIRECTION_SENT;
    static const char* const DIRECTION_RECEIVED;

    /** The largest capture read, in bytes. */
    static const qint64 MAX_FILE_SIZE = 32 * 1024 * 1024;
    /** The longest line, in bytes, its end of line aside: a longest frame, escaped. */
    static const int MAX_LINE_LENGTH = 512 * 1024;
    /** The most frames a capture may hold. */
    static const int MAX_ENTRIES = 250000;
    /** The longest frame, in characters: as long as a client takes one. */
    static const int MAX_FRAME_LENGTH = 64 * 1024;

    /** A recorded event: its frame, and when it came after its connection's authentication. */
    struct Event
    {
        qint64 offsetMs = 0;
        QString frame;
    };

    ReplayTable();
    ~ReplayTable();

    /**
     * Reads the capture at @p path, replacing what the table held. Returns false
     * with "PATH:LINE: what is wrong" (or "cannot read PATH: reason") and leaves the
     * table empty when the file cannot be read or any line is malformed.
     */
    bool load(const QString& path, QString* errorMessage);
    /** The same from an open device; @p name stands for it in the messages. */
    bool read(QIODevice* device, const QString& name, QString* errorMessage);

    /**
     * The frames to answer @p frame with, in order: its next recording (the last
     * one again once each has been used), or just a not-acknowledge for a frame
     * the capture never sent.
     */
    QStringList answersFor(const QString& frame);

    /** The number of distinct command frames recorded. */
    int commandCount() const { return m_recordings.size(); }
    /** The recorded events, in order, their offsets never decreasing. */
    const QList<Event>& events() const { return m_events; }

private:
    struct Recording
    {
        QList<QStringList> answers;
        int next = 0;
    };

    class Builder;

    QHash<QString, Recording> m_recordings;
    QList<Event> m_events;
};

} // namespace Simulator
} // namespace Velmar
