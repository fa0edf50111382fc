// The tool on a whole library of 1,000 slides: export to 128x96 PNG thumbnails,
// in slides per second, kept by taskset on 1, 2 and all of the cores this
// benchmark may use; and the same library as a sheet, PNG and PDF. Export of 300
// slide files into a fresh folder and into one holding their earlier pictures,
// which must take the same time. Each iteration is one run of the tool, its
// start included.

#include "TestWriters.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <sched.h>

using namespace testwriters;

namespace {

constexpr int kSlides = 1000;
constexpr int kSlideFiles = 300;

#ifdef DOZUVOZE_TOOL_PATH
const char* const kToolPath = DOZUVOZE_TOOL_PATH;
#else
const char* const kToolPath = nullptr;
#endif

// A symbol-like slide of about records records: runs of short connected vectors,
// a few fills, colour changes, as a slide library of parts holds them.
QByteArray symbolSlide(int records, quint32 seed)
{
    QRandomGenerator random(seed);
    const int highX = 1874, highY = 829;
    SlideWriter writer{uint16_t(highX), uint16_t(highY)};
    int x = highX / 2, y = highY / 2;
    for (int record = 0; record < records; ++record) {
        const int choice = random.bounded(100);
        if (choice < 3) {
            writer.colour(1 + random.bounded(7));
        } else if (choice < 6) {
            const int cx = random.bounded(highX - 40), cy = random.bounded(highY - 40);
            writer.fill({{cx, cy}, {cx + 30, cy}, {cx + 30, cy + 25}, {cx, cy + 25}});
        } else if (choice < 40) {
            x = random.bounded(highX + 1);
            y = random.bounded(highY + 1);
            writer.vector(x, y, qBound(0, x + random.bounded(-60, 61), highX), qBound(0, y + random.bounded(-60, 61), highY));
        } else {
            const int dx = qBound(-x, random.bounded(-12, 13), highX - x);
            const int dy = qBound(-y, random.bounded(-12, 13), highY - y);
            writer.commonEndpoint(dx, dy);
            x += dx;
            y += dy;
        }
    }
    return writer.end().bytes();
}

struct Fixture
{
    QTemporaryDir dir;
    QString library;
    QStringList slideFiles;
    bool ready = false;
};

Fixture& fixture()
{
    static Fixture f;
    if (!f.ready && f.dir.isValid()) {
        QList<NamedBytes> slides;
        for (int i = 0; i < kSlides; ++i) {
            NamedBytes slide;
            slide.name = "PART" + QByteArray::number(i);
            slide.bytes = symbolSlide(2000, quint32(1000 + i));
            slides.append(slide);
        }
        f.library = f.dir.filePath(QStringLiteral("parts.slb"));
        f.ready = writeFile(f.library, slideLibrary(slides));
        for (int i = 0; i < kSlideFiles && f.ready; ++i) {
            f.slideFiles << f.dir.filePath(QStringLiteral("part%1.sld").arg(i));
            f.ready = writeFile(f.slideFiles.last(), slides.at(i).bytes);
        }
    }
    return f;
}

// The first cores of those this process may run on, for taskset -c; empty for all.
QString firstCores(int cores)
{
    cpu_set_t allowed;
    if (cores <= 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return QString();
    QStringList list;
    for (int cpu = 0; cpu < CPU_SETSIZE && list.size() < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            list << QString::number(cpu);
    }
    return list.size() == cores ? list.join(QLatin1Char(',')) : QStringLiteral("?");
}

bool runTool(const QString& cores, const QStringList& arguments)
{
    QProcess process;
    if (cores.isEmpty())
        process.start(QString::fromLocal8Bit(kToolPath), arguments);
    else
        process.start(QStringLiteral("taskset"), QStringList{"-c", cores, QString::fromLocal8Bit(kToolPath)} + arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Argument: cores (0 for all).
void BM_ExportThumbnails(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!kToolPath || !f.ready)
        return state.SkipWithError("no tool or no fixture");
    const QString cores = firstCores(int(state.range(0)));
    if (cores == QLatin1String("?") || (!cores.isEmpty() && QStandardPaths::findExecutable("taskset").isEmpty()))
        return state.SkipWithError("not that many cores here, or no taskset");
    const QString out = f.dir.filePath(QStringLiteral("out"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
        if (!runTool(cores, {"export", f.library, "-o", out, "--size", "128x96"}))
            return state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kSlides);
    cpu_set_t allowed;
    const int all = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
    state.counters["cores"] = cores.isEmpty() ? double(all) : double(state.range(0));
}
BENCHMARK(BM_ExportThumbnails)->ArgName("cores")->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: 0 into a fresh folder, 1 into the folder of the earlier run; on all
// cores. Every output that stands is checked against every input.
void BM_ExportSlideFiles(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!kToolPath || !f.ready)
        return state.SkipWithError("no tool or no fixture");
    const QString out = f.dir.filePath(QStringLiteral("files"));
    const QStringList arguments = QStringList{"export"} + f.slideFiles + QStringList{"-o", out};
    QDir(out).removeRecursively();
    if (state.range(0) && !runTool(QString(), arguments))
        return state.SkipWithError("export failed");
    for (auto _ : state) {
        if (!state.range(0)) {
            state.PauseTiming();
            QDir(out).removeRecursively();
            state.ResumeTiming();
        }
        if (!runTool(QString(), arguments))
            return state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kSlideFiles);
}
BENCHMARK(BM_ExportSlideFiles)->ArgName("over_earlier")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: 0 for a PNG, 1 for a PDF; on all cores.
void BM_Sheet(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!kToolPath || !f.ready)
        return state.SkipWithError("no tool or no fixture");
    const QString out = f.dir.filePath(state.range(0) ? QStringLiteral("sheet.pdf") : QStringLiteral("sheet.png"));
    for (auto _ : state) {
        if (!runTool(QString(), {"sheet", f.library, "-o", out}))
            return state.SkipWithError("sheet failed");
    }
    state.SetItemsProcessed(state.iterations() * kSlides);
    state.counters["MiB"] = double(QFileInfo(out).size()) / (1 << 20);
}
BENCHMARK(BM_Sheet)->ArgName("pdf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
