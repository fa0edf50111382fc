// The C++ side of the Python module's benchmark (bench_python.py): the real slides
// drawn as dozuvoze render draws them (the tool core's drawSlideInto, at each
// slide's own size), once each per iteration; and the same turned into RGBA bytes
// as the module hands them out.

#include "PictureEntries.h"
#include "DrawingChoice.h"
#include "SlideRecord.h"

#include "RgbaPixels.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<dztool::SlideRecord>> realSlides()
{
    QString dir = qEnvironmentVariable("DOZUVOZE_REALDATA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(DOZUVOZE_SOURCE_DIR "/../shared/realdata");
    std::vector<std::unique_ptr<dztool::SlideRecord>> slides;
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.sld"), QStringLiteral("*.SLD")}, QDir::Files,
                                                  QDir::Name);
    for (const QString& name : names) {
        auto slide = std::make_unique<dztool::SlideRecord>();
        QSize size;
        if (CDoZuvoze::OpenSlideFile(QDir(dir).filePath(name), slide->get())
            && dztool::ownSlideSize(*slide, dztool::DrawingChoice(), &size).isEmpty() && dztool::slideDrawProblem(*slide).isEmpty())
            slides.push_back(std::move(slide));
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
    const dztool::DrawingChoice drawing;
    for (auto _ : state) {
        for (const auto& slide : slides) {
            QSize size;
            dztool::ownSlideSize(*slide, drawing, &size);
            QImage image;
            dztool::drawSlideInto(*slide, size, drawing, &image);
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
