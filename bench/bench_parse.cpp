// SPDX-License-Identifier: BSD-3-Clause
// Parsing cost of received frames against the least any text API must do with
// them: cut the byte stream at "##" and copy each frame into a QString.

#include "RatioReporter.h"

#include <KelvoDriver/Message.h>

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Velmar::KelvoDriver::Message;

namespace {

// What a gateway sends during a busy session: acknowledges, events with and
// without parameters, status requests, multi-value dimension answers and the
// long digit strings of the handshake.
QByteArray frameStream()
{
    const char* const frames[] = {
        "*#*1##",
        "*1*1*21##",
        "*#*1##",
        "*1*0*1234#4#01##",
        "*1*1#300#50*21##",
        "*2*1*#5#3##",
        "*#1*21##",
        "*#4*1*0*0215##",
        "*#4*1*14*0225*3##",
        "*#4*1*15#1*0215*1##",
        "*#4*1*22*1*0220*2*0##",
        "*#18*51*113*1234##",
        "*#18*51*513#5*1*15*4*0##",
        "*#13**0*14*22*33*001##",
        "*#13**10*192*168*1*35##",
        "*#13**16*3*2*14##",
        "*15*21*1234##",
        "*25*21#3*23##",
        "*#*0##",
        "*98*2##",
        "*#603356072##",
        "*#*1##",
    };
    QByteArray stream;
    for (int round = 0; round < 40; ++round) {
        for (const char* frame : frames)
            stream += frame;
        // One handshake step now and then.
        stream += "*#";
        for (int i = 0; i < 128; ++i)
            stream += char('0' + (i * 7 + round) % 10);
        stream += "##";
    }
    return stream;
}

const QByteArray& stream()
{
    static const QByteArray bytes = frameStream();
    return bytes;
}

template <typename Consume> void forEachFrame(const QByteArray& bytes, Consume consume)
{
    const char* data = bytes.constData();
    const int size = bytes.size();
    int start = 0;
    for (int i = 1; i < size; ++i) {
        if (data[i] == '#' && data[i - 1] == '#') {
            consume(QString::fromUtf8(data + start, i + 1 - start));
            start = i + 1;
        }
    }
}

void BM_SplitAndCopy(benchmark::State& state)
{
    const QByteArray& bytes = stream();
    for (auto _ : state) {
        forEachFrame(bytes, [](QString&& frame) { benchmark::DoNotOptimize(frame); });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_Parse(benchmark::State& state)
{
    const QByteArray& bytes = stream();
    for (auto _ : state) {
        // The frame is handed over, as the link does with each frame it cuts out.
        forEachFrame(bytes, [](QString&& frame) {
            Message message(std::move(frame));
            benchmark::DoNotOptimize(message);
        });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

BENCHMARK(BM_SplitAndCopy)->ComputeStatistics("min", RatioReporter::fastest);
BENCHMARK(BM_Parse)->ComputeStatistics("min", RatioReporter::fastest);

} // namespace

int main(int argc, char** argv)
{
    // Other processes on the machine only ever add time: keep the fastest repetition.
    RatioReporter reporter("min");
    if (!reporter.run(argc, argv, 12))
        return 1;

    const double baseline = reporter.time("BM_SplitAndCopy");
    const double parse = reporter.time("BM_Parse");
    if (baseline <= 0 || parse <= 0)
        return 0;
    std::printf("ratio: %.2f (target <= 2.5)\n", parse / baseline);
    return 0;
}
