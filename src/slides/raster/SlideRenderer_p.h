#ifndef DOZUVOZE_SLIDERENDERER_P_H
#define DOZUVOZE_SLIDERENDERER_P_H

#include "DzDrawing.h"
#include "DzLimits.h"
#include "DzCores.h"
#include "DzSlide.h"
#include "Slide.h"
#include "slides/rules/SlideFit_p.h"

#include <cstdint>

class QImage;
class QPixmap;

namespace dz {
namespace slides {

// How a slide is drawn. Serial hands every primitive to one painter on the target.
// Layered splits the records into consecutive runs, draws each run on its own
// thread into a transparent layer of the target's size and lays the layers over
// the target in record order; every primitive is opaque and aliased, so the last
// primitive that covers a pixel decides it, exactly as in Serial. Automatic picks
// Layered for large work on targets whose format allows it, else Serial.
// Banded (replays only) splits the target's rows into bands, each drawn on a
// thread with the primitives that reach its rows, straight into the target.
enum class RenderMode { Automatic, Serial, Layered, Banded };

// How lines reach the pixels. Automatic: the own rasterizer (LineRaster_p.h) where
// it applies, else QPainter. Painter: always QPainter, as the own rasterizer is
// checked against.
enum class LineDrawing { Automatic, Painter };

// The renderer behind C_SLD::DrawSLD. threads (Layered only): the number of layers,
// 0 to choose by the data and the cores; Layered falls back to Serial when it
// cannot be used (pixmap format, device pixel ratio, memory).
int drawSlide(const SlideStruct& slide, QPixmap& pixmap, int left, int top, int right, int bottom,
              RenderMode mode = RenderMode::Automatic, int threads = 0, LineDrawing lines = LineDrawing::Automatic);

// The renderer behind dz::drawSlide into a QImage, in the same modes.
SlideDrawCode drawSlideImage(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options,
                               RenderMode mode, int threads, LineDrawing lines = LineDrawing::Automatic);

// Records handed to the renderer from elsewhere than the vector data: an index
// built by the same walk (DzSlideIndex.h).
class RecordReplay
{
public:
    virtual ~RecordReplay() = default;
    // Whether the walk that built it found the slide drawable.
    virtual bool drawable() const = 0;
    // How many primitives it holds in all.
    virtual int total() const = 0;
    // Chooses, in record order, the primitives that can reach the box; how many.
    virtual int select(const SlideReach& reach) = 0;
    // Hands the chosen primitives first to end - 1 to visitor in record order,
    // each after the colour record in force for it where that is not the one
    // before (nothing for the colour before the first colour record).
    virtual void replay(int first, int end, SlideRecordVisitor& visitor) const = 0;
};

// drawSlideImage with the records of replay instead of a walk of the data, for
// the same pixels; margin (device pixels, for tests) widens the reach. Where most
// primitives can reach the image, Automatic walks the data instead: the same
// pixels, on all cores, without the selection. Zoomed in, on several cores, it
// draws in bands (Banded).
SlideDrawCode drawSlideImageReplay(const SlideStruct& slide, QImage& image, const SlideDrawOptions& options,
                                     RecordReplay& replay, RenderMode mode, int threads,
                                     int margin = kReachMargin);

// The cores that the calling thread may use (DzCores.h).
using dz::availableCores;

// Whether Automatic would draw this slide into this pixmap in layers.
bool prefersLayered(const SlideStruct& slide, const QPixmap& pixmap);

} // namespace slides
} // namespace dz

#endif
