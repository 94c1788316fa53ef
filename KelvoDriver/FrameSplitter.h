#pragma once

#include "KelvoDriverGlobal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDecoder;

namespace Velmar {
namespace KelvoDriver {

/**
 * Turns the bytes received from a gateway into frames ending with "##".
 *
 * The bytes are decoded as UTF-8 across calls, so a character split between two
 * reads is joined; invalid bytes become U+FFFD and zero bytes are dropped. Text
 * after the last "##" waits for the next call. A frame longer than
 * MAX_BUFFERED_SIZE characters (its "##" included) is dropped whole: the
 * buffered text goes as soon as it grows beyond the limit, and the rest of that
 * frame is skipped up to and including its "##".
 */
class KELVODRIVER_EXPORT FrameSplitter
{
public:
    /** The most text kept while waiting for a "##", in characters. */
    static const int MAX_BUFFERED_SIZE;

    FrameSplitter();
    ~FrameSplitter();
    FrameSplitter(const FrameSplitter&) = delete;
    FrameSplitter& operator=(const FrameSplitter&) = delete;

    /** Adds received bytes and returns the frames they complete, in order. */
    QStringList feed(const char* data, int size);
    QStringList feed(const QByteArray& bytes);

    /** Drops the buffered text and any partial character. */
    void clear();

    /** The number of characters waiting for a "##". */
    int bufferedSize() const;
    QString bufferedText() const;
    /** How many overlong frames were dropped since construction. */
    quint64 droppedFrames() const;

private:
    std::unique_ptr<QTextDecoder> m_decoder;
    QString m_buffer;
    // Characters of m_buffer already known to hold no "##" (the last one may be a '#').
    int m_scanned = 0;
    // True while dropping the rest of an overlong frame.
    bool m_skipping = false;
    quint64 m_droppedFrames = 0;
};

} // namespace KelvoDriver
} // namespace Velmar
