#include "CDoZuvoze.h"
#include "DzDrawing.h"
#include "slides/format/SlideFormat_p.h"
#include "slides/format/SlideWalk_p.h"
#include "slides/raster/SlideLayers_p.h"
#include "slides/raster/SlideRenderer_p.h"
#include "slides/raster/SlideSinks_p.h"
#include "slides/raster/SlideWorkingCopy_p.h"
#include "slides/rules/DrawReasons_p.h"
#include "slides/rules/SlideColours_p.h"
#include "slides/rules/SlideFit_p.h"

#include <QBrush>
#include <QImage>
#include <QLine>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

// The drawing pipeline's entry points: the record walk (SlideWalk_p.h) in slide
// coordinates, a fitting that maps them to device coordinates (SlideFit_p.h), the
// colour rules of the drawing (SlideColours_p.h), and a sink that receives
// device-coordinate lines and polygons with their resolved colour (SlideSinks_p.h),
// serially, in layers (SlideLayers_p.h) or in a working copy
// (SlideWorkingCopy_p.h). The host's functions and the drawing options of
// DzDrawing.h differ only in the fitting, the rules and the target.

namespace dz {
namespace slides {
namespace {

// Automatic uses layers only for this much vector data on this many pixels: each
// layer costs its share of fresh memory.
constexpr int32_t kLayeredMinDataBytes = 64 << 10;
constexpr qint64 kLayeredMinPixels = qint64(512) * 384;

// Draws into canvas, which the caller has detached from anything it must keep.
int drawSerial(const DrawJob& job, QPaintDevice* canvas, bool transparent)
{
    QPainter painter(canvas);
    if (!painter.isActive())
        return -1;
    clipToDevice(painter);
    if (transparent)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    PainterSink sink(&painter, job.rules->start().paint);
    return resultOf(walkFitted(job, sink));
}

// One raster sink on the whole canvas, which the own rasterizer takes.
int drawSerialImage(const DrawJob& job, QImage& canvas, bool transparent)
{
    RasterSink sink(canvas, job.rules->start().paint, transparent);
    const int result = resultOf(walkFitted(job, sink));
    return sink.failed() ? -1 : result;
}

QRgb opaque(QRgb colour)
{
    return qRgb(qRed(colour), qGreen(colour), qBlue(colour));
}

QRgb backgroundSample(const QPixmap& pixmap)
{
    if (pixmap.width() < 2 || pixmap.height() < 2)
        return qRgb(0, 0, 0);
    // One pixel, not the whole pixmap, is converted.
    return opaque(pixmap.copy(1, 1, 1, 1).toImage().pixel(0, 0));
}

QRgb backgroundSample(const QImage& image)
{
    if (image.width() < 2 || image.height() < 2)
        return qRgb(0, 0, 0);
    return opaque(image.pixel(1, 1));
}

bool wantsLayers(RenderMode mode, const SlideStruct& slide, qint64 pixels)
{
    return mode == RenderMode::Layered
        || (mode == RenderMode::Automatic && slide.dataSize >= kLayeredMinDataBytes && pixels >= kLayeredMinPixels
            && availableCores() > 1);
}

// Draws into an image canvas by the mode: in parallel where wanted, else with one
// sink. False, leaving the canvas alone, when only a painter on the target applies.
// A working copy is copied back into canvas's pixels, or with replaceable it
// becomes canvas.
bool drawImage(const DrawJob& job, QImage& canvas, bool transparent, RenderMode mode, int threads, LineDrawing lines,
               bool replaceable, int* result)
{
    const bool ownLines = lines == LineDrawing::Automatic && ownLinesApply(canvas);
    if (wantsLayers(mode, *job.slide, qint64(canvas.width()) * canvas.height())
        && drawLayered(job, canvas, transparent, threads > 0 ? threads : automaticLayerCount(job.slide->dataSize),
                       ownLines, result))
        return true;
    if (!ownLines)
        return false;
    QImage working = wantsWorkingCopy(canvas, *job.slide) ? spreadCopy(canvas) : QImage();
    *result = drawSerialImage(job, working.isNull() ? canvas : working, transparent);
    if (*result != 1 || working.isNull())
        return true;
    if (replaceable)
        canvas = std::move(working);
    else if (!copyPixels(working, canvas))
        *result = -1;
    return true;
}

// The checks every target shares: a slide, and a fit.
SlideDrawCode prepareJob(const SlideStruct& slide, const SlideDrawOptions& options, DrawJob* job)
{
    if (!slide.data)
        return SlideDrawCode::NoSlide;
    const uint16_t test = testNumber(slide);
    if (!isSlideTestNumber(test))
        return SlideDrawCode::NoSlide;
    job->slide = &slide;
    job->swap = test == kTestNumberSwapped;
    // QRect's right() is one less than the edge the rectangle's width reaches.
    const QRect& target = options.target;
    const qint64 right = qint64(target.left()) + target.width();
    const qint64 bottom = qint64(target.top()) + target.height();
    if (right > kRectangleLimit || bottom > kRectangleLimit
        || !fitSlide(slide, job->swap, options.fitting, options.aspect, target.left(), target.top(), int(right),
                     int(bottom), &job->fit))
        return SlideDrawCode::EmptyArea;
    return SlideDrawCode::Drawn;
}

bool erasesToTransparent(const SlideDrawOptions& options, const QImage& image)
{
    return options.transparentBackground && image.hasAlphaChannel();
}

// An opaque fill needs no composition mode, which vector devices do not have.
void fillTarget(QPainter& painter, const SlideDrawOptions& options, QRgb background, bool transparent)
{
    if (!transparent) {
        painter.fillRect(options.target, QColor(background));
        return;
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(options.target, Qt::transparent);
    painter.restore();
}

// The ground of an image target and the colour rules drawn on it.
struct ImageGround
{
    bool transparent;
    QRgb background;
    ColourRules rules;
};

ImageGround imageGround(const SlideDrawOptions& options, const QImage& image)
{
    const bool transparent = erasesToTransparent(options, image);
    const QRgb background = options.sampleBackground ? backgroundSample(image) : opaque(options.background.rgb());
    return {transparent, background,
            ColourRules(options.colourZero, options.visibility, background, transparent ? QRgb(0) : background)};
}

// Fills the target rectangle of image when the options ask; false when no painter
// takes the image.
bool fillImageTarget(QImage& image, const SlideDrawOptions& options, const ImageGround& ground)
{
    if (!options.fillTarget)
        return true;
    QPainter painter(&image);
    if (!painter.isActive())
        return false;
    fillTarget(painter, options, ground.background, ground.transparent);
    return true;
}

} // namespace

bool prefersLayered(const SlideStruct& slide, const QPixmap& pixmap)
{
    return wantsLayers(RenderMode::Automatic, slide, qint64(pixmap.width()) * pixmap.height());
}

int drawSlide(const SlideStruct& slide, QPixmap& pixmap, int left, int top, int right, int bottom, RenderMode mode,
              int threads, LineDrawing lines)
{
    if (!slide.data)
        return 0;
    const uint16_t test = testNumber(slide);
    if (!isSlideTestNumber(test))
        return 0;
    DrawJob job{&slide, test == kTestNumberSwapped, Fit{}, nullptr};
    if (!fitSlide(slide, job.swap, SlideFitting::Host, SlideAspect::Square, left, top, right, bottom, &job.fit))
        return 0;
    // Nothing to interpret: the pixmap keeps its content.
    if (slide.dataSize <= 0)
        return 1;
    if (pixmap.isNull())
        return resultOnly(slide, job.swap);
    // Another painter's pixmap can be neither painted on nor replaced (Qt warns and
    // leaves it), and its pixels are that painter's to change.
    if (pixmap.paintingActive())
        return 0;
    const ColourRules rules = ColourRules::host(backgroundSample(pixmap));
    job.rules = &rules;

    if (pixmap.devicePixelRatio() == 1.0) {
        // A raster pixmap's image shares its pixels: drawing detaches them once.
        QImage canvas = pixmap.toImage();
        int result = 0;
        if (drawImage(job, canvas, false, mode, threads, lines, true, &result)) {
            if (result == 1)
                pixmap = QPixmap::fromImage(std::move(canvas), Qt::NoFormatConversion);
            return std::max(result, 0);
        }
    }
    // Drawing goes into a copy, so that a slide that fails leaves the pixmap as it was.
    QPixmap canvas = pixmap;
    const int result = drawSerial(job, &canvas, false);
    if (result == 1)
        pixmap = canvas;
    return std::max(result, 0);
}

SlideDrawCode drawSlideImage(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options,
                               RenderMode mode, int threads, LineDrawing lines)
{
    DrawJob job{};
    const SlideDrawCode prepared = prepareJob(slide, options, &job);
    if (prepared != SlideDrawCode::Drawn)
        return prepared;
    // QPainter refuses indexed images, and images another painter is painting on,
    // with a warning.
    if (image.isNull() || image.format() == QImage::Format_Indexed8 || image.paintingActive())
        return SlideDrawCode::UnusableTarget;

    const ImageGround ground = imageGround(options, image);
    const bool transparent = ground.transparent;
    job.rules = &ground.rules;

    // A slide that cannot be drawn is known before anything is drawn, so the
    // image is drawn into in place, without a copy to fall back on.
    if (slide.dataSize > 0 && resultOnly(slide, job.swap) == 0)
        return SlideDrawCode::CutShort;
    if (!fillImageTarget(image, options, ground))
        return SlideDrawCode::UnusableTarget;
    int result = 1;
    if (slide.dataSize > 0 && !drawImage(job, image, transparent, mode, threads, lines, false, &result))
        result = drawSerial(job, &image, transparent);
    // A painter that took the image for the fill takes it again: -1 means
    // nothing was drawn.
    if (result < 0)
        return SlideDrawCode::UnusableTarget;
    return SlideDrawCode::Drawn;
}

namespace {

// The runs of a replayed drawing: consecutive stretches of the selected primitives.
class ReplayRuns final : public LayerRuns
{
public:
    ReplayRuns(const RecordReplay& replay, int selected) : m_replay(replay), m_selected(selected) {}
    int maxLayers() const override { return std::max(1, m_selected); }
    int32_t stop(int, int) const override { return INT32_MAX; }
    WalkResult walk(const DrawJob& job, RasterSink& sink, int index, int count) const override
    {
        return replayFitted(job, sink, m_replay, first(index, count), first(index + 1, count));
    }
    WalkResult walk(const DrawJob& job, PainterSink& sink, int index, int count) const override
    {
        return replayFitted(job, sink, m_replay, first(index, count), first(index + 1, count));
    }

private:
    int first(int index, int count) const { return int(qint64(m_selected) * index / count); }
    const RecordReplay& m_replay;
    int m_selected;
};

// Automatic draws so many selected primitives in bands, fewer with one sink.
constexpr int kMinBandedPrimitives = 2048;
// Bands per core: bands differ in what they hold, so the cores that finish
// first take more of them.
constexpr int kBandsPerCore = 2;
// Rows a band holds at least.
constexpr int kMinBandRows = 8;
// Rows a polygon's outline may reach beyond its vertices' rows.
constexpr int kOutlineRowMargin = 2;

// One primitive of a banded drawing, fitted and planned once for all bands: a
// line's run, or a polygon's vertices; with the value it stores and its rows.
struct BandPrimitive
{
    LineRaster::Run run;
    uint32_t pixel;
    int firstRow;
    int lastRow;
    int polygon; // first vertex in the stretch's list, or -1 for a line
    int count;
};

// Plans the primitives of a stretch of a replay as RasterSink would draw them.
// Fails on a polygon that only a painter draws.
class PlanSink
{
public:
    PlanSink(const LineRaster& lines, int height, QRgb startPaint, bool transparent)
        : m_lines(lines), m_height(height), m_transparent(transparent)
    {
        colourTo(startPaint);
    }

    int32_t stopOffset() const { return INT32_MAX; }
    bool failed() const { return m_failed; }
    std::vector<BandPrimitive> primitives;
    std::vector<QPoint> vertices;

    void colour(const ResolvedColour& colour) { colourTo(colour.paint); }

    void line(int32_t, int x1, int y1, int x2, int y2)
    {
        BandPrimitive p;
        if (!m_lines.plan(x1, y1, x2, y2, &p.run))
            return;
        const LineRaster::Run& r = p.run;
        if (r.yMajor) {
            p.firstRow = int(r.from);
            p.lastRow = int(r.from + r.steps - 1);
        } else {
            const qint64 a = r.n >> 16, b = (r.n + r.inc * (r.steps - 1)) >> 16;
            p.firstRow = int(std::min(a, b));
            p.lastRow = int(std::max(a, b));
        }
        p.pixel = m_pixel;
        p.polygon = -1;
        p.count = 0;
        primitives.push_back(p);
    }

    void polygon(int32_t, const QPoint* points, int count)
    {
        if (!m_ownPaint || !PolygonRaster::takes(points, count)) {
            m_failed = true;
            return;
        }
        BandPrimitive p{};
        int low = points[0].y(), high = low;
        for (int i = 1; i < count; ++i) {
            low = std::min(low, points[i].y());
            high = std::max(high, points[i].y());
        }
        p.firstRow = std::max(0, low - kOutlineRowMargin);
        p.lastRow = std::min(m_height - 1, high + kOutlineRowMargin);
        if (p.firstRow > p.lastRow)
            return;
        p.pixel = m_pixel;
        p.polygon = int(vertices.size());
        p.count = count;
        vertices.insert(vertices.end(), points, points + count);
        primitives.push_back(p);
    }

private:
    // RasterSink's own fills take these paints (what a painter stores).
    void colourTo(QRgb paint)
    {
        m_pixel = storedPixel(paint);
        m_ownPaint = qAlpha(paint) == 255 || (m_transparent && qAlpha(paint) == 0);
    }

    const LineRaster& m_lines;
    int m_height;
    bool m_transparent;
    uint32_t m_pixel = 0;
    bool m_ownPaint = true;
    bool m_failed = false;
};

// Runs work(0) .. work(count - 1) on up to threadCount threads, the calling one
// among them; each thread takes the next index left.
template <class Work>
void shareOut(int count, int threadCount, const Work& work)
{
    std::atomic<int> next{0};
    auto take = [&] {
        for (int index = next++; index < count; index = next++)
            work(index);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::min(threadCount, count); ++t) {
        try {
            threads.emplace_back(take);
        } catch (const std::exception&) {
            break; // the threads running take what is left
        }
    }
    take();
    for (std::thread& thread : threads)
        thread.join();
}

// Draws the selected primitives of replay in bands of rows: first every primitive
// is fitted and planned once, in stretches on all threads; then each band, on
// the threads, draws the planned primitives that reach its rows, in record order,
// straight into its rows of image. A line's or polygon's pixels in a row do not
// depend on the other rows (LineRaster::drawRun, PolygonRaster::setRows), and
// every pixel is one band's: the image gets the pixels of one RasterSink drawing
// everything in record order. False, with nothing drawn, when a polygon is one
// that only a painter draws.
bool drawBanded(const DrawJob& job, QImage& image, bool transparent, const RecordReplay& replay, int selected,
                int bandCount, int threadCount)
{
    const int height = image.height();
    bandCount = std::max(1, std::min(bandCount, height));
    // Threads share the rules; the rasters take the image's pixels, detached here.
    job.rules->resolveAll();
    const LineRaster lines(image, LineRaster::Mapping{});
    std::vector<PolygonRaster> fills;
    fills.reserve(size_t(bandCount));
    for (int band = 0; band < bandCount; ++band) {
        fills.emplace_back(image);
        fills.back().setRows(int(qint64(height) * band / bandCount), int(qint64(height) * (band + 1) / bandCount));
    }
    const int stretchCount = std::max(1, std::min(threadCount, selected / 256));
    std::vector<std::unique_ptr<PlanSink>> stretches;
    for (int i = 0; i < stretchCount; ++i)
        stretches.push_back(std::make_unique<PlanSink>(lines, height, job.rules->start().paint, transparent));
    shareOut(stretchCount, threadCount, [&](int i) {
        replayFitted(job, *stretches[size_t(i)], replay, int(qint64(selected) * i / stretchCount),
                     int(qint64(selected) * (i + 1) / stretchCount));
    });
    for (const std::unique_ptr<PlanSink>& stretch : stretches) {
        if (stretch->failed())
            return false;
    }
    shareOut(bandCount, threadCount, [&](int band) {
        const int firstRow = int(qint64(height) * band / bandCount);
        const int endRow = int(qint64(height) * (band + 1) / bandCount);
        PolygonRaster& fill = fills[size_t(band)];
        for (const std::unique_ptr<PlanSink>& stretch : stretches) {
            for (const BandPrimitive& p : stretch->primitives) {
                if (p.lastRow < firstRow || p.firstRow >= endRow)
                    continue;
                if (p.polygon < 0) {
                    lines.drawRun(p.run, p.pixel, firstRow, endRow);
                    continue;
                }
                const QPoint* points = stretch->vertices.data() + p.polygon;
                fill.setPixelValue(p.pixel);
                fill.fill(points, p.count);
                fill.outline(points, p.count);
            }
        }
    });
    return true;
}

} // namespace

SlideDrawCode drawSlideImageReplay(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options,
                                     RecordReplay& replay, RenderMode mode, int threads, int margin)
{
    DrawJob job{};
    const SlideDrawCode prepared = prepareJob(slide, options, &job);
    if (prepared != SlideDrawCode::Drawn)
        return prepared;
    if (image.isNull() || image.format() == QImage::Format_Indexed8 || image.paintingActive())
        return SlideDrawCode::UnusableTarget;
    const ImageGround ground = imageGround(options, image);
    const bool transparent = ground.transparent;
    job.rules = &ground.rules;
    if (slide.dataSize > 0 && !replay.drawable())
        return SlideDrawCode::CutShort;
    if (!fillImageTarget(image, options, ground))
        return SlideDrawCode::UnusableTarget;
    if (slide.dataSize <= 0)
        return SlideDrawCode::Drawn;
    const int selected = replay.select(reachOf(job.fit, image.width(), image.height(), margin));
    if (selected == 0)
        return SlideDrawCode::Drawn;
    const bool ownLines = ownLinesApply(image);
    // Bands where the cores share enough work; painters draw into no band.
    const int cores = availableCores();
    // Most of the slide in view: the walk of the data in layers is sooner (and
    // plans no copy of the records).
    const bool banded = ownLines && fillRuleVerified()
        && (mode == RenderMode::Banded
            || (mode == RenderMode::Automatic && cores > 1 && selected >= kMinBandedPrimitives
                && selected <= replay.total() / 2 && qint64(image.width()) * image.height() >= kLayeredMinPixels));
    if (banded) {
        const bool forced = mode == RenderMode::Banded && threads > 0;
        const int bands = forced ? threads : std::min(cores * kBandsPerCore, std::max(1, image.height() / kMinBandRows));
        if (drawBanded(job, image, transparent, replay, selected, bands, forced ? threads : cores))
            return SlideDrawCode::Drawn;
    }
    if (mode == RenderMode::Automatic && selected > replay.total() / 2) {
        int result = 1;
        if (!drawImage(job, image, transparent, mode, threads, LineDrawing::Automatic, false, &result))
            result = drawSerial(job, &image, transparent);
        return result == 1 ? SlideDrawCode::Drawn : SlideDrawCode::UnusableTarget;
    }
    // Zoomed in, each selected primitive sets many pixels, all over the image: each
    // layer is fresh memory that its lines touch nearly everywhere, so beyond a few
    // layers their cost outgrows what they share out (measured in bench_viewer).
    constexpr int kMaxReplayLayers = 8;
    const int32_t selectedBytes = int32_t(std::min<qint64>(qint64(selected) * kVectorRecordSize, INT32_MAX));
    const bool layered = mode == RenderMode::Layered
        || (mode == RenderMode::Automatic && selectedBytes >= kLayeredMinDataBytes / 4
            && qint64(image.width()) * image.height() >= kLayeredMinPixels && availableCores() > 1);
    const int layers = threads > 0 ? threads : std::min({availableCores(), kMaxReplayLayers, std::max(2, selected / 512)});
    int result = 1;
    if (layered && drawLayered(job, image, transparent, layers, ownLines, &result, ReplayRuns(replay, selected)))
        return result == 1 ? SlideDrawCode::Drawn : SlideDrawCode::UnusableTarget;
    if (ownLines) {
        RasterSink sink(image, ground.rules.start().paint, transparent);
        replayFitted(job, sink, replay, 0, selected);
        if (!sink.failed())
            return SlideDrawCode::Drawn;
    }
    QPainter painter(&image);
    if (!painter.isActive())
        return SlideDrawCode::UnusableTarget;
    clipToDevice(painter);
    if (transparent)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    PainterSink sink(&painter, ground.rules.start().paint);
    replayFitted(job, sink, replay, 0, selected);
    return SlideDrawCode::Drawn;
}

} // namespace slides

SlideDrawOptions SlideDrawOptions::host(const QRect& target)
{
    SlideDrawOptions options;
    options.target = target;
    return options;
}

SlideDrawOptions SlideDrawOptions::readable(const QRect& target, const QColor& background, bool transparent)
{
    SlideDrawOptions options;
    options.target = target;
    options.fitting = SlideFitting::WholeExtent;
    options.colourZero = ColourZero::Background;
    options.visibility = ColourVisibility::KeepVisible;
    options.sampleBackground = false;
    options.background = background;
    options.transparentBackground = transparent;
    options.fillTarget = true;
    options.aspect = SlideAspect::Header;
    return options;
}

SlideDrawStatus drawSlide(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options)
{
    return slides::drawStatus(slides::drawSlideImage(slide, image, options, slides::RenderMode::Automatic, 0));
}

static SlideDrawCode drawWithPainter(const SlideStruct& slide, QPainter& painter, const SlideDrawOptions& options)
{
    using namespace slides;
    DrawJob job{};
    const SlideDrawCode prepared = prepareJob(slide, options, &job);
    if (prepared != SlideDrawCode::Drawn)
        return prepared;
    if (!painter.isActive() || !painter.device())
        return SlideDrawCode::UnusableTarget;
    QPaintDevice* device = painter.device();
    if (slide.dataSize > 0 && resultOnly(slide, job.swap) == 0)
        return SlideDrawCode::CutShort;

    const QImage* image = device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
    QRgb background = opaque(options.background.rgb());
    if (options.sampleBackground) {
        if (image)
            background = backgroundSample(*image);
        else if (device->devType() == QInternal::Pixmap)
            background = backgroundSample(*static_cast<const QPixmap*>(device));
        else
            return SlideDrawCode::BackgroundUnknown;
    }
    const bool transparent = options.transparentBackground && image && image->hasAlphaChannel()
        && painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::PorterDuff);
    const ColourRules rules(options.colourZero, options.visibility, background,
                            transparent ? QRgb(0) : background);
    job.rules = &rules;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (options.fillTarget)
        fillTarget(painter, options, background, transparent);
    if (transparent)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    PainterSink sink(&painter, rules.start().paint);
    walkFitted(job, sink);
    painter.restore();
    return SlideDrawCode::Drawn;
}

SlideDrawStatus drawSlide(const SlideStruct& slide, QPainter& painter, const SlideDrawOptions& options)
{
    return slides::drawStatus(drawWithPainter(slide, painter, options));
}

SlideDrawingVisitor::~SlideDrawingVisitor() = default;
void SlideDrawingVisitor::begin(const SlideDrawingFrame&) {}
void SlideDrawingVisitor::line(int32_t, const QLine&, QRgb, bool) {}
void SlideDrawingVisitor::polygon(int32_t, const QPoint*, int, QRgb, bool) {}

static SlideDrawCode visitDrawing(const SlideStruct& slide, const SlideDrawOptions& options,
                                    SlideDrawingVisitor& visitor)
{
    using namespace slides;
    DrawJob job{};
    const SlideDrawCode prepared = prepareJob(slide, options, &job);
    if (prepared != SlideDrawCode::Drawn)
        return prepared;
    if (options.sampleBackground)
        return SlideDrawCode::BackgroundUnknown;
    const QRgb background = opaque(options.background.rgb());
    const ColourRules rules(options.colourZero, options.visibility, background, background);
    job.rules = &rules;

    const Fit& fit = job.fit;
    const uint16_t highX = readWord(slide.header + kHighXDotOffset, job.swap);
    const uint16_t highY = readWord(slide.header + kHighYDotOffset, job.swap);
    auto farPoint = [&](auto mapX, auto mapY) { return QPoint(fit.ox + mapX(highX), fit.baseRow() - mapY(highY)); };
    SlideDrawingFrame frame;
    frame.target = options.target;
    frame.origin = QPoint(fit.ox, fit.baseRow());
    frame.farCorner = fit.exact ? farPoint(ExactMapping{fit.xNumerator, fit.xDenominator},
                                           ExactMapping{fit.yNumerator, fit.yDenominator})
                                : farPoint(HostMapping{fit.scale}, HostMapping{fit.scale});
    frame.scale = fit.scale;
    frame.scaleX = fit.scaleX;
    frame.background = background;
    frame.transparent = options.transparentBackground;
    frame.startColour = rules.start().rgb;
    visitor.begin(frame);

    if (slide.dataSize <= 0)
        return SlideDrawCode::Drawn;
    VisitorSink sink(visitor, rules.start());
    return resultOf(walkFitted(job, sink)) == 1 ? SlideDrawCode::Drawn : SlideDrawCode::CutShort;
}

SlideDrawStatus visitSlideDrawing(const SlideStruct& slide, const SlideDrawOptions& options,
                                  SlideDrawingVisitor& visitor)
{
    return slides::drawStatus(visitDrawing(slide, options, visitor));
}

} // namespace dz

int C_SLD::DrawSLD(QPixmap& pixmap, int left, int top, int right, int bottom, int)
{
    return dz::slides::drawSlide(slide, pixmap, left, top, right, bottom);
}

int CDoZuvoze::DrawSlideToQPixmap(QPixmap& pixmap, int left, int top, int right, int bottom, SlideStruct* slide)
{
    if (!slide)
        return 0;
    // The temporary borrows the caller's block and must not release it.
    C_SLD borrowed;
    std::memcpy(&borrowed.slide, slide, sizeof borrowed.slide);
    const int result = borrowed.DrawSLD(pixmap, left, top, right, bottom, 0);
    borrowed.slide.data = nullptr;
    return result;
}

void DrawVec(QPainter* painter, QColor colour, int x1, int y1, int x2, int y2)
{
    if (!painter)
        return;
    painter->setPen(QPen(colour, 1, Qt::SolidLine));
    const QLine segment(x1, y1, x2, y2);
    painter->drawLines(&segment, 1);
}

int PolygonFill(QPainter* painter, QColor colour, QPolygon points)
{
    if (!painter)
        return 1;
    painter->setPen(QPen(colour, 0, Qt::SolidLine));
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    painter->drawPolygon(points, Qt::OddEvenFill);
    return 1;
}

void DrawVec(void*, unsigned int, int, int, int, int)
{
}

int PolygonFill(void*, unsigned int, std::vector<tagPOINT>)
{
    return 1;
}
