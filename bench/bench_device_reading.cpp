// Reading a pipe to its end through DzDeviceReading.h: throughput, and the memory
// held against the bytes read (at most one chunk more).

#include "DzDeviceReading.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kPipeBytes = 64 << 20;

// A writer sends kPipeBytes in pieces of the given size; the reader takes them all.
void BM_ReadPipeToEnd(benchmark::State& state)
{
    std::signal(SIGPIPE, SIG_IGN);
    const int piece = int(state.range(0));
    const QByteArray bytes(piece, 'x');
    qint64 held = 0;
    for (auto _ : state) {
        int ends[2];
        if (::pipe(ends) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        std::thread writer([&bytes, ends] {
            for (int sent = 0; sent < kPipeBytes;) {
                const ssize_t wrote = ::write(ends[1], bytes.constData(), size_t(std::min(bytes.size(), kPipeBytes - sent)));
                if (wrote <= 0)
                    break;
                sent += int(wrote);
            }
            ::close(ends[1]);
        });
        QFile pipe;
        pipe.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        QByteArray into;
        const dz::DeviceReadStatus result = dz::readDevice(&pipe, dz::DeviceReading(), &into);
        pipe.close();
        writer.join();
        if (result.code != dz::DeviceReadCode::AllRead || into.size() != kPipeBytes)
            state.SkipWithError("the pipe was not read whole");
        held = std::max<qint64>(held, into.capacity());
    }
    state.SetBytesProcessed(state.iterations() * qint64(kPipeBytes));
    state.counters["held_over_read_KiB"] = double(held - kPipeBytes) / 1024;
}

} // namespace

BENCHMARK(BM_ReadPipeToEnd)->ArgName("piece")->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
