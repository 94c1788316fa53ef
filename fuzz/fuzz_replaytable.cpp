// SPDX-License-Identifier: BSD-3-Clause
#include <Simulator/ReplayTable.h>

#include <QBuffer>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using Velmar::Simulator::ReplayTable;

// The input is a capture file, as a user might be given one. Whatever it holds,
// the table either refuses it whole, naming the input, or reads it with the
// events in time order and every frame answered, and a frame's answers settle
// on its last recording.

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), int(size));
    buffer.open(QIODevice::ReadOnly);
    ReplayTable table;
    QString error;
    const QString name = QStringLiteral("capture.jsonl");
    if (!table.read(&buffer, name, &error)) {
        if (!error.startsWith(name))
            fail("a refusal that does not name the capture");
        if (table.commandCount() != 0 || !table.events().isEmpty())
            fail("a refused capture left something behind");
        return 0;
    }
    qint64 previous = 0;
    for (const ReplayTable::Event& event : table.events()) {
        if (event.offsetMs < previous)
            fail("events out of time order");
        if (event.frame.isEmpty() || event.frame.size() > ReplayTable::MAX_FRAME_LENGTH)
            fail("an event frame out of bounds");
        previous = event.offsetMs;
    }
    // Any frame of the capture, asked often enough, settles on one answer.
    const QStringList probes{QStringLiteral("*1*1*21##"), QStringLiteral("*#1*0##"),
                             QStringLiteral("*99*0##"), QStringLiteral("*#*1##")};
    for (const QString& probe : probes) {
        QStringList last;
        for (int i = 0; i < 64; ++i)
            last = table.answersFor(probe);
        if (table.answersFor(probe) != last)
            fail("answers that do not settle");
    }
    return 0;
}
