// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/FrameSplitter.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

using Velmar::KelvoDriver::FrameSplitter;

// The input is a list of records. Each starts with a header byte:
//   bits 0-5  chunk size - 1 (1 to 64 bytes follow)
//   bit 6     feed the chunk again and again, until more than the buffer limit went in
//   bit 7     clear the splitter first, as a close or a lost connection on the link does
// The frames are also checked against a plain reference: drop the zero bytes of
// the whole stream, split it at "##", drop frames longer than the limit and
// decode the others from UTF-8.

namespace {

const int REPEATED_SIZE = FrameSplitter::MAX_BUFFERED_SIZE + 1000;

void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    __builtin_trap();
}

struct Reference
{
    QStringList frames;
    quint64 dropped = 0;

    void split(const QByteArray& bytes)
    {
        QByteArray text = bytes;
        text.replace(QByteArray(1, '\0'), QByteArray());
        int start = 0;
        for (int at = text.indexOf("##"); at >= 0; at = text.indexOf("##", start)) {
            const int length = at + 2 - start;
            if (length > FrameSplitter::MAX_BUFFERED_SIZE)
                ++dropped;
            else
                frames << QString::fromUtf8(text.constData() + start, length);
            start = at + 2;
        }
        // An overlong unfinished frame has already been given up.
        if (text.size() - start > FrameSplitter::MAX_BUFFERED_SIZE)
            ++dropped;
    }
};

/*
 * The splitter as it stood before it was tuned for speed, kept here as a slow
 * reference: fed the same chunks, it must hand out the same frames, keep the
 * same bytes waiting and drop the same frames.
 */
class PreviousSplitter
{
public:
    QStringList feed(const QByteArray& bytes) { return feed(bytes.constData(), bytes.size()); }

    QStringList feed(const char* data, int size)
    {
        QStringList frames;
        if (size <= 0)
            return frames;

        // A zero byte is never part of a frame; dropping it keeps the frames around it intact.
        if (std::memchr(data, 0, size_t(size))) {
            m_buffer.reserve(m_buffer.size() + size);
            for (int i = 0; i < size; ++i) {
                if (data[i] != 0)
                    m_buffer += data[i];
            }
        } else {
            m_buffer.append(data, size);
        }

        const char* bytes = m_buffer.constData();
        const int end = m_buffer.size();
        int start = 0;
        int from = m_scanned;
        while (from < end - 1) {
            const auto hash = static_cast<const char*>(std::memchr(bytes + from, '#',
                                                                   size_t(end - 1 - from)));
            if (!hash)
                break;
            const int at = int(hash - bytes);
            if (bytes[at + 1] != '#') {
                from = at + 1;
                continue;
            }
            const int length = at + 2 - start;
            if (m_skipping)
                m_skipping = false;
            else if (length > FrameSplitter::MAX_BUFFERED_SIZE)
                ++m_droppedFrames;
            else {
                // QList has no moving append: move into a placeholder to spare a reference count round trip.
                frames.append(QString());
                frames.last() = QString::fromUtf8(bytes + start, length);
            }
            start = at + 2;
            from = start;
        }
        // One removal per call keeps the work linear in the received bytes.
        if (start > 0)
            m_buffer.remove(0, start);

        if (m_skipping || m_buffer.size() > FrameSplitter::MAX_BUFFERED_SIZE) {
            if (!m_skipping)
                ++m_droppedFrames;
            m_skipping = true;
            // A trailing '#' may be the first half of the "##" that ends the skipped frame.
            if (m_buffer.endsWith('#'))
                m_buffer = QByteArray(1, '#');
            else
                m_buffer.clear();
        }
        m_scanned = qMax(0, m_buffer.size() - 1);
        return frames;
    }

    void clear()
    {
        m_buffer.clear();
        m_scanned = 0;
        m_skipping = false;
    }

    int bufferedSize() const { return m_buffer.size(); }
    quint64 droppedFrames() const { return m_droppedFrames; }

private:
    QByteArray m_buffer;
    int m_scanned = 0;
    bool m_skipping = false;
    quint64 m_droppedFrames = 0;
};

void checkBuffer(const FrameSplitter& splitter)
{
    if (splitter.bufferedText().contains(QLatin1String("##")))
        fail("end left in the buffer");
}

void check(const FrameSplitter& splitter, const QStringList& frames)
{
    for (const QString& frame : frames) {
        if (!frame.endsWith(QLatin1String("##")))
            fail("frame without its end");
        if (frame.indexOf(QLatin1String("##")) != frame.size() - 2)
            fail("frame holds an earlier end");
        if (frame.size() > FrameSplitter::MAX_BUFFERED_SIZE)
            fail("frame over the limit");
        if (frame.contains(QChar::Null))
            fail("zero character in a frame");
    }
    if (splitter.bufferedSize() > FrameSplitter::MAX_BUFFERED_SIZE)
        fail("buffer over the limit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FrameSplitter splitter;
    PreviousSplitter previous;
    QStringList received;
    Reference reference;
    QByteArray segment; // bytes fed since the last clear

    size_t pos = 0;
    while (pos < size) {
        const uint8_t header = data[pos++];
        const size_t wanted = size_t(header & 0x3f) + 1;
        const size_t length = qMin(wanted, size - pos);
        if (length == 0)
            break;
        const QByteArray chunk(reinterpret_cast<const char*>(data + pos), int(length));
        pos += length;

        if (header & 0x80) {
            splitter.clear();
            previous.clear();
            reference.split(segment);
            segment.clear();
        }
        // Repeated chunks go in blocks of about 4 KiB, so crossing the limit stays quick.
        const QByteArray block = (header & 0x40) ? chunk.repeated(4096 / int(length) + 1) : chunk;
        const int times = (header & 0x40) ? REPEATED_SIZE / block.size() + 1 : 1;
        for (int i = 0; i < times; ++i) {
            const QStringList frames = splitter.feed(block);
            check(splitter, frames);
            if (frames != previous.feed(block))
                fail("frames differ from the previous splitter");
            if (splitter.bufferedSize() != previous.bufferedSize()
                || splitter.droppedFrames() != previous.droppedFrames())
                fail("buffer differs from the previous splitter");
            received += frames;
            segment += block;
        }
        checkBuffer(splitter);
    }
    reference.split(segment);

    if (received != reference.frames)
        fail("frames differ from the reference");
    if (splitter.droppedFrames() != reference.dropped)
        fail("dropped frames differ from the reference");
    return 0;
}
