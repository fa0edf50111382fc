// What a slide viewer waits for, on the dense 1,000,000-record slide at 1920 x 1080:
// the whole slide in view (all cores), building the slide's index once, and a pan
// frame zoomed in 8 times drawn from the index (and, for comparison, by the whole
// walk into the same view). Each case draws a fixed number of frames, so that its
// figures compare between cases and runs.

#include "BenchSlides.h"
#include "DzDrawing.h"
#include "DzSlideIndex.h"

#include <benchmark/benchmark.h>

#include <QImage>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace {

using namespace benchslides;

// The CPU time of every thread of the process so far, in milliseconds: on a
// machine shared with other work the real time says little, this says the work.
double processCpuMilliseconds()
{
#if defined(__linux__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
#else
    return 0;
#endif
}

// Reports the CPU time of all threads per iteration as the counter all_cpu_ms.
class AllThreads
{
public:
    explicit AllThreads(benchmark::State& state) : m_state(state), m_start(processCpuMilliseconds()) {}
    ~AllThreads()
    {
        if (m_state.iterations() > 0)
            m_state.counters["all_cpu_ms"] = (processCpuMilliseconds() - m_start) / double(m_state.iterations());
    }

private:
    benchmark::State& m_state;
    double m_start;
};

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// The readable drawing of the slide fitted to the view, zoomed and panned: the
// view shows the part of the zoomed slide at (panX, panY).
dz::SlideDrawOptions viewOptions(int zoom, int panX, int panY)
{
    return dz::SlideDrawOptions::readable(QRect(-panX, -panY, kViewWidth * zoom, kViewHeight * zoom), Qt::white);
}

QImage viewImage()
{
    QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void BM_ViewWholeSlide(benchmark::State& state)
{
    Record record(denseSlide().bytes);
    QImage image = viewImage();
    AllThreads cpu(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(dz::drawSlide(record.slide, image, viewOptions(1, 0, 0)));
}
BENCHMARK(BM_ViewWholeSlide)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewWholeSlideIndexed(benchmark::State& state)
{
    Record record(denseSlide().bytes);
    const dz::SlideIndex index(record.slide);
    QImage image = viewImage();
    AllThreads cpu(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(dz::drawSlideIndexed(record.slide, index, image, viewOptions(1, 0, 0)));
}
BENCHMARK(BM_ViewWholeSlideIndexed)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildIndex(benchmark::State& state)
{
    Record record(denseSlide().bytes);
    for (auto _ : state) {
        const dz::SlideIndex index(record.slide);
        benchmark::DoNotOptimize(index.primitiveCount());
        state.counters["MiB"] = double(index.memoryBytes()) / (1 << 20);
    }
}
BENCHMARK(BM_BuildIndex)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pan frames at 8x: the view moves 40 pixels right and down each frame, 200
// frames from the same corner in every run; argument 1 draws by the whole walk
// instead of the index.
void BM_PanFrameZoom8(benchmark::State& state)
{
    Record record(denseSlide().bytes);
    const dz::SlideIndex index(record.slide);
    QImage image = viewImage();
    const int zoom = 8;
    int frame = 0;
    AllThreads cpu(state);
    for (auto _ : state) {
        const int panX = (frame * 40) % (kViewWidth * (zoom - 1));
        const int panY = (frame * 40) % (kViewHeight * (zoom - 1));
        ++frame;
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(dz::drawSlideIndexed(record.slide, index, image, viewOptions(zoom, panX, panY)));
        else
            benchmark::DoNotOptimize(dz::drawSlide(record.slide, image, viewOptions(zoom, panX, panY)));
    }
}
BENCHMARK(BM_PanFrameZoom8)
    ->ArgName("whole_walk")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
