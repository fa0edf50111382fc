#include "slides/raster/SlideLayers_p.h"

#include "slides/raster/SlideRenderer_p.h"
#include "slides/raster/SlideSinks_p.h"
#include "slides/raster/SlideWorkingCopy_p.h"

#include "DzCores.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace dz {
namespace slides {

namespace {

// Layered drawing: at most this many layers, and this much memory for them.
constexpr int kMaxLayers = 16;
constexpr qint64 kLayerMemoryBudget = qint64(256) << 20;
// One layer for so much data: each layer costs its share of fresh memory.
constexpr int32_t kDataBytesPerLayer = 16 << 10;

bool layerableFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_ARGB32;
}

} // namespace

int automaticLayerCount(int32_t dataSize)
{
    const int wanted = std::max(2, int(dataSize / kDataBytesPerLayer));
    return std::max(1, std::min({wanted, availableCores(), kMaxLayers}));
}

namespace {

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

// The runs of a drawing of the vector data: consecutive stretches of it, the
// last one walked to the end of the data.
class DataRuns final : public LayerRuns
{
public:
    explicit DataRuns(int32_t dataSize) : m_dataSize(dataSize) {}
    int maxLayers() const override { return std::max(1, m_dataSize / kVectorRecordSize); }
    int32_t stop(int index, int count) const override
    {
        return index == count - 1 ? INT32_MAX : int32_t(qint64(m_dataSize) * (index + 1) / count);
    }
    WalkResult walk(const DrawJob& job, RasterSink& sink, int index, int count) const override
    {
        return walkFitted(job, sink, first(index, count));
    }
    WalkResult walk(const DrawJob& job, PainterSink& sink, int index, int count) const override
    {
        return walkFitted(job, sink, first(index, count));
    }

private:
    int32_t first(int index, int count) const { return int32_t(qint64(m_dataSize) * index / count); }
    int32_t m_dataSize;
};

} // namespace

bool drawLayered(const DrawJob& job, QImage& canvas, bool transparent, int layerCount, bool ownLines, int* result)
{
    return drawLayered(job, canvas, transparent, layerCount, ownLines, result, DataRuns(job.slide->dataSize));
}

// Draws the records in consecutive runs, each into a transparent layer of its own,
// then lays the layers over canvas in record order. Every primitive is opaque and
// aliased, so the last one that covers a pixel decides it, as with one painter.
// Erasing to transparency paints a marker colour in the layers, which becomes
// alpha 0 on the canvas. Returns false, leaving canvas alone, when layers cannot be
// used here; canvas is detached only when the drawing succeeds.
bool drawLayered(const DrawJob& job, QImage& canvas, bool transparent, int layerCount, bool ownLines, int* result,
                 const LayerRuns& runs)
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

} // namespace slides
} // namespace dz
