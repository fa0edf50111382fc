// Image library benchmarks.
//
// Writers: adding a 1 MiB entry to, and deleting an entry from, a 256 MiB library,
// against two plain copies of that library file (QFile::copy twice); and one add
// and one delete on a library of 3 KiB, the fixed cost of a change. Their peak
// memory is measured in a child process that runs one operation and reports its
// VmHWM (peak resident set) from /proc/self/status before and after.
//
// Readers: the type query and the bitmap loading for the last entry of a
// 10,000-entry library, against reading its directory (272 bytes at a time through
// a buffered QFile) and that entry's bytes with plain reads.
//
// The files live in a temporary directory under DOZUVOZE_BENCH_DIR, or the system's
// temporary directory when that is not set.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kLargeEntries = 256;
constexpr qint64 kMiB = qint64(1) << 20;
constexpr int kManyEntries = 10000;

QString benchRoot()
{
    const QByteArray dir = qgetenv("DOZUVOZE_BENCH_DIR");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

// A library of kLargeEntries entries of 1 MiB each, written a chunk at a time.
bool writeLargeLibrary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray head = QByteArray("IMGLIB \0", 8) + testwriters::le32(1) + testwriters::le32(kLargeEntries);
    for (int i = 0; i < kLargeEntries; ++i)
        head += testwriters::imageLibEntry("entry" + QByteArray::number(i), i + 1, uint32_t(kMiB), 0);
    if (file.write(head) != head.size())
        return false;
    QByteArray chunk(int(kMiB), '\0');
    for (int i = 0; i < kLargeEntries; ++i) {
        chunk.fill(char('a' + i % 26));
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return file.flush();
}

// kManyEntries small entries; the last one is a bitmap named "last".
bool writeManyEntryLibrary(const QString& path)
{
    QList<testwriters::NamedBytes> entries;
    for (int i = 0; i < kManyEntries - 1; ++i) {
        testwriters::NamedBytes e;
        e.name = "picture" + QByteArray::number(i);
        e.bytes = QByteArray(16, char(i));
        e.type = uint16_t(i % 3);
        entries.append(e);
    }
    testwriters::NamedBytes last;
    last.name = "last";
    last.bytes = testwriters::bmpFile(QSize(16, 16), qRgb(40, 90, 160));
    last.type = 0;
    entries.append(last);
    return testwriters::writeFile(path, testwriters::imageLibrary(entries));
}

struct LargeFixture
{
    QTemporaryDir dir{benchRoot() + QStringLiteral("/dozuvoze-bench-XXXXXX")};
    QString library = dir.filePath(QStringLiteral("large.lib"));
    QString source = dir.filePath(QStringLiteral("source.bin"));
    bool ready = dir.isValid() && writeLargeLibrary(library)
        && testwriters::writeFile(source, QByteArray(int(kMiB), 's'));
};

LargeFixture& largeFixture()
{
    static LargeFixture fixture;
    return fixture;
}

struct ManyFixture
{
    QTemporaryDir dir{benchRoot() + QStringLiteral("/dozuvoze-bench-XXXXXX")};
    QString library = dir.filePath(QStringLiteral("many.lib"));
    bool ready = dir.isValid() && writeManyEntryLibrary(library);
};

ManyFixture& manyFixture()
{
    static ManyFixture fixture;
    return fixture;
}

void BM_TwoPlainCopies(benchmark::State& state)
{
    LargeFixture& f = largeFixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    const QString first = f.dir.filePath(QStringLiteral("copy1"));
    const QString second = f.dir.filePath(QStringLiteral("copy2"));
    for (auto _ : state) {
        if (!QFile::copy(f.library, first) || !QFile::copy(f.library, second))
            return state.SkipWithError("copy");
        state.PauseTiming();
        QFile::remove(first);
        QFile::remove(second);
        state.ResumeTiming();
    }
}

void BM_AddEntry(benchmark::State& state)
{
    LargeFixture& f = largeFixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        if (CDoZuvoze::KTLB_AddImageLib(f.library, QStringLiteral("added"), f.source, 0) != 1)
            return state.SkipWithError("add");
        state.PauseTiming();
        CDoZuvoze::KTLB_DelImageLib(f.library, QStringLiteral("added"));
        state.ResumeTiming();
    }
}

void BM_DeleteEntry(benchmark::State& state)
{
    LargeFixture& f = largeFixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        state.PauseTiming();
        CDoZuvoze::KTLB_AddImageLib(f.library, QStringLiteral("added"), f.source, 0);
        state.ResumeTiming();
        // The last entry: all the data before it are copied.
        if (CDoZuvoze::KTLB_DelImageLib(f.library, QStringLiteral("added")) != 1)
            return state.SkipWithError("delete");
    }
}

// The fixed cost of one change of a small library: the lock, the backup, the new
// file beside the library, its sync and the rename. One add and one delete per
// iteration.
void BM_AddAndDeleteSmall(benchmark::State& state)
{
    QTemporaryDir dir(benchRoot() + QStringLiteral("/dozuvoze-bench-XXXXXX"));
    const QString library = dir.filePath(QStringLiteral("small.lib"));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    testwriters::NamedBytes first;
    first.name = "first";
    first.bytes = QByteArray(2048, 'f');
    if (!dir.isValid() || !testwriters::writeFile(library, testwriters::imageLibrary({first}))
        || !testwriters::writeFile(source, QByteArray(1024, 's')))
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        if (CDoZuvoze::KTLB_AddImageLib(library, QStringLiteral("added"), source, 0) != 1
            || CDoZuvoze::KTLB_DelImageLib(library, QStringLiteral("added")) != 1)
            return state.SkipWithError("change");
    }
}

qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts a new peak: the kernel sets VmHWM back to the present resident set.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Child mode: one add or one delete (each with its undoing partner outside the
// measurement); prints the result, the resident set before and the peak during it.
int runPeakChild(const QString& operation, const QString& library, const QString& source)
{
    const bool add = operation == QLatin1String("add");
    int result = 1;
    if (!add)
        result = CDoZuvoze::KTLB_AddImageLib(library, QStringLiteral("peak"), source, 0);
    resetPeak();
    const qint64 before = statusKiB("VmRSS");
    result = result
        && (add ? CDoZuvoze::KTLB_AddImageLib(library, QStringLiteral("peak"), source, 0)
                : CDoZuvoze::KTLB_DelImageLib(library, QStringLiteral("peak")));
    const qint64 peak = statusKiB("VmHWM");
    if (add)
        CDoZuvoze::KTLB_DelImageLib(library, QStringLiteral("peak"));
    std::printf("%d %lld %lld\n", result, static_cast<long long>(before), static_cast<long long>(peak));
    return result ? 0 : 1;
}

void BM_PeakMemory(benchmark::State& state, const char* operation)
{
    LargeFixture& f = largeFixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--peak-child"), QString::fromLatin1(operation), f.library, f.source});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return state.SkipWithError("child");
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        state.counters["before_MiB"] = fields.value(1).toDouble() / 1024.0;
        state.counters["peak_MiB"] = fields.value(2).toDouble() / 1024.0;
    }
}

void BM_PlainDirectoryAndEntryReads(benchmark::State& state)
{
    ManyFixture& f = manyFixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        QFile file(f.library);
        if (!file.open(QIODevice::ReadOnly))
            return state.SkipWithError("open");
        char header[16];
        char entry[272];
        file.read(header, 16);
        const int32_t count = qFromLittleEndian<qint32>(header + 12);
        quint32 before = 0;
        quint32 lastSize = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (file.read(entry, 272) != 272)
                return state.SkipWithError("read");
            lastSize = qFromLittleEndian<quint32>(entry + 260);
            if (i + 1 < count)
                before += lastSize;
        }
        file.seek(file.pos() + before);
        const QByteArray bytes = file.read(lastSize);
        benchmark::DoNotOptimize(bytes.constData());
    }
}

void BM_GetImageTypeLast(benchmark::State& state)
{
    ManyFixture& f = manyFixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        if (CDoZuvoze::KTLB_GetImageType(f.library, QStringLiteral("LAST")) != 0)
            return state.SkipWithError("type");
    }
}

void BM_DrawBMPFromILBLast(benchmark::State& state)
{
    ManyFixture& f = manyFixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        QPixmap pixmap;
        if (CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, f.library, QStringLiteral("LAST")) != 1 || pixmap.isNull())
            return state.SkipWithError("draw");
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
}

} // namespace

BENCHMARK(BM_TwoPlainCopies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddEntry)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteEntry)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddAndDeleteSmall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, add, "add")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemory, delete, "delete")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainDirectoryAndEntryReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetImageTypeLast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawBMPFromILBLast)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--peak-child") == 0)
        return runPeakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
