// The renderer's ways of drawing, side by side, on the benchmark slides into
// 1024 x 768: one sink with QPainter's lines or the own rasterizer's, and the
// parallel modes on N cores. Compiled with the library's sources, so that each
// mode can be asked for by name.
//
//   dozuvoze-bench-modes [benchmark options]

#include "BenchSlides.h"
#include "slides/raster/SlideRenderer_p.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <map>
#include <memory>

namespace {

using namespace benchslides;
using dz::slides::LineDrawing;
using dz::slides::RenderMode;

const BenchSlide& slideOf(int64_t which)
{
    return which == 0 ? denseSlide() : bigSlide();
}

// Arguments: slide (0 dense, 1 the busy plan), mode (0 serial with QPainter's
// lines, 1 serial with the own lines, 2 layers), cores.
void BM_Mode(benchmark::State& state)
{
    const BenchSlide& slide = slideOf(state.range(0));
    Record record(slide.bytes);
    const int mode = int(state.range(1));
    const int cores = int(state.range(2));
    if (mode < 2 && cores != 1) {
        state.SkipWithError("one core only");
        return;
    }
    FewCores pin(cores);
    if (!pin.pinned()) {
        state.SkipWithError("not that many cores here");
        return;
    }
    const RenderMode modes[] = {RenderMode::Serial, RenderMode::Serial, RenderMode::Layered};
    const QPixmap base = whitePixmap(kScreenWidth, kScreenHeight);
    for (auto _ : state) {
        QPixmap pixmap = base;
        benchmark::DoNotOptimize(dz::slides::drawSlide(record.slide, pixmap, 0, 0, kScreenWidth, kScreenHeight,
                                                       modes[mode], mode < 2 ? 0 : cores,
                                                       mode == 0 ? LineDrawing::Painter : LineDrawing::Automatic));
    }
    state.SetItemsProcessed(state.iterations() * slide.records);
}
BENCHMARK(BM_Mode)->ArgNames({"slide", "mode", "cores"})
    ->ArgsProduct({{0, 1}, {0, 1}, {1}})
    ->ArgsProduct({{0, 1}, {2}, {2, 4, 8, 15}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Where layers start to pay: the dense slide of N records into 1024 x 768 on all
// cores, serially (mode 0) or in as many layers as Automatic would take (mode 1).
void BM_SmallerSlides(benchmark::State& state)
{
    static std::map<int64_t, BenchSlide> slides;
    BenchSlide& slide = slides[state.range(0)];
    if (slide.bytes.isEmpty())
        slide = makeDenseSlide(int(state.range(0)), 0x5A11);
    Record record(slide.bytes);
    const QPixmap base = whitePixmap(kScreenWidth, kScreenHeight);
    const RenderMode mode = state.range(1) ? RenderMode::Layered : RenderMode::Serial;
    for (auto _ : state) {
        QPixmap pixmap = base;
        benchmark::DoNotOptimize(
            dz::slides::drawSlide(record.slide, pixmap, 0, 0, kScreenWidth, kScreenHeight, mode, 0));
    }
    state.SetItemsProcessed(state.iterations() * slide.records);
}
BENCHMARK(BM_SmallerSlides)->ArgNames({"records", "layers"})
    ->ArgsProduct({{1, 2000, 5000, 10000, 20000, 50000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
