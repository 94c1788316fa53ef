// SPDX-License-Identifier: BSD-3-Clause
#include <KelvoDriver/FrameSplitter.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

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
            reference.split(segment);
            segment.clear();
        }
        // Repeated chunks go in blocks of about 4 KiB, so crossing the limit stays quick.
        const QByteArray block = (header & 0x40) ? chunk.repeated(4096 / int(length) + 1) : chunk;
        const int times = (header & 0x40) ? REPEATED_SIZE / block.size() + 1 : 1;
        for (int i = 0; i < times; ++i) {
            const QStringList frames = splitter.feed(block);
            check(splitter, frames);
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
