#include "CDoZuvoze.h"
#include "SlideFormat_p.h"
#include "SlideRenderer_p.h"

#include <QBrush>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sched.h>
#endif

namespace dz {
namespace slides {
namespace {

// Target rectangles beyond this are refused: their arithmetic, and Qt's on the
// painter's viewport, would leave the int range.
constexpr int kRectangleLimit = (1 << 30) - 1;
// Drawing coordinates are clamped here, far outside any pixmap, so that converting
// a scaled coordinate to int stays defined.
constexpr int kDrawingLimit = 1 << 29;

// Returned by the record loop when a sink asked it to stop early.
constexpr int kStopped = -1;

// Layered drawing: at most this many layers, and this much memory for them.
constexpr int kMaxLayers = 16;
constexpr qint64 kLayerMemoryBudget = qint64(256) << 20;
// Automatic uses layers only for this much vector data on this many pixels, and
// one layer for so much data: each layer costs its share of fresh memory.
constexpr int32_t kLayeredMinDataBytes = 64 << 10;
constexpr qint64 kLayeredMinPixels = qint64(512) * 384;
constexpr int32_t kDataBytesPerLayer = 16 << 10;

struct Fit
{
    int fw = 0;
    int fh = 0;
    int ox = 0;
    int oy = 0;
    double scale = 0;
};

bool withinRectangleLimit(int value)
{
    return value >= -kRectangleLimit && value <= kRectangleLimit;
}

// The slide keeps its proportions, slide units counting as square, and is centred
// in the rectangle; an odd leftover pixel goes right or below.
bool fitSlide(const SlideStruct& slide, bool swap, int left, int top, int right, int bottom, Fit* fit)
{
    if (!withinRectangleLimit(left) || !withinRectangleLimit(top) || !withinRectangleLimit(right)
        || !withinRectangleLimit(bottom))
        return false;
    const double highX = readWord(slide.header + kHighXDotOffset, swap);
    const double highY = readWord(slide.header + kHighYDotOffset, swap);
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

// Window (0, 0, fw, fh) on the viewport (ox, oy + fh, fw, -fh): the drawing
// coordinate (u, v) lands on the pixel (ox + u, oy + fh - v).
void setUpPainter(QPainter& painter, const Fit& fit)
{
    // Qt draws 1-px lines straight into the pixels, and fills faster, only when the
    // painter has an explicit clip; clipped to the whole device, the pixels are the same.
    const QPaintDevice* device = painter.device();
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));
    painter.setWindow(QRect(0, 0, fit.fw, fit.fh));
    painter.setViewport(QRect(fit.ox, fit.oy + fit.fh, fit.fw, -fit.fh));
}

inline int drawingCoordinate(double slideCoordinate, double scale)
{
    const double scaled = slideCoordinate * scale;
    if (scaled >= kDrawingLimit)
        return kDrawingLimit;
    if (scaled <= -kDrawingLimit)
        return -kDrawingLimit;
    return int(scaled);
}

inline int signedByte(unsigned char value)
{
    return int(int8_t(value));
}

// Offsets accumulate over up to hundreds of millions of records: wrap like the
// 32-bit integers they are instead of overflowing.
inline int32_t addWrapping(int32_t point, int offset)
{
    return int32_t(uint32_t(point) + uint32_t(offset));
}

const std::array<QRgb, 256>& colourTable()
{
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> colours{};
        for (int number = 0; number < 256; ++number) {
            const unsigned int c = KTDR_ColorRef(short(number));
            colours[size_t(number)] = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        }
        return colours;
    }();
    return table;
}

// A colour equal to the background is drawn in its complement, so that the picture
// stays visible on any background.
inline QRgb visibleColour(unsigned number, QRgb background)
{
    const QRgb colour = colourTable()[number];
    if ((colour & RGB_MASK) == (background & RGB_MASK))
        return qRgb(255 - qRed(colour), 255 - qGreen(colour), 255 - qBlue(colour));
    return colour;
}

// The record loop. The sink receives each line and each filled polygon in drawing
// coordinates, with the offset of the record that produced it, and every colour.
// Never reads outside data[0, size): a field cut off by the end counts as 0.
template <class Sink>
int interpretRecords(const unsigned char* data, int32_t size, bool swap, double scale, QRgb background,
                     Sink& sink)
{
    const unsigned char* const start = data;
    const unsigned char* p = data;
    int32_t remaining = size;
    int32_t lastX = 0;
    int32_t lastY = 0;
    QPoint pending[kMaxFillVertices];
    int pendingCount = 0;

    auto field = [&](int offset) -> uint16_t {
        return remaining >= offset + 2 ? readWord(p + offset, swap) : uint16_t(0);
    };
    auto consume = [&](int recordSize) {
        p += std::min(recordSize, remaining);
        remaining -= recordSize;
    };
    auto toDrawing = [scale](int32_t slideCoordinate) { return drawingCoordinate(slideCoordinate, scale); };

    while (remaining > 0) {
        // Every record needs its word: a single trailing byte ends the data.
        if (remaining < 2)
            return 1;
        const int32_t offset = int32_t(p - start);
        if (offset >= sink.stopOffset())
            return kStopped;
        const uint16_t word = readWord(p, swap);
        const unsigned kind = word >> 8;
        const unsigned low = word & 0xFF;

        if (kind <= kLastVectorKind) {
            const int32_t fromX = word;
            const int32_t fromY = field(2);
            const int32_t toX = field(4);
            const int32_t toY = field(6);
            sink.line(offset, toDrawing(fromX), toDrawing(fromY), toDrawing(toX), toDrawing(toY));
            lastX = fromX;
            lastY = fromY;
            consume(kVectorRecordSize);
            continue;
        }
        if (kind <= kLastSkippedKind) {
            consume(kShortRecordSize);
            continue;
        }
        switch (kind) {
        case kOffsetVectorKind: {
            // Checked against one byte more than the record holds.
            if (remaining < kOffsetVectorRecordSize + 1)
                return 0;
            const int32_t fromX = addWrapping(lastX, signedByte(uint8_t(low)));
            const int32_t fromY = addWrapping(lastY, signedByte(p[2]));
            const int32_t toX = addWrapping(lastX, signedByte(p[3]));
            const int32_t toY = addWrapping(lastY, signedByte(p[4]));
            sink.line(offset, toDrawing(fromX), toDrawing(fromY), toDrawing(toX), toDrawing(toY));
            lastX = fromX;
            lastY = fromY;
            consume(kOffsetVectorRecordSize);
            break;
        }
        case kEndKind:
            return 1;
        case kSolidFillKind: {
            const int x = int16_t(field(2));
            const int y = int16_t(field(4));
            if (y < 0) {
                if (pendingCount > 0) {
                    sink.polygon(offset, pending, pendingCount);
                    pendingCount = 0;
                }
            } else if (pendingCount < kMaxFillVertices) {
                pending[pendingCount++] = QPoint(toDrawing(x), toDrawing(y));
            }
            consume(kSolidFillRecordSize);
            break;
        }
        case kCommonEndpointKind: {
            if (remaining < kCommonEndpointRecordSize + 1)
                return 0;
            const int32_t toX = addWrapping(lastX, signedByte(uint8_t(low)));
            const int32_t toY = addWrapping(lastY, signedByte(p[2]));
            sink.line(offset, toDrawing(lastX), toDrawing(lastY), toDrawing(toX), toDrawing(toY));
            lastX = toX;
            lastY = toY;
            consume(kCommonEndpointRecordSize);
            break;
        }
        default: // kColourKind
            sink.colour(visibleColour(low, background));
            consume(kShortRecordSize);
            break;
        }
    }
    return 1;
}

// Walks the records for their result only (a pixmap with nothing to draw into).
struct ResultOnlySink
{
    int32_t stopOffset() const { return INT32_MAX; }
    void colour(QRgb) {}
    void line(int32_t, int, int, int, int) {}
    void polygon(int32_t, const QPoint*, int) {}
};

// Draws on a painter what DrawVec and PolygonFill would draw, setting a pen or a
// brush only when the painter does not hold an equal one already. Primitives from
// records before firstOffset are left out; the walk stops at stopOffset. Notes the
// lowest and highest drawing y of what it drew.
class PainterSink
{
public:
    PainterSink(QPainter* painter, int32_t firstOffset = 0, int32_t stopOffset = INT32_MAX)
        : m_painter(painter), m_firstOffset(firstOffset), m_stopOffset(stopOffset)
    {
    }

    int32_t stopOffset() const { return m_stopOffset; }
    bool drewAnything() const { return m_lowestY <= m_highestY; }
    int lowestY() const { return m_lowestY; }
    int highestY() const { return m_highestY; }

    void colour(QRgb rgb)
    {
        if (rgb == m_rgb)
            return;
        m_rgb = rgb;
        m_linePenReady = false;
        m_fillReady = false;
        m_painterHolds = Holds::Nothing;
    }

    void line(int32_t offset, int x1, int y1, int x2, int y2)
    {
        if (offset < m_firstOffset)
            return;
        if (m_painterHolds != Holds::LinePen) {
            if (!m_linePenReady) {
                m_linePen = QPen(QColor(m_rgb), 1, Qt::SolidLine);
                m_linePenReady = true;
            }
            m_painter->setPen(m_linePen);
            m_painterHolds = Holds::LinePen;
        }
        const QLine segment(x1, y1, x2, y2);
        m_painter->drawLines(&segment, 1);
        noteY(y1);
        noteY(y2);
    }

    void polygon(int32_t offset, const QPoint* points, int count)
    {
        if (offset < m_firstOffset)
            return;
        if (m_painterHolds != Holds::FillPenAndBrush) {
            if (!m_fillReady) {
                m_fillPen = QPen(QColor(m_rgb), 0, Qt::SolidLine);
                m_fillBrush = QBrush(QColor(m_rgb), Qt::SolidPattern);
                m_fillReady = true;
            }
            m_painter->setPen(m_fillPen);
            m_painter->setBrush(m_fillBrush);
            m_painterHolds = Holds::FillPenAndBrush;
        }
        m_painter->drawPolygon(points, count, Qt::OddEvenFill);
        for (int i = 0; i < count; ++i)
            noteY(points[i].y());
    }

private:
    enum class Holds { Nothing, LinePen, FillPenAndBrush };

    void noteY(int y)
    {
        m_lowestY = std::min(m_lowestY, y);
        m_highestY = std::max(m_highestY, y);
    }

    QPainter* m_painter;
    int32_t m_firstOffset;
    int32_t m_stopOffset;
    QRgb m_rgb = qRgb(0, 0, 0);
    QPen m_linePen;
    QPen m_fillPen;
    QBrush m_fillBrush;
    bool m_linePenReady = false;
    bool m_fillReady = false;
    Holds m_painterHolds = Holds::Nothing;
    int m_lowestY = INT_MAX;
    int m_highestY = INT_MIN;
};

struct SlideJob
{
    const SlideStruct* slide;
    bool swap;
    Fit fit;
    QRgb background;
};

int drawSerial(const SlideJob& job, QPixmap& pixmap)
{
    // Drawing goes into a copy, so that a slide that fails leaves the pixmap as it was.
    QPixmap canvas = pixmap;
    int result;
    {
        QPainter painter(&canvas);
        setUpPainter(painter, job.fit);
        PainterSink sink(&painter);
        result = interpretRecords(job.slide->data, job.slide->dataSize, job.swap, job.fit.scale,
                                  job.background, sink);
    }
    if (result == 1)
        pixmap = canvas;
    return result;
}

bool layerableFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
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

// Rows that a primitive can touch beyond its end points' rows.
constexpr int kRowMargin = 2;

// One run of records drawn into a layer of the pixmap's size. The layer's memory
// comes zeroed from the allocator: pages that nothing is drawn into are never
// touched, and only the rows that the run drew into are laid over the pixmap.
struct Layer
{
    QImage image;
    int firstRow = 0;
    int lastRow = -1;
    int result = 0;
    bool failed = false;
};

void releaseLayerMemory(void* memory)
{
    std::free(memory);
}

// Draws the records in consecutive runs, each into a transparent layer of its own,
// then lays the layers over a copy of the pixmap in record order. Returns false,
// leaving the pixmap alone, when layers cannot be used here.
bool drawLayered(const SlideJob& job, QPixmap& pixmap, int layerCount, int* result)
{
    if (pixmap.devicePixelRatio() != 1.0)
        return false;
    const QImage base = pixmap.toImage();
    if (!layerableFormat(base.format()))
        return false;
    const int width = base.width();
    const int height = base.height();
    const qsizetype stride = qsizetype(width) * 4;
    const qint64 layerBytes = qint64(stride) * height;
    layerCount = int(std::min<qint64>(layerCount, kLayerMemoryBudget / std::max<qint64>(layerBytes, 1)));
    layerCount = std::min(layerCount, std::max(1, job.slide->dataSize / kVectorRecordSize));
    if (layerCount < 1)
        return false;

    const int32_t dataSize = job.slide->dataSize;
    // The pixel row on which the drawing y 0 lands.
    const qint64 baseRow = qint64(job.fit.oy) + job.fit.fh;
    std::vector<Layer> layers(static_cast<size_t>(layerCount));
    runConcurrently(layerCount, [&](int index) {
        Layer& layer = layers[size_t(index)];
        const int32_t first = int32_t(qint64(dataSize) * index / layerCount);
        const int32_t stop = index == layerCount - 1 ? INT32_MAX : int32_t(qint64(dataSize) * (index + 1) / layerCount);
        void* memory = std::calloc(size_t(layerBytes), 1);
        if (!memory) {
            layer.failed = true;
            return;
        }
        layer.image = QImage(static_cast<uchar*>(memory), width, height, stride, QImage::Format_ARGB32_Premultiplied,
                             releaseLayerMemory, memory);
        QPainter painter(&layer.image);
        setUpPainter(painter, job.fit);
        PainterSink sink(&painter, first, stop);
        layer.result = interpretRecords(job.slide->data, dataSize, job.swap, job.fit.scale, job.background, sink);
        painter.end();
        if (sink.drewAnything()) {
            layer.firstRow = int(qBound<qint64>(0, baseRow - sink.highestY() - kRowMargin, height));
            layer.lastRow = int(qBound<qint64>(-1, baseRow - sink.lowestY() + kRowMargin, height - 1));
        }
    });
    for (const Layer& layer : layers) {
        if (layer.failed)
            return false;
    }
    // Only the last run walks to the end of the data, so only it knows the result.
    *result = layers.back().result;
    if (*result != 1)
        return true;

    QImage canvas = base;
    uchar* canvasBits = canvas.bits(); // detaches: the pixmap keeps its pixels
    if (!canvasBits)
        return false;
    const qsizetype canvasStride = canvas.bytesPerLine();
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
                    if (source[column])
                        target[column] = source[column];
                }
            }
        }
    });
    pixmap = QPixmap::fromImage(std::move(canvas), Qt::NoFormatConversion);
    return true;
}

QRgb backgroundSample(const QPixmap& pixmap)
{
    if (pixmap.width() < 2 || pixmap.height() < 2)
        return qRgb(0, 0, 0);
    // One pixel, not the whole pixmap, is converted.
    const QRgb pixel = pixmap.copy(1, 1, 1, 1).toImage().pixel(0, 0);
    return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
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
    return slide.dataSize >= kLayeredMinDataBytes && qint64(pixmap.width()) * pixmap.height() >= kLayeredMinPixels
        && availableCores() > 1;
}

int drawSlide(const SlideStruct& slide, QPixmap& pixmap, int left, int top, int right, int bottom, RenderMode mode,
              int threads)
{
    if (!slide.data)
        return 0;
    const uint16_t test = testNumber(slide);
    if (!isSlideTestNumber(test))
        return 0;
    SlideJob job{&slide, test == kTestNumberSwapped, Fit{}, qRgb(0, 0, 0)};
    if (!fitSlide(slide, job.swap, left, top, right, bottom, &job.fit))
        return 0;
    // Nothing to interpret: the pixmap keeps its content.
    if (slide.dataSize <= 0)
        return 1;
    if (pixmap.isNull()) {
        ResultOnlySink sink;
        return interpretRecords(slide.data, slide.dataSize, job.swap, job.fit.scale, job.background, sink);
    }
    job.background = backgroundSample(pixmap);

    const bool layered = mode == RenderMode::Layered || (mode == RenderMode::Automatic && prefersLayered(slide, pixmap));
    if (layered) {
        int result = 0;
        if (drawLayered(job, pixmap, threads > 0 ? threads : automaticLayerCount(slide.dataSize), &result))
            return result;
    }
    return drawSerial(job, pixmap);
}

} // namespace slides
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
