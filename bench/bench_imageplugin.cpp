// What reading a slide through the Qt image plugin costs against the tool's own
// way of drawing it: a 1,000,000-record slide file read at 1024 x 768,
//
//   PluginRead    QImageReader with setScaledSize, the plugin loaded from the build
//                 tree: the file read, the slide drawn with readable options;
//   ToolReadable  what render does with its readable defaults: the library's
//                 reader (CDoZuvoze::OpenSlideFile), then drawSlide into an image;
//   ToolHost      the host's way: the reader, then DrawSlideToQPixmap on a white pixmap.
//
// The plugin may cost the tool's drawing plus 10% at most; compare PluginRead with
// ToolReadable. ProbeSilentPipe times the format probe on a pipe that sends nothing
// (under 50 ms asked). Each runs on all cores (argument 0) and on one; with repetitions,
// "min" is the fastest of them:
//
//   dozuvoze-bench-imageplugin --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

using testwriters::SlideWriter;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRecords = 1000000;

// A busy plan of 1023 x 767 dots: strokes wandering about, mostly short offset and
// common-endpoint vectors, colour changes and small filled triangles.
QByteArray millionRecordSlide()
{
    const int highX = kWidth - 1, highY = kHeight - 1;
    QRandomGenerator random(20240611);
    SlideWriter writer{uint16_t(highX), uint16_t(highY)};
    int lastX = highX / 2, lastY = highY / 2;
    auto near = [&](int centre, int spread, int high) {
        return qBound(0, centre + random.bounded(-spread, spread + 1), high);
    };
    for (int records = 0; records < kRecords; ++records) {
        const int choice = random.bounded(100);
        if (choice < 35) {
            const int x1 = random.bounded(8) == 0 ? random.bounded(highX + 1) : near(lastX, 30, highX);
            const int y1 = random.bounded(8) == 0 ? random.bounded(highY + 1) : near(lastY, 30, highY);
            writer.vector(x1, y1, near(x1, 40, highX), near(y1, 40, highY));
            lastX = x1;
            lastY = y1;
        } else if (choice < 65) {
            const int dx = qBound(-lastX, random.bounded(-12, 13), highX - lastX);
            const int dy = qBound(-lastY, random.bounded(-12, 13), highY - lastY);
            writer.commonEndpoint(dx, dy);
            lastX += dx;
            lastY += dy;
        } else if (choice < 75) {
            const int dx1 = qBound(-lastX, random.bounded(-10, 11), highX - lastX);
            const int dy1 = qBound(-lastY, random.bounded(-10, 11), highY - lastY);
            const int dx2 = qBound(-lastX, random.bounded(-10, 11), highX - lastX);
            const int dy2 = qBound(-lastY, random.bounded(-10, 11), highY - lastY);
            writer.offsetVector(dx1, dy1, dx2, dy2);
            lastX += dx1;
            lastY += dy1;
        } else if (choice < 85) {
            QList<QPair<int, int>> corners;
            for (int i = 0; i < 3; ++i)
                corners << qMakePair(near(lastX, 15, highX), near(lastY, 15, highY));
            writer.fill(corners);
        } else {
            writer.colour(random.bounded(1, 256));
        }
    }
    return writer.end().bytes();
}

struct BigSlideFile
{
    BigSlideFile() : path(dir.filePath(QStringLiteral("million.sld")))
    {
        testwriters::writeFile(path, millionRecordSlide());
    }
    QTemporaryDir dir;
    QString path;
};

const BigSlideFile& bigSlideFile()
{
    static BigSlideFile file;
    return file;
}

// Under load from other work the fastest repetition says most about the cost itself.
double fastest(const std::vector<double>& times)
{
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

// Holds the process to the first core while it lives (argument 1), or leaves it
// on all of them (argument 0).
class OneCore
{
public:
    explicit OneCore(bool pin)
    {
#if defined(__linux__)
        if (!pin || sched_getaffinity(0, sizeof m_saved, &m_saved) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_saved)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        m_pinned = sched_setaffinity(0, sizeof one, &one) == 0;
#else
        Q_UNUSED(pin);
#endif
    }
    ~OneCore()
    {
#if defined(__linux__)
        if (m_pinned)
            sched_setaffinity(0, sizeof m_saved, &m_saved);
#endif
    }

private:
    bool m_pinned = false;
#if defined(__linux__)
    cpu_set_t m_saved;
#endif
};

void BM_PluginRead(benchmark::State& state)
{
    const QString path = bigSlideFile().path;
    OneCore pin(state.range(0) == 1);
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setScaledSize(QSize(kWidth, kHeight));
        const QImage image = reader.read();
        if (image.isNull()) {
            state.SkipWithError("the plugin did not read the slide");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PluginRead)->ArgName("one_core")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->ComputeStatistics("min", fastest);

void BM_ToolReadable(benchmark::State& state)
{
    const QString path = bigSlideFile().path;
    OneCore pin(state.range(0) == 1);
    const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(0, 0, kWidth, kHeight), Qt::white);
    for (auto _ : state) {
        SlideStruct slide{};
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        const bool drawn = CDoZuvoze::OpenSlideFile(path, &slide)
            && dz::drawSlide(slide, image, options) == dz::SlideDrawCode::Drawn;
        CDoZuvoze::DestroySlideData(&slide);
        if (!drawn) {
            state.SkipWithError("the slide was not drawn");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ToolReadable)->ArgName("one_core")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->ComputeStatistics("min", fastest);

void BM_ToolHost(benchmark::State& state)
{
    const QString path = bigSlideFile().path;
    OneCore pin(state.range(0) == 1);
    for (auto _ : state) {
        SlideStruct slide{};
        QPixmap pixmap(kWidth, kHeight);
        pixmap.fill(Qt::white);
        const bool drawn = CDoZuvoze::OpenSlideFile(path, &slide)
            && CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, kWidth, kHeight, &slide);
        CDoZuvoze::DestroySlideData(&slide);
        if (!drawn) {
            state.SkipWithError("the slide was not drawn");
            return;
        }
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_ToolHost)->ArgName("one_core")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->ComputeStatistics("min", fastest);

// The format probe on a pipe whose writer has sent nothing (QImageReader::canRead
// without a format, as every Qt program asks of every image): it must answer from
// what is there at once, well under 50 ms, however long the writer takes.
void BM_ProbeSilentPipe(benchmark::State& state)
{
    QProcess writer;
    writer.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    if (!writer.waitForStarted()) {
        state.SkipWithError("cannot start sleep");
        return;
    }
    for (auto _ : state) {
        QImageReader reader(&writer);
        benchmark::DoNotOptimize(reader.canRead());
    }
    writer.kill();
    writer.waitForFinished();
}
BENCHMARK(BM_ProbeSilentPipe)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#ifdef DOZUVOZE_PLUGIN_BUILD_DIR
    QCoreApplication::addLibraryPath(QStringLiteral(DOZUVOZE_PLUGIN_BUILD_DIR));
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
