#ifndef DOZUVOZE_SLIDEFIT_P_H
#define DOZUVOZE_SLIDEFIT_P_H

// Where a slide lands in a target rectangle: the host's fit, the whole extent, and
// the header's aspect ratio (DzDrawing.h tells what each draws).

#include "DzDrawing.h"
#include "Slide.h"

#include <QRect>
#include <cstdint>

namespace dz {
namespace slides {

// Target rectangles beyond this are refused: their arithmetic would leave the
// int range.
constexpr int kRectangleLimit = (1 << 30) - 1;
// Drawing coordinates are clamped here, far outside any pixmap, so that converting
// a scaled coordinate to int stays defined and device coordinates stay in range.
constexpr int kDrawingLimit = 1 << 29;

// Slide point (x, y) lands on the device point (ox + mapX(x), oy + fh - mapY(y)):
// the host's scaling (trunc(v * scale) on both axes) or, for the whole extent,
// exact ratios, v * numerator / denominator per axis (equal on both axes for
// square units).
struct Fit
{
    int fw = 0;
    int fh = 0;
    int ox = 0;
    int oy = 0;
    double scale = 0;  // vertical device pixels per slide unit
    double scaleX = 0; // horizontal
    bool exact = false;
    int64_t xNumerator = 0;
    int64_t xDenominator = 1;
    int64_t yNumerator = 0;
    int64_t yDenominator = 1;

    int baseRow() const { return oy + fh; } // where slide y 0 lands
};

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

// The pixel aspect the fit uses for a header: the header's when asked and usable
// (SlideHeader::pixelAspectUsable), else 1. Within a millionth of 1 it is 1: the
// header's aspect ratio has seven decimals, and writers that worked on square
// pixels wrote high X / high Y there.
double fittingPixelAspect(const SlideStruct& slide, SlideAspect aspect);

// Fits the slide (its byte order told by swap) into the rectangle whose edges
// are left, top, right and bottom; false when nothing can be drawn there (an
// empty area, or a rectangle beyond kRectangleLimit). The aspect counts for the
// whole extent only: the host's fit always takes slide units as square.
bool fitSlide(const SlideStruct& slide, bool swap, SlideFitting fitting, SlideAspect aspect, int left, int top,
              int right, int bottom, Fit* fit);

// A box in slide coordinates, inclusive, holding every point whose device pixel
// can lie in or beside an image; and the slide coordinate beyond which (either
// sign) the drawing clamps device coordinates, so that primitives reaching it no
// longer run where their slide coordinates say.
struct SlideReach
{
    int64_t left = 0;
    int64_t bottom = 0;
    int64_t right = 0;
    int64_t top = 0;
    int64_t clampFrom = 0;
};

// Device pixels around an image that a primitive's end points may lie in and
// still set a pixel of it: square caps reach half a pixel, truncation one more.
constexpr int kReachMargin = 4;

// The slide box whose points can land within margin device pixels of a width x
// height image with this fit.
SlideReach reachOf(const Fit& fit, int width, int height, int margin);

} // namespace slides
} // namespace dz

#endif
