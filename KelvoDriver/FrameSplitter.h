// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "KelvoDriverGlobal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Velmar {
namespace KelvoDriver {

/**
 * Turns the bytes received from a gateway into frames ending with "##".
 *
 * The stream is cut at "##" first and each whole frame is then decoded from
 * UTF-8, so a character split between two reads is joined and invalid bytes
 * become U+FFFD without touching the "##" after them. Zero bytes are dropped.
 * Bytes after the last "##" wait for the next call. A frame longer than
 * MAX_BUFFERED_SIZE bytes (its "##" included) is dropped whole: the buffered
 * bytes go as soon as they grow beyond the limit, and the rest of that frame is
 * skipped up to and including its "##".
 */
class KELVODRIVER_EXPORT FrameSplitter
{
public:
    /** The most bytes kept while waiting for a "##". */
    static const int MAX_BUFFERED_SIZE;

    /** Adds received bytes and returns the frames they complete, in order. */
    QStringList feed(const char* data, int size);
    QStringList feed(const QByteArray& bytes);

    /**
     * Adds received bytes; nextFrame() hands out the frames they complete. Frames
     * not yet taken stay ahead of the new bytes.
     */
    void append(const char* data, int size);
    /**
     * Takes the next whole frame into @p frame; false when none is left. One at a
     * time, each frame can be handed on and released before the next is decoded.
     */
    bool nextFrame(QString* frame);

    /** Drops the buffered bytes. */
    void clear();

    /** The number of bytes waiting for a "##". */
    int bufferedSize() const;
    /** The bytes waiting for a "##", decoded. */
    QString bufferedText() const;
    /** How many overlong frames were dropped since construction. */
    quint64 droppedFrames() const;

private:
    QByteArray m_buffer;
    // Where the bytes not yet handed out as frames start in m_buffer.
    int m_start = 0;
    // End of the bytes of m_buffer already known to hold no "##" (the last one may be a '#').
    int m_scanned = 0;
    // True while dropping the rest of an overlong frame.
    bool m_skipping = false;
    quint64 m_droppedFrames = 0;
};

} // namespace KelvoDriver
} // namespace Velmar
