// SPDX-License-Identifier: BSD-3-Clause
#include "FrameSplitter.h"

#include <cstring>

namespace Velmar {
namespace KelvoDriver {

const int FrameSplitter::MAX_BUFFERED_SIZE = 64 * 1024;

QStringList FrameSplitter::feed(const QByteArray& bytes)
{
    return feed(bytes.constData(), bytes.size());
}

QStringList FrameSplitter::feed(const char* data, int size)
{
    append(data, size);
    QStringList frames;
    // QList has no moving append: decode into a placeholder instead.
    frames.append(QString());
    while (nextFrame(&frames.last()))
        frames.append(QString());
    frames.removeLast();
    return frames;
}

void FrameSplitter::append(const char* data, int size)
{
    if (size <= 0)
        return;
    // One removal per call keeps the work linear in the received bytes.
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_scanned -= m_start;
        m_start = 0;
    }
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
}

bool FrameSplitter::nextFrame(QString* frame)
{
    const char* bytes = m_buffer.constData();
    const int end = m_buffer.size();
    int from = qMax(m_scanned, m_start);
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
        const int start = m_start;
        const int length = at + 2 - start;
        m_start = at + 2;
        m_scanned = m_start;
        from = m_start;
        if (m_skipping) {
            m_skipping = false;
        } else if (length > MAX_BUFFERED_SIZE) {
            ++m_droppedFrames;
        } else {
            *frame = QString::fromUtf8(bytes + start, length);
            return true;
        }
    }
    m_scanned = qMax(m_start, end - 1);

    if (m_skipping || end - m_start > MAX_BUFFERED_SIZE) {
        if (!m_skipping)
            ++m_droppedFrames;
        m_skipping = true;
        // A trailing '#' may be the first half of the "##" that ends the skipped frame.
        const bool hashAtEnd = end > m_start && bytes[end - 1] == '#';
        m_buffer = hashAtEnd ? QByteArray(1, '#') : QByteArray();
        m_start = 0;
        m_scanned = 0;
    }
    return false;
}

void FrameSplitter::clear()
{
    m_buffer.clear();
    m_start = 0;
    m_scanned = 0;
    m_skipping = false;
}

int FrameSplitter::bufferedSize() const
{
    return m_buffer.size() - m_start;
}

QString FrameSplitter::bufferedText() const
{
    return QString::fromUtf8(m_buffer.constData() + m_start, bufferedSize());
}

quint64 FrameSplitter::droppedFrames() const
{
    return m_droppedFrames;
}

} // namespace KelvoDriver
} // namespace Velmar
