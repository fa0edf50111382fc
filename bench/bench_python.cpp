// The C++ side of the Python module's benchmark (bench_python.py): the real slides
// drawn as dozuvoze render and the module draw them (the library's drawSlideInto,
// at each slide's own size), once each per iteration; and the same turned into RGBA bytes
// as the module hands them out.

#include "DzDrawingChoice.h"
#include "DzSlideValue.h"

#include "RgbaPixels.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>

#include <vector>

namespace {

std::vector<dz::Slide> realSlides()
{
    QString dir = qEnvironmentVariable("DOZUVOZE_REALDATA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(DOZUVOZE_SOURCE_DIR "/../shared/realdata");
    std::vector<dz::Slide> slides;
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.sld"), QStringLiteral("*.SLD")}, QDir::Files,
                                                  QDir::Name);
    for (const QString& name : names) {
        dz::Slide slide;
        QSize size;
        if (dz::Slide::readFile(QDir(dir).filePath(name), &slide).ok()
            && slide.ownSize(dz::DrawingChoice().drawnAspect(), &size).ok() && slide.describe().refusal.isEmpty())
            slides.push_back(slide);
    }
    return slides;
}

void drawRealSlides(benchmark::State& state, bool rgba)
{
    const auto slides = realSlides();
    if (slides.empty()) {
        state.SkipWithError("no real slides (DOZUVOZE_REALDATA_DIR)");
        return;
    }
    const dz::DrawingChoice drawing;
    for (auto _ : state) {
        for (const auto& slide : slides) {
            QSize size;
            slide.ownSize(drawing.drawnAspect(), &size);
            QImage image;
            dz::drawSlideInto(slide.record(), size, drawing, &image);
            if (rgba)
                dzpython::toRgba(image);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.counters["slides"] = double(slides.size());
}

void BM_DrawRealSlides(benchmark::State& state)
{
    drawRealSlides(state, false);
}
BENCHMARK(BM_DrawRealSlides)->Unit(benchmark::kMillisecond);

void BM_DrawRealSlidesRgba(benchmark::State& state)
{
    drawRealSlides(state, true);
}
BENCHMARK(BM_DrawRealSlidesRgba)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
