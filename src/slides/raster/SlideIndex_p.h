#ifndef DOZUVOZE_SLIDEINDEX_P_H
#define DOZUVOZE_SLIDEINDEX_P_H

#include "DzSlideIndex.h"
#include "slides/raster/SlideRenderer_p.h"

class QImage;

namespace dz {
namespace slides {

// Terms of the index's selection that a test may drop, to show that each matters.
enum IndexTerm : unsigned {
    ReachMargin = 1u << 0,   // no device pixels around the image (end points only)
    RunColours = 1u << 1,    // a run does not start with the colour in force
    ClampedKept = 1u << 2,   // primitives beyond the clamping limit are tested like others
    SegmentTest = 1u << 3,   // lines selected by their bounding box only (never wrong, only slower)
};

// drawSlideIndexed with terms dropped and the mode forced: Layered (threads layers),
// Banded (threads bands on as many threads) or Serial.
SlideDrawCode drawSlideIndexedForTesting(const SlideStruct& slide, const SlideIndex& index, QImage& image,
                                           const SlideDrawOptions& options, RenderMode mode, int threads,
                                           unsigned droppedTerms, int* selected = nullptr);

} // namespace slides
} // namespace dz

#endif
