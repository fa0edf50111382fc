// Slide reading and drawing speed.
//
//   dozuvoze-bench-slides [benchmark options]
//   dozuvoze-bench-slides --write-big-slide PATH   writes the 1,000,000-record slide
//   dozuvoze-bench-slides --write-dense-slide PATH RECORDS
//                          writes the dense slide of 1000000 or 100000 records
//
// Drawing a large slide is measured as callers get it (the renderer may draw in
// layers on several cores) and held to fewer cores; on one core it draws serially
// and is compared with the floor: Qt drawing the same lines and polygons, handed to one
// QPainter ready-made, with the same pens and brushes switching.

#include "BenchSlides.h"
#include "DoZuvoze.h"
#include "TestWriters.h"
#include "slides/raster/LineRaster_p.h"
#include "slides/raster/PolygonRaster_p.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace benchslides;

// As callers get it, on all cores (argument 0) or on the first N.
void BM_DrawMillionRecords(benchmark::State& state)
{
    const BenchSlide& big = bigSlide();
    Record record(big.bytes);
    const QPixmap base = whitePixmap(kScreenWidth, kScreenHeight);
    std::unique_ptr<FewCores> pin(state.range(0) > 0 ? new FewCores(int(state.range(0))) : nullptr);
    if (pin && !pin->pinned()) {
        state.SkipWithError("not that many cores here");
        return;
    }
    for (auto _ : state) {
        QPixmap pixmap = base;
        benchmark::DoNotOptimize(CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, kScreenWidth, kScreenHeight, &record.slide));
    }
    state.SetItemsProcessed(state.iterations() * big.records);
}
BENCHMARK(BM_DrawMillionRecords)->ArgName("cores")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(12)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Line pixels of a slide's lines in 1024 x 768, the fills' outlines left out.
int64_t slideLinePixels(const BenchSlide& slide)
{
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    dz::slides::LineRaster raster(image, dz::slides::LineRaster::Mapping{0, kScreenHighY, true});
    int64_t count = 0;
    for (const Primitive& p : slide.primitives) {
        if (!p.fill)
            count += raster.drawLine(p.line.x1(), p.line.y1(), p.line.x2(), p.line.y2());
    }
    return count;
}

// The slide that the drawing speed goals were set on (long vectors, small fills),
// with 1,000,000 or 100,000 records, as callers get it, on all cores (argument 0)
// or on the first N. per_pixel: the time per line pixel set.
void BM_DrawDense(benchmark::State& state)
{
    const BenchSlide& dense = state.range(0) >= 1000000 ? denseSlide() : denseSlide100k();
    Record record(dense.bytes);
    const QPixmap base = whitePixmap(kScreenWidth, kScreenHeight);
    std::unique_ptr<FewCores> pin(state.range(1) > 0 ? new FewCores(int(state.range(1))) : nullptr);
    if (pin && !pin->pinned()) {
        state.SkipWithError("not that many cores here");
        return;
    }
    for (auto _ : state) {
        QPixmap pixmap = base;
        benchmark::DoNotOptimize(CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, kScreenWidth, kScreenHeight, &record.slide));
    }
    state.SetItemsProcessed(state.iterations() * dense.records);
    static std::map<int64_t, int64_t> pixels;
    int64_t& count = pixels[state.range(0)];
    if (!count)
        count = slideLinePixels(dense);
    state.counters["per_pixel"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pixels"] = double(count);
}
BENCHMARK(BM_DrawDense)->ArgNames({"records", "cores"})->ArgsProduct({{1000000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same primitives, ready-made, on one painter; a pen or a brush is
// set only where the renderer changes it too.
void BM_QtFloorMillionRecords(benchmark::State& state)
{
    const BenchSlide& big = bigSlide();
    std::map<QRgb, QPen> linePens, fillPens;
    std::map<QRgb, QBrush> brushes;
    for (const Primitive& p : big.primitives) {
        linePens.emplace(p.colour, QPen(QColor(p.colour), 1, Qt::SolidLine));
        fillPens.emplace(p.colour, QPen(QColor(p.colour), 0, Qt::SolidLine));
        brushes.emplace(p.colour, QBrush(QColor(p.colour), Qt::SolidPattern));
    }
    struct Step
    {
        const QPen* pen;
        const QBrush* brush;
        const Primitive* primitive;
    };
    std::vector<Step> steps;
    const QPen* held = nullptr;
    for (const Primitive& p : big.primitives) {
        const QPen* pen = p.fill ? &fillPens[p.colour] : &linePens[p.colour];
        steps.push_back({pen == held ? nullptr : pen, p.fill && pen != held ? &brushes[p.colour] : nullptr, &p});
        held = pen;
    }
    const QPixmap base = whitePixmap(kScreenWidth, kScreenHeight);
    FewCores pin(1);
    for (auto _ : state) {
        QPixmap pixmap = base;
        QPainter painter(&pixmap);
        painter.setClipRect(pixmap.rect()); // as the renderer sets its painter up
        painter.setWindow(QRect(0, 0, kScreenWidth, kScreenHighY));
        painter.setViewport(QRect(0, kScreenHighY, kScreenWidth, -kScreenHighY));
        for (const Step& step : steps) {
            if (step.pen)
                painter.setPen(*step.pen);
            if (step.brush)
                painter.setBrush(*step.brush);
            if (step.primitive->fill)
                painter.drawPolygon(step.primitive->polygon, Qt::OddEvenFill);
            else
                painter.drawLines(&step.primitive->line, 1);
        }
        painter.end();
        benchmark::DoNotOptimize(pixmap);
    }
    state.SetItemsProcessed(state.iterations() * big.records);
}
BENCHMARK(BM_QtFloorMillionRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 1M slide's lines alone, on one thread, into a 1024 x 768 RGB32 image in the
// renderer's set-up: the own rasterizer against QPainter with and without a clip
// to the whole image. The counter is the time per line pixel set.
struct LinePass
{
    QRgb colour;
    QLine line;
};

const std::vector<LinePass>& bigSlideLines()
{
    static const std::vector<LinePass> lines = [] {
        std::vector<LinePass> all;
        for (const Primitive& p : bigSlide().primitives) {
            if (!p.fill)
                all.push_back({p.colour, p.line});
        }
        return all;
    }();
    return lines;
}

// Long lines from anywhere to anywhere on the screen, in the eight slide colours.
const std::vector<LinePass>& longLines()
{
    static const std::vector<LinePass> lines = [] {
        QRandomGenerator random(0x1049);
        std::vector<LinePass> all;
        for (int i = 0; i < 100000; ++i)
            all.push_back({slideColour(i % 8, qRgb(255, 255, 255)),
                           QLine(random.bounded(kScreenWidth), random.bounded(kScreenHighY + 1),
                                 random.bounded(kScreenWidth), random.bounded(kScreenHighY + 1))});
        return all;
    }();
    return lines;
}

const std::vector<LinePass>& linesOf(const benchmark::State& state)
{
    return state.range(0) ? longLines() : bigSlideLines();
}

const dz::slides::LineRaster::Mapping kScreenMapping{0, kScreenHighY, true};

int64_t linePixels(const std::vector<LinePass>& lines)
{
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    dz::slides::LineRaster raster(image, kScreenMapping);
    int64_t count = 0;
    for (const LinePass& pass : lines)
        count += raster.drawLine(pass.line.x1(), pass.line.y1(), pass.line.x2(), pass.line.y2());
    return count;
}

void setPerPixelCounter(benchmark::State& state)
{
    const double pixels = double(linePixels(linesOf(state)));
    state.counters["per_pixel"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate
                                                                 | benchmark::Counter::kInvert);
    state.counters["pixels"] = pixels;
}

// Argument lines: 0 the 1M slide's lines, 1 100,000 long lines.
void BM_OwnLines(benchmark::State& state)
{
    const std::vector<LinePass>& lines = linesOf(state);
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    FewCores pin(1);
    for (auto _ : state) {
        dz::slides::LineRaster raster(image, kScreenMapping);
        for (const LinePass& pass : lines) {
            raster.setColour(pass.colour);
            raster.drawLine(pass.line.x1(), pass.line.y1(), pass.line.x2(), pass.line.y2());
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    setPerPixelCounter(state);
}
BENCHMARK(BM_OwnLines)->ArgName("long")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtLines(benchmark::State& state)
{
    const std::vector<LinePass>& lines = linesOf(state);
    std::map<QRgb, QPen> pens;
    for (const LinePass& pass : lines)
        pens.emplace(pass.colour, QPen(QColor(pass.colour), 1, Qt::SolidLine));
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    FewCores pin(1);
    for (auto _ : state) {
        QPainter painter(&image);
        if (state.range(1))
            painter.setClipRect(image.rect());
        painter.setWindow(QRect(0, 0, kScreenWidth, kScreenHighY));
        painter.setViewport(QRect(0, kScreenHighY, kScreenWidth, -kScreenHighY));
        QRgb held = 0;
        for (const LinePass& pass : lines) {
            if (pass.colour != held) {
                painter.setPen(pens[pass.colour]);
                held = pass.colour;
            }
            painter.drawLines(&pass.line, 1);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    setPerPixelCounter(state);
}
BENCHMARK(BM_QtLines)->ArgNames({"long", "clip"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The 1M slide's fills alone (small triangles), as PolygonFill draws them, on one
// thread, with and without a clip to the whole image.
struct FillPass
{
    QRgb colour;
    QPolygon polygon;
};

const std::vector<FillPass>& bigSlideFills()
{
    static const std::vector<FillPass> fills = [] {
        std::vector<FillPass> all;
        for (const Primitive& p : bigSlide().primitives) {
            if (p.fill)
                all.push_back({p.colour, p.polygon});
        }
        return all;
    }();
    return fills;
}

void BM_QtFills(benchmark::State& state)
{
    const std::vector<FillPass>& fills = bigSlideFills();
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    FewCores pin(1);
    for (auto _ : state) {
        QPainter painter(&image);
        if (state.range(0))
            painter.setClipRect(image.rect());
        painter.setWindow(QRect(0, 0, kScreenWidth, kScreenHighY));
        painter.setViewport(QRect(0, kScreenHighY, kScreenWidth, -kScreenHighY));
        QRgb held = 1;
        for (const FillPass& fill : fills) {
            if (fill.colour != held) {
                if (state.range(1) == 1)
                    painter.setPen(Qt::NoPen);
                else
                    painter.setPen(QPen(QColor(fill.colour), 0, Qt::SolidLine));
                if (state.range(1) == 2)
                    painter.setBrush(Qt::NoBrush);
                else
                    painter.setBrush(QBrush(QColor(fill.colour), Qt::SolidPattern));
                held = fill.colour;
            }
            painter.drawPolygon(fill.polygon, Qt::OddEvenFill);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(fills.size()));
}
// part 0: fill and outline, as the renderer draws them; 1: the fill alone (no pen);
// 2: the outline alone (no brush).
BENCHMARK(BM_QtFills)->ArgNames({"clip", "part"})->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The same fills drawn by the own rasterizer (PolygonRaster_p.h) in device
// coordinates, as the renderer's raster sink draws them: part 0 inside and
// outline, part 1 the inside alone.
void BM_OwnFills(benchmark::State& state)
{
    std::vector<std::pair<QRgb, QPolygon>> device;
    for (const FillPass& fill : bigSlideFills()) {
        QPolygon polygon = fill.polygon;
        for (QPoint& p : polygon)
            p.setY(kScreenHighY - p.y());
        device.push_back({fill.colour, polygon});
    }
    const bool outline = state.range(0) == 0;
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    FewCores pin(1);
    for (auto _ : state) {
        dz::slides::PolygonRaster polygons(image);
        for (const auto& fill : device) {
            polygons.setPixelValue(0xFF000000u | fill.first);
            polygons.fill(fill.second.constData(), fill.second.size());
            if (outline)
                polygons.outline(fill.second.constData(), fill.second.size());
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(device.size()));
}
BENCHMARK(BM_OwnFills)->ArgName("part")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What an own scan conversion could win at most: a plain one, pixel centres inside
// by the odd-even rule and the outline by the own line rasterizer. It does not
// reproduce Qt's pixels (Qt's closed outlines join their segments by rules of their
// own), so the renderer does not use it.
void plainFill(QImage& image, dz::slides::LineRaster& raster, const QPolygon& polygon)
{
    const int count = polygon.size();
    QPoint device[16];
    int top = INT_MAX, bottom = INT_MIN;
    for (int i = 0; i < count; ++i) {
        device[i] = QPoint(polygon[i].x(), kScreenHighY - polygon[i].y());
        top = std::min(top, device[i].y());
        bottom = std::max(bottom, device[i].y());
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height() - 1);
    const uint32_t pixel = 0xFF000000u | raster.colour();
    for (int y = top; y <= bottom; ++y) {
        const double centre = y + 0.5;
        double crossings[16];
        int found = 0;
        for (int i = 0; i < count; ++i) {
            const QPoint a = device[i], b = device[(i + 1) % count];
            if ((a.y() <= centre) != (b.y() <= centre))
                crossings[found++] = a.x() + (centre - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        }
        std::sort(crossings, crossings + found);
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int i = 0; i + 1 < found; i += 2) {
            const int from = std::max(0, int(std::ceil(crossings[i] - 0.5)));
            const int to = std::min(image.width(), int(std::ceil(crossings[i + 1] - 0.5)));
            for (int x = from; x < to; ++x)
                row[x] = pixel;
        }
    }
    for (int i = 0; i < count; ++i) {
        const QPoint a = polygon[i], b = polygon[(i + 1) % count];
        raster.drawLine(a.x(), a.y(), b.x(), b.y());
    }
}

void BM_PlainFills(benchmark::State& state)
{
    const std::vector<FillPass>& fills = bigSlideFills();
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    FewCores pin(1);
    for (auto _ : state) {
        dz::slides::LineRaster raster(image, kScreenMapping);
        for (const FillPass& fill : fills) {
            raster.setColour(fill.colour);
            plainFill(image, raster, fill.polygon);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(fills.size()));
}
BENCHMARK(BM_PlainFills)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first use of the own rasterizer in a process checks its rule against QPainter.
void BM_LineRuleProbes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dz::slides::lineProbesMatch());
}
BENCHMARK(BM_LineRuleProbes)->Unit(benchmark::kMicrosecond);

// The exported primitives one by one, each making its own pen: what a loop that
// called DrawVec and PolygonFill for every record would cost.
void BM_PrimitivesMillionRecords(benchmark::State& state)
{
    const BenchSlide& big = bigSlide();
    const QPixmap base = whitePixmap(kScreenWidth, kScreenHeight);
    FewCores pin(1);
    for (auto _ : state) {
        QPixmap pixmap = base;
        QPainter painter(&pixmap);
        painter.setClipRect(pixmap.rect()); // as the renderer sets its painter up
        painter.setWindow(QRect(0, 0, kScreenWidth, kScreenHighY));
        painter.setViewport(QRect(0, kScreenHighY, kScreenWidth, -kScreenHighY));
        for (const Primitive& p : big.primitives) {
            if (p.fill)
                PolygonFill(&painter, QColor(p.colour), p.polygon);
            else
                DrawVec(&painter, QColor(p.colour), p.line.x1(), p.line.y1(), p.line.x2(), p.line.y2());
        }
        painter.end();
        benchmark::DoNotOptimize(pixmap);
    }
    state.SetItemsProcessed(state.iterations() * big.records);
}
BENCHMARK(BM_PrimitivesMillionRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 typical slides of about 2,000 records, each into a fresh 128 x 96 pixmap.
void BM_Thumbnails(benchmark::State& state)
{
    std::vector<std::unique_ptr<Record>> slides;
    for (int i = 0; i < 1000; ++i)
        slides.emplace_back(new Record(makeSlide(2000, 1000 + uint32_t(i), 1874, 829, qRgb(255, 255, 255)).bytes));
    for (auto _ : state) {
        for (const auto& record : slides) {
            QPixmap thumbnail = whitePixmap(128, 96);
            benchmark::DoNotOptimize(CDoZuvoze::DrawSlideToQPixmap(thumbnail, 0, 0, 128, 96, &record->slide));
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(slides.size()));
}
BENCHMARK(BM_Thumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rule that keeps colours visible, worked out for all 256 colour numbers on
// a background that hides some of them (white: 18 replaced, black: 41, #ffff80:
// 24), as a readable drawing that uses every colour pays it once.
void BM_KeptVisibleColours(benchmark::State& state)
{
    const QRgb backgrounds[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 128)};
    const QRgb background = backgrounds[state.range(0)];
    dz::SlideDrawOptions options;
    options.visibility = dz::ColourVisibility::KeepVisible;
    for (auto _ : state) {
        for (int number = 0; number < 256; ++number)
            benchmark::DoNotOptimize(dz::resolveSlideColour(number, background, options));
    }
}
BENCHMARK(BM_KeptVisibleColours)->ArgName("background")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The set-up alone: a slide of only an end record into a fresh thumbnail.
void BM_ThumbnailSetUp(benchmark::State& state)
{
    Record empty(SlideWriter(1874, 829).end().bytes());
    for (auto _ : state) {
        QPixmap thumbnail = whitePixmap(128, 96);
        benchmark::DoNotOptimize(CDoZuvoze::DrawSlideToQPixmap(thumbnail, 0, 0, 128, 96, &empty.slide));
    }
}
BENCHMARK(BM_ThumbnailSetUp)->Unit(benchmark::kMicrosecond);

// A fresh thumbnail without any drawing, to set the set-up against.
void BM_ThumbnailPixmapOnly(benchmark::State& state)
{
    for (auto _ : state) {
        QPixmap thumbnail = whitePixmap(128, 96);
        benchmark::DoNotOptimize(thumbnail);
    }
}
BENCHMARK(BM_ThumbnailPixmapOnly)->Unit(benchmark::kMicrosecond);

// The extension API's entry point with readable options (whole extent, colour 0
// erasing, colours kept visible, the rectangle filled) into an image, on all cores
// (argument 0) or on one.
void BM_DrawMillionRecordsReadable(benchmark::State& state)
{
    const BenchSlide& big = bigSlide();
    Record record(big.bytes);
    const QImage base(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    const dz::SlideDrawOptions options =
        dz::SlideDrawOptions::readable(QRect(0, 0, kScreenWidth, kScreenHeight), Qt::white);
    std::unique_ptr<FewCores> pin(state.range(0) > 0 ? new FewCores(int(state.range(0))) : nullptr);
    if (pin && !pin->pinned()) {
        state.SkipWithError("not that many cores here");
        return;
    }
    for (auto _ : state) {
        QImage image = base;
        benchmark::DoNotOptimize(dz::drawSlide(record.slide, image, options));
    }
    state.SetItemsProcessed(state.iterations() * big.records);
}
BENCHMARK(BM_DrawMillionRecordsReadable)->ArgName("cores")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The record walk alone, through the public visitor, counting what it is handed.
void BM_WalkMillionRecords(benchmark::State& state)
{
    struct Counter : dz::SlideRecordVisitor
    {
        int64_t lines = 0, polygons = 0, colours = 0;
        void line(dz::SlideLineKind, int32_t, dz::SlidePoint, dz::SlidePoint) override { ++lines; }
        void fillPolygon(int32_t, const dz::SlidePoint*, int) override { ++polygons; }
        void colour(int32_t, int) override { ++colours; }
    };
    const BenchSlide& big = bigSlide();
    Record record(big.bytes);
    for (auto _ : state) {
        Counter counter;
        benchmark::DoNotOptimize(dz::walkSlideRecords(record.slide, counter));
        benchmark::DoNotOptimize(counter.lines);
    }
    state.SetItemsProcessed(state.iterations() * big.records);
    state.SetBytesProcessed(state.iterations() * int64_t(big.bytes.size()));
}
BENCHMARK(BM_WalkMillionRecords)->Unit(benchmark::kMillisecond);

// 1,000 typical slides into fresh 128 x 96 images with readable options.
void BM_ThumbnailsReadable(benchmark::State& state)
{
    std::vector<std::unique_ptr<Record>> slides;
    for (int i = 0; i < 1000; ++i)
        slides.emplace_back(new Record(makeSlide(2000, 1000 + uint32_t(i), 1874, 829, qRgb(255, 255, 255)).bytes));
    const dz::SlideDrawOptions options = dz::SlideDrawOptions::readable(QRect(0, 0, 128, 96), Qt::white);
    for (auto _ : state) {
        for (const auto& record : slides) {
            QImage thumbnail(128, 96, QImage::Format_RGB32);
            benchmark::DoNotOptimize(dz::drawSlide(record->slide, thumbnail, options));
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(slides.size()));
}
BENCHMARK(BM_ThumbnailsReadable)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading a slide file against reading the same bytes with a plain QFile::read.
struct SlideFile
{
    QTemporaryDir dir;
    QString path;
};

const SlideFile& slideFile(int records)
{
    static std::map<int, std::unique_ptr<SlideFile>> files;
    std::unique_ptr<SlideFile>& file = files[records];
    if (!file) {
        file.reset(new SlideFile);
        file->path = file->dir.filePath("bench.sld");
        testwriters::writeFile(file->path,
                               records >= 1000000 ? bigSlide().bytes
                                                  : makeSlide(records, 7, 1874, 829, qRgb(255, 255, 255)).bytes);
    }
    return *file;
}

void BM_ReadSlide(benchmark::State& state)
{
    const SlideFile& file = slideFile(int(state.range(0)));
    int64_t bytes = 0;
    for (auto _ : state) {
        C_SLD sld;
        benchmark::DoNotOptimize(sld.OpenSLD(file.path));
        bytes += sld.slide.dataSize + kSlideHeaderSize;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadSlide)->Arg(2000)->Arg(1000000)->UseRealTime();

void BM_ReadPlainQFile(benchmark::State& state)
{
    const SlideFile& file = slideFile(int(state.range(0)));
    int64_t bytes = 0;
    for (auto _ : state) {
        QFile in(file.path);
        in.open(QIODevice::ReadOnly);
        const qint64 size = in.size();
        std::unique_ptr<char[]> buffer(new char[size_t(size)]);
        benchmark::DoNotOptimize(in.read(buffer.get(), size));
        bytes += size;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadPlainQFile)->Arg(2000)->Arg(1000000)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-big-slide") == 0)
        return testwriters::writeFile(QString::fromLocal8Bit(argv[2]), bigSlide().bytes) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--write-dense-slide") == 0) {
        const BenchSlide& dense = std::strcmp(argv[3], "100000") == 0 ? denseSlide100k() : denseSlide();
        return testwriters::writeFile(QString::fromLocal8Bit(argv[2]), dense.bytes) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
