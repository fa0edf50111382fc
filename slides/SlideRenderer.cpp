#include "CDoZuvoze.h"
#include "DzDrawing.h"
#include "SlideFormat_p.h"
#include "SlideRenderer_p.h"
#include "slides/LineRaster_p.h"
#include "slides/SlideColours_p.h"
#include "slides/SlideWalk_p.h"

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
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sched.h>
#endif

// The drawing pipeline: the record walk (SlideWalk_p.h) in slide coordinates, a
// fitting that maps them to device coordinates, the colour rules of the drawing
// (SlideColours_p.h), and a sink that receives device-coordinate lines and
// polygons with their resolved colour. The host's functions and the drawing
// options of DzDrawing.h differ only in the fitting, the rules and the target.

namespace dz {
namespace slides {
namespace {

// Target rectangles beyond this are refused: their arithmetic would leave the
// int range.
constexpr int kRectangleLimit = (1 << 30) - 1;
// Drawing coordinates are clamped here, far outside any pixmap, so that converting
// a scaled coordinate to int stays defined and device coordinates stay in range.
constexpr int kDrawingLimit = 1 << 29;

// Layered drawing: at most this many layers, and this much memory for them.
constexpr int kMaxLayers = 16;
constexpr qint64 kLayerMemoryBudget = qint64(256) << 20;
// Automatic uses layers only for this much vector data on this many pixels, and
// one layer for so much data: each layer costs its share of fresh memory.
constexpr int32_t kLayeredMinDataBytes = 64 << 10;
constexpr qint64 kLayeredMinPixels = qint64(512) * 384;
constexpr int32_t kDataBytesPerLayer = 16 << 10;

// Where the slide lands: slide point (x, y) on the device point
// (ox + map(x), oy + fh - map(y)), map being the host's scaling (trunc(x * scale))
// or, for the whole extent, the exact ratio x * numerator / denominator.
struct Fit
{
    int fw = 0;
    int fh = 0;
    int ox = 0;
    int oy = 0;
    double scale = 0;
    bool exact = false;
    int64_t numerator = 0;
    int64_t denominator = 1;

    int baseRow() const { return oy + fh; } // where slide y 0 lands
};

bool withinRectangleLimit(int value)
{
    return value >= -kRectangleLimit && value <= kRectangleLimit;
}

bool withinRectangleLimit(int left, int top, int right, int bottom)
{
    return withinRectangleLimit(left) && withinRectangleLimit(top) && withinRectangleLimit(right)
        && withinRectangleLimit(bottom);
}

// The host's fit: the fitted size is the rectangle's width or height, and the
// slide's extent reaches one pixel beyond it.
bool fitHost(double highX, double highY, int left, int top, int right, int bottom, Fit* fit)
{
    const int w = right - left;
    const int h = bottom - top;
    if (highX <= 0 || highY <= 0 || w <= 0 || h <= 0)
        return false;

    const double ratio = highX / highY;
    int fw, fh;
    if (ratio > double(w) / double(h)) {
        fw = w;
        fh = int(double(w) / ratio);
    } else {
        fh = h;
        fw = int(double(h) * ratio);
    }
    if (fw <= 0 || fh <= 0)
        return false;
    fit->fw = fw;
    fit->fh = fh;
    fit->ox = left + int(double(w - fw) * 0.5);
    fit->oy = top + int(double(h - fh) * 0.5);
    fit->scale = std::min(std::fabs(fw / highX), std::fabs(fh / highY));
    return true;
}

// The whole extent 0..high X by 0..high Y inside the rectangle: its last column and
// row are the spans w - 1 and h - 1, and the scale is their exact ratio to the
// slide's extent on the side that binds.
bool fitWholeExtent(int64_t highX, int64_t highY, int left, int top, int right, int bottom, Fit* fit)
{
    const int64_t w = int64_t(right) - left;
    const int64_t h = int64_t(bottom) - top;
    if (highX <= 0 || highY <= 0 || w <= 0 || h <= 0)
        return false;
    const int64_t spanW = w - 1;
    const int64_t spanH = h - 1;
    if (spanW * highY <= spanH * highX) {
        fit->numerator = spanW;
        fit->denominator = highX;
    } else {
        fit->numerator = spanH;
        fit->denominator = highY;
    }
    fit->fw = int(highX * fit->numerator / fit->denominator);
    fit->fh = int(highY * fit->numerator / fit->denominator);
    fit->ox = left + int((spanW - fit->fw) / 2);
    fit->oy = top + int((spanH - fit->fh) / 2);
    fit->scale = double(fit->numerator) / double(fit->denominator);
    fit->exact = true;
    return true;
}

bool fitSlide(const SlideStruct& slide, bool swap, SlideFitting fitting, int left, int top, int right, int bottom,
              Fit* fit)
{
    if (!withinRectangleLimit(left, top, right, bottom))
        return false;
    const uint16_t highX = readWord(slide.header + kHighXDotOffset, swap);
    const uint16_t highY = readWord(slide.header + kHighYDotOffset, swap);
    if (fitting == SlideFitting::WholeExtent)
        return fitWholeExtent(highX, highY, left, top, right, bottom, fit);
    return fitHost(highX, highY, left, top, right, bottom, fit);
}

struct HostMapping
{
    double scale;
    int operator()(int32_t slideCoordinate) const
    {
        const double scaled = slideCoordinate * scale;
        if (scaled >= kDrawingLimit)
            return kDrawingLimit;
        if (scaled <= -kDrawingLimit)
            return -kDrawingLimit;
        return int(scaled);
    }
};

struct ExactMapping
{
    int64_t numerator;
    int64_t denominator;
    int operator()(int32_t slideCoordinate) const
    {
        return int(qBound<int64_t>(-kDrawingLimit, slideCoordinate * numerator / denominator, kDrawingLimit));
    }
};

// Turns the walk's slide-coordinate records into device-coordinate primitives
// with resolved colours for a sink, which provides
//   int32_t stopOffset() const;
//   void colour(const ResolvedColour&);
//   void line(int32_t offset, int x1, int y1, int x2, int y2);
//   void polygon(int32_t offset, const QPoint* points, int count);
template <class Mapping, class Sink>
struct FittedHandler
{
    Mapping map;
    int ox;
    int baseRow;
    const ColourRules& rules;
    Sink& sink;
    int32_t firstOffset;

    int32_t stopOffset() const { return sink.stopOffset(); }
    // Inlined into the walk, as the record loop's own drawing was.
    Q_ALWAYS_INLINE void line(SlideLineKind, int32_t offset, SlidePoint from, SlidePoint to)
    {
        if (offset < firstOffset)
            return;
        sink.line(offset, ox + map(from.x), baseRow - map(from.y), ox + map(to.x), baseRow - map(to.y));
    }
    void polygon(int32_t offset, const SlidePoint* vertices, int count)
    {
        if (offset < firstOffset)
            return;
        QPoint points[kMaxFillVertices];
        for (int i = 0; i < count; ++i)
            points[i] = QPoint(ox + map(vertices[i].x), baseRow - map(vertices[i].y));
        sink.polygon(offset, points, count);
    }
    void colour(int32_t, unsigned number) { sink.colour(rules[number]); }
    void skipped(int32_t, uint16_t) {}
};

struct DrawJob
{
    const SlideStruct* slide;
    bool swap;
    Fit fit;
    const ColourRules* rules;
};

// Hands walk the fitted handler of the job's mapping for sink.
template <class Sink, class Walk>
WalkResult withFittedHandler(const DrawJob& job, Sink& sink, int32_t firstOffset, const Walk& walk)
{
    const Fit& fit = job.fit;
    if (fit.exact) {
        FittedHandler<ExactMapping, Sink> handler{{fit.numerator, fit.denominator}, fit.ox, fit.baseRow(),
                                                  *job.rules, sink, firstOffset};
        return walk(handler);
    }
    FittedHandler<HostMapping, Sink> handler{{fit.scale}, fit.ox, fit.baseRow(), *job.rules, sink, firstOffset};
    return walk(handler);
}

// Walks the records into sink; primitives of records before firstOffset are left
// out unmapped (their colours still count). The result tells whether the data
// were walked to their end (or to an end record) or cut short.
template <class Sink>
WalkResult walkFitted(const DrawJob& job, Sink& sink, int32_t firstOffset = 0)
{
    return withFittedHandler(job, sink, firstOffset, [&](auto& handler) {
        return walkRecords(job.slide->data, job.slide->dataSize, job.swap, handler);
    });
}

// Forwards a replay's records to a fitted handler.
template <class Handler>
class ReplayVisitor : public SlideRecordVisitor
{
public:
    explicit ReplayVisitor(Handler& handler) : m_handler(handler) {}
    void line(SlideLineKind kind, int32_t offset, SlidePoint from, SlidePoint to) override
    {
        m_handler.line(kind, offset, from, to);
    }
    void fillPolygon(int32_t offset, const SlidePoint* vertices, int count) override
    {
        m_handler.polygon(offset, vertices, count);
    }
    void colour(int32_t offset, int number) override { m_handler.colour(offset, unsigned(number) & 0xFF); }

private:
    Handler& m_handler;
};

// Replays the selected primitives first to end - 1 into sink, as the walk would hand them.
template <class Sink>
WalkResult replayFitted(const DrawJob& job, Sink& sink, const RecordReplay& replay, int first, int end)
{
    return withFittedHandler(job, sink, 0, [&](auto& handler) {
        ReplayVisitor<std::remove_reference_t<decltype(handler)>> visitor(handler);
        replay.replay(first, end, visitor);
        WalkResult result;
        result.end.how = SlideDataEnd::How::EndOfData;
        return result;
    });
}

int resultOf(const WalkResult& walk)
{
    return walk.end.how == SlideDataEnd::How::CutShort ? 0 : 1;
}

// Walks the records for their result only (nothing to draw into).
struct ResultOnlyHandler
{
    int32_t stopOffset() const { return INT32_MAX; }
    void line(SlideLineKind, int32_t, SlidePoint, SlidePoint) {}
    void polygon(int32_t, const SlidePoint*, int) {}
    void colour(int32_t, unsigned) {}
    void skipped(int32_t, uint16_t) {}
};

int resultOnly(const SlideStruct& slide, bool swap)
{
    ResultOnlyHandler handler;
    return resultOf(walkRecords(slide.data, slide.dataSize, swap, handler));
}

// Draws on a painter what DrawVec and PolygonFill would draw, in device
// coordinates, setting a pen or a brush only when the painter does not hold an
// equal one already. The walk stops at stopOffset. Notes the lowest and highest
// row of what it drew.
class PainterSink
{
public:
    PainterSink(QPainter* painter, QRgb startPaint, int32_t stopOffset = INT32_MAX)
        : m_painter(painter), m_stopOffset(stopOffset), m_paint(startPaint)
    {
    }

    int32_t stopOffset() const { return m_stopOffset; }
    bool drewAnything() const { return m_lowestRow <= m_highestRow; }
    int lowestRow() const { return m_lowestRow; }
    int highestRow() const { return m_highestRow; }

    void colour(const ResolvedColour& colour)
    {
        if (colour.paint == m_paint)
            return;
        m_paint = colour.paint;
        m_linePenReady = false;
        m_fillReady = false;
        m_painterHolds = Holds::Nothing;
    }

    void line(int32_t, int x1, int y1, int x2, int y2)
    {
        if (m_painterHolds != Holds::LinePen) {
            if (!m_linePenReady) {
                m_linePen = QPen(QColor::fromRgba(m_paint), 1, Qt::SolidLine);
                m_linePenReady = true;
            }
            m_painter->setPen(m_linePen);
            m_painterHolds = Holds::LinePen;
        }
        const QLine segment(x1, y1, x2, y2);
        m_painter->drawLines(&segment, 1);
        noteRow(y1);
        noteRow(y2);
    }

    void polygon(int32_t, const QPoint* points, int count)
    {
        if (m_painterHolds != Holds::FillPenAndBrush) {
            if (!m_fillReady) {
                m_fillPen = QPen(QColor::fromRgba(m_paint), 0, Qt::SolidLine);
                m_fillBrush = QBrush(QColor::fromRgba(m_paint), Qt::SolidPattern);
                m_fillReady = true;
            }
            m_painter->setPen(m_fillPen);
            m_painter->setBrush(m_fillBrush);
            m_painterHolds = Holds::FillPenAndBrush;
        }
        m_painter->drawPolygon(points, count, Qt::OddEvenFill);
        for (int i = 0; i < count; ++i)
            noteRow(points[i].y());
    }

private:
    enum class Holds { Nothing, LinePen, FillPenAndBrush };

    void noteRow(int y)
    {
        m_lowestRow = std::min(m_lowestRow, y);
        m_highestRow = std::max(m_highestRow, y);
    }

    QPainter* m_painter;
    int32_t m_stopOffset;
    QRgb m_paint;
    QPen m_linePen;
    QPen m_fillPen;
    QBrush m_fillBrush;
    bool m_linePenReady = false;
    bool m_fillReady = false;
    Holds m_painterHolds = Holds::Nothing;
    int m_lowestRow = INT_MAX;
    int m_highestRow = INT_MIN;
};

// Hands the primitives to a public visitor.
class VisitorSink
{
public:
    VisitorSink(SlideDrawingVisitor& visitor, const ResolvedColour& start) : m_visitor(visitor), m_colour(start) {}

    int32_t stopOffset() const { return INT32_MAX; }
    void colour(const ResolvedColour& colour) { m_colour = colour; }
    void line(int32_t offset, int x1, int y1, int x2, int y2)
    {
        m_visitor.line(offset, QLine(x1, y1, x2, y2), m_colour.rgb, m_colour.erases);
    }
    void polygon(int32_t offset, const QPoint* points, int count)
    {
        m_visitor.polygon(offset, points, count, m_colour.rgb, m_colour.erases);
    }

private:
    SlideDrawingVisitor& m_visitor;
    ResolvedColour m_colour;
};

// Qt draws 1-px lines straight into the pixels, and fills faster, only when the
// painter has an explicit clip; clipped to the whole device, the pixels are the same.
void clipToDevice(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));
}

// Whether lines drawn into this image can go to the own rasterizer.
bool ownLinesApply(const QImage& image)
{
    return LineRaster::supports(image) && lineRuleVerified();
}

// What a painter stores in a 32-bit image for a paint: an opaque colour with alpha
// 255; transparency, painted in Source composition mode, as 0.
uint32_t storedPixel(QRgb paint)
{
    return qAlpha(paint) == 0 ? 0u : 0xFF000000u | paint;
}

// Draws into a 32-bit image that the own rasterizer takes: lines straight into the
// pixels (LineRaster_p.h), polygons with a QPainter clipped to the device, opened
// at the first polygon. QPainter's raster engine has written a polygon's pixels
// when drawPolygon returns (it defers only pen and brush changes, which set no
// pixel), and the rasterizer's stores come between those calls: every pixel is
// set in record order. Notes the lowest and highest row of what it drew, as
// PainterSink does.
class RasterSink
{
public:
    // image must stay alive and unshared while the sink draws; its pixels are
    // detached here.
    RasterSink(QImage& image, QRgb startPaint, bool transparent, int32_t stopOffset = INT32_MAX)
        : m_image(image), m_raster(image, LineRaster::Mapping{}), m_stopOffset(stopOffset), m_paint(startPaint),
          m_transparent(transparent)
    {
        m_raster.setPixelValue(storedPixel(startPaint));
    }

    int32_t stopOffset() const { return m_stopOffset; }
    // A painter for the polygons could not be opened.
    bool failed() const { return m_failed; }
    bool drewAnything() const { return m_lowestRow <= m_highestRow; }
    int lowestRow() const { return m_lowestRow; }
    int highestRow() const { return m_highestRow; }

    void colour(const ResolvedColour& colour)
    {
        m_paint = colour.paint;
        m_raster.setPixelValue(storedPixel(colour.paint));
        if (m_fills)
            m_fills->colour(colour);
    }

    Q_ALWAYS_INLINE void line(int32_t, int x1, int y1, int x2, int y2)
    {
        m_raster.drawLine(x1, y1, x2, y2);
        m_lowestRow = std::min({m_lowestRow, y1, y2});
        m_highestRow = std::max({m_highestRow, y1, y2});
    }

    void polygon(int32_t offset, const QPoint* points, int count)
    {
        if (!m_fills && !openPainter())
            return;
        m_fills->polygon(offset, points, count);
        for (int i = 0; i < count; ++i) {
            m_lowestRow = std::min(m_lowestRow, points[i].y());
            m_highestRow = std::max(m_highestRow, points[i].y());
        }
    }

private:
    bool openPainter()
    {
        if (m_failed)
            return false;
        m_painter.emplace(&m_image);
        if (!m_painter->isActive()) {
            m_failed = true;
            return false;
        }
        clipToDevice(*m_painter);
        if (m_transparent)
            m_painter->setCompositionMode(QPainter::CompositionMode_Source);
        m_fills.emplace(&*m_painter, m_paint);
        return true;
    }

    QImage& m_image;
    LineRaster m_raster;
    int32_t m_stopOffset;
    QRgb m_paint;
    bool m_transparent;
    bool m_failed = false;
    std::optional<QPainter> m_painter; // ended after m_fills is gone
    std::optional<PainterSink> m_fills;
    int m_lowestRow = INT_MAX;
    int m_highestRow = INT_MIN;
};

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

bool layerableFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_ARGB32;
}

int automaticLayerCount(int32_t dataSize)
{
    const int wanted = std::max(2, int(dataSize / kDataBytesPerLayer));
    return std::max(1, std::min({wanted, availableCores(), kMaxLayers}));
}

// Runs work(0) .. work(count - 1), all but the last on threads of their own, and
// waits for them. Work whose thread cannot be started runs here instead.
template <class Work>
void runConcurrently(int count, const Work& work)
{
    std::vector<std::thread> threads;
    threads.reserve(size_t(count));
    for (int index = 0; index < count - 1; ++index) {
        try {
            threads.emplace_back(work, index);
        } catch (const std::exception&) {
            work(index);
        }
    }
    work(count - 1);
    for (std::thread& thread : threads)
        thread.join();
}

// Rows a multiple of 128 bytes long put the pixels of a column into few cache sets,
// and a steep line then misses the cache at nearly every pixel: at 1024 pixels a
// row, lines take twice as long. Large canvases with such rows are drawn in a
// working copy whose rows are an odd number of cache lines long, unless the slide
// is too small to repay the copy.
constexpr qint64 kWorkingCopyMinBytes = 256 << 10;
constexpr int32_t kWorkingCopyMinDataBytes = 16 << 10;

bool wantsWorkingCopy(const QImage& canvas, const SlideStruct& slide)
{
    return slide.dataSize >= kWorkingCopyMinDataBytes && canvas.bytesPerLine() % 128 == 0
        && qint64(canvas.bytesPerLine()) * canvas.height() >= kWorkingCopyMinBytes;
}

qsizetype spreadStride(int width)
{
    const qsizetype cacheLines = (qsizetype(width) * 4 + 63) / 64;
    return (cacheLines | 1) * 64;
}

void releaseMemory(void* memory)
{
    std::free(memory);
}

// A copy of a 32-bit canvas in rows of spreadStride; null without the memory.
QImage spreadCopy(const QImage& canvas)
{
    const int height = canvas.height();
    const qsizetype rowBytes = qsizetype(canvas.width()) * 4;
    const qsizetype stride = spreadStride(canvas.width());
    void* memory = std::malloc(size_t(stride) * size_t(height));
    if (!memory)
        return QImage();
    auto* bits = static_cast<uchar*>(memory);
    const uchar* source = canvas.constBits();
    for (int row = 0; row < height; ++row)
        std::memcpy(bits + stride * row, source + canvas.bytesPerLine() * row, size_t(rowBytes));
    return QImage(bits, canvas.width(), height, stride, canvas.format(), releaseMemory, memory);
}

// The pixels of from into to, of the same size and 32-bit format.
bool copyPixels(const QImage& from, QImage& to)
{
    uchar* bits = to.bits(); // detaches
    if (!bits)
        return false;
    const qsizetype rowBytes = qsizetype(to.width()) * 4;
    for (int row = 0; row < to.height(); ++row)
        std::memcpy(bits + to.bytesPerLine() * row, from.constBits() + from.bytesPerLine() * row, size_t(rowBytes));
    return true;
}

// Rows that a primitive can touch beyond its end points' rows.
constexpr int kRowMargin = 2;

// One run of records drawn into a layer of the canvas's size. The layer's memory
// comes zeroed from the allocator: pages that nothing is drawn into are never
// touched, and only the rows that the run drew into are laid over the canvas.
struct Layer
{
    QImage image;
    int firstRow = 0;
    int lastRow = -1;
    int result = 0;
    bool failed = false;
};

// The runs of a layered drawing: consecutive stretches of the vector data, the
// last one walked to the end of the data.
struct DataRuns
{
    int32_t dataSize;
    int maxLayers() const { return std::max(1, dataSize / kVectorRecordSize); }
    int32_t stop(int index, int count) const
    {
        return index == count - 1 ? INT32_MAX : int32_t(qint64(dataSize) * (index + 1) / count);
    }
    template <class Sink>
    WalkResult walk(const DrawJob& job, Sink& sink, int index, int count) const
    {
        return walkFitted(job, sink, int32_t(qint64(dataSize) * index / count));
    }
};

// The runs of a replayed drawing: consecutive stretches of the selected primitives.
struct ReplayRuns
{
    const RecordReplay& replay;
    int selected;
    int maxLayers() const { return std::max(1, selected); }
    int32_t stop(int, int) const { return INT32_MAX; }
    template <class Sink>
    WalkResult walk(const DrawJob& job, Sink& sink, int index, int count) const
    {
        return replayFitted(job, sink, replay, int(qint64(selected) * index / count),
                            int(qint64(selected) * (index + 1) / count));
    }
};

// Draws the records in consecutive runs, each into a transparent layer of its own,
// then lays the layers over canvas in record order. Every primitive is opaque and
// aliased, so the last one that covers a pixel decides it, as with one painter.
// Erasing to transparency paints a marker colour in the layers, which becomes
// alpha 0 on the canvas. Returns false, leaving canvas alone, when layers cannot be
// used here; canvas is detached only when the drawing succeeds.
template <class Runs>
bool drawLayered(const DrawJob& job, QImage& canvas, bool transparent, int layerCount, bool ownLines, int* result,
                 const Runs& runs)
{
    if (!layerableFormat(canvas.format()) || canvas.devicePixelRatio() != 1.0)
        return false;
    const int width = canvas.width();
    const int height = canvas.height();
    const qsizetype stride = spreadStride(width);
    const qint64 layerBytes = qint64(stride) * height;
    layerCount = int(std::min<qint64>(layerCount, kLayerMemoryBudget / std::max<qint64>(layerBytes, 1)));
    layerCount = std::min(layerCount, runs.maxLayers());
    if (layerCount < 1)
        return false;

    // Threads share the rules: every number is resolved before they start.
    job.rules->resolveAll();
    QRgb erasedMarker = 0;
    ColourRules layerRules = *job.rules;
    DrawJob layerJob = job;
    if (transparent) {
        erasedMarker = layerRules.unusedPaint();
        layerRules.setErasePaint(erasedMarker);
        layerJob.rules = &layerRules;
    }

    std::vector<Layer> layers(static_cast<size_t>(layerCount));
    runConcurrently(layerCount, [&](int index) {
        Layer& layer = layers[size_t(index)];
        const int32_t stop = runs.stop(index, layerCount);
        void* memory = std::calloc(size_t(layerBytes), 1);
        if (!memory) {
            layer.failed = true;
            return;
        }
        layer.image = QImage(static_cast<uchar*>(memory), width, height, stride, QImage::Format_ARGB32_Premultiplied,
                             releaseMemory, memory);
        auto noteRows = [&](const auto& sink) {
            if (sink.drewAnything()) {
                layer.firstRow = int(qBound<qint64>(0, qint64(sink.lowestRow()) - kRowMargin, height));
                layer.lastRow = int(qBound<qint64>(-1, qint64(sink.highestRow()) + kRowMargin, height - 1));
            }
        };
        if (ownLines) {
            RasterSink sink(layer.image, layerRules.start().paint, false, stop);
            layer.result = resultOf(runs.walk(layerJob, sink, index, layerCount));
            layer.failed = sink.failed();
            noteRows(sink);
            return;
        }
        QPainter painter(&layer.image);
        clipToDevice(painter);
        PainterSink sink(&painter, layerRules.start().paint, stop);
        layer.result = resultOf(runs.walk(layerJob, sink, index, layerCount));
        painter.end();
        noteRows(sink);
    });
    for (const Layer& layer : layers) {
        if (layer.failed)
            return false;
    }
    // Only the last run walks to the end of the data, so only it knows the result.
    *result = layers.back().result;
    if (*result != 1)
        return true;

    uchar* canvasBits = canvas.bits(); // detaches from whatever shares the pixels
    if (!canvasBits)
        return false;
    const qsizetype canvasStride = canvas.bytesPerLine();
    const uint32_t marker = erasedMarker;
    const int bandCount = std::min(layerCount, std::max(1, height));
    runConcurrently(bandCount, [&](int band) {
        const int firstRow = int(qint64(height) * band / bandCount);
        const int endRow = int(qint64(height) * (band + 1) / bandCount);
        for (const Layer& layer : layers) {
            const uchar* layerBits = layer.image.constBits();
            for (int row = std::max(firstRow, layer.firstRow); row < std::min(endRow, layer.lastRow + 1); ++row) {
                auto* target = reinterpret_cast<uint32_t*>(canvasBits + canvasStride * row);
                const auto* source = reinterpret_cast<const uint32_t*>(layerBits + stride * row);
                // Layer pixels are either untouched (0) or opaque.
                for (int column = 0; column < width; ++column) {
                    const uint32_t pixel = source[column];
                    if (pixel)
                        target[column] = transparent && pixel == marker ? 0 : pixel;
                }
            }
        }
    });
    return true;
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
                       ownLines, result, DataRuns{job.slide->dataSize}))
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
SlideDrawResult prepareJob(const SlideStruct& slide, SlideFitting fitting, const QRect& target, DrawJob* job)
{
    if (!slide.data)
        return SlideDrawResult::NoSlide;
    const uint16_t test = testNumber(slide);
    if (!isSlideTestNumber(test))
        return SlideDrawResult::NoSlide;
    job->slide = &slide;
    job->swap = test == kTestNumberSwapped;
    // QRect's right() is one less than the edge the rectangle's width reaches.
    const qint64 right = qint64(target.left()) + target.width();
    const qint64 bottom = qint64(target.top()) + target.height();
    if (right > kRectangleLimit || bottom > kRectangleLimit
        || !fitSlide(slide, job->swap, fitting, target.left(), target.top(), int(right), int(bottom), &job->fit))
        return SlideDrawResult::EmptyArea;
    return SlideDrawResult::Drawn;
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

} // namespace

int availableCores()
{
#if defined(Q_OS_LINUX)
    // The cores this thread may run on, which a container or taskset may limit.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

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
    if (!fitSlide(slide, job.swap, SlideFitting::Host, left, top, right, bottom, &job.fit))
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

SlideDrawResult drawSlideImage(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options,
                               RenderMode mode, int threads, LineDrawing lines)
{
    DrawJob job{};
    const SlideDrawResult prepared = prepareJob(slide, options.fitting, options.target, &job);
    if (prepared != SlideDrawResult::Drawn)
        return prepared;
    // QPainter refuses indexed images, and images another painter is painting on,
    // with a warning.
    if (image.isNull() || image.format() == QImage::Format_Indexed8 || image.paintingActive())
        return SlideDrawResult::UnusableTarget;

    const bool transparent = erasesToTransparent(options, image);
    const QRgb background = options.sampleBackground ? backgroundSample(image) : opaque(options.background.rgb());
    const ColourRules rules(options.colourZero, options.visibility, background,
                            transparent ? QRgb(0) : background);
    job.rules = &rules;

    // A slide that cannot be drawn is known before anything is drawn, so the
    // image is drawn into in place, without a copy to fall back on.
    if (slide.dataSize > 0 && resultOnly(slide, job.swap) == 0)
        return SlideDrawResult::CutShort;
    if (options.fillTarget) {
        QPainter painter(&image);
        if (!painter.isActive())
            return SlideDrawResult::UnusableTarget;
        fillTarget(painter, options, background, transparent);
    }
    int result = 1;
    if (slide.dataSize > 0 && !drawImage(job, image, transparent, mode, threads, lines, false, &result))
        result = drawSerial(job, &image, transparent);
    // A painter that took the image for the fill takes it again: -1 means
    // nothing was drawn.
    if (result < 0)
        return SlideDrawResult::UnusableTarget;
    return SlideDrawResult::Drawn;
}

namespace {

// The slide box whose points can land within margin pixels of a width x height
// image: device = origin + map(s) with |map(s) - s * scale| < 1 for both mappings.
SlideReach reachOf(const Fit& fit, int width, int height, int margin)
{
    const double scale = fit.scale;
    auto lowest = [&](double device) { return int64_t(std::floor(device / scale)) - 1; };
    auto highest = [&](double device) { return int64_t(std::ceil(device / scale)) + 1; };
    SlideReach reach;
    reach.left = lowest(double(-margin) - fit.ox - 1);
    reach.right = highest(double(width - 1 + margin) - fit.ox + 1);
    reach.bottom = lowest(double(fit.baseRow()) - (height - 1) - margin - 1);
    reach.top = highest(double(fit.baseRow()) + margin + 1);
    // Half the clamping limit keeps every coordinate below it exact.
    reach.clampFrom = int64_t(std::floor(double(kDrawingLimit / 2) / scale));
    return reach;
}

} // namespace

SlideDrawResult drawSlideImageReplay(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options,
                                     RecordReplay& replay, RenderMode mode, int threads, int margin)
{
    DrawJob job{};
    const SlideDrawResult prepared = prepareJob(slide, options.fitting, options.target, &job);
    if (prepared != SlideDrawResult::Drawn)
        return prepared;
    if (image.isNull() || image.format() == QImage::Format_Indexed8 || image.paintingActive())
        return SlideDrawResult::UnusableTarget;
    const bool transparent = erasesToTransparent(options, image);
    const QRgb background = options.sampleBackground ? backgroundSample(image) : opaque(options.background.rgb());
    const ColourRules rules(options.colourZero, options.visibility, background,
                            transparent ? QRgb(0) : background);
    job.rules = &rules;
    if (slide.dataSize > 0 && !replay.drawable())
        return SlideDrawResult::CutShort;
    if (options.fillTarget) {
        QPainter painter(&image);
        if (!painter.isActive())
            return SlideDrawResult::UnusableTarget;
        fillTarget(painter, options, background, transparent);
    }
    if (slide.dataSize <= 0)
        return SlideDrawResult::Drawn;
    const int selected = replay.select(reachOf(job.fit, image.width(), image.height(), margin));
    if (selected == 0)
        return SlideDrawResult::Drawn;
    const bool ownLines = ownLinesApply(image);
    if (mode == RenderMode::Automatic && selected > replay.total() / 2) {
        int result = 1;
        if (!drawImage(job, image, transparent, mode, threads, LineDrawing::Automatic, false, &result))
            result = drawSerial(job, &image, transparent);
        return result == 1 ? SlideDrawResult::Drawn : SlideDrawResult::UnusableTarget;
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
    if (layered && drawLayered(job, image, transparent, layers, ownLines, &result, ReplayRuns{replay, selected}))
        return result == 1 ? SlideDrawResult::Drawn : SlideDrawResult::UnusableTarget;
    if (ownLines) {
        RasterSink sink(image, rules.start().paint, transparent);
        replayFitted(job, sink, replay, 0, selected);
        if (!sink.failed())
            return SlideDrawResult::Drawn;
    }
    QPainter painter(&image);
    if (!painter.isActive())
        return SlideDrawResult::UnusableTarget;
    clipToDevice(painter);
    if (transparent)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    PainterSink sink(&painter, rules.start().paint);
    replayFitted(job, sink, replay, 0, selected);
    return SlideDrawResult::Drawn;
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
    return options;
}

SlideDrawResult drawSlide(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options)
{
    return slides::drawSlideImage(slide, image, options, slides::RenderMode::Automatic, 0);
}

SlideDrawResult drawSlide(const SlideStruct& slide, QPainter& painter, const SlideDrawOptions& options)
{
    using namespace slides;
    DrawJob job{};
    const SlideDrawResult prepared = prepareJob(slide, options.fitting, options.target, &job);
    if (prepared != SlideDrawResult::Drawn)
        return prepared;
    if (!painter.isActive() || !painter.device())
        return SlideDrawResult::UnusableTarget;
    QPaintDevice* device = painter.device();
    if (slide.dataSize > 0 && resultOnly(slide, job.swap) == 0)
        return SlideDrawResult::CutShort;

    const QImage* image = device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
    QRgb background = opaque(options.background.rgb());
    if (options.sampleBackground) {
        if (image)
            background = backgroundSample(*image);
        else if (device->devType() == QInternal::Pixmap)
            background = backgroundSample(*static_cast<const QPixmap*>(device));
        else
            return SlideDrawResult::BackgroundUnknown;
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
    return SlideDrawResult::Drawn;
}

SlideDrawingVisitor::~SlideDrawingVisitor() = default;
void SlideDrawingVisitor::begin(const SlideDrawingFrame&) {}
void SlideDrawingVisitor::line(int32_t, const QLine&, QRgb, bool) {}
void SlideDrawingVisitor::polygon(int32_t, const QPoint*, int, QRgb, bool) {}

SlideDrawResult visitSlideDrawing(const SlideStruct& slide, const SlideDrawOptions& options,
                                  SlideDrawingVisitor& visitor)
{
    using namespace slides;
    DrawJob job{};
    const SlideDrawResult prepared = prepareJob(slide, options.fitting, options.target, &job);
    if (prepared != SlideDrawResult::Drawn)
        return prepared;
    if (options.sampleBackground)
        return SlideDrawResult::BackgroundUnknown;
    const QRgb background = opaque(options.background.rgb());
    const ColourRules rules(options.colourZero, options.visibility, background, background);
    job.rules = &rules;

    const Fit& fit = job.fit;
    const uint16_t highX = readWord(slide.header + kHighXDotOffset, job.swap);
    const uint16_t highY = readWord(slide.header + kHighYDotOffset, job.swap);
    auto farPoint = [&](auto map) { return QPoint(fit.ox + map(highX), fit.baseRow() - map(highY)); };
    SlideDrawingFrame frame;
    frame.target = options.target;
    frame.origin = QPoint(fit.ox, fit.baseRow());
    frame.farCorner = fit.exact ? farPoint(ExactMapping{fit.numerator, fit.denominator}) : farPoint(HostMapping{fit.scale});
    frame.scale = fit.scale;
    frame.background = background;
    frame.transparent = options.transparentBackground;
    frame.startColour = rules.start().rgb;
    visitor.begin(frame);

    if (slide.dataSize <= 0)
        return SlideDrawResult::Drawn;
    VisitorSink sink(visitor, rules.start());
    return resultOf(walkFitted(job, sink)) == 1 ? SlideDrawResult::Drawn : SlideDrawResult::CutShort;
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
