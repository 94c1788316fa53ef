#include "FrameSplitter.h"

#include <QTextCodec>
#include <QTextDecoder>

namespace Velmar {
namespace KelvoDriver {

const int FrameSplitter::MAX_BUFFERED_SIZE = 64 * 1024;

FrameSplitter::FrameSplitter()
    : m_decoder(QTextCodec::codecForMib(106)->makeDecoder()) // 106: UTF-8
{
}

FrameSplitter::~FrameSplitter() = default;

QStringList FrameSplitter::feed(const QByteArray& bytes)
{
    return feed(bytes.constData(), bytes.size());
}

QStringList FrameSplitter::feed(const char* data, int size)
{
    QStringList frames;
    if (size <= 0)
        return frames;

    QString text = m_decoder->toUnicode(data, size);
    // A zero byte is never part of a frame; dropping it keeps the frames around it intact.
    if (text.contains(QChar::Null))
        text.remove(QChar::Null);
    m_buffer += text;

    const QLatin1String end("##");
    int start = 0;
    int at = m_buffer.indexOf(end, m_scanned);
    while (at >= 0) {
        const int length = at + 2 - start;
        if (m_skipping) {
            m_skipping = false;
        } else if (length > MAX_BUFFERED_SIZE) {
            ++m_droppedFrames;
        } else {
            frames.append(m_buffer.mid(start, length));
        }
        start = at + 2;
        at = m_buffer.indexOf(end, start);
    }
    // One removal per call keeps the work linear in the received text.
    if (start > 0)
        m_buffer.remove(0, start);

    if (m_skipping || m_buffer.size() > MAX_BUFFERED_SIZE) {
        if (!m_skipping)
            ++m_droppedFrames;
        m_skipping = true;
        // A trailing '#' may be the first half of the "##" that ends the skipped frame.
        if (m_buffer.endsWith(QLatin1Char('#')))
            m_buffer = QStringLiteral("#");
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
    m_decoder.reset(QTextCodec::codecForMib(106)->makeDecoder());
}

int FrameSplitter::bufferedSize() const
{
    return m_buffer.size();
}

QString FrameSplitter::bufferedText() const
{
    return m_buffer;
}

quint64 FrameSplitter::droppedFrames() const
{
    return m_droppedFrames;
}

} // namespace KelvoDriver
} // namespace Velmar
