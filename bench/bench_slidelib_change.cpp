// Slide library change benchmarks (DzSlideLibraryChange.h).
//
// Adding a slide to, and deleting the first slide from, a library of 10,000
// slides (64 MiB), against two plain copies of that library file (QFile::copy
// twice); a rename, which rewrites the whole file too. Peak memory is measured in
// a child process that runs one change and reports its VmHWM (peak resident set)
// from /proc/self/status, for that library and for one of the same 10,000 slides
// four times as large (256 MiB): the peak must not grow with the library's size.
//
// The files live in a temporary directory under DOZUVOZE_BENCH_DIR, or the system's
// temporary directory when that is not set.

#include "DzSlideLibraryChange.h"
#include "TestWriters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kSlides = 10000;
constexpr qint64 kMiB = qint64(1) << 20;

QString benchRoot()
{
    const QByteArray dir = qgetenv("DOZUVOZE_BENCH_DIR");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

// A slide of exactly size bytes: a header, colour records, an end record.
QByteArray slideOfSize(int size, int seed)
{
    testwriters::SlideWriter writer(639, 349);
    while (writer.bytes().size() + 2 < size - 2)
        writer.colour((seed + writer.data().size()) % 256);
    QByteArray bytes = writer.end().bytes();
    bytes.append(size - bytes.size(), '\0'); // bytes after the end record
    return bytes;
}

// kSlides slides of slideSize bytes each, laid out as the writer lays them out,
// written a slide at a time.
bool writeLibrary(const QString& path, int slideSize)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 dataStart = 32 + 36 * qint64(kSlides + 1);
    QByteArray head("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32);
    for (int i = 0; i <= kSlides; ++i) {
        QByteArray name = i < kSlides ? "SLIDE" + QByteArray::number(i) : QByteArray();
        name.append(32 - name.size(), '\0');
        head += name + testwriters::le32(uint32_t(i < kSlides ? dataStart + qint64(i) * slideSize : dataStart));
    }
    if (file.write(head) != head.size())
        return false;
    const QByteArray slide = slideOfSize(slideSize, 0);
    for (int i = 0; i < kSlides; ++i) {
        if (file.write(slide) != slide.size())
            return false;
    }
    return file.flush();
}

struct Fixture
{
    explicit Fixture(int slideSize)
        : ready(dir.isValid() && writeLibrary(library, slideSize)
                && testwriters::writeFile(source, slideOfSize(slideSize, 7)))
    {
    }
    QTemporaryDir dir{benchRoot() + QStringLiteral("/dozuvoze-bench-XXXXXX")};
    QString library = dir.filePath(QStringLiteral("many.slb"));
    QString source = dir.filePath(QStringLiteral("new.sld"));
    bool ready = false;
};

// 64 MiB: 10,000 slides of 6,710 bytes.
Fixture& fixture()
{
    static Fixture f(int(64 * kMiB / kSlides));
    return f;
}

Fixture& largeFixture()
{
    static Fixture f(int(256 * kMiB / kSlides));
    return f;
}

void BM_TwoPlainCopies(benchmark::State& state)
{
    Fixture& f = fixture();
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
    state.counters["library_MiB"] = double(QFileInfo(f.library).size()) / kMiB;
}

void BM_AddSlide(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        if (dz::addSlideLibraryEntry(f.library, QStringLiteral("ADDED"), f.source) != dz::ChangeCode::Done)
            return state.SkipWithError("add");
        state.PauseTiming();
        dz::deleteSlideLibraryEntry(f.library, QStringLiteral("ADDED"));
        state.ResumeTiming();
    }
}

void BM_DeleteSlide(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        state.PauseTiming();
        dz::addSlideLibraryEntry(f.library, QStringLiteral("ADDED"), f.source);
        dz::moveSlideLibraryEntry(f.library, QStringLiteral("ADDED"), 0);
        state.ResumeTiming();
        // The first slide: every other slide moves.
        if (dz::deleteSlideLibraryEntry(f.library, QStringLiteral("ADDED")) != dz::ChangeCode::Done)
            return state.SkipWithError("delete");
    }
}

void BM_RenameSlide(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    bool there = false;
    for (auto _ : state) {
        const QString from = there ? QStringLiteral("RENAMED") : QStringLiteral("SLIDE5000");
        const QString to = there ? QStringLiteral("SLIDE5000") : QStringLiteral("RENAMED");
        if (dz::renameSlideLibraryEntry(f.library, from, to) != dz::ChangeCode::Done)
            return state.SkipWithError("rename");
        there = !there;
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

void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Child mode: one add or one delete, its undoing partner outside the measurement.
int runPeakChild(const QString& operation, const QString& library, const QString& source)
{
    const bool add = operation == QLatin1String("add");
    bool done = add || dz::addSlideLibraryEntry(library, QStringLiteral("PEAK"), source) == dz::ChangeCode::Done;
    resetPeak();
    const qint64 before = statusKiB("VmRSS");
    done = done
        && (add ? dz::addSlideLibraryEntry(library, QStringLiteral("PEAK"), source)
                : dz::deleteSlideLibraryEntry(library, QStringLiteral("PEAK")))
            == dz::ChangeCode::Done;
    const qint64 peak = statusKiB("VmHWM");
    if (add)
        dz::deleteSlideLibraryEntry(library, QStringLiteral("PEAK"));
    std::printf("%d %lld %lld\n", done ? 1 : 0, static_cast<long long>(before), static_cast<long long>(peak));
    return done ? 0 : 1;
}

void BM_PeakMemory(benchmark::State& state, const char* operation, bool large)
{
    Fixture& f = large ? largeFixture() : fixture();
    if (!f.ready)
        return state.SkipWithError("fixture");
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--peak-child"), QString::fromLatin1(operation), f.library, f.source});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return state.SkipWithError("child");
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        state.counters["library_MiB"] = double(QFileInfo(f.library).size()) / kMiB;
        state.counters["before_MiB"] = fields.value(1).toDouble() / 1024.0;
        state.counters["peak_MiB"] = fields.value(2).toDouble() / 1024.0;
    }
}

} // namespace

BENCHMARK(BM_TwoPlainCopies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddSlide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DeleteSlide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RenameSlide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PeakMemory, add_64MiB, "add", false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemory, delete_64MiB, "delete", false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemory, add_256MiB, "add", true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemory, delete_256MiB, "delete", true)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--peak-child") == 0)
        return runPeakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
