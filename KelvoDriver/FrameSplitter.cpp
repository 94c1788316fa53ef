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
        else if (length > MAX_BUFFERED_SIZE)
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

    if (m_skipping || m_buffer.size() > MAX_BUFFERED_SIZE) {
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

void FrameSplitter::clear()
{
    m_buffer.clear();
    m_scanned = 0;
    m_skipping = false;
}

int FrameSplitter::bufferedSize() const
{
    return m_buffer.size();
}

QString FrameSplitter::bufferedText() const
{
    return QString::fromUtf8(m_buffer);
}

quint64 FrameSplitter::droppedFrames() const
{
    return m_droppedFrames;
}

} // namespace KelvoDriver
} // namespace Velmar
