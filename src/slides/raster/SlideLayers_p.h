#ifndef DOZUVOZE_SLIDELAYERS_P_H
#define DOZUVOZE_SLIDELAYERS_P_H

// Layered drawing: the records in consecutive runs, each drawn on a thread of its
// own into a transparent layer, the layers then laid over the canvas in record
// order (see RenderMode in SlideRenderer_p.h).

#include "slides/raster/SlideSinks_p.h"

#include <QImage>
#include <cstdint>

namespace dz {
namespace slides {

// The number of layers Automatic draws so much vector data in.
int automaticLayerCount(int32_t dataSize);

// What the layers of a drawing draw: consecutive runs of its primitives, in
// record order, the last run knowing how the drawing ended.
class LayerRuns
{
public:
    virtual ~LayerRuns() = default;
    // The most layers that still give every layer something to draw.
    virtual int maxLayers() const = 0;
    // The offset at which run index of count stops the walk (INT32_MAX: none).
    virtual int32_t stop(int index, int count) const = 0;
    // Draws run index of count into sink.
    virtual WalkResult walk(const DrawJob& job, RasterSink& sink, int index, int count) const = 0;
    virtual WalkResult walk(const DrawJob& job, PainterSink& sink, int index, int count) const = 0;
};

// Draws the records in layers over canvas; false, leaving canvas alone, when
// layers cannot be used here. *result is the walk's (0 when cut short).
bool drawLayered(const DrawJob& job, QImage& canvas, bool transparent, int layerCount, bool ownLines, int* result);
// The same with the runs given: runs of the vector data, or of a replay.
bool drawLayered(const DrawJob& job, QImage& canvas, bool transparent, int layerCount, bool ownLines, int* result,
                 const LayerRuns& runs);

} // namespace slides
} // namespace dz

#endif
