#ifndef DOZUVOZE_SLIDELAYERS_P_H
#define DOZUVOZE_SLIDELAYERS_P_H

// Layered drawing: the records in consecutive runs, each drawn on a thread of its
// own into a transparent layer, the layers then laid over the canvas in record
// order (see RenderMode in SlideRenderer_p.h).

#include "SlideSinks_p.h"

#include <QImage>
#include <cstdint>

namespace dz {
namespace slides {

// The number of layers Automatic draws so much vector data in.
int automaticLayerCount(int32_t dataSize);

// Draws the records in layers over canvas; false, leaving canvas alone, when
// layers cannot be used here. *result is the walk's (0 when cut short).
bool drawLayered(const DrawJob& job, QImage& canvas, bool transparent, int layerCount, bool ownLines, int* result);

} // namespace slides
} // namespace dz

#endif
